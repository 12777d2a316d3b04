#pragma once
// The signed numbers of the hand-end payloads, read through the one packet reader.

#include <cstdint>

#include "core/packet_fields.h"

// A signed 64-bit little-endian two's complement value at offset, kept whole.
int64_t SignedLe64(const PacketFields& packet, int offset);
// The value negated; the most negative value, which has no opposite, gives the largest one.
int64_t NegatedSaturating(int64_t value);
// A byte read as a signed byte: 128..255 give -128..-1.
int16_t SignedByte(int value);
