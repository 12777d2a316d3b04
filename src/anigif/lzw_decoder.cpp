#include "anigif/lzw_decoder.h"

#include <array>
#include <bit>
#include <cstring>

namespace anigif {

namespace {

// Words are loaded straight from the bytes, which is the file's order on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// Reads codes least significant bit first from a contiguous buffer through a 64-bit buffer that is
// refilled a word at a time while 8 bytes are left, then byte by byte.
class CodeReader {
 public:
  CodeReader(const uint8_t* data, size_t size) : pos_(data), end_(data + size) {}

  // False when fewer than width bits are left; mask is (1 << width) - 1.
  bool Read(int width, unsigned mask, unsigned& code) {
    if (bitCount_ < width) {
      Refill();
      if (bitCount_ < width) return false;
    }
    code = static_cast<unsigned>(bits_) & mask;
    bits_ >>= width;
    bitCount_ -= width;
    return true;
  }

 private:
  void Refill() {
    if (end_ - pos_ >= 8) {
      uint64_t word;
      std::memcpy(&word, pos_, 8);  // little-endian load: the first byte lands in the low bits
      // The bytes beyond the whole ones taken are loaded again next time: OR-ing them twice is harmless.
      bits_ |= word << bitCount_;
      pos_ += (63 - bitCount_) >> 3;
      bitCount_ |= 56;
      return;
    }
    while (bitCount_ <= 56 && pos_ != end_) {
      bits_ |= static_cast<uint64_t>(*pos_++) << bitCount_;
      bitCount_ += 8;
    }
  }

  const uint8_t* pos_;
  const uint8_t* end_;
  uint64_t bits_ = 0;
  int bitCount_ = 0;
};

constexpr size_t kChunk = 16;

// Byte i is i, with a chunk's room behind the last literal for the chunked copy.
constexpr auto kLiteralBytes = [] {
  std::array<uint8_t, 256 + kChunk> bytes{};
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<uint8_t>(i);
  return bytes;
}();

// Copies length bytes from src, which ends at or before dst or lies outside the output, a chunk at a
// time; writes up to kChunk - 1 bytes past dst + length, which the caller has checked are inside the
// output (a later string overwrites them).
inline void CopyChunks(uint8_t* dst, const uint8_t* src, size_t length) {
  size_t i = 0;
  do {
    uint8_t chunk[kChunk];
    std::memcpy(chunk, src + i, kChunk);
    std::memcpy(dst + i, chunk, kChunk);
    i += kChunk;
  } while (i < length);
}

}  // namespace

LzwResult LzwDecoder::Decode(int minCodeSize, const uint8_t* data, size_t size, uint8_t* out,
                             size_t outSize, size_t& written) {
  written = 0;
  if (minCodeSize < 1 || minCodeSize > 8) {
    if (outSize > 0) std::memset(out, 0, outSize);
    return LzwResult::BadCodeSize;
  }
  const unsigned clear = 1u << minCodeSize;
  const unsigned end = clear + 1;
  // The literal entries are the same for every stream: copied from a table made once.
  static constexpr auto kLiterals = [] {
    std::array<Entry, 256> entries{};
    for (size_t i = 0; i < 256; ++i) entries[i] = {kLiteralBytes.data() + i, 1};
    return entries;
  }();
  std::memcpy(table_, kLiterals.data(), clear * sizeof(Entry));
  table_[clear] = table_[end] = {nullptr, 0};
  CodeReader reader(data, size);
  Entry* const table = table_;
  unsigned next = clear + 2;
  // The code width, its mask, and the table size at which it grows: once the next free entry
  // reaches 2^width, codes take a bit more, up to 12 (kept as a threshold so the loop only compares).
  int width = minCodeSize + 1;
  unsigned mask = 0, growAt = 0;
  const auto setWidth = [&](int w) {
    width = w;
    mask = (1u << w) - 1;
    growAt = w < kLzwMaxWidth ? 1u << w : ~0u;
  };
  setWidth(minCodeSize + 1);
  const uint8_t* prev = out;  // the previous code's string in out
  size_t prevLength = 0;
  uint8_t* dst = out;
  uint8_t* const outEnd = out + outSize;
  LzwResult result = LzwResult::Ok;
  bool finished = false;
  while (!finished && dst < outEnd) {
    // The first code of a stream, or after a clear, must be a literal.
    unsigned code;
    if (!reader.Read(width, mask, code)) {
      result = LzwResult::Truncated;
      break;
    }
    if (code == clear) {
      next = clear + 2;
      setWidth(minCodeSize + 1);
      continue;
    }
    if (code == end) break;
    if (code > clear) {
      result = LzwResult::BadCode;
      break;
    }
    *dst = static_cast<uint8_t>(code);
    prev = dst++;
    prevLength = 1;
    if (next >= growAt) setWidth(width + 1);  // only for code size 1, whose table starts full
    while (dst < outEnd) {
      if (!reader.Read(width, mask, code)) {
        result = LzwResult::Truncated;
        finished = true;
        break;
      }
      const uint8_t* src;
      size_t length, copied;
      bool kwkwk = false;
      if (code < next) {
        const Entry e = table[code];
        src = e.String;
        length = copied = e.Length;
        if (length == 0) {
          if (code == clear) {
            next = clear + 2;
            setWidth(minCodeSize + 1);
          } else {
            finished = true;  // the end code
          }
          break;
        }
      } else if (code == next && next < kLzwMaxCodes) {
        // The string of the entry this code makes: the previous string and its own first byte,
        // which the copy has not written yet when it reads it.
        src = prev;
        copied = prevLength;
        length = prevLength + 1;
        kwkwk = true;
      } else {
        result = LzwResult::BadCode;  // beyond the table
        finished = true;
        break;
      }
      // A full table takes no more entries: the add goes to the spare slot past it.
      table[next] = {prev, prevLength + 1};
      if (next < kLzwMaxCodes && ++next >= growAt) setWidth(width + 1);
      prev = dst;
      prevLength = length;
      const size_t room = static_cast<size_t>(outEnd - dst);
      if (room >= length + kChunk) {
        CopyChunks(dst, src, copied);
        if (kwkwk) dst[copied] = *src;
        dst += length;
        continue;
      }
      // The last string: only what fits.
      const size_t fit = room < length ? room : length;
      if (kwkwk) {
        for (size_t i = 0; i < fit; ++i) dst[i] = src[i < copied ? i : 0];
      } else {
        std::memcpy(dst, src, fit);
      }
      dst += fit;
    }
  }
  written = static_cast<size_t>(dst - out);
  if (dst < outEnd) std::memset(dst, 0, static_cast<size_t>(outEnd - dst));
  return result;
}

}  // namespace anigif
