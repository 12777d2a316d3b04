/*
 * Writes, reads and deletes keys through classIniFile on a file in a temporary folder, and checks
 * how it joins paths. The fixture gives each test its own folder and an instance already pointed
 * at a file there. Tests of reading place raw bytes with Put, while those of writing go through
 * the class and read the values or the file back.
 */
#include "core/ini_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

struct IniFileTestAccess {
  static QString JoinPath(const QString& folder, const QString& file) {
    return classIniFile::JoinPath(folder, file);
  }
  static void SetIniPath(classIniFile& ini, const QString& folder, const QString& file) {
    ini.SetIniPath(folder, file);
  }
};

namespace {

// Only the path is set up; the file doesn't exist until a test writes it, which the first tests
// rely on.
class IniFile : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ini_.INIFileName(dir_.filePath("info.vqx"));
  }
  // Opening for writing alone empties the file first, so the bytes replace earlier content. They
  // are flushed when f goes out of scope, before the test reads.
  void Put(const QByteArray& bytes) {
    QFile f(ini_.INIFileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir dir_;
  classIniFile ini_;
};

TEST_F(IniFile, WrittenKeysReadBackAndSurviveOtherWrites) {
  EXPECT_FALSE(QFile::exists(ini_.INIFileName()));
  ini_.WriteIniKey("Game", "Count", "3");
  ini_.WriteIniKey(QString::fromUtf8("记录"), QString::fromUtf8("第1局"), QString::fromUtf8("自摸 +24"));
  ini_.WriteIniKey("Game", "Count", "4");
  // Section and key names match in either case, and the second write has replaced the 3.
  EXPECT_EQ(ini_.GetIniKey("game", "COUNT"), "4");
  EXPECT_EQ(ini_.GetIniKey(QString::fromUtf8("记录"), QString::fromUtf8("第1局")), QString::fromUtf8("自摸 +24"));

  classIniFile other;  // a second instance on the same path sees the same file
  other.INIFileName(ini_.INIFileName());
  EXPECT_EQ(other.GetIniKey("Game", "Count"), "4");
}

TEST_F(IniFile, GetIniKeyTrimsBlanksAndDropsNuls) {
  // The NUL is added as a single char because a string literal would end there on conversion.
  Put(QByteArray("[s]\r\npadded=   two words   \r\nnul=a") + '\0' + "b \r\nlong=" + QByteArray(2000, 'z') +
      "\r\nblank=    \r\n");
  EXPECT_EQ(ini_.GetIniKey("s", "padded"), "two words");
  EXPECT_EQ(ini_.GetIniKey("s", "nul"), "ab");
  // A value is cut to 1023 characters: the other 977 are dropped without an error.
  EXPECT_EQ(ini_.GetIniKey("s", "long"), QString(1023, 'z'));
  EXPECT_EQ(ini_.GetIniKey("s", "blank"), "");
}

TEST_F(IniFile, MissingThingsReadEmpty) {
  EXPECT_EQ(ini_.GetIniKey("s", "k"), "") << "no file";
  Put("[s]\r\nk=v\r\n");
  EXPECT_EQ(ini_.GetIniKey("t", "k"), "") << "no section";
  EXPECT_EQ(ini_.GetIniKey("s", "j"), "") << "no key";
  classIniFile unset;
  EXPECT_EQ(unset.INIFileName(), "");
  EXPECT_EQ(unset.GetIniKey("s", "k"), "");
  unset.WriteIniKey("s", "k", "v");  // names no file: nothing is written anywhere
}

TEST_F(IniFile, DeletesKeysAndSections) {
  ini_.WriteIniKey("a", "one", "1");
  ini_.WriteIniKey("a", "two", "2");
  ini_.WriteIniKey("b", "three", "3");
  // Deleting ignores case as reading does.
  ini_.DelIniKey("A", "ONE");
  EXPECT_EQ(ini_.GetIniKey("a", "one"), "");
  EXPECT_EQ(ini_.GetIniKey("a", "two"), "2");
  ini_.DelIniSec("a");
  EXPECT_EQ(ini_.GetIniKey("a", "two"), "");
  EXPECT_EQ(ini_.GetIniKey("b", "three"), "3");
  QFile f(ini_.INIFileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The whole file is compared, so the header of the deleted section must be gone too.
  EXPECT_EQ(f.readAll(), "[b]\r\nthree=3\r\n");
}

// Backslashes are stripped from the end of the folder and the start of the file name, then one is
// put between. An empty part still gets it, blanks are kept, and a forward slash isn't treated as
// a separator, hence "a/b/\\c".
TEST(IniFilePaths, JoinPathLeavesExactlyOneBackslash) {
  const struct {
    const char* folder;
    const char* file;
    const char* joined;
  } cases[] = {
      {"C:\\game\\\\", "\\info.vqx", "C:\\game\\info.vqx"},
      {"C:\\game", "info.vqx", "C:\\game\\info.vqx"},
      {"", "chat.ini", "\\chat.ini"},
      {"dir", "", "dir\\"},
      {"\\\\", "\\\\", "\\"},
      {" dir ", " f ", " dir \\ f "},
      {"a/b/", "c", "a/b/\\c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " + " + c.file);
    EXPECT_EQ(IniFileTestAccess::JoinPath(c.folder, c.file), QString(c.joined));
  }
  classIniFile ini;
  IniFileTestAccess::SetIniPath(ini, "x\\", "\\y");
  EXPECT_EQ(ini.INIFileName(), "x\\y");
}

}  // namespace
