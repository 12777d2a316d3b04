#pragma once
// Text to and from the GBK code page (936), the encoding of every text on the wire and in the
// client's INI files. Built on glibc iconv so the conversion tables are not our own.

#include <QByteArray>
#include <QChar>
#include <QString>

namespace platform {

// A character that GBK has no code for (and a lone UTF-16 surrogate) becomes the one byte '?'.
QByteArray EncodeGbk(const QString& text);

// Each byte that does not start a valid GBK character becomes U+FFFD and decoding resumes at the
// next byte; a lead byte at the very end becomes U+FFFD. NUL bytes decode to U+0000 like any other
// character. When ok is given it is set to false if any byte was replaced (true otherwise) and
// nothing is logged; without it a replacement is reported with qWarning.
QString DecodeGbk(const QByteArray& bytes, bool* ok = nullptr);

// True when EncodeGbk writes the character as one byte: ASCII, 0x80 for the euro sign, and every
// character without a GBK code (written as '?').
bool IsSingleByteGbk(QChar c);

}  // namespace platform
