// Loads any bytes as a GIF and paints its first 16 frames (whole-canvas draws under the sanitizers
// are what makes a run slow); then mirrors the frames and the canvas and
// paints a few frames again, stretched (frame 1 restarts the canvas).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "anigif/frame_painter.h"
#include "anigif/gif_reader.h"

// Pictures above this many pixels are left out: the 64 MiB bound is tested on its own, and
// zero-filling such rasters would only slow the search.
constexpr int64_t kFuzzPixels = int64_t{1} << 22;

bool SmallEnough(const uint8_t* data, size_t size) {
  anigif::GifModel probe;
  probe.SourceBytes.assign(data, data + size);
  anigif::ScanGif(probe);
  int64_t stripWidth = 0, stripHeight = 0;
  for (const anigif::GifFrame& f : probe.Frames) {
    stripWidth += f.Width;
    stripHeight = std::max<int64_t>(stripHeight, f.Height);
  }
  return stripWidth * stripHeight <= kFuzzPixels &&
         int64_t{probe.LogicalWidth} * probe.LogicalHeight <= kFuzzPixels;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!SmallEnough(data, size)) return 0;
  anigif::GifModel model;
  model.SourceBytes.assign(data, data + size);
  anigif::DecodeAllHost host;
  const int n = anigif::LoadGif(model, host);
  if (n == 0) return 0;
  const int w = model.LogicalWidth > 0 ? model.LogicalWidth : 1;
  const int h = model.LogicalHeight > 0 ? model.LogicalHeight : 1;
  std::vector<uint32_t> target(static_cast<size_t>(w) * h, 0);
  const anigif::RgbaView view{target.data(), w, h, w};
  for (int i = 1; i <= std::min(n, 16); ++i) anigif::PaintFrame(model, i, view);
  anigif::MirrorFrames(model, 3, false, true);
  model.Mirrored = 3;
  int fw = w / 2 + 1, fh = h / 3 + 1;
  anigif::FitImage(model, anigif::StretchFill, fw, fh, model.DrawScaleX, model.DrawScaleY);
  for (int i = 1; i <= std::min(n, 4); ++i) anigif::PaintFrame(model, i, view);
  anigif::PaintFrame(model, n, view);
  anigif::UnloadGif(model, host);
  return 0;
}
