/*
 * Checks reading and writing of INI files whose names and values are stored in GBK. The fixture's
 * Get compares a single-key read with a read of the whole section. Writes are judged by the raw
 * bytes left on disk, so an untouched line must keep its spacing and its line ending. The last
 * tests kill a writing process at varied moments, expecting the file to be replaced as a whole,
 * and remove leftover copies.
 */
#include "platform/ini_profile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/gbk_codec.h"

namespace {

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

class IniProfile : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath("test.ini");
  }
  // Opening with WriteOnly truncates, so the file holds exactly these bytes; f closes on return,
  // before the code under test opens the path.
  void Put(const QByteArray& bytes) {
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // The marker keeps a file that cannot be opened apart from an empty one.
  QByteArray Contents() const {
    QFile f(path_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // A key read alone, checked against the same key out of its whole section read at once.
  QString Get(const QString& section, const QString& key, const QString& def = QString(), int bufferSize = 1024) {
    const QString alone = GetPrivateProfileString(section, key, def, bufferSize, path_);
    // Both ways of reading must apply the same rules for case, trimming, duplicates, defaults and
    // cutting, so each Get in these tests checks the two.
    EXPECT_EQ(platform::ReadPrivateProfileSection(section, path_).Value(key, def, bufferSize), alone)
        << "the section read disagrees";
    return alone;
  }

  QTemporaryDir dir_;
  QString path_;
};

QByteArray Gbk(const char* utf8) { return platform::EncodeGbk(QString::fromUtf8(utf8)); }

// The first of two lines with the same name wins. Blanks around a value go, then one matching pair
// of quotes, and the blanks inside the quotes stay. A section name keeps the blanks inside its
// brackets. A GBK trail byte of 0x5D has the code of ']', so a search by single bytes would end
// that section name too early.
TEST_F(IniProfile, LooksUpNamesWithoutCaseAndTrimsValues) {
  Put("orphan=before any section\r\n"
      "[Phrases]\r\n"
      "  Key1 =  hello there \t\r\n"
      "key1=second of the same name\r\n"
      "KEY2=\"  quoted  \"\r\n"
      "key3='single'\r\n"
      "key4=\"unmatched\r\n"
      "empty=\r\n"
      "no equals sign\r\n"
      "[ " + Gbk("其他") + " ]\n"
      + Gbk("名字") + "=" + Gbk("你好") + "\n"
      "[" + Gbk("腯癧") + "]\n"  // trail bytes 0x5D and 0x5B inside a section name
      "k=v\n"
      "[last]\n"
      "tail=no line ending");
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"phrases", "KEY1", "hello there"},
      {"PHRASES", "key2", "  quoted  "},
      {"Phrases", "key3", "single"},
      {"Phrases", "key4", "\"unmatched"},
      {"Phrases", "empty", ""},
      {"Phrases", "no equals sign", ""},
      {"Phrases", "orphan", ""},
      {"", "orphan", ""},
      {" 其他 ", "名字", "你好"},
      {"腯癧", "k", "v"},
      {"last", "tail", "no line ending"},
      {"missing", "key1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(Get(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.value));
  }
  EXPECT_EQ(Get("missing", "key1", "fallback"), "fallback");
  EXPECT_EQ(Get("Phrases", "nokey", "fallback"), "fallback");
}

TEST_F(IniProfile, AMissingFileGivesTheDefault) {
  EXPECT_EQ(Get("a", "b"), "");
  EXPECT_EQ(Get("a", "b", "d"), "d");
  EXPECT_FALSE(QFile::exists(path_)) << "reading creates nothing";
}

// The buffer size counts bytes including one for the terminator, so at most bufferSize - 1 bytes
// come back. With 1024, 1021 + 2 = 1023 bytes still fit, but 1022 + 2 = 1024 do not, and the
// two-byte character is dropped whole. Sizes 1 and 0 both give an empty string.
TEST_F(IniProfile, ValuesAreCutToTheBufferWithoutSplittingACharacter) {
  const QByteArray ni = Gbk("你");
  const struct {
    const char* name;
    QByteArray value;
    int bufferSize;
    QByteArray expected;
  } cases[] = {
      {"1023 bytes come back whole", QByteArray(1023, 'x'), 1024, QByteArray(1023, 'x')},
      {"1024 bytes lose the last", QByteArray(1024, 'x'), 1024, QByteArray(1023, 'x')},
      {"far longer", QByteArray(5000, 'y'), 1024, QByteArray(1023, 'y')},
      {"pair across the limit is dropped", QByteArray(1022, 'x') + ni, 1024, QByteArray(1022, 'x')},
      {"pair ending at the limit is kept", QByteArray(1021, 'x') + ni, 1024, QByteArray(1021, 'x') + ni},
      {"small buffer", "abcdef", 4, "abc"},
      {"buffer of one", "abcdef", 1, ""},
      {"buffer of zero", "abcdef", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put("[s]\r\nk=" + c.value + "\r\n");
    EXPECT_EQ(platform::EncodeGbk(Get("s", "k", "", c.bufferSize)), c.expected);
  }
  EXPECT_EQ(Get("s", "none", "abcdef", 4), "abc") << "the default is cut alike";
}

// A file made from nothing gets CRLF line endings, and the second section is added without
// disturbing the first.
TEST_F(IniProfile, WriteCreatesTheFileAndTheSectionInGbk) {
  EXPECT_TRUE(WritePrivateProfileString("记录", "第1局", "胜 12", path_));
  EXPECT_EQ(Contents(), "[" + Gbk("记录") + "]\r\n" + Gbk("第1局") + "=" + Gbk("胜 12") + "\r\n");
  EXPECT_TRUE(WritePrivateProfileString("Other", "a", "1", path_));
  EXPECT_EQ(Get("记录", "第1局"), QString::fromUtf8("胜 12"));
  EXPECT_EQ(Get("other", "A"), "1");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"test.ini"})
      << "no temporary file is left beside it";
}

