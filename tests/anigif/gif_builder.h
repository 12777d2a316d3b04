/*
 * Appends GIF blocks to one byte vector in the order of the calls, without checking that the
 * result is a valid file, so tests can also write broken or odd ones. Image sends its pixels
 * through LzwEncode, which packs codes with BitWriter, and then through SubBlocks. TestPalette and
 * TestColour follow the same formula, so a test can work out the expected pixel from an index
 * alone.
 */
#pragma once
// Builds small GIF files for the tests, block by block, with a plain LZW encoder of its own whose
// options produce the unusual streams a decoder must still read.

#include <cstdint>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gif_test {

// The defaults give an ordinary stream. Without initialClear the first code is already pixel data;
// without endCode the stream stops after its last data code.
struct LzwOptions {
  bool initialClear = true;
  bool endCode = true;
  bool clearWhenFull = true;  // false: go on with a full table of 12-bit codes
};

// Packs codes from the lowest bit up. The 3-bit codes 4, 1, 5 add up to 4 + (1 << 3) + (5 << 6) =
// 0x14C and come out as the bytes 0x4C, 0x01.
class BitWriter {
 public:
  // The code must be below 2^width, or its upper bits would spill into the next code. Fewer than 8
  // bits are left waiting after each call.
  void Put(unsigned code, int width) {
    acc_ |= static_cast<uint64_t>(code) << bits_;
    bits_ += width;
    while (bits_ >= 8) {
      bytes.push_back(static_cast<uint8_t>(acc_));
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  void Flush() {
    // The last byte is filled up with zero bits; on a byte boundary nothing is added.
    if (bits_ > 0) bytes.push_back(static_cast<uint8_t>(acc_));
    acc_ = 0;
    bits_ = 0;
  }
  std::vector<uint8_t> bytes;

 private:
  uint64_t acc_ = 0;
  int bits_ = 0;
};

// The dictionary maps a code and the pixel after it to a longer code. Pixels must be below
// 2^minCodeSize, as the next two codes are clear and end.
inline std::vector<uint8_t> LzwEncode(const std::vector<uint8_t>& pixels, int minCodeSize,
                                      LzwOptions options = {}) {
  const unsigned clear = 1u << minCodeSize;
  BitWriter w;
  std::map<std::pair<unsigned, uint8_t>, unsigned> dict;
  unsigned next = clear + 2;
  int width = minCodeSize + 1;
  const auto reset = [&] {
    dict.clear();
    next = clear + 2;
    width = minCodeSize + 1;
  };
  // After every data code: grow once the next free entry (before this code's own) reaches 2^width.
  const auto emit = [&](unsigned code) {
    w.Put(code, width);
    // The decoder adds its entries one code later than this encoder. With minCodeSize 2, next is
    // 6, 7 and 8 at the first three data codes, so the third is still 3 bits wide and the fourth
    // is 4.
    if (next >= (1u << width) && width < 12) ++width;
  };
  if (options.initialClear) w.Put(clear, width);
  if (!pixels.empty()) {
    unsigned cur = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
      const auto found = dict.find({cur, pixels[i]});
      if (found != dict.end()) {
        cur = found->second;
        continue;
      }
      emit(cur);
      if (next < 4096) {
        dict[{cur, pixels[i]}] = next++;
      } else if (options.clearWhenFull) {
        // The clear code still has the old width; only what follows it starts again with the short
        // one.
        w.Put(clear, width);
        reset();
      }
      cur = pixels[i];
    }
    emit(cur);
  }
  // The last data code may have raised the width, and the end code must use the raised one.
  if (options.endCode) w.Put(clear + 1, width);
  w.Flush();
  return w.bytes;
}

// 300 bytes become 255 and 45, each after its length byte, then a 0. Empty data gives the
// terminator alone.
inline std::vector<uint8_t> SubBlocks(const std::vector<uint8_t>& data, bool terminator = true) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), data.begin() + i, data.begin() + i + n);
  }
  if (terminator) out.push_back(0);
  return out;
}

