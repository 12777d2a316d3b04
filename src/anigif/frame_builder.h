#pragma once
// Turns the scanned frames into pixels: each frame is wrapped as a one-image GIF with an identity
// colour table, decoded by our LZW decoder and put into the strip as raw colour indices.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "anigif/gif_model.h"
#include "anigif/lzw_decoder.h"

namespace anigif {

// A decoded one-image GIF: its colour indices, rows top-down (interlaced images already in order).
struct IndexImage {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Indices;
  LzwResult Status = LzwResult::Ok;
  // Reused between pictures: the joined data sub-blocks, the rows before de-interlacing or before
  // they go into the strip.
  std::vector<uint8_t> Joined, Scratch;
  LzwDecoder Decoder;
};

// Entry i = (red 0, green 0, blue i): 768 bytes.
const std::array<uint8_t, 768>& IdentityColourTable();

// firstCall true from LoadGif, false from the delayed-decoding tick; set to false when the build
// completes within the call. False when the strip cannot be made (or would pass the memory bound).
bool BuildFrames(GifModel& model, GifHost& host, bool& firstCall);

// Decodes the first image of a GIF held in bytes[0..length). False when there is no picture to be
// had (no image, bad code size); truncated or corrupt data gives the pixels decoded before it,
// the rest index 0, with picture.Status saying which.
bool PictureFromBytes(const uint8_t* bytes, size_t length, IndexImage& picture);

// Decodes the first image of a GIF held in bytes[0..length) as PictureFromBytes does, straight into
// the strip at column x (clipped to the strip and to frame f's size); work holds the reused buffers
// and the status. False when there is no picture, and the strip is left as it was. With remembered,
// an output it holds for the same input is copied instead of decoded, and a new one is kept there.
bool DecodeIntoStrip(const uint8_t* bytes, size_t length, IndexImage& work, IndexStrip& strip,
                     const GifFrame& f, int x, DecodedFrame* remembered = nullptr);

// Writes the one-image GIF of frame n (not yet decoded) into model.FrameGifBuffer, whose first 781
// bytes are already filled; returns its length.
size_t WriteFrameGif(GifModel& model, int n);

}  // namespace anigif
