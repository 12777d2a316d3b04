/*
 * Builds player records byte by byte and checks what DecodeSeatInfo makes of them. One test fills
 * the fields at fixed offsets with known values, so a field read from a wrong place shows up. The
 * others take the edges: text that fills its field, double-byte pairs at a field's end, and a
 * count too large for a signed 32-bit number. Decode is the common path from the builder through a
 * packet to a PlayerInfo.
 */
#include <gtest/gtest.h>

#include "core/seat_info_record.h"
#include "packet_builder.h"

namespace {

using testing_support::PacketBuilder;

// The variant is set before decoding, so a decoder that wrote to VoiceVariant would change a value
// the caller knows.
PlayerInfo Decode(const PacketBuilder& b, uint8_t variant = 7) {
  PlayerInfo info;
  info.VoiceVariant = variant;
  DecodeSeatInfo(info, b.ToPacket());
  return info;
}

PacketBuilder Record() { return PacketBuilder(20); }

TEST(SeatInfoRecord, EveryFieldComesFromItsBytes) {
  PacketBuilder b = Record();
  b.Gbk(16, "张三a").Gbk(48, "w7").Byte(64, 0).Gbk(72, "北京").Gbk(112, "新手").Gbk(168, "acct");
  b.Gbk(184, "会员").Gbk(210, "27").Gbk(218, "40");
  // Numbers are little-endian: a 1 in the first byte gives 1, a 1 in the eighth gives 2 to the
  // power 56.
  b.Payload(80, QByteArray("\x01\0\0\0\0\0\0\0", 8)).Payload(88, QByteArray("\0\0\0\0\0\0\0\x01", 8));
  b.Payload(96, QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff", 8));
  // Four 32-bit counts lie back to back from 152; the third, 04 01 00 00, reads as 0x104, or 260.
  b.Payload(152, QByteArray("\x02\0\0\0\x03\0\0\0\x04\x01\0\0\xff\xff\xff\x7f", 16));
  b.Payload(226, QByteArray("\x39\x30\0\0\0\0\0\0", 8));
  const PlayerInfo info = Decode(b);
  EXPECT_EQ(info.Nickname, "张三a");
  EXPECT_EQ(info.FaceCode, "w7");
  EXPECT_EQ(info.Sex, 0);
  EXPECT_EQ(info.PlayerLocation, "北京");
  EXPECT_EQ(info.Points, 1u);
  EXPECT_EQ(info.Credit, 1ull << 56) << "the eighth byte is the most significant";
  EXPECT_EQ(info.Coins, ~0ull) << "all eight bytes are kept";
  EXPECT_EQ(info.LevelTitle, "新手");
  EXPECT_EQ(info.Logins, 2);
  EXPECT_EQ(info.Drops, 3);
  EXPECT_EQ(info.Wins, 0x104);
  EXPECT_EQ(info.Losses, 0x7fffffff);
  EXPECT_EQ(info.Account, "acct");
  EXPECT_EQ(info.BracketText, "会员");
  EXPECT_EQ(info.VoiceSet, "27");
  EXPECT_EQ(info.VoiceNumber, "40");
  EXPECT_EQ(info.UserId, 12345);
  EXPECT_EQ(info.VoiceVariant, 7) << "not from the packet";
}

TEST(SeatInfoRecord, TextFieldEdges) {
  struct Row {
    const char* name;
    PacketBuilder packet;
    QString PlayerInfo::*field;
    QString expected;
  };
  const QByteArray a32(32, 'a');
  // A filler byte just past a full field catches a read that runs on: the location takes bytes 72
  // to 79, so the 0xc4 at 80 must not reach its text.
  const std::vector<Row> rows = {
      {"an empty face code is m1", Record(), &PlayerInfo::FaceCode, "m1"},
      {"32 single-byte nickname characters without a 0 byte", Record().Payload(16, a32), &PlayerInfo::Nickname,
       QString(a32)},
      {"a lead byte in the nickname's last byte is taken alone",
       Record().Payload(16, QByteArray(31, 'b')).Byte(47, 0x80), &PlayerInfo::Nickname, QString(31, 'b') + QChar(0x20AC)},
      {"a 0 trail byte does not end the nickname", Record().Payload(16, QByteArray("\xc4\0A", 3)), &PlayerInfo::Nickname,
       QString(QChar(QChar::ReplacementCharacter)) + "A"},
      {"a location whose first byte is 0 is empty", Record().Payload(72, QByteArray("\0\xc4\xe3\xc4\xe3", 5)),
       &PlayerInfo::PlayerLocation, ""},
      {"a bracket pair of two ASCII bytes is kept", Record().Payload(184, QByteArray("AB\xc4\xe3", 4)),
       &PlayerInfo::BracketText, "AB你"},
      {"a location of four double-byte characters fills its eight bytes", Record().Gbk(72, "北京上海").Byte(80, 0xc4),
       &PlayerInfo::PlayerLocation, "北京上海"},
      {"a bracket text of twelve double-byte characters fills its 24 bytes",
       Record().Gbk(184, "会员会员会员会员会员会员").Byte(208, 0xc4), &PlayerInfo::BracketText, "会员会员会员会员会员会员"},
      {"an account ends at its 16th byte", Record().Payload(168, QByteArray(16, 'x')).Byte(184, 'y'),
       &PlayerInfo::Account, QString(16, 'x')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Decode(row.packet).*row.field, row.expected);
  }
}

TEST(SeatInfoRecord, CountsBeyondTheSigned32BitRangeAreRefused) {
  // These bytes read as 0x80000000, or 2147483648, one more than a signed 32-bit number holds.
  const PlayerInfo info = Decode(Record().Payload(152, QByteArray("\0\0\0\x80", 4)));
  EXPECT_EQ(info.Logins, 0);
}

}  // namespace
