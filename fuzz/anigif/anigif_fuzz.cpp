// Loads any bytes as a GIF and paints it: each of its first 16 frames once in order (the canvas
// carries the disposals), then mirrors the frames and the canvas and paints a few frames again,
// stretched (frame 1 restarts the canvas).
//
// Cheap by design, so the search runs thousands of inputs a second under the sanitizers: an input
// whose strip, canvas and mask would pass 256 KiB is left out (the client's own 64 MiB bound is
// tested on its own), and the paint target is a small window onto the picture, so a frame costs its
// own area plus the window, whatever the picture's size.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "anigif/frame_painter.h"
#include "anigif/gif_reader.h"

namespace {

constexpr int64_t kFuzzBytes = int64_t{1} << 18;
constexpr int kTargetSide = 96;

// Bytes of strip, canvas and mask the load would allocate, from the scanned frames (run mode: every
// frame in the strip; a canvas of 4 bytes a pixel when there is more than one frame).
int64_t RasterBytes(const anigif::GifModel& model) {
  int64_t stripWidth = 0, stripHeight = 0;
  for (const anigif::GifFrame& f : model.Frames) {
    stripWidth += f.Width;
    stripHeight = std::max<int64_t>(stripHeight, f.Height);
  }
  const int64_t canvas = model.Frames.size() > 1 ? int64_t{model.LogicalWidth} * model.LogicalHeight : 0;
  return stripWidth * stripHeight + canvas * 4 + canvas / 8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  anigif::GifModel model;
  model.SourceBytes.assign(data, data + size);
  // The scan alone allocates nothing per pixel; LoadGif scans again from a clean model.
  anigif::ScanGif(model);
  if (RasterBytes(model) > kFuzzBytes) return 0;
  anigif::DecodeAllHost host;
  const int n = anigif::LoadGif(model, host);
  if (n == 0) return 0;
  const int w = std::clamp(model.LogicalWidth, 1, kTargetSide);
  const int h = std::clamp(model.LogicalHeight, 1, kTargetSide);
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
