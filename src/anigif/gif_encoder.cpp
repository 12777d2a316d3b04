/*
 * Packs one frame of colour indices into a complete GIF. Encode writes the fixed part, from the
 * header to the minimum code size byte; Compress then turns the pixels into codes, which pass
 * through a bit accumulator into sub-blocks and from there to the output; Encode finally closes
 * the data and trims it. The model overload checks the frame's record against the strip and hands
 * over a view of it, without copying pixels.
 */
#include "anigif/gif_encoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "anigif/gif_model.h"

namespace anigif {

namespace {

constexpr int kMinCodeSize = 8;
constexpr int kHeaderBytes = 13 + 768;  // header, screen descriptor, 256-entry colour table
// Matches the longest fixed part, 781 + 8 + 11 bytes, so Encode can write it without checking for
// room.
constexpr std::size_t kSpareBytes = 800;
constexpr std::size_t kSubBlockRoom = 260;
constexpr std::size_t kGrowStep = 512;

void PutWord(std::uint8_t* p, int value) {
  p[0] = static_cast<std::uint8_t>(value & 0xFF);
  p[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

void GifFrameEncoder::Reserve(std::size_t bytes) {
  if (out_.size() < write_pos_ + bytes) out_.resize(write_pos_ + bytes);
}

// Unwritten slots of the child table hold 0, and code 0 keeps kNoKey for good, so such a slot
// never matches.
GifFrameEncoder::GifFrameEncoder() { std::fill(code_keys_, code_keys_ + kCodeLimit, kNoKey); }

// next_code_ must still hold the old end of the table here, since it bounds what is reset; that is
// also how the codes of the previous frame go away.
void GifFrameEncoder::ClearTable() {
  for (int c = kFirstFreeCode; c < next_code_; ++c) code_keys_[c] = kNoKey;
  code_width_ = kMinCodeSize + 1;
  next_code_ = kFirstFreeCode;
}

void GifFrameEncoder::SizeChildTable(const EncoderFrame& frame) {
  // The table needs a row of codes for each pixel value up to the largest; the OR of all values has
  // its top bit, and takes eight pixels at a time.
  std::uint64_t bits = 0;
  const std::size_t width = static_cast<std::size_t>(frame.width);
  const std::uint8_t* row = frame.top_row;
  for (int y = 0; y < frame.height; ++y, row += frame.row_step) {
    std::size_t x = 0;
    for (; x + 8 <= width; x += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, row + x, sizeof eight);
      bits |= eight;
    }
    for (; x < width; ++x) bits |= row[x];
  }
  for (int shift = 32; shift >= 8; shift /= 2) bits |= bits >> shift;
  // Pixels 1 and 4 OR to 5, which needs 3 bits, and 4096 << 3 makes 32768 slots.
  pixel_bits_ = std::bit_width(static_cast<unsigned>(bits & 0xFF));
  const std::size_t slots = static_cast<std::size_t>(kCodeLimit) << pixel_bits_;
  if (children_.size() < slots) children_.resize(slots, 0);
}

void GifFrameEncoder::WriteSubBlock() {
  // Growing to 512 bytes past write_pos_ is enough for the length byte and 254 data bytes.
  if (sub_block_used_ == kFullSubBlock && out_.size() - write_pos_ < kSubBlockRoom)
    out_.resize(write_pos_ + kGrowStep);
  else
    Reserve(1 + static_cast<std::size_t>(sub_block_used_));
  sub_block_[0] = static_cast<std::uint8_t>(sub_block_used_);
  std::memcpy(out_.data() + write_pos_, sub_block_, 1 + static_cast<std::size_t>(sub_block_used_));
  write_pos_ += 1 + static_cast<std::size_t>(sub_block_used_);
  sub_block_used_ = 0;
}

void GifFrameEncoder::PutAccumulatedBytes(int count) {
  for (int i = 0; i < count; ++i) {
    sub_block_[1 + sub_block_used_++] = static_cast<std::uint8_t>(accumulator_);
    accumulator_ >>= 8;
    if (sub_block_used_ == kFullSubBlock) WriteSubBlock();
  }
  pending_bits_ -= 8 * count;
}

// Fewer than 32 bits are pending on entry and a code adds at most 12, so the 64-bit accumulator
// cannot overflow.
inline void GifFrameEncoder::PutCode(int code) {
  accumulator_ |= static_cast<std::uint64_t>(code) << pending_bits_;
  pending_bits_ += code_width_;
  if (pending_bits_ < 32) return;
  // With exactly 4 bytes free the slower path is taken, because it sends the block off once full:
  // 250 used goes there, while 249 becomes 253 here. The next byte thus has room in sub_block_.
  if (kFullSubBlock - sub_block_used_ > 4) {
    std::uint8_t* p = sub_block_ + 1 + sub_block_used_;
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(accumulator_ >> (8 * i));
    sub_block_used_ += 4;
    accumulator_ >>= 32;
    pending_bits_ -= 32;
  } else {
    PutAccumulatedBytes(4);
  }
}

void GifFrameEncoder::PutCompressedCode(int code) {
  if (code >= 0) {
    PutCode(code);
    return;
  }
  PutAccumulatedBytes(pending_bits_ / 8);
  if (pending_bits_ > 0) {
    sub_block_[1 + sub_block_used_++] = static_cast<std::uint8_t>(accumulator_ & 0xFF);
    accumulator_ = 0;
    pending_bits_ = 0;
  }
  if (sub_block_used_ > 0) WriteSubBlock();
}

void GifFrameEncoder::Compress(const EncoderFrame& frame) {
  SizeChildTable(frame);
  ClearTable();
  accumulator_ = 0;
  pending_bits_ = 0;
  sub_block_used_ = 0;
  PutCompressedCode(kClearCode);

  std::uint16_t* const children = children_.data();
  unsigned prefix = frame.top_row[0];
  const std::uint8_t* row = frame.top_row;
  int x = 1;  // the top-left pixel is the first prefix
  for (int y = 0; y < frame.height; ++y, row += frame.row_step, x = 0) {
    for (; x < frame.width; ++x) {
      const unsigned p = row[x];
      // The prefix is below 4096 and takes the low 12 bits: prefix 300 with pixel 2 gives 300 +
      // 8192 = 8492.
      const std::uint32_t key = prefix | p << 12;
      std::uint16_t& child = children[key];
      if (code_keys_[child] == key) {
        prefix = child;
        continue;
      }
      PutCode(static_cast<int>(prefix));
      prefix = p;
      const int c = next_code_;
      // Codes end at 4095. With the table full the new string is not stored, and matching starts
      // again from p alone.
      if (c == kCodeLimit) {
        PutCode(kClearCode);  // still at 12 bits
        ClearTable();
        continue;
      }
      child = static_cast<std::uint16_t>(c);
      code_keys_[c] = key;
      // The width grows with the first code that does not fit: making code 512 moves from 9 to 10
      // bits. This follows PutCode because the code just sent still has the old width.
      if (c > (1 << code_width_) - 1) ++code_width_;
      next_code_ = c + 1;
    }
  }
  PutCompressedCode(static_cast<int>(prefix));
  PutCompressedCode(kEndCode);
  PutCompressedCode(-1);
}

std::vector<std::uint8_t> GifFrameEncoder::Encode(const EncoderFrame& frame) {
  if (frame.width <= 0 || frame.height <= 0 || frame.width > 0xFFFF || frame.height > 0xFFFF ||
      frame.top_row == nullptr || frame.colour_count < 0 || (frame.palette == nullptr && frame.colour_count > 0))
    return {};
  const int t = frame.transparent ? 8 : 0;
  // Filled with zeros, so colour entries past colour_count come out black.
  out_.assign(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) + kSpareBytes, 0);
  std::uint8_t* o = out_.data();

  std::memcpy(o, "GIF89a", 6);
  PutWord(o + 6, frame.width);
  PutWord(o + 8, frame.height);
  o[10] = 0x87;  // global table of 256 entries, colour resolution 0, not sorted
  o[11] = 0;
  o[12] = 0;
  const int colours = frame.colour_count < 256 ? frame.colour_count : 256;
  for (int i = 0; i < colours; ++i) {
    const std::uint32_t rgb = frame.palette[i];
    o[13 + 3 * i] = static_cast<std::uint8_t>(rgb >> 16);
    o[14 + 3 * i] = static_cast<std::uint8_t>(rgb >> 8);
    o[15 + 3 * i] = static_cast<std::uint8_t>(rgb);
  }
  std::size_t pos = kHeaderBytes;
  if (t) {
    const std::uint8_t gce[8] = {0x21, 0xF9, 4, 1, 0, 0, frame.transparent_index, 0};
    std::memcpy(o + pos, gce, sizeof gce);
    pos += sizeof gce;
  }
  o[pos] = 0x2C;
  PutWord(o + pos + 1, 0);
  PutWord(o + pos + 3, 0);
  PutWord(o + pos + 5, frame.width);
  PutWord(o + pos + 7, frame.height);
  o[pos + 9] = 0;
  o[pos + 10] = kMinCodeSize;
  write_pos_ = pos + 11;

  Compress(frame);

  Reserve(2);
  out_[write_pos_++] = 0;     // block terminator
  out_[write_pos_++] = 0x3B;  // trailer
  out_.resize(write_pos_);
  // The buffer leaves with the caller and assign fills a new one next time, while the child table
  // stays.
  return std::move(out_);
}

std::vector<std::uint8_t> EncodeFrameGif(const EncoderFrame& frame) {
  thread_local const std::unique_ptr<GifFrameEncoder> encoder = std::make_unique<GifFrameEncoder>();
  return encoder->Encode(frame);
}

std::vector<std::uint8_t> EncodeFrameGif(const GifModel& model, int frame) {
  if (frame < 1 || frame > static_cast<int>(model.Frames.size())) return {};
  const GifFrame& f = model.Frame(frame);
  const IndexStrip& strip = model.Strip;
  const std::size_t palettes = model.PaletteStore.size() / kPaletteEntries;
  if (f.DataOffset < 0 || f.Width < 1 || f.Height < 1 || f.DataOffset + f.Width > strip.Width ||
      f.Height > strip.Height || f.PaletteNo < 0 || static_cast<std::size_t>(f.PaletteNo) >= palettes ||
      strip.Pixels.size() < static_cast<std::size_t>(strip.Width) * static_cast<std::size_t>(strip.Height))
    return {};
  EncoderFrame view;
  view.width = f.Width;
  view.height = f.Height;
  view.top_row = strip.Row(0) + f.DataOffset;
  // Frames lie side by side in the strip, so a step down spans the strip's full width, not the
  // frame's.
  view.row_step = strip.Width;
  view.palette = model.Palette(f.PaletteNo);
  view.colour_count = model.PaletteColourCount(f.PaletteNo);
  view.transparent = f.Transparent == 1;
  view.transparent_index = f.TransparentIndex;
  return EncodeFrameGif(view);
}

}  // namespace anigif
