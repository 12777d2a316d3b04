/*
 * Checks the GBK encoder and decoder against fixed byte values in both directions, then their
 * handling of input that has no counterpart. The two sides report trouble differently: encoding
 * writes '?' for a character without a code, while decoding puts U+FFFD in the text and clears the
 * optional ok flag. The single-byte query is held to the encoder's own output length, so the two
 * cannot drift apart unnoticed.
 */
#include "platform/gbk_codec.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// gbk is hex in lower case, because it is compared with the output of toHex().
struct Pair {
  const char* name;
  QString text;
  const char* gbk;
};

// Byte values as glibc's GBK table and the 936 code page give them.
const Pair kPairs[] = {
    {"ascii", QStringLiteral("Az09 ~"), "417a3039207e"},
    {"a then ni", QString::fromUtf8("a你"), "61c4e3"},
    {"traditional wan", QString::fromUtf8("萬"), "c866"},
    {"middle dot and em dash", QString::fromUtf8("·—"), "a1a4a1aa"},
    {"euro is one byte", QString::fromUtf8("€"), "80"},
    {"kana", QString::fromUtf8("あ"), "a4a2"},
    {"fullwidth digit", QString::fromUtf8("１"), "a3b1"},
    {"nul kept", QString(QChar(0)) + QStringLiteral("x"), "0078"},
};

TEST(GbkCodec, EncodesAndDecodesKnownBytes) {
  for (const Pair& p : kPairs) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(platform::EncodeGbk(p.text).toHex(), QByteArray(p.gbk));
    bool ok = false;
    EXPECT_EQ(platform::DecodeGbk(Hex(p.gbk), &ok), p.text);
    EXPECT_TRUE(ok);
  }
  // Every ASCII code is its own byte, NUL and DEL included.
  QString ascii;
  QByteArray bytes;
  // Appending one at a time keeps the leading NUL as data; in a C string literal it would end the
  // text.
  for (int b = 0; b < 0x80; ++b) {
    ascii += QChar(b);
    bytes += char(b);
  }
  EXPECT_EQ(platform::EncodeGbk(ascii), bytes);
  EXPECT_EQ(platform::DecodeGbk(bytes), ascii);
}

// One '?' stands for one character, not for one UTF-16 unit: the emoji's surrogate pair gives a
// single 3f before c4e3, while a lone surrogate gives a 3f of its own.
TEST(GbkCodec, CharactersWithoutACodeBecomeAQuestionMark) {
  const struct {
    const char* name;
    QString text;
    const char* gbk;
  } cases[] = {
      {"hangul", QString::fromUtf8("a한b"), "613f62"},
      {"emoji pair is one character", QString::fromUtf8("\xF0\x9F\x98\x80你"), "3fc4e3"},
      {"lone high surrogate", QString(QChar(0xD83D)) + QStringLiteral("z"), "3f7a"},
      {"lone low surrogate", QStringLiteral("z") + QString(QChar(0xDE00)), "7a3f"},
      {"replacement character", QString(QChar::ReplacementCharacter), "3f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::EncodeGbk(c.text).toHex(), QByteArray(c.gbk));
  }
}

// A bad pair costs only its lead byte. In 8120c4e3 the 81 becomes U+FFFD, 20 is read again as a
// space, and c4e3 still decodes to its character.
TEST(GbkCodec, BadBytesBecomeReplacementCharactersAndAreReported) {
  const QChar bad = QChar::ReplacementCharacter;
  const struct {
    const char* name;
    const char* gbk;
    QString text;
  } cases[] = {
      {"0xff alone", "61ff62", QStringLiteral("a") + bad + QStringLiteral("b")},
      {"lead byte at the end", "61c4", QStringLiteral("a") + bad},
      {"bad trail byte is kept as its own character", "8120c4e3",
       QString(bad) + QStringLiteral(" ") + QString::fromUtf8("你")},
      {"two bad bytes", "ffff", QString(bad) + bad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as true so that the decoder has to clear it.
    bool ok = true;
    EXPECT_EQ(platform::DecodeGbk(Hex(c.gbk), &ok), c.text);
    EXPECT_FALSE(ok);
  }
  // Without the out-parameter the same input still decodes (and is logged).
  EXPECT_EQ(platform::DecodeGbk(Hex("61ff")), QStringLiteral("a") + bad);
}

TEST(GbkCodec, EmptyInput) {
  bool ok = false;
  EXPECT_TRUE(platform::DecodeGbk(QByteArray(), &ok).isEmpty());
  EXPECT_TRUE(ok);
  EXPECT_TRUE(platform::EncodeGbk(QString()).isEmpty());
}

TEST(GbkCodec, IsSingleByteGbkMatchesTheEncodedLength) {
  const struct {
    QChar c;
    bool single;
  } cases[] = {
      {QChar('a'), true},
      {QChar(0), true},
      {QChar(0x7F), true},
      {QChar(0x20AC), true},   // euro: 0x80
      {QChar(0xD55C), true},   // hangul: no code, written as '?'
      {QChar(0x4F60), false},  // 你
      {QChar(0x00B7), false},  // middle dot: A1 A4
      {QChar(0xFF11), false},  // fullwidth 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c.unicode()));
    EXPECT_EQ(platform::IsSingleByteGbk(c.c), c.single);
    EXPECT_EQ(platform::EncodeGbk(QString(c.c)).size() == 1, c.single);
  }
}

TEST(GbkCodec, LongMixedTextRoundTrips) {
  QString text;
  // The mix puts one-byte and two-byte characters next to each other, 334 + 1332 = 1666 bytes in
  // all.
  for (int i = 0; i < 500; ++i) text += QString::fromUtf8(i % 3 ? "麻将" : "ab");
  EXPECT_EQ(platform::EncodeGbk(text).size(), 167 * 2 + 333 * 4);  // 167 "ab", 333 pairs of hanzi
  EXPECT_EQ(platform::DecodeGbk(platform::EncodeGbk(text)), text);
}

}  // namespace
