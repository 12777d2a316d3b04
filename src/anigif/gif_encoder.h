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

// The LZW state of one encoding: the string table, the bit packer with its open data sub-block, and
// the output file being written. The table is a direct child table: the code of string `prefix` +
// pixel `p` sits at `children_[p << 12 | prefix]`, one load and no probing (codes made one after
// the other, extended by the same pixel, share cache lines). Its slots are never cleared: a slot
// counts only while `code_keys_` of the code it holds still names that prefix and pixel, so a table
// clear resets only the codes made since the last one, and a new frame reuses the table as it is.
class GifFrameEncoder {
 public:
  static constexpr int kClearCode = 256;
  static constexpr int kEndCode = 257;
  static constexpr int kFirstFreeCode = 258;
  static constexpr int kCodeLimit = 4096;
  static constexpr int kFullSubBlock = 254;

  GifFrameEncoder();

  // Builds the whole file for `frame`; an empty result when the frame is unusable (no pixels, a size
  // beyond the format's 16 bits, no palette). An encoder may be used for any number of frames.
  std::vector<std::uint8_t> Encode(const EncoderFrame& frame);

  // Appends `code` at the current code width; -1 flushes the pending bits and the open sub-block.
  void PutCompressedCode(int code);

 private:
  static constexpr std::uint32_t kNoKey = 0xFFFFFFFF;

  void Compress(const EncoderFrame& frame);
  void ClearTable();
  void SizeChildTable(const EncoderFrame& frame);
  // Codes gather in a 64-bit accumulator that goes out 4 bytes at a time.
  void PutCode(int code);
  void PutAccumulatedBytes(int count);
  void WriteSubBlock();
  void Reserve(std::size_t bytes);

  // For each code, its prefix | pixel << 12, or kNoKey when the code is not in the table; kNoKey
  // from next_code_ on.
  std::uint32_t code_keys_[kCodeLimit];
  // Room for pixel values below 1 << pixel_bits_; every slot holds a code below kCodeLimit (0 when
  // never written).
  std::vector<std::uint16_t> children_;
  int pixel_bits_ = 0;
  int code_width_ = 9;
  int next_code_ = kFirstFreeCode;
  std::uint64_t accumulator_ = 0;
  int pending_bits_ = 0;
  std::uint8_t sub_block_[1 + kFullSubBlock];
  int sub_block_used_ = 0;
  std::vector<std::uint8_t> out_;
  std::size_t write_pos_ = 0;
};

// One-call form: this thread's encoder, whose child table (up to 2 MiB) is kept from frame to frame.
std::vector<std::uint8_t> EncodeFrameGif(const EncoderFrame& frame);

struct GifModel;
// Frame `frame` (1..n) of the model as it lies decoded in the strip: its own rectangle, orientation
// and palette. Empty when there is no such frame or its record does not match the strip.
std::vector<std::uint8_t> EncodeFrameGif(const GifModel& model, int frame);

}  // namespace anigif
