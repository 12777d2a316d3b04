/*
 * Fills a zeroed buffer of kPacketSize bytes through chained setters, all of which write through
 * Byte or Payload, where the range is checked first. Where setters touch the same bytes, the later
 * call wins. ToPacket and ToBytes convert between the byte array and the codec's Packet by
 * copying.
 */
#include "packet_builder.h"

#include <QtDebug>
#include <algorithm>

#include "platform/gbk_codec.h"

namespace testing_support {

namespace {

// A test that builds outside the packet is wrong; stop it loudly.
void CheckRange(int offset, qsizetype size) {
  // The end is exclusive: 4 bytes at offset 268 fill the packet exactly, while 5 end the test
  // program.
  if (offset < 0 || size < 0 || offset + size > kPacketSize)
    qFatal("PacketBuilder: bytes %d..%lld lie outside the packet", offset, static_cast<long long>(offset + size - 1));
}

}  // namespace

PacketBuilder::PacketBuilder(int command) : bytes_(kPacketSize, '\0') {
  Byte(2, static_cast<quint8>((command >> 8) & 0xFF));
  Byte(3, static_cast<quint8>(command & 0xFF));
}

PacketBuilder& PacketBuilder::Sub(quint8 value) { return Byte(5, value); }
PacketBuilder& PacketBuilder::Seat(quint8 value) { return Byte(6, value); }
PacketBuilder& PacketBuilder::Extra(quint8 value) { return Byte(7, value); }

PacketBuilder& PacketBuilder::Param(int i, int value) {
  if (i < 0 || i > 3) qFatal("PacketBuilder: Params(%d) does not exist", i);
  // The masks keep the low 16 bits, so -2 is stored as FF FE and 300 as 01 2C.
  Byte(8 + 2 * i, static_cast<quint8>((value >> 8) & 0xFF));
  return Byte(9 + 2 * i, static_cast<quint8>(value & 0xFF));
}

PacketBuilder& PacketBuilder::Params(int p0, int p1, int p2, int p3) {
  return Param(0, p0).Param(1, p1).Param(2, p2).Param(3, p3);
}

PacketBuilder& PacketBuilder::Byte(int offset, quint8 value) {
  CheckRange(offset, 1);
  bytes_[offset] = static_cast<char>(value);
  return *this;
}

PacketBuilder& PacketBuilder::Payload(int offset, const QByteArray& bytes) {
  CheckRange(offset, bytes.size());
  std::copy(bytes.begin(), bytes.end(), bytes_.begin() + offset);
  return *this;
}

PacketBuilder& PacketBuilder::Gbk(int offset, const QString& text) {
  // The range check sees the encoded length, in which a Chinese character takes two bytes, not the
  // length of the QString.
  return Payload(offset, platform::EncodeGbk(text));
}

PacketBuilder& PacketBuilder::Session(quint8 byte260, quint8 byte261) {
  return Byte(kSessionBytesAt, byte260).Byte(kSessionBytesAt + 1, byte261);
}

PacketBuilder& PacketBuilder::TableId(qint32 id) {
  const auto v = static_cast<quint32>(id);
  // Lowest byte first: 0x01020304 is stored as 04 03 02 01. The unsigned copy keeps the shifts
  // well defined for negative ids.
  for (int i = 0; i < 4; ++i) Byte(kTableIdAt + i, static_cast<quint8>((v >> (8 * i)) & 0xFF));
  return *this;
}

PacketBuilder& PacketBuilder::PluginMarker(quint32 value) {
  // The shift runs from 24 down to 0, so the highest byte comes first: 272 is stored as 00 00 01
  // 10.
  for (int i = 0; i < 4; ++i) Byte(236 + i, static_cast<quint8>((value >> (24 - 8 * i)) & 0xFF));
  return *this;
}

// The qualified name is needed because the member hides the free function of the same name.
Packet PacketBuilder::ToPacket() const { return testing_support::ToPacket(bytes_); }

Packet ToPacket(const QByteArray& bytes) {
  Packet p{};
  // Stops at the shorter of the two lengths; bytes past the packet size are dropped.
  for (int i = 0; i < kPacketSize && i < bytes.size(); ++i) p[i] = static_cast<uint8_t>(bytes[i]);
  return p;
}

QByteArray ToBytes(const Packet& packet) {
  return QByteArray(reinterpret_cast<const char*>(packet.data()), kPacketSize);
}

}  // namespace testing_support
