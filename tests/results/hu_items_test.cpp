/*
 * Checks the text lines that AddHuItems appends to one column of the score board from a side's
 * ResultItems. One test runs a table of cases for the pattern line and the fan lines after it, one
 * sweeps the pattern codes 0 to 255 against a full table of texts, and one covers code 8 and
 * out-of-range arguments. The tests start from the fixture's zeroed items and read the column back
 * with Lines(), which dereferences results.Score, so each calls ScoreWindow first.
 */
#include <gtest/gtest.h>

#include <map>

#include "results_fixture.h"

namespace {

struct HuCase {
  const char* name;
  int pattern;       // item 0 of the subject, side 2
  int16_t fanCount;  // FanCounts of the column, side 0
  std::array<int16_t, 11> fans;  // items 0-10 but item 0 (ignored here)
  int winnerPattern;  // item 0 of the winner, side 1
  uint8_t piziMode;
  QStringList lines;
};

// Blanks count in the expected lines, since the padding is part of each text. Item 1 packs two
// counts: 0x21 gives red kong 1 from the low half and green kong 2 from the high half. With
// PiziMode 1 the high half is the pizi kong instead, so 0xF9 gives 9 and 15, the 15 unsigned.
const HuCase kHuCases[] = {
    {"code 17 with fan 6", 17, 6, {}, 2, 0, {"   杠开：   6", ""}},
    {"code 22: no blank before the number", 22, 6, {}, 2, 0, {"   杠开清一色碰碰胡：6", ""}},
    {"code 1", 1, 3, {}, 2, 0, {"   屁胡：   3", ""}},
    {"code 73, the last entry", 73, 1, {}, 2, 0, {"   抢杠将一色碰碰胡：1", ""}},
    {"code 64 alone", 64, 2, {}, 2, 0, {"   抢杠：2", ""}},
    {"code 24 writes no pattern line but the fan lines", 24, 6, {0, 0, 0, 1}, 2, 0, {"   明杠：   1 番"}},
    {"code 72 likewise", 72, 6, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 2, 0, {"   包胡"}},
    {"codes 0, 10 and 200 write nothing", 0, 6, {}, 2, 0, {}},
    {"code 10", 10, 6, {}, 2, 0, {}},
    {"code 200", 200, 6, {}, 2, 0, {}},
    {"high byte of the code is not read", 0x0102, 4, {}, 2, 0, {"   碰碰胡： 4", ""}},
    {"item 1 = 0x21 without pizi: red kong 1, green kong 2", 0, 0, {0, 0x21}, 2, 0,
     {"   红中杠： 1 番", "   发财杠： 2 番"}},
    {"item 1 = 0x30 with pizi", 0, 0, {0, 0x30}, 2, 1, {"   皮子杠： 3 番"}},
    {"item 1 = 0xF9: all four high bits", 0, 0, {0, 0xF9}, 2, 1, {"   红中杠： 9 番", "   皮子杠： 15 番"}},
    {"discarder when the winner won with code 2", 0, 0, {0, 0, 0, 0, 0, 0, 1}, 2, 0, {"   点炮"}},
    {"discarder when the winner won with code 1", 0, 0, {0, 0, 0, 0, 0, 0, 1}, 1, 0, {"   点炮：   1 番"}},
    {"negative fan count keeps its sign", 3, -2, {}, 2, 0, {"   清一色： -2", ""}},
    {"every fan line in order", 9, 1, {0, 0x11, 2, 3, 4, 1, 1, 5, 1, 1, 1}, 1, 0,
     {"   将一色碰碰胡： 1", "", "   红中杠： 1 番", "   发财杠： 1 番", "   Wexal杠： 2 番", "   明杠：   3 番",
      "   暗杠：   4 番", "   硬胡：   1 番", "   点炮：   1 番", "   开口：   5 番", "   包胡", "   庄家：   1 番",
      "   自摸：   1 番"}},
};

TEST(HuItems, PatternAndFanLines) {
  for (const HuCase& c : kHuCases) {
    SCOPED_TRACE(c.name);
    ResultsTable t;
    ScoreWindow(t.client);
    auto& items = t.client.outcome.ResultItems;
    for (int k = 1; k <= 10; ++k) items[2][size_t(k)] = c.fans[size_t(k)];
    items[2][0] = int16_t(c.pattern);
    // The discarder's line depends on the winner's pattern, not on the subject's own: code 1 adds
    // "1 番", code 2 leaves the line bare.
    items[1][0] = int16_t(c.winnerPattern);
    t.client.results.WinnerSide = 1;
    // The column number 0 picks the fan count, not side 2; 99, 98 or 97 would appear in the text
    // if another entry were read.
    t.client.results.FanCounts = {c.fanCount, 99, 98, 97};
    t.client.table.PiziMode = c.piziMode;
    AddHuItems(t.client, 0, 2);
    EXPECT_EQ(t.Lines(0), c.lines);
  }
}

// Every pattern code and its text; every code not listed writes no pattern line.
TEST(HuItems, ThePatternTableAsAWhole) {
  const std::map<int, QString> texts = {
      {1, "   屁胡：   "},          {2, "   碰碰胡： "},          {3, "   清一色： "},
      {4, "   风一色： "},          {5, "   将一色： "},          {6, "   清一色碰碰胡： "},
      {7, "   风一色碰碰胡： "},    {9, "   将一色碰碰胡： "},    {17, "   杠开：   "},
      {18, "   杠开碰碰胡： "},     {19, "   杠开清一色： "},     {20, "   杠开风一色： "},
      {21, "   杠开将一色： "},     {22, "   杠开清一色碰碰胡："}, {23, "   杠开风一色碰碰胡："},
      {25, "   杠开将一色碰碰胡："}, {33, "   海捞：   "},         {34, "   海捞碰碰胡："},
      {35, "   海捞清一色："},      {36, "   海捞风一色："},      {37, "   海捞将一色："},
      {38, "   海捞清一色碰碰胡："}, {39, "   海捞风一色碰碰胡："}, {41, "   海捞将一色碰碰胡："},
      {49, "   全求人： "},         {50, "   全求人碰碰胡："},    {51, "   全求人清一色："},
      {52, "   全求人风一色："},    {53, "   全求人将一色："},    {54, "   全求人清一色碰碰胡："},
      {55, "   全求人风一色碰碰胡："}, {57, "   全求人将一色碰碰胡："}, {64, "   抢杠："},
      {65, "   抢杠屁胡："},        {66, "   抢杠碰碰胡："},      {67, "   抢杠清一色："},
      {68, "   抢杠风一色："},      {69, "   抢杠将一色："},      {70, "   抢杠清一色碰碰胡："},
      {71, "   抢杠风一色碰碰胡："}, {73, "   抢杠将一色碰碰胡："},
  };
  ResultsTable t;
  ScoreBoard& board = ScoreWindow(t.client);
  t.client.results.WinnerSide = 1;
  t.client.results.FanCounts = {7, 0, 0, 0};
  for (int code = 0; code <= 255; ++code) {
    if (code == 8) continue;  // the server's own name
    SCOPED_TRACE(code);
    // Lines are appended, so without this the texts of earlier codes would pile up in the column.
    board.State(0).Clear();
    t.client.outcome.ResultItems[2][0] = int16_t(code);
    AddHuItems(t.client, 0, 2);
    const auto it = texts.find(code);
    // A listed code gives its text with the fan count 7 and then an empty line. The other items
    // are zero, so no fan line can follow.
    EXPECT_EQ(t.Lines(0), it == texts.end() ? QStringList{} : QStringList({it->second + "7", ""}));
  }
}

TEST(HuItems, PatternEightAndBadArguments) {
  ResultsTable t;
  ScoreWindow(t.client);
  // Code 8 takes its text from PatternText and shows it without a fan count.
  t.client.outcome.ResultItems[1][0] = 8;
  t.client.results.PatternText = QStringLiteral("   天胡自创");
  t.client.results.WinnerSide = -1;
  t.client.outcome.ResultItems[1][6] = 1;
  AddHuItems(t.client, 3, 1);
  EXPECT_EQ(t.Lines(3), (QStringList{"   天胡自创", "", "   点炮"})) << "no winner: the discarder without a fan";
  // List 4 exists on the board but is no player column, so it is refused, as is side -1.
  AddHuItems(t.client, 4, 1);
  AddHuItems(t.client, 0, -1);
  for (int k = 0; k < 8; ++k) {
    if (k != 3) {
      EXPECT_EQ(t.Score().State(k).ListCount(), 0);
    }
  }
}

}  // namespace