// A replaced line is rewritten with the caller's spelling and without its old indentation. A new
// key goes after the section's last entry, ahead of the blank line. Added lines end in a bare line
// feed here, even under the header with CRLF, and a last line without an ending is closed first.
TEST_F(IniProfile, WritesKeepEveryOtherLineAsItWas) {
  const QByteArray start =
      "; a comment\n"
      "[One]\n"
      "  Alpha = 1 \n"
      "beta=2\n"
      "\n"
      "[Two]\r\n"
      "gamma=3";
  // A missing value deletes the key; a missing key deletes the whole section, whatever the value
  // holds.
  const struct {
    const char* name;
    const char* section;
    std::optional<QString> key;
    std::optional<QString> value;
    QByteArray expected;
  } cases[] = {
      {"replace a key in place", "one", QString("ALPHA"), QString("x"),
       "; a comment\n[One]\nALPHA=x\nbeta=2\n\n[Two]\r\ngamma=3"},
      {"new key after the section's last entry", "ONE", QString("delta"), QString("4"),
       "; a comment\n[One]\n  Alpha = 1 \nbeta=2\ndelta=4\n\n[Two]\r\ngamma=3"},
      {"new key at the end closes the last line", "two", QString("eps"), QString("5"),
       "; a comment\n[One]\n  Alpha = 1 \nbeta=2\n\n[Two]\r\ngamma=3\neps=5\n"},
      {"new section at the end", "Three", QString("z"), QString(" spaced "),
       "; a comment\n[One]\n  Alpha = 1 \nbeta=2\n\n[Two]\r\ngamma=3\n[Three]\nz= spaced \n"},
      {"delete a key", "One", QString("alpha"), std::nullopt,
       "; a comment\n[One]\nbeta=2\n\n[Two]\r\ngamma=3"},
      {"delete a missing key", "One", QString("nope"), std::nullopt, start},
      {"delete a section with its lines", "one", std::nullopt, QString(""),
       "; a comment\n[Two]\r\ngamma=3"},
      {"delete the last section", "two", std::nullopt, std::nullopt,
       "; a comment\n[One]\n  Alpha = 1 \nbeta=2\n\n"},
      {"delete a missing section", "nine", std::nullopt, QString(""), start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(start);
    EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, path_));
    EXPECT_EQ(Contents(), c.expected);
  }
}

