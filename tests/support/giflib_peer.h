#pragma once
// giflib as the independent peer that the GIF tests and benchmarks hold our reader and encoder
// against: reading a whole file from memory, and writing one frame the way our encoder does.

#include <gif_lib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace giflib_peer {

using Bytes = std::vector<std::uint8_t>;

struct GifCloser {
  void operator()(GifFileType* gif) const;
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

struct Slurped {
  GifHandle gif;                // null when giflib could not open the file
  bool slurped = false;         // DGifSlurp read the file whole
  int error = D_GIF_SUCCEEDED;  // giflib's code for the open or the slurp that failed
};

// DGifOpen over the bytes, then DGifSlurp. The bytes are read during the call only.
Slurped SlurpFromMemory(const std::uint8_t* data, std::size_t size);
inline Slurped SlurpFromMemory(const Bytes& bytes) { return SlurpFromMemory(bytes.data(), bytes.size()); }

// One image as giflib hands it out: top-down rows of indices, its palette as 0xRRGGBB words.
struct Frame {
  int width = 0, height = 0;
  Bytes indices;
  std::vector<std::uint32_t> palette;
  bool transparent = false;
  std::uint8_t transparent_index = 0;
};

// Every image of a slurped file, with its own colour table or else the global one, and the
// transparent index of its graphic control.
std::vector<Frame> Frames(GifFileType* gif);

// A one-image GIF89a written with EGifPutLine: a global colour table of 1 << bits entries (the
// palette, black past its end) and so code size `bits`, and a graphic control extension when the
// frame is transparent. `indices` holds `height` rows of `width`. Empty when giflib cannot start.
Bytes EncodeFrame(int width, int height, const std::uint8_t* indices, const std::vector<std::uint32_t>& palette,
                  bool transparent, std::uint8_t transparent_index, int bits);
inline Bytes EncodeFrame(const Frame& f, int bits = 8) {
  return EncodeFrame(f.width, f.height, f.indices.data(), f.palette, f.transparent, f.transparent_index, bits);
}

}  // namespace giflib_peer
