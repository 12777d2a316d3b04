#include "core/general_helpers.h"

#include <QDebug>
#include <QLocale>
#include <cfenv>
#include <cmath>

#include "platform/gbk_codec.h"

// 8 passes through 4 and 2 to 1 and gives 3; a mask such as 12 also gives 3.
uint8_t OneHotIndex(uint8_t value) {
  uint8_t halvings = 0;
  while (value > 1) {
    value >>= 1;
    ++halvings;
  }
  return halvings;
}

int16_t PowerOfTwo(int16_t n) {
  constexpr int16_t kLargestExponent = 14;
  if (n > kLargestExponent) {
    qWarning("PowerOfTwo: exponent %d out of range, using %d", n, kLargestExponent);
    n = kLargestExponent;
  }
  int16_t result = 1;
  for (int16_t i = 0; i < n; ++i) result = static_cast<int16_t>(result * 2);
  return result;
}

namespace {

// Length in UTF-16 units of the character starting at i.
qsizetype CharLength(const QString& text, qsizetype i) {
  // The bounds test lets a lone high surrogate at the end count as one unit instead of reading
  // past the text.
  return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

}  // namespace

void AddWrappedLines(const std::function<void(const QString&)>& addItem, const QString& text, int16_t width) {
  const qsizetype nul = text.indexOf(QChar(0));
  const QString shown = nul < 0 ? text : text.left(nul);
  int columns = 0;
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < shown.size();) {
    const qsizetype length = CharLength(shown, i);
    columns += IsSingleByteChar(shown.mid(i, length)) ? 1 : 2;
    i += length;
    // At width 4, three Latin letters and a Chinese character form one line of 5 columns, because
    // the test runs after the character is added. The second condition flushes the last short
    // line; an empty text adds no item.
    if (columns >= width || i == shown.size()) {
      addItem(QChar(' ') + shown.mid(lineStart, i - lineStart));
      lineStart = i;
      columns = 0;
    }
  }
}

void AddWrappedLines(QStringList& list, const QString& text, int16_t width) {
  AddWrappedLines([&list](const QString& item) { list.append(item); }, text, width);
}

bool IsSingleByteChar(const QString& text) {
  if (text.isEmpty()) return false;
  const qsizetype length = CharLength(text, 0);
  if (length == 1) return platform::IsSingleByteGbk(text.at(0));
  return platform::EncodeGbk(text.left(length)).size() == 1;
}

QString BoardNumber(double v) {
  // Negative zero also compares equal to 0, so it never shows a minus sign.
  if (v == 0) return QStringLiteral("0");
  return QString::number(v, 'g', 15);
}

QString CoinsText(double coins, const QString& currency) { return BoardNumber(coins) + currency; }

QString PadLeft(const QString& text, int16_t width) {
  if (text.size() >= width) return text;
  return QString(width - text.size(), QChar(' ')) + text;
}

int32_t SmallestPositive(const std::array<int32_t, 4>& wealthPerSeat) {
  int32_t smallest = 0;
  for (int32_t value : wealthPerSeat) {
    // A smallest of 0 means none found yet, so 0, 500, -20, 300 give 300.
    if (value > 0 && (smallest == 0 || value < smallest)) smallest = value;
  }
  return smallest;
}

bool DigitsOnly(const QString& text) {
  if (text.isEmpty()) return false;
  // Comparing codes keeps out the digits of other scripts, which QChar::isDigit would accept.
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

bool ToDouble(const QString& text, double& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  value = QLocale::c().toDouble(t, &ok);
  // The locale parser also accepts infinity and NaN, hence the finite test. The output may have
  // been overwritten even when the result is false.
  return ok && std::isfinite(value);
}


bool ToInt16(const QString& text, int16_t& value) {
  double d = 0;
  if (!ToDouble(text, d)) return false;
  // nearbyint follows the current rounding mode, so ties go to even here: 2.5 gives 2 and 3.5
  // gives 4. The mode stays set after the return.
  std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(d);
  // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 becomes 32768 and
  // is refused.
  if (r < -32768.0 || r > 32767.0) return false;
  value = static_cast<int16_t>(r);
  return true;
}

namespace {

// Val skips only the ASCII blanks (tab, line feed, vertical tab, form feed, return, space) and reads
// only ASCII digits.
bool IsValBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsValDigit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype SkipValDigits(QStringView text, qsizetype at) {
  while (at < text.size() && IsValDigit(text[at])) ++at;
  return at;
}

// The end of the number that starts at `at` (sign, digits with an optional point or a point with
// digits, an exponent only with its digits); `at` itself when there is none.
qsizetype ValNumberEnd(QStringView text, qsizetype at) {
  qsizetype i = at;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  if (const qsizetype digits = SkipValDigits(text, i); digits > i) {
    i = digits < text.size() && text[digits] == u'.' ? SkipValDigits(text, digits + 1) : digits;
  } else if (i + 1 < text.size() && text[i] == u'.' && IsValDigit(text[i + 1])) {
    i = SkipValDigits(text, i + 1);
  } else {
    return at;
  }
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    qsizetype e = i + 1;
    if (e < text.size() && (text[e] == u'+' || text[e] == u'-')) ++e;
    // An exponent mark without digits is left out, so "7e+" ends after the 7.
    if (const qsizetype digits = SkipValDigits(text, e); digits > e) i = digits;
  }
  return i;
}

}  // namespace

double LeadingNumber(const QString& text) {
  // A text with a broken surrogate pair anywhere in it reads as no number at all.
  if (!text.isValidUtf16()) return 0.0;
  qsizetype start = 0;
  while (start < text.size() && IsValBlank(text[start])) ++start;
  const qsizetype end = ValNumberEnd(text, start);
  if (end == start) return 0.0;
  // For "  -1.5e2abc" the slice is "-1.5e2" and the result is -150.
  return QLocale::c().toDouble(QStringView(text).sliced(start, end - start));
}