TEST_F(IniProfile, DeletingInAMissingFileCreatesNothing) {
  EXPECT_TRUE(WritePrivateProfileString("s", QString("k"), std::nullopt, path_));
  EXPECT_TRUE(WritePrivateProfileString("s", std::nullopt, QString(""), path_));
  EXPECT_FALSE(QFile::exists(path_));
}

// Written as given, these names and values would be read back as something else: a line break
// starts a new line, '=' ends the key early, '[' turns the key into a header. A key of blanks is
// empty once trimmed. The last case has no key, so deleting a section is checked too.
TEST_F(IniProfile, RefusesWritesThatWouldBreakTheFile) {
  const QByteArray start = "[s]\nk=v\n";
  const struct {
    const char* name;
    QString section;
    std::optional<QString> key;
    std::optional<QString> value;
  } cases[] = {
      {"line break in a value", "s", QString("k"), QString("v\n[evil]\nx=1")},
      {"carriage return in a value", "s", QString("k"), QString("v\rw")},
      {"equals sign in a key", "s", QString("a=b"), QString("v")},
      {"line break in a key", "s", QString("a\nb"), QString("v")},
      {"empty key", "s", QString("  "), QString("v")},
      {"key read as a header", "s", QString("[x"), QString("v")},
      {"bracket in a section", "a]b", QString("k"), QString("v")},
      {"line break in a section", "a\nb", std::nullopt, QString("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Put(start);
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, path_));
    EXPECT_EQ(Contents(), start);
  }
}

TEST_F(IniProfile, AFailedWriteLeavesTheFileAlone) {
  // The path is a directory: neither readable as a file nor replaceable.
  const QString asDir = dir_.filePath("sub");
  ASSERT_TRUE(QDir().mkdir(asDir));
  EXPECT_FALSE(WritePrivateProfileString("s", QString("k"), QString("v"), asDir));
  EXPECT_TRUE(QFileInfo(asDir).isDir());
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", 1024, asDir), "");
}

}  // namespace

