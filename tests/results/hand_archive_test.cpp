#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "core/ini_file.h"
#include "results/hand_archive.h"
#include "results_fixture.h"

namespace {

// A board as the results board leaves it: names, faces, lines with leading blanks and empty lines,
// a colour per detail list.
struct ArchiveTable : ResultsTable {
  ArchiveTable() {
    ScoreBoard& b = ScoreWindow(client);
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j <= i; ++j) b.State(i).AddItem(j == 1 ? QString() : QStringLiteral("   l%1.%2").arg(i).arg(j));
    }
    for (int i = 0; i < 4; ++i) b.State(i).SetForeColor(QColor(i, 2 * i, 0x80 + i));
    ini.INIFileName(ArchivePath());
  }
  QString Key(const QString& section, const QString& key) const { return ini.GetIniKey(section, key); }
  classIniFile ini;
};

TEST(HandArchive, SaveAndLoadBack) {
  ArchiveTable t;
  SaveHandResult(t.client, 3);
  EXPECT_EQ(HandArchivePath(t.client), t.ArchivePath());
  EXPECT_EQ(t.Key("juNum:3", "name( 2 )"), "p2");
  EXPECT_EQ(t.Key("juNum:3", "PicIndex( 2 )"), "2");
  EXPECT_EQ(t.Key("juNum:3", "count( 5 )"), "6");
  EXPECT_EQ(t.Key("juNum:3", "count( 5 )( 4 )"), "l5.4");
  EXPECT_EQ(t.Key("juNum:3", "count( 3 ) ForeColor"), QString::number(3 | 6 << 8 | 0x83 << 16));

  ScoreBoard& b = t.Score();
  for (int i = 0; i < 8; ++i) b.State(i).Clear();
  for (int i = 0; i < 4; ++i) {
    b.State(i).SetForeColor(Qt::black);
    b.ID(i).SetCaption("x");
    b.Tou(i).ClearPicture();
  }
  b.State(0).AddItem("surplus");
  b.State(0).AddItem("surplus");
  LoadHandResult(t.client, 3);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(b.State(i).ListCount(), i + 1);
    EXPECT_EQ(b.State(i).List(0), QStringLiteral("l%1.0").arg(i)) << "leading blanks are lost";
    if (i >= 1) {
      EXPECT_EQ(b.State(i).List(1), " ") << "an empty line comes back as one blank";
    }
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.State(i).ForeColor(), QColor(i, 2 * i, 0x80 + i));
    EXPECT_EQ(b.ID(i).Caption(), QStringLiteral("p%1").arg(i));
    EXPECT_EQ(b.Tou(i).PictureId(), t.client.display.FacePictures[size_t(i)]);
  }
}

TEST(HandArchive, ShortBoardOverALongOneAndLineBreaks) {
  ArchiveTable t;
  SaveHandResult(t.client, 3);
  ScoreBoard& b = t.Score();
  b.State(7).Clear();
  b.State(7).AddItem("only");
  t.client.dispatch.SeatDisplay[0][1] = QStringLiteral("evil\r\n[juNum:9]\nx=1") + QChar(0) + QStringLiteral("y");
  SaveHandResult(t.client, 3);
  EXPECT_EQ(t.Key("juNum:3", "count( 7 )"), "1");
  EXPECT_EQ(t.Key("juNum:3", "count( 7 )( 5 )"), "l7.5") << "the longer board's keys stay";
  EXPECT_EQ(t.Key("juNum:3", "name( 1 )"), "evil  [juNum:9] x=1 y");
  EXPECT_EQ(t.Key("juNum:9", "x"), "");
  for (int j = 0; j < 8; ++j) b.State(7).AddItem("more");
  LoadHandResult(t.client, 3);
  EXPECT_EQ(b.State(7).ListCount(), 1);
  EXPECT_EQ(b.State(7).List(0), "only");
}

struct ReadCase {
  const char* name;
  const char* key;
  const char* value;
  int listsReplaced;  // lists 0.. replaced before the load stops
  bool coloursBack;
};

const ReadCase kReadCases[] = {
    {"a missing count of list 2", "count( 2 )", nullptr, 2, false},
    {"a count of 2^31", "count( 2 )", "2147483648", 2, false},
    {"a negative count", "count( 0 )", "-1", 0, false},
    {"a count that is no number", "count( 4 )", "many", 4, false},
    {"a fractional count", "count( 1 )", "1.5", 1, false},
    {"a colour that is no number leaves that colour", "count( 1 ) ForeColor", "red", 8, true},
    {"a face outside 0..19 leaves the face", "PicIndex( 1 )", "25", 8, true},
    {"a face that is no number", "PicIndex( 1 )", "m1", 8, true},
};

TEST(HandArchive, ReadsThatStopOrLeave) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    ArchiveTable t;
    SaveHandResult(t.client, 2);
    if (c.value)
      t.ini.WriteIniKey("juNum:2", c.key, c.value);
    else
      t.ini.DelIniKey("juNum:2", c.key);
    ScoreBoard& b = t.Score();
    for (int i = 0; i < 8; ++i) {
      b.State(i).Clear();
      b.State(i).AddItem("kept");
    }
    for (int i = 0; i < 4; ++i) b.State(i).SetForeColor(QColor(9, 9, 9));
    b.Tou(1).ClearPicture();
    LoadHandResult(t.client, 2);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(b.State(i).List(0) == "kept", i >= c.listsReplaced);
    }
    for (int i = 0; i < 4; ++i) {
      const bool leftAlone = !c.coloursBack || QString(c.key) == QStringLiteral("count( %1 ) ForeColor").arg(i);
      EXPECT_EQ(b.State(i).ForeColor() == QColor(9, 9, 9), leftAlone) << i;
    }
    const bool faceKeyBad = QString(c.key).startsWith("PicIndex");
    EXPECT_EQ(b.Tou(1).PictureId(), faceKeyBad ? -1 : t.client.display.FacePictures[1]);
  }
}

TEST(HandArchive, HandZeroAndAMissingSection) {
  ArchiveTable t;
  SaveHandResult(t.client, 1);
  ScoreBoard& b = t.Score();
  b.ID(0).SetCaption("keep");
  LoadHandResult(t.client, 0);
  EXPECT_EQ(b.ID(0).Caption(), "keep");
  EXPECT_EQ(b.State(2).ListCount(), 3);
  LoadHandResult(t.client, 5);
  EXPECT_EQ(b.ID(0).Caption(), "") << "the names empty";
  EXPECT_EQ(b.State(2).ListCount(), 3) << "the lines stay";
  EXPECT_EQ(b.Tou(0).PictureId(), -1);
}

TEST(HandArchive, KeysInTheOrderWritten) {
  ArchiveTable t;
  for (int hand = 1; hand <= 20; ++hand) SaveHandResult(t.client, hand);
  QFile f(t.ArchivePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_EQ(text.count("[juNum:"), 20);
  EXPECT_TRUE(text.startsWith("[juNum:1]\r\nname( 0 )=p0\r\nPicIndex( 0 )=0\r\nname( 1 )=p1\r\n"));
  EXPECT_TRUE(text.contains("count( 0 )=1\r\ncount( 0 )( 0 )=   l0.0\r\ncount( 1 )=2\r\n"));
  EXPECT_TRUE(text.contains("count( 1 )( 1 )=\r\n"));
}

}  // namespace
