#pragma once
// Copies into and out of a byte ring in at most two contiguous runs, instead of a byte at a time.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace byte_ring {

// Bytes that Append takes without overflowing: all free slots but the one that keeps the write index
// off the read index.
template <std::size_t N>
std::size_t Room(const std::array<uint8_t, N>&, int32_t write, int32_t read) {
  return (read > write ? static_cast<std::size_t>(read - write) : N - static_cast<std::size_t>(write - read)) - 1;
}

// Appends up to `size` bytes at `write`, stopping where the write index would meet `read`: a ring
// whose write index comes round to its read index has overflowed. True when every byte went in;
// false on the overflow, with the bytes up to it written and the write index on the read index.
template <std::size_t N>
bool Append(std::array<uint8_t, N>& ring, int32_t& write, int32_t read, const uint8_t* data, std::size_t size) {
  const std::size_t room = read > write ? static_cast<std::size_t>(read - write) : N - static_cast<std::size_t>(write - read);
  const std::size_t n = std::min(size, room);
  const std::size_t first = std::min(n, N - static_cast<std::size_t>(write));
  std::memcpy(ring.data() + write, data, first);
  std::memcpy(ring.data(), data + first, n - first);
  write = static_cast<int32_t>((static_cast<std::size_t>(write) + n) % N);
  return size < room;
}

// Copies `size` bytes (at most N) from `at` on, wrapping at the ring's end.
template <std::size_t N>
void Copy(const std::array<uint8_t, N>& ring, int32_t at, uint8_t* out, std::size_t size) {
  const std::size_t first = std::min(size, N - static_cast<std::size_t>(at));
  std::memcpy(out, ring.data() + at, first);
  std::memcpy(out + first, ring.data(), size - first);
}

}  // namespace byte_ring
