/*
 * Checks that a results board written to an ini archive, one section per hand, comes back the same
 * apart from blanks around its lines. Most tests build the fixture board, save it under a hand
 * number, spoil either the board or single keys, and load it again, so a value that the load
 * failed to restore shows up. The fixture's ini object points at the same file that the save and
 * load functions use, which lets a test read or damage keys directly. The rest drive the archive
 * through the all-hands list, time a load from a big file, and compare the raw bytes written.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTest>

#include "core/ini_file.h"
#include "results/all_hands_board.h"
#include "results/hand_archive.h"
#include "results_fixture.h"

namespace {

// A board as the results board leaves it: names, faces, lines with leading blanks and empty lines,
// a colour per detail list.
struct ArchiveTable : ResultsTable {
  // List i gets i + 1 lines, so each list has its own length and each line names its place: list 2
  // holds "   l2.0", an empty line and "   l2.2". A line restored to the wrong list or position
  // therefore can't pass.
  ArchiveTable() {
    ScoreBoard& b = ScoreWindow(client);
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j <= i; ++j) b.State(i).AddItem(j == 1 ? QString() : QStringLiteral("   l%1.%2").arg(i).arg(j));
    }
    for (int i = 0; i < 4; ++i) b.State(i).SetForeColor(QColor(i, 2 * i, 0x80 + i));
    ini.INIFileName(ArchivePath());
  }
  // A key whose section does not exist reads as empty text; the check for a stray section juNum:9
  // relies on that.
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
  // The colour is stored as one decimal number with red in the lowest byte, then green, then blue:
  // QColor(3, 6, 0x83) gives 3 + 6 * 256 + 131 * 65536 = 8586755.
  EXPECT_EQ(t.Key("juNum:3", "count( 3 ) ForeColor"), QString::number(3 | 6 << 8 | 0x83 << 16));

  ScoreBoard& b = t.Score();
  // Everything the load should bring back is wiped or overwritten first, otherwise the checks
  // would pass on what the fixture put there.
  for (int i = 0; i < 8; ++i) b.State(i).Clear();
  for (int i = 0; i < 4; ++i) {
    b.State(i).SetForeColor(Qt::black);
    b.ID(i).SetCaption("x");
    b.Tou(i).ClearPicture();
  }
  // List 0 is stored with one line, so two extra lines here show that the load replaces a list and
  // doesn't append to it.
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
  // List 7 was saved with eight lines and is now saved again with one. The old line keys remain in
  // the section, so only the count tells the load where to stop.
  b.State(7).Clear();
  b.State(7).AddItem("only");
  // CR, LF and NUL would break the text into further lines or cut it. Each becomes one blank when
  // saved, so CR LF leaves two blanks, and the embedded section header stays part of the name.
  t.client.seating.SeatDisplay[0][1] = QStringLiteral("evil\r\n[juNum:9]\nx=1") + QChar(0) + QStringLiteral("y");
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
  int listsReplaced;  // lists 0.. replaced before the load stops; the rest stay empty
  // False where the load stops at a bad count, since the colours then keep their current values.
  // It stays true when just one colour is bad.
  bool coloursBack;
  // -1 matches no list, so rows that omit both fields expect the full i + 1 lines.
  int shortList = -1;  // a list the value gives this many lines
  int shortLines = 0;
};

const ReadCase kReadCases[] = {
    {"a missing count of list 2", "count( 2 )", nullptr, 2, false},
    {"a count of 2^31", "count( 2 )", "2147483648", 2, false},
    {"a negative count empties the list", "count( 0 )", "-1", 8, true, 0, 0},
    {"a count that is no number", "count( 4 )", "many", 4, false},
    {"a fractional count is rounded down", "count( 1 )", "1.5", 8, true, 1, 1},
    {"a count just below the next", "count( 2 )", "2.99", 8, true, 2, 2},
    {"a colour that is no number leaves that colour", "count( 1 ) ForeColor", "red", 8, true},
    {"a face outside 0..19 leaves the face", "PicIndex( 1 )", "25", 8, true},
    {"a face that is no number", "PicIndex( 1 )", "m1", 8, true},
    {"an empty face leaves the face", "PicIndex( 1 )", "", 8, true},
};

TEST(HandArchive, ReadsThatStopOrLeave) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    ArchiveTable t;
    SaveHandResult(t.client, 2);
    // A null value deletes the key, while an empty string writes it with nothing after the equals
    // sign; the two are different cases.
    if (c.value)
      t.ini.WriteIniKey("juNum:2", c.key, c.value);
    else
      t.ini.DelIniKey("juNum:2", c.key);
    ScoreBoard& b = t.Score();
    for (int i = 0; i < 8; ++i) {
      b.State(i).Clear();
      b.State(i).AddItem("current hand");
    }
    for (int i = 0; i < 4; ++i) {
      b.State(i).SetForeColor(QColor(9, 9, 9));
      b.ID(i).SetCaption("current");
      b.Tou(i).ClearPicture();
    }
    LoadHandResult(t.client, 2);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      // With "many" as the count of list 4, lists 0 to 3 hold 1 to 4 lines and lists 4 to 7 are
      // empty.
      const int lines = i >= c.listsReplaced ? 0 : i == c.shortList ? c.shortLines : i + 1;
      ASSERT_EQ(b.State(i).ListCount(), lines) << "no line of the current hand beside the stored ones";
      if (lines > 0) {
        EXPECT_EQ(b.State(i).List(0), QStringLiteral("l%1.0").arg(i));
      }
    }
    const bool faceKeyBad = QString(c.key).startsWith("PicIndex");
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const bool leftAlone = !c.coloursBack || QString(c.key) == QStringLiteral("count( %1 ) ForeColor").arg(i);
      EXPECT_EQ(b.State(i).ForeColor() == QColor(9, 9, 9), leftAlone);
      // A face key that is empty or bad skips that face only: the later sides' names and faces come.
      EXPECT_EQ(b.ID(i).Caption(), QStringLiteral("p%1").arg(i));
      EXPECT_EQ(b.Tou(i).PictureId(), faceKeyBad && i == 1 ? -1 : t.client.display.FacePictures[size_t(i)]);
    }
  }
}

TEST(HandArchive, NoHandAndAMissingSection) {
  ArchiveTable t;
  SaveHandResult(t.client, 1);
  ScoreBoard& b = t.Score();
  // The marker tells a load that does nothing from one that restores "p0".
  b.ID(0).SetCaption("keep");
  LoadHandResult(t.client, kNoHand);
  EXPECT_EQ(b.ID(0).Caption(), "keep");
  EXPECT_EQ(b.State(2).ListCount(), 3);
  // Hand 5 was never saved, and loading it clears the board instead of leaving hand 1 on show.
  LoadHandResult(t.client, 5);
  EXPECT_EQ(b.ID(0).Caption(), "") << "the names empty";
  EXPECT_EQ(b.State(2).ListCount(), 0) << "no lines of another hand";
  EXPECT_EQ(b.Tou(0).PictureId(), -1);
}

// What a line comes back as: without the blanks around it, an empty one as a single blank.
QStringList AsReadBack(const QStringList& lines) {
  QStringList out;
  for (QString line : lines) {
    while (line.startsWith(' ') || line.startsWith('\t')) line.remove(0, 1);
    while (line.endsWith(' ') || line.endsWith('\t')) line.chop(1);
    out << (line.isEmpty() ? QStringLiteral(" ") : line);
  }
  return out;
}

TEST(HandArchive, ADoubleClickReopensTheHandTheLineLists) {
  ArchiveTable t;
  // A board before any hand start is stored and listed under hand 0.
  t.client.hand.HandsPlayed = 0;
  t.Win(0, 1, 1, 5);
  ShowHandResult(t.client);
  std::vector<QStringList> boards(2);
  // The "|" closes each list, so a line that moved into a neighbouring list makes the comparison
  // fail.
  for (int i = 0; i < 8; ++i) boards[0] << AsReadBack(t.Lines(i)) << "|";
  t.client.hand.HandsPlayed = 1;
  t.Win(2, 3, 3, 40);
  ShowHandResult(t.client);
  for (int i = 0; i < 8; ++i) boards[1] << AsReadBack(t.Lines(i)) << "|";
  // If both boards were equal, reopening the wrong hand would go unnoticed.
  ASSERT_NE(boards[0], boards[1]);

  HeroBoard& h = t.Hero();
  ShowAllHandsBoard(t.client);
  ASSERT_EQ(h.Num->ListCount(), 2);
  ASSERT_EQ(h.Num->List(0).trimmed(), "0");
  for (int line : {0, 1, 0}) {
    SCOPED_TRACE(line);
    // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and not to
    // the list itself.
    const QPoint at = h.Num->visualItemRect(h.Num->item(line)).center();
    QTest::mousePress(h.Num->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(h.Num->viewport(), Qt::LeftButton, {}, at);
    QStringList shown;
    for (int i = 0; i < 8; ++i) shown << t.Lines(i) << "|";
    EXPECT_EQ(shown, boards[size_t(line)]);
    EXPECT_TRUE(t.Score().isVisible());
  }
}

// Lines of ~60 bytes: 185 earlier boards of 800 lines make about 10 MB before the hand reopened.
QByteArray BoardSection(int hand, int linesPerList) {
  QByteArray text = "[juNum:" + QByteArray::number(hand) + "]\r\n";
  for (int i = 0; i < 4; ++i) text += "name( " + QByteArray::number(i) + " )=p" + QByteArray::number(i) + "\r\n";
  for (int i = 0; i < 8; ++i) {
    const QByteArray count = "count( " + QByteArray::number(i) + " )";
    text += count + "=" + QByteArray::number(linesPerList) + "\r\n";
    for (int j = 0; j < linesPerList; ++j)
      text += count + "( " + QByteArray::number(j) + " )=   hand " + QByteArray::number(hand) + " line " +
              QByteArray::number(j) + QByteArray(30, '.') + "\r\n";
  }
  return text;
}

TEST(HandArchive, ALargeArchiveReopensAtOnce) {
  ArchiveTable t;
  QByteArray archive;
  for (int hand = 1; hand <= 185; ++hand) archive += BoardSection(hand, 100);
  // The hand to load comes last, behind all the other sections, and has 150 lines per list against
  // their 100, so its length also identifies it.
  archive += BoardSection(186, 150);
  ASSERT_GT(archive.size(), 10 * 1000 * 1000);
  QFile f(t.ArchivePath());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(archive);
  // Closing flushes the buffered bytes, without which the load could see a shortened file.
  f.close();

  QElapsedTimer timer;
  timer.start();
  LoadHandResult(t.client, 186);
  // Reading the file once per line took over a minute here; one read takes a fraction of a second.
  EXPECT_LT(timer.elapsed(), 10000);
  ScoreBoard& b = t.Score();
  ASSERT_EQ(b.State(7).ListCount(), 150);
  EXPECT_EQ(b.State(7).List(149), "hand 186 line 149" + QString(30, '.'));
  EXPECT_EQ(b.ID(3).Caption(), "p3");
}

TEST(HandArchive, KeysInTheOrderWritten) {
  ArchiveTable t;
  for (int hand = 1; hand <= 20; ++hand) SaveHandResult(t.client, hand);
  QFile f(t.ArchivePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The raw bytes are compared because reading through the ini object would hide key order, line
  // ends and leading blanks.
  const QByteArray text = f.readAll();
  EXPECT_EQ(text.count("[juNum:"), 20);
  EXPECT_TRUE(text.startsWith("[juNum:1]\r\nname( 0 )=p0\r\nPicIndex( 0 )=0\r\nname( 1 )=p1\r\n"));
  // The leading blanks do reach the file, so it is the reading that drops them.
  EXPECT_TRUE(text.contains("count( 0 )=1\r\ncount( 0 )( 0 )=   l0.0\r\ncount( 1 )=2\r\n"));
  EXPECT_TRUE(text.contains("count( 1 )( 1 )=\r\n"));
}

}  // namespace
