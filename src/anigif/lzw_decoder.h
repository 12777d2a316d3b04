#pragma once
// The GIF variant of LZW: variable code width from minimum code size + 1 up to 12 bits, clear and
// end codes, codes packed least significant bit first.

#include <cstddef>
#include <cstdint>

namespace anigif {

inline constexpr int kLzwMaxCodes = 4096;
inline constexpr int kLzwMaxWidth = 12;

enum class LzwResult {
  Ok,           // end code seen, or the output filled
  Truncated,    // the data ended before the end code and before the output was full
  BadCode,      // a code beyond the table, or a first code outside the initial table
  BadCodeSize,  // minimum code size outside 1..8
};

// The code-width rule shared by decoding and encoding, applied after every data code: once nextCode
// reaches 2^width, codes grow by a bit, up to 12. nextCode is the next free table entry: for the
// decoder after the entry this code added, for the encoder before the entry it adds.
constexpr int LzwWidthFor(int nextCode, int width) {
  return (nextCode >= (1 << width) && width < kLzwMaxWidth) ? width + 1 : width;
}

class LzwDecoder {
 public:
  // Decodes the joined data sub-blocks (their size bytes removed) into out; written tells how many
  // pixels were produced (the rest of out is left as it was).
  LzwResult Decode(int minCodeSize, const uint8_t* data, size_t size, uint8_t* out, size_t outSize,
                   size_t& written);

 private:
  uint16_t prefix_[kLzwMaxCodes];
  uint16_t length_[kLzwMaxCodes];
  uint8_t suffix_[kLzwMaxCodes];
  uint8_t first_[kLzwMaxCodes];
};

}  // namespace anigif
