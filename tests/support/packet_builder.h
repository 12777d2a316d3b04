#pragma once
// Builds the 272-byte packets a test server sends: all bytes 0 but what the test sets.

#include <QByteArray>
#include <QString>

#include "net/packet_codec.h"

namespace testing_support {

class PacketBuilder {
 public:
  // Bytes 2-3, big-endian (a value above 255 sets byte 2).
  explicit PacketBuilder(int command);
  PacketBuilder& Sub(quint8 value);    // byte 5
  PacketBuilder& Seat(quint8 value);   // byte 6, whole byte
  PacketBuilder& Extra(quint8 value);  // byte 7
  // Params(i) at bytes 8 + 2i (high) and 9 + 2i (low); the value's low 16 bits, two's complement.
  PacketBuilder& Param(int i, int value);
  PacketBuilder& Params(int p0, int p1, int p2, int p3);
  PacketBuilder& Byte(int offset, quint8 value);
  PacketBuilder& Payload(int offset, const QByteArray& bytes);
  // The text in GBK from offset on.
  PacketBuilder& Gbk(int offset, const QString& text);
  PacketBuilder& Session(quint8 byte260, quint8 byte261);
  PacketBuilder& TableId(qint32 id);  // bytes 268-271, little-endian
  // Bytes 236-239, big-endian: 272 or 260 mark a chat packet for the item plug-in.
  PacketBuilder& PluginMarker(quint32 value);

  QByteArray Bytes() const { return bytes_; }
  operator QByteArray() const { return bytes_; }
  Packet ToPacket() const;

 private:
  QByteArray bytes_;
};

// A packet's bytes as a Packet (the first 272 bytes; missing ones are 0).
Packet ToPacket(const QByteArray& bytes);
QByteArray ToBytes(const Packet& packet);

}  // namespace testing_support