namespace {

// Single writes in the same order are the reference, so repeated keys, names differing only in
// case or outer blanks, and a last line without its ending must come out byte for byte alike.
TEST_F(IniProfile, ManyKeysInOneWriteMatchOneWriteEach) {
  using Keys = std::vector<std::pair<QString, QString>>;
  struct Case {
    const char* name;
    QByteArray start;
    QString section;
    Keys keys;
  };
  const Case cases[] = {
      {"known, new and repeated keys", "[One]\nAlpha=1\n\n[Two]\r\ngamma=3", "One",
       {{"alpha", "9"}, {"new", " x "}, {"Alpha", "10"}}},
      {"a new key written again", "[One]\nAlpha=1\n", "One", {{"new", "1"}, {" NEW ", "2"}, {"alpha", "3"}}},
      {"the first of two lines of a key", "[One]\r\nk=1\r\nK=2\r\n", "one", {{"k", "9"}, {"k", "10"}}},
      {"a last line without its ending", "[A]\nx=1\n[One]\nk=1", "One", {{"k", "2"}, {"m", "3"}, {"n", "4"}}},
      {"blank lines before the next section", "[One]\nk=1\n\n\n[B]\nq=1\n", "One", {{"m", "2"}, {"n", "3"}}},
      {"a missing section", "[A]\nx=1", "New", {{"a", "1"}, {"b", "2"}, {"A", "3"}}},
      {"a missing file", "<missing>", "New", {{"a", "1"}, {"b", "2"}}},
      {"GBK names", Gbk("[牌]\n名=1\n"), QString::fromUtf8("牌"),
       {{QString::fromUtf8("名"), "2"}, {QString::fromUtf8("新"), "3"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both runs must begin from the same bytes, or from no file for <missing>, so the result of
    // the first run is removed.
    auto start = [&] {
      QFile::remove(path_);
      if (c.start != "<missing>") Put(c.start);
    };
    start();
    for (const auto& [key, value] : c.keys) ASSERT_TRUE(WritePrivateProfileString(c.section, key, value, path_));
    const QByteArray oneByOne = Contents();
    start();
    ASSERT_TRUE(platform::WritePrivateProfileKeys(c.section, c.keys, path_));
    EXPECT_EQ(Contents(), oneByOne);
  }

  // One value with a line break refuses the whole write.
  Put("[One]\nk=1\n");
  EXPECT_FALSE(platform::WritePrivateProfileKeys("One", {{"ok", "1"}, {"bad", "a\nb"}}, path_));
  EXPECT_EQ(Contents(), "[One]\nk=1\n");
}

}  // namespace

namespace {

// A board-sized section whose every value is the generation that wrote it, all of one width.
std::vector<std::pair<QString, QString>> Generation(int gen) {
  std::vector<std::pair<QString, QString>> keys;
  // Generation 7 gives the value 00000007 sixty times, 480 characters. The fixed width keeps files
  // of different generations equal in size, so a mix shows only in the values.
  for (int k = 0; k < 400; ++k)
    keys.emplace_back(QStringLiteral("line( %1 )").arg(k), QStringLiteral("%1").arg(gen, 8, 10, QChar('0')).repeated(60));
  return keys;
}

// Whole: every key there, all of one generation.
bool Whole(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> lines = f.readAll().split('\n');
  // The header, 400 keys and the empty piece after the last line feed make 402; splitting at the
  // line feed leaves the carriage return on each line.
  if (lines.size() != 402 || lines[0] != "[board]\r" || !lines[401].isEmpty()) return false;
  const QByteArray first = lines[1].mid(lines[1].indexOf('='));
  for (qsizetype i = 1; i <= 400; ++i)
    if (lines[i].mid(lines[i].indexOf('=')) != first) return false;
  return true;
}

TEST_F(IniProfile, AWriteKilledAnywhereLeavesTheFileWhole) {
  // Generation 0 is in place first, so the file must be whole even when the child dies before
  // finishing a write.
  ASSERT_TRUE(platform::WritePrivateProfileKeys("board", Generation(0), path_));
  ASSERT_TRUE(Whole(path_));
  // The waits before the kill lie between 2000 and 16999 microseconds: 2000 for kill 0, 9919 for
  // 1, 2838 for 2.
  for (int kill = 0; kill < 40; ++kill) {
    SCOPED_TRACE(kill);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);  // never outlives a parent that failed to kill it
      // The loop has no exit, so the child never returns into the test runner.
      for (int gen = 1;; ++gen) platform::WritePrivateProfileKeys("board", Generation(gen), path_);
    }
    // Spread over the phases of a write: read, parse, temporary copy, replace.
    usleep(useconds_t(2000 + (kill * 7919) % 15000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(Whole(path_));
  }
}

// A leftover copy is the file's name, a dot and exactly six letters or digits, compared with case.
// The ending bak is too short, aB3xYz7 too long, aB-xYz has a hyphen, and Test.ini differs in
// case, so these stay.
TEST_F(IniProfile, RemovingTheFileTakesTheCopiesAKilledWriteLeft) {
  Put("[s]\nk=v\n");
  const QStringList copies = {"test.ini.aB3xYz", "test.ini.000000"};
  const QStringList others = {"test.ini.bak", "test.ini.aB3xYz7", "other.ini.aB3xYz", "test.ini.aB-xYz", "Test.ini.aB3xYz"};
  for (const QString& name : copies + others) {
    QFile f(dir_.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_TRUE(platform::RemoveProfileFile(path_));
  EXPECT_FALSE(QFile::exists(path_));
  QStringList left = QDir(dir_.path()).entryList(QDir::Files);
  left.sort();
  QStringList expected = others;
  expected.sort();
  EXPECT_EQ(left, expected);
  EXPECT_TRUE(platform::RemoveProfileFile(path_)) << "nothing to remove is no failure";
}

}  // namespace
