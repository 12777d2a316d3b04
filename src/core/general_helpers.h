#pragma once
// Small helpers the whole client shares: bit numbers, powers of two, the wrapping of text into
// list lines by display width, right-aligned figures and the table's wealth figure. They keep no
// state. The two pauses are SleepSeconds and WaitSeconds in platform/clock.h.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

// The number of halvings until value is 1 or less: the bit number of a one-hot seat or suit bit,
// the highest set bit otherwise; 0 and 1 give 0.
uint8_t OneHotIndex(uint8_t value);

// 2 to the power n; 1 for n <= 0. The argument can come from the server, so n above 14 (where the
// result would leave the 16-bit range) gives 16384, the largest power of two that fits, and is logged.
int16_t PowerOfTwo(int16_t n);

// Appends text as lines cut by display width (1 column for a character GBK writes in one byte,
// 2 otherwise), each item a blank followed by the line. The text ends before its first NUL. A line
// ends at the character that brings its count to width or beyond, so it may take width + 1 columns
// when a two-column character starts in the last one; width 1 or less puts every character on its
// own line. A UTF-16 surrogate pair is one character and is never split.
// addItem receives each new item in order, e.g. [&](const QString& s) { list.AddItem(s); }.
void AddWrappedLines(const std::function<void(const QString&)>& addItem, const QString& text, int16_t width);
void AddWrappedLines(QStringList& list, const QString& text, int16_t width);

// True when GBK writes the first character of text in one byte (a character GBK has no code for
// is written as the one byte '?'); false for an empty text.
bool IsSingleByteChar(const QString& text);

// Blanks in front of text up to width characters (UTF-16 units, not columns); a text of width
// characters or more comes back unchanged.
QString PadLeft(const QString& text, int16_t width);

// A number as the boards, labels and captions write it: at most 15 significant digits, whole values
// without a decimal point, "0" for either zero.
QString BoardNumber(double value);
// A player's coins as a coin label shows them: the number, then the currency word.
QString CoinsText(double coins, const QString& currency = QStringLiteral("金币"));

// True for a text of one or more ASCII digits: the only text that may become part of a file name.
bool DigitsOnly(const QString& text);

// The smallest value above 0 among the four, by RelativeSide; 0 when none is above 0.
int32_t SmallestPositive(const std::array<int32_t, 4>& wealthPerSeat);

// The trimmed text as a finite number in the C locale; false when it is empty or no number.
bool ToDouble(const QString& text, double& value);
// The basic CInt of a text: a number rounded half to even into -32768..32767; false when the text is
// empty, not a number, or out of range.
bool ToInt16(const QString& text, int16_t& value);
// The basic Val of a text: its leading decimal number, 0 when it has none.
double LeadingNumber(const QString& text);
