/*
 * Runs the core text and number helpers over tables of inputs with their expected results. The
 * tables lean on the edges: zero and negative widths, integer limits, empty text, embedded NULs,
 * broken surrogate pairs and characters that take one or two columns. Each case opens a trace with
 * its input or name, so a failure tells which row broke.
 */
#include "core/general_helpers.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

// The source strings are UTF-8 bytes, with non-ASCII characters partly written as escapes.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The highest set bit decides when several are set: 15 gives 3 and 255 gives 7. 0 has no bit and
// shares index 0 with 1.
TEST(GeneralHelpers, OneHotIndex) {
  const struct {
    uint8_t value;
    uint8_t index;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {4, 2}, {8, 3}, {15, 3}, {16, 4}, {128, 7}, {255, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(OneHotIndex(c.value), c.index);
  }
}

// 2^14 = 16384 is the largest power an int16_t holds, so 14 and everything tested above it give
// the same value. Negative exponents give 1, not a fraction.
TEST(GeneralHelpers, PowerOfTwoSaturatesAtTheLargestThatFits) {
  const struct {
    int16_t n;
    int16_t power;
  } cases[] = {
      {0, 1}, {1, 2}, {3, 8}, {-1, 1}, {std::numeric_limits<int16_t>::min(), 1}, {13, 8192},
      {14, 16384}, {15, 16384}, {16, 16384}, {std::numeric_limits<int16_t>::max(), 16384},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(PowerOfTwo(c.n), c.power);
  }
}

// Each item starts with a blank that doesn't count towards the width. A character joins the line
// while the columns already used are below the width, so a double-byte one may overhang: after 45
// letters 45 < 46 holds, and the line ends at 47 columns. A width of 0 or less still places one
// character per line, so the wrapping always moves on.
TEST(GeneralHelpers, AddWrappedLinesCutsByDisplayWidth) {
  const QString a45(45, 'a');
  const QString a46(46, 'a');
  const QString smile = U("\xF0\x9F\x98\x80");  // one character, two UTF-16 units, no GBK code
  const struct {
    const char* name;
    QString text;
    int16_t width;
    QStringList items;
  } cases[] = {
      {"47 one-byte characters", a46 + "b", 46, {" " + a46, " b"}},
      {"exactly the width", a46, 46, {" " + a46}},
      {"double-byte character starting in the last column", a45 + U("你好"), 46,
       {" " + a45 + U("你"), U(" 好")}},
      {"double-byte character ending in the last column", QString(44, 'a') + U("你好"), 46,
       {" " + QString(44, 'a') + U("你"), U(" 好")}},
      {"chinese only", U("一二三四五"), 4, {U(" 一二"), U(" 三四"), U(" 五")}},
      {"width 1", U("a你b"), 1, {" a", U(" 你"), " b"}},
      {"width 0", "ab", 0, {" a", " b"}},
      {"negative width", "ab", -3, {" a", " b"}},
      {"width 2 with a wide character", U("a你b"), 2, {U(" a你"), " b"}},
      {"text ends at the first NUL", QString("ab") + QChar(0) + "cd", 46, {" ab"}},
      {"NUL first", QString(QChar(0)) + "cd", 46, {}},
      {"empty", "", 46, {}},
      {"surrogate pairs stay whole", smile + smile + "x", 2, {" " + smile + smile, " x"}},
      {"blanks count like any character", "a  b", 2, {" a ", "  b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The item already in the list must stay in front, as lines are appended.
    QStringList list{"earlier item"};
    AddWrappedLines(list, c.text, c.width);
    EXPECT_EQ(list, QStringList{"earlier item"} + c.items);
  }
}

TEST(GeneralHelpers, AddWrappedLinesHandsItemsToAnyTargetInOrder) {
  QStringList seen;
  // Each character fills both columns, so the callable runs three times.
  AddWrappedLines([&](const QString& item) { seen.append("<" + item + ">"); }, U("你好吗"), 2);
  EXPECT_EQ(seen, (QStringList{U("< 你>"), U("< 好>"), U("< 吗>")}));
}

// The first character decides: "ab" is true, and "你a" is false in spite of its second letter.
// Empty text has no first character and gives false.
TEST(GeneralHelpers, IsSingleByteChar) {
  const struct {
    QString text;
    bool single;
  } cases[] = {
      {"a", true}, {"ab", true}, {U("你a"), false}, {U("€"), true}, {U("·"), false}, {"", false},
      {U("\xF0\x9F\x98\x80"), true},  // no GBK code: written as '?'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(IsSingleByteChar(c.text), c.single);
  }
}

// Width counts characters, not columns, so "你" gets two blanks for width 3. Text that is already
// long enough is never cut, and a zero or negative width changes nothing.
TEST(GeneralHelpers, PadLeftCountsCharacters) {
  const struct {
    QString text;
    int16_t width;
    QString padded;
  } cases[] = {
      {"7", 3, "  7"}, {"12345", 3, "12345"}, {"abc", 3, "abc"}, {U("你"), 3, U("  你")},
      {"", 2, "  "}, {"x", 0, "x"}, {"x", -4, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + "/" + std::to_string(c.width));
    EXPECT_EQ(PadLeft(c.text, c.width), c.padded);
  }
}

// Val's leading number: ASCII blanks skipped, a sign, digits with a point or a point with digits, an
// exponent only when it has digits; anything else (other blanks and digits, a broken surrogate pair
// anywhere in the text) is no number.
TEST(GeneralHelpers, LeadingNumberReadsWhatValReads) {
  // UTF-8 can't carry half a surrogate pair, so the halves are appended as UTF-16 units. Without
  // them these texts would read as 12 and 7.
  QString loneHigh = QStringLiteral("12");
  loneHigh.append(QChar(0xD800));
  QString loneLowLater = QStringLiteral("7 apples");
  loneLowLater.append(QChar(0xDC00));
  const struct {
    QString text;
    double value;
  } cases[] = {
      {"", 0},           {"abc", 0},          {"1abc", 1},        {"  12", 12},       {"\t\n\v\f\r7", 7},
      {U("\xC2\xA0" "5"), 0},  // no-break space
      {U("\xE3\x80\x80" "5"), 0},  // ideographic space
      {U("\xEF\xBC\x91\xEF\xBC\x92"), 0},  // full-width digits
      {U("\xD9\xA1"), 0},  // Arabic-Indic one
      {"+3", 3},         {"-2.5x", -2.5},     {"1.", 1},          {".5", 0.5},        {"-.5", -0.5},
      {".", 0},          {"+", 0},            {"+-1", 0},         {"- 1", 0},         {"1 2", 1},
      {"1.2.3", 1.2},    {"007", 7},          {"0x10", 0},        {"1,000", 1},       {"1e3", 1000},
      {"1E+2", 100},     {"2e-1", 0.2},       {"1e", 1},          {"1e+", 1},         {"1e-x", 1},
      {"3.e2", 300},     {".5e1", 5},         {".e1", 0},         {"1e2.5", 100},     {"1ee2", 1},
      {"  -0", 0},       {"12\xF0", 12},      {loneHigh, 0},      {loneLowLater, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(LeadingNumber(c.text), c.value);
  }
  // -0 equals 0 in the comparison above, so the sign needs a check of its own.
  EXPECT_TRUE(std::signbit(LeadingNumber("-0")));
  // 1e400 is beyond the range of a double; the result has to agree with QLocale's, whatever that
  // is.
  EXPECT_EQ(LeadingNumber("1e400"), QLocale::c().toDouble(QStringLiteral("1e400")));
}

// Zeros and negatives are passed over, and 0 comes back when nothing is positive. The row with
// kMax as its sole positive figure makes sure that the largest value isn't taken for "none found".
TEST(GeneralHelpers, SmallestPositive) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const struct {
    std::array<int32_t, 4> wealth;
    int32_t smallest;
  } cases[] = {
      {{0, 5, 3, 7}, 3}, {{4, 0, 9, 2}, 2}, {{-2, 0, 0, 0}, 0}, {{0, 0, 0, 0}, 0},
      {{kMax, -1, 1, 0}, 1}, {{5, 5, -3, 6}, 5}, {{std::numeric_limits<int32_t>::min(), kMax, 0, 0}, kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.wealth));
    EXPECT_EQ(SmallestPositive(c.wealth), c.smallest);
  }
}

}  // namespace
