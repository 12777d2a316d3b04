// Loads any bytes as a GIF, mirrors and paints every frame twice (a second pass runs the canvas
// from frame 1 again), stretched and unscaled.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "anigif/frame_painter.h"
#include "anigif/gif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  anigif::GifModel model;
  model.SourceBytes.assign(data, data + size);
  anigif::DecodeAllHost host;
  const int n = anigif::LoadGif(model, host);
  if (n == 0) return 0;
  const int w = model.LogicalWidth > 0 ? model.LogicalWidth : 1;
  const int h = model.LogicalHeight > 0 ? model.LogicalHeight : 1;
  std::vector<uint32_t> target(static_cast<size_t>(w) * h, 0);
  const anigif::RgbaView view{target.data(), w, h, w};
  for (int i = 1; i <= n; ++i) anigif::PaintFrame(model, i, view);
  anigif::MirrorFrames(model, 3, false, true);
  model.Mirrored = 3;
  int fw = w / 2 + 1, fh = h / 3 + 1;
  anigif::FitImage(model, anigif::StretchFill, fw, fh, model.DrawScaleX, model.DrawScaleY);
  for (int i = 1; i <= n; ++i) anigif::PaintFrame(model, i, view);
  anigif::UnloadGif(model, host);
  return 0;
}
