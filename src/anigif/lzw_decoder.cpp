#include "anigif/lzw_decoder.h"

namespace anigif {

namespace {

constexpr uint16_t kNoCode = 0xFFFF;

// Reads codes least significant bit first from a contiguous buffer.
class CodeReader {
 public:
  CodeReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // False when fewer than width bits are left.
  bool Read(int width, unsigned& code) {
    while (bitCount_ < width) {
      if (pos_ == size_) return false;
      bits_ |= static_cast<uint64_t>(data_[pos_++]) << bitCount_;
      bitCount_ += 8;
    }
    code = static_cast<unsigned>(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    bitCount_ -= width;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  uint64_t bits_ = 0;
  int bitCount_ = 0;
};

}  // namespace

LzwResult LzwDecoder::Decode(int minCodeSize, const uint8_t* data, size_t size, uint8_t* out,
                             size_t outSize, size_t& written) {
  written = 0;
  if (minCodeSize < 1 || minCodeSize > 8) return LzwResult::BadCodeSize;
  const unsigned clear = 1u << minCodeSize;
  const unsigned end = clear + 1;
  for (unsigned i = 0; i < clear; ++i) {
    prefix_[i] = kNoCode;
    suffix_[i] = static_cast<uint8_t>(i);
    first_[i] = static_cast<uint8_t>(i);
    length_[i] = 1;
  }
  CodeReader reader(data, size);
  unsigned next = clear + 2;
  int width = minCodeSize + 1;
  unsigned prev = kNoCode;
  size_t pos = 0;
  while (pos < outSize) {
    unsigned code;
    if (!reader.Read(width, code)) {
      written = pos;
      return LzwResult::Truncated;
    }
    if (code == clear) {
      next = clear + 2;
      width = minCodeSize + 1;
      prev = kNoCode;
      continue;
    }
    if (code == end) break;
    if (prev == kNoCode) {
      // The first code of a stream, or after a clear, must be a literal.
      if (code >= clear) {
        written = pos;
        return LzwResult::BadCode;
      }
      out[pos++] = static_cast<uint8_t>(code);
      prev = code;
      width = LzwWidthFor(static_cast<int>(next), width);  // grows here only for code size 1
      continue;
    }
    unsigned entry = code;
    uint8_t firstByte;
    if (code < next) {
      firstByte = first_[code];
    } else if (code == next && next < kLzwMaxCodes) {
      firstByte = first_[prev];  // the KwKwK case: the new entry is prev + its own first byte
    } else {
      written = pos;
      return LzwResult::BadCode;
    }
    if (next < kLzwMaxCodes) {
      prefix_[next] = static_cast<uint16_t>(prev);
      suffix_[next] = firstByte;
      first_[next] = first_[prev];
      length_[next] = static_cast<uint16_t>(length_[prev] + 1);
      ++next;
      width = LzwWidthFor(static_cast<int>(next), width);
    }
    // Write the string of entry backwards from its last byte; only what fits the output.
    size_t len = length_[entry];
    while (pos + len > outSize) {
      entry = prefix_[entry];
      --len;
    }
    uint8_t* p = out + pos + len;
    for (unsigned e = entry; e != kNoCode; e = prefix_[e]) *--p = suffix_[e];
    pos += len;
    prev = code;
  }
  written = pos;
  return LzwResult::Ok;
}

}  // namespace anigif
