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

class LzwDecoder {
 public:
  // Decodes the joined data sub-blocks (their size bytes removed) into out; written tells how many
  // pixels were produced, and out[written..outSize) is set to index 0.
  LzwResult Decode(int minCodeSize, const uint8_t* data, size_t size, uint8_t* out, size_t outSize,
                   size_t& written);

 private:
  // A code's string lies in the output already, or for a literal in a constant table: an entry made
  // from the previous code is that code's string followed by the first byte of the code after it,
  // which is where the output goes on. Clear and end have length 0. One entry past the table takes
  // the adds of a full table.
  struct Entry {
    const uint8_t* String;
    size_t Length;
  };
  Entry table_[kLzwMaxCodes + 1];
};

}  // namespace anigif