// Colours of a test palette: entry i = (i, 255 - i, 7 * i).
inline std::vector<uint8_t> TestPalette(int bits) {
  std::vector<uint8_t> t;
  for (int i = 0; i < (1 << bits); ++i) {
    t.push_back(static_cast<uint8_t>(i));
    t.push_back(static_cast<uint8_t>(255 - i));
    t.push_back(static_cast<uint8_t>(7 * i));
  }
  return t;
}
// Opaque ARGB, wrapped to bytes as in the palette: entry 2 is 0xFF02FD0E.
inline uint32_t TestColour(int i) {
  return 0xFF000000u | (uint32_t(i & 255) << 16) | (uint32_t((255 - i) & 255) << 8) | uint32_t((7 * i) & 255);
}

struct ImageSpec {
  int left = 0, top = 0, width = 1, height = 1;
  // A vector that is given is not checked against the size; an interlaced image needs all width *
  // height entries.
  std::vector<uint8_t> pixels;  // rows top-down; defaults to zeros
  int localBits = 0;            // 1..8: a local table of 2^bits test colours
  bool interlaced = false;
  int minCodeSize = 0;          // 0: from the table size (at least 2)
  LzwOptions lzw;
};

class GifBuilder {
 public:
  explicit GifBuilder(int globalBits = 2, const std::string& signature = "GIF89a", int width = 0, int height = 0) {
    Text(signature);
    Word(width);
    Word(height);
    // The low bits hold the table's bit count less one: 2 gives 0x81 and four colours. With 0
    // there is no table.
    bytes.push_back(globalBits > 0 ? static_cast<uint8_t>(0x80 | (globalBits - 1)) : 0);
    bytes.push_back(0);
    bytes.push_back(0);
    if (globalBits > 0) Raw(TestPalette(globalBits));
    globalBits_ = globalBits;
  }
  GifBuilder& Control(int disposal, int delay = 0, int transparentIndex = -1) {
    Raw({0x21, 0xF9, 4,
         static_cast<uint8_t>((disposal << 2) | (transparentIndex >= 0 ? 1 : 0))});
    Word(delay);
    Raw({static_cast<uint8_t>(transparentIndex >= 0 ? transparentIndex : 0), 0});
    return *this;
  }
  GifBuilder& Loop(int count, int subBlockSize = 3, const std::string& id = "NETSCAPE2.0") {
    Raw({0x21, 0xFF, static_cast<uint8_t>(id.size())});
    Text(id);
    bytes.push_back(static_cast<uint8_t>(subBlockSize));
    // The data is 1, the count with its low byte first, then zeros up to subBlockSize.
    for (int i = 0; i < subBlockSize; ++i)
      bytes.push_back(i == 0 ? 1 : i == 1 ? static_cast<uint8_t>(count) : i == 2 ? static_cast<uint8_t>(count >> 8) : 0);
    bytes.push_back(0);
    return *this;
  }
  GifBuilder& Image(ImageSpec s) {
    const size_t n = static_cast<size_t>(s.width) * s.height;
    if (s.pixels.empty()) s.pixels.assign(n, 0);
    const int tableBits = s.localBits ? s.localBits : globalBits_;
    const int mcs = s.minCodeSize ? s.minCodeSize : std::max(2, tableBits);
    bytes.push_back(0x2C);
    Word(s.left);
    Word(s.top);
    Word(s.width);
    Word(s.height);
    bytes.push_back(static_cast<uint8_t>((s.localBits ? 0x80 | (s.localBits - 1) : 0) | (s.interlaced ? 0x40 : 0)));
    if (s.localBits) Raw(TestPalette(s.localBits));
    bytes.push_back(static_cast<uint8_t>(mcs));
    std::vector<uint8_t> order = s.pixels;
    if (s.interlaced) {
      order.clear();
      // The four interlace passes: a height of 5 sends rows 0, 4, 2, 1, 3.
      const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int p = 0; p < 4; ++p)
        for (int y = start[p]; y < s.height; y += step[p])
          order.insert(order.end(), s.pixels.begin() + y * s.width, s.pixels.begin() + (y + 1) * s.width);
    }
    Raw(SubBlocks(LzwEncode(order, mcs, s.lzw)));
    return *this;
  }
  GifBuilder& Trailer() {
    bytes.push_back(0x3B);
    return *this;
  }
  GifBuilder& Raw(const std::vector<uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  GifBuilder& Text(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // Low byte first: 300 becomes 0x2C, 0x01.
  GifBuilder& Word(int v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  std::vector<uint8_t> bytes;

 private:
  int globalBits_;
};

}  // namespace gif_test
