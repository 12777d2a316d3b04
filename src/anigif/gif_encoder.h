#pragma once
// The frame encoder: one frame of colour indices written out as a one-image GIF89a file, compressed
// with the GIF format's variable-width LZW. It reads the indices in place (the strip is bottom-up, so
// rows may run backwards in memory) and needs nothing but the standard library.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace anigif {

// What the encoder needs of one frame. `top_row` points at the frame's top-left pixel; the next row
// down starts `row_step` bytes further on (negative for a bottom-up strip). `palette` holds
// `colour_count` colours as red * 65536 + green * 256 + blue.
struct EncoderFrame {
  int width = 0;
  int height = 0;
  const std::uint8_t* top_row = nullptr;
  std::ptrdiff_t row_step = 0;
  const std::uint32_t* palette = nullptr;
  int colour_count = 0;
  bool transparent = false;
  std::uint8_t transparent_index = 0;
};

// The LZW state of one encoding: the string table as an open-addressing hash, the bit packer with its
// open data sub-block, and the output file being written. Owned by the caller of EncodeFrameGif.
class GifFrameEncoder {
 public:
  static constexpr int kHashSlots = 5003;
  static constexpr int kClearCode = 256;
  static constexpr int kEndCode = 257;
  static constexpr int kFirstFreeCode = 258;
  static constexpr int kCodeLimit = 4096;
  static constexpr int kFullSubBlock = 254;

  // Builds the whole file for `frame`; an empty result when the frame is unusable (no pixels, a size
  // beyond the format's 16 bits, no palette).
  std::vector<std::uint8_t> Encode(const EncoderFrame& frame);

  // Appends `code` at the current code width; -1 flushes the pending bits and the open sub-block.
  void PutCompressedCode(int code);

 private:
  void Compress(const EncoderFrame& frame);
  void ClearTable();
  // Codes gather in a 64-bit accumulator that goes out 4 bytes at a time.
  void PutCode(int code);
  void PutAccumulatedBytes(int count);
  void WriteSubBlock();
  void Reserve(std::size_t bytes);

  std::int32_t hash_keys_[kHashSlots];
  std::uint16_t hash_codes_[kHashSlots];
  int code_width_ = 9;
  int next_code_ = kFirstFreeCode;
  std::uint64_t accumulator_ = 0;
  int pending_bits_ = 0;
  std::uint8_t sub_block_[1 + kFullSubBlock];
  int sub_block_used_ = 0;
  std::vector<std::uint8_t> out_;
  std::size_t write_pos_ = 0;
};

// One-call form: a fresh encoder state for each frame.
std::vector<std::uint8_t> EncodeFrameGif(const EncoderFrame& frame);

struct GifModel;
// Frame `frame` (1..n) of the model as it lies decoded in the strip: its own rectangle, orientation
// and palette. Empty when there is no such frame or its record does not match the strip.
std::vector<std::uint8_t> EncodeFrameGif(const GifModel& model, int frame);

}  // namespace anigif
