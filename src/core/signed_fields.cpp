/*
 * Gives packet numbers their sign, for 64-bit values and single bytes.
 */
#include "core/signed_fields.h"

#include <limits>

int64_t SignedLe64(const PacketFields& packet, int offset) { return static_cast<int64_t>(packet.U64(offset)); }

int64_t NegatedSaturating(int64_t value) {
  // Negating this value would overflow, which C++ leaves undefined.
  if (value == std::numeric_limits<int64_t>::min()) return std::numeric_limits<int64_t>::max();
  return -value;
}

int16_t SignedByte(int value) {
  const int byte = value & 0xFF;
  return static_cast<int16_t>(byte >= 128 ? byte - 256 : byte);
}
