#pragma once
// The one reader of a received packet's payload. Every field is read through it: an offset or
// length that leaves the 272 bytes reads as 0 or empty and is logged, never past the packet.

#include <QString>
#include <cstdint>

#include "core/packet.h"

class PacketFields {
 public:
  explicit PacketFields(const Packet& packet) : p_(packet) {}

  uint8_t Byte(int offset) const;
  // Little-endian unsigned numbers of 4 and 8 bytes.
  uint32_t U32(int offset) const;
  uint64_t U64(int offset) const;
  // Single-byte text: each byte one character, up to the first 0 byte or the end of the field.
  QString Latin1(int offset, int length) const;
  // Mixed GBK text: a byte of 0x80 or more starts a pair, except in the field's last byte.
  QString MixedGbk(int offset, int length) const;
  // Double-byte GBK text: read as pairs; a pair whose first byte is 0 ends it.
  QString PairedGbk(int offset, int length) const;

 private:
  bool InRange(int offset, int length) const;
  const Packet& p_;
};
