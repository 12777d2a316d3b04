/*
 * Draws a frame straight from the strip when the model has no canvas; otherwise the frame is
 * composed on the canvas at its own size and the whole canvas is then shown at the drawing scale.
 * PaintFrame calls UpdateCanvas on both sides of that, to prepare the canvas and then to carry out
 * the frame's disposal. Canvas and mask keep their contents from call to call, so frames that
 * build on one another have to be painted in order, and frame 1 starts afresh.
 */
#include "anigif/frame_painter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace anigif {

namespace {

bool ValidFrame(const GifModel& model, int frame) {
  return frame >= 1 && frame <= static_cast<int>(model.Frames.size());
}

PixelRect FrameRect(const GifFrame& f) { return {f.Left, f.Top, f.Width, f.Height}; }

PixelRect StripArea(const GifFrame& f) { return {f.DataOffset, 0, f.Width, f.Height}; }

PixelRect Scaled(float sx, float sy, int x, int y, int w, int h) {
  return {RoundHalfEven(double{sx * static_cast<float>(x)}), RoundHalfEven(double{sy * static_cast<float>(y)}),
          RoundHalfEven(double{sx * static_cast<float>(w)}), RoundHalfEven(double{sy * static_cast<float>(h)})};
}

// The canvas pixels and mask bits of r, clipped to the canvas (one mask bit per byte), row by row.
void SaveArea(const GifModel& model, PixelRect r, SavedArea& saved) {
  saved.Canvas.clear();
  saved.Mask.clear();
  const RgbaCanvas& c = model.Canvas;
  const int x0 = std::max(r.X, 0), x1 = std::min(r.X + r.Width, c.Width);
  const int y0 = std::max(r.Y, 0), y1 = std::min(r.Y + r.Height, c.Height);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t w = static_cast<size_t>(x1 - x0);
  saved.Canvas.resize(w * static_cast<size_t>(y1 - y0));
  if (model.Mask.Exists()) saved.Mask.resize(saved.Canvas.size());
  for (int y = y0; y < y1; ++y) {
    const size_t i = static_cast<size_t>(y - y0) * w;
    std::copy_n(c.Pixels.data() + static_cast<size_t>(y) * c.Width + x0, w, saved.Canvas.data() + i);
    if (model.Mask.Exists()) ReadMaskRow(model.Mask, y, x0, x1, saved.Mask.data() + i);
  }
}

// Works out the same clipped area as SaveArea, so r and the canvas size must be unchanged since
// the save, or the rows would land shifted.
void RestoreArea(GifModel& model, PixelRect r, const SavedArea& saved) {
  RgbaCanvas& c = model.Canvas;
  const int x0 = std::max(r.X, 0), x1 = std::min(r.X + r.Width, c.Width);
  const int y0 = std::max(r.Y, 0), y1 = std::min(r.Y + r.Height, c.Height);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t w = static_cast<size_t>(x1 - x0);
  // What was saved may be less than the area: only that much goes back, in the same order.
  for (int y = y0; y < y1; ++y) {
    const size_t i = static_cast<size_t>(y - y0) * w;
    if (i < saved.Canvas.size())
      std::copy_n(saved.Canvas.data() + i, std::min(w, saved.Canvas.size() - i),
                  c.Pixels.data() + static_cast<size_t>(y) * c.Width + x0);
    if (i < saved.Mask.size()) {
      const int n = static_cast<int>(std::min(w, saved.Mask.size() - i));
      WriteMaskRow(model.Mask, y, x0, x0 + n, saved.Mask.data() + i);
    }
  }
}

}  // namespace

int RoundHalfEven(double value) {
  if (!(value == value)) return 0;
  const double r = std::nearbyint(value);
  // Clamped before the cast, since converting a double outside the int range is undefined.
  if (r >= INT_MAX) return INT_MAX;
  if (r <= INT_MIN) return INT_MIN;
  return static_cast<int>(r);
}

bool PaintFrame(GifModel& model, int frame, RgbaView target) {
  if (!ValidFrame(model, frame)) return false;
  const GifFrame& f = model.Frame(frame);
  const float sx = model.DrawScaleX, sy = model.DrawScaleY;
  const bool stretched = sx != 1 || sy != 1;
  if (!model.Canvas.Exists()) {
    DrawFrame(model, frame, target, stretched, Scaled(sx, sy, f.Left, f.Top, f.Width, f.Height));
    return true;
  }
  SavedArea saved;
  UpdateCanvas(model, frame, false, saved);
  DrawFrame(model, frame, model.Canvas.View(), false, FrameRect(f));
  // Only the sign of -frame counts: it selects the canvas, which covers the whole logical picture
  // rather than the frame's rectangle.
  DrawFrame(model, -frame, target, stretched, Scaled(sx, sy, 0, 0, model.LogicalWidth, model.LogicalHeight));
  // Were this done before the draw above, a frame with disposal 2 or 3 would be gone before it was
  // seen.
  if (f.Disposal == 2 || f.Disposal == 3) UpdateCanvas(model, frame, true, saved);
  return true;
}

void DrawFrame(GifModel& model, int frame, RgbaView target, bool stretched, PixelRect rect) {
  if (rect.Width < 1 || rect.Height < 1) return;
  if (frame < 0) {
    DrawCanvasArea(model.Canvas, &model.Mask, target, rect, stretched);
    return;
  }
  if (!ValidFrame(model, frame)) return;
  const GifFrame& f = model.Frame(frame);
  // The strip holds one colour table at a time, so it is reloaded just when the palette number
  // changes. Code that alters a palette under the same number has to set LoadedPalette back to -1.
  if (f.PaletteNo != model.LoadedPalette) {
    LoadColourTable(model.Strip, model.Palette(f.PaletteNo), model.PaletteColourCount(f.PaletteNo));
    model.LoadedPalette = f.PaletteNo;
  }
  DrawStripArea(model.Strip, StripArea(f), target, rect, stretched, f.Transparent ? f.TransparentIndex : -1);
}

void UpdateCanvas(GifModel& model, int frame, bool after, SavedArea& saved) {
  if (!ValidFrame(model, frame) || !model.Canvas.Exists()) return;
  const GifFrame& f = model.Frame(frame);
  const PixelRect r = FrameRect(f);
  if (after) {
    if (f.Disposal == 2) {
      FillCanvasRect(model.Canvas, r, kOpaque);
      FillMaskRect(model.Mask, r, true);
    } else if (f.Disposal == 3) {
      RestoreArea(model, r, saved);
    }
    return;
  }
  if (frame == 1) {
    // Every pass starts from a black, all-transparent canvas.
    std::fill(model.Canvas.Pixels.begin(), model.Canvas.Pixels.end(), kOpaque);
    std::fill(model.Mask.Bits.begin(), model.Mask.Bits.end(), 0xFF);
  }
  // Must come after the frame 1 reset and before the mask or canvas takes in this frame, otherwise
  // disposal 3 would put back the wrong contents.
  if (f.Disposal == 3) SaveArea(model, r, saved);
  if (model.Mask.Exists())
    CoverMaskArea(model.Strip, StripArea(f), model.Mask, f.Left, f.Top, f.Transparent ? f.TransparentIndex : -1);
}

bool CreateCanvas(GifModel& model, bool withMask) {
  if (!AllocateCanvas(model.Canvas, model.LogicalWidth, model.LogicalHeight)) return false;
  if (withMask) AllocateMask(model.Mask, model.LogicalWidth, model.LogicalHeight);
  return true;
}

void MirrorFrames(GifModel& model, int newState, bool firstOnly, bool alsoCanvas) {
  int first = 1;
  // Frame 1 has been mirrored already, so it is left out this once; with firstOnly the loop then
  // has nothing to do. The flag is cleared even when the state turns out unchanged.
  if (model.FirstFrameMirrored) {
    model.FirstFrameMirrored = false;
    first = 2;
  }
  if (model.Mirrored == newState) return;
  // Only the directions that differ are flipped: going from state 1 to 3 gives 2, top to bottom
  // alone.
  const int flip = (model.Mirrored ^ newState) & 3;
  const int last = firstOnly ? std::min<int>(1, model.Frames.size()) : static_cast<int>(model.Frames.size());
  for (int n = first; n <= last; ++n) {
    GifFrame& f = model.Frame(n);
    // Measured from the opposite edge: in a picture 100 wide, a frame 30 wide at 10 moves to 60,
    // and a second flip brings it back to 10.
    if (flip & 1) f.Left = model.LogicalWidth - f.Width - f.Left;
    if (flip & 2) f.Top = model.LogicalHeight - f.Height - f.Top;
    MirrorStripArea(model.Strip, StripArea(f), flip);
  }
  if (alsoCanvas && model.Canvas.Exists()) {
    MirrorCanvas(model.Canvas, flip);
    MirrorMask(model.Mask, flip);
  }
}

void FitImage(const GifModel& model, int stretch, int& width, int& height, float& scaleX, float& scaleY) {
  if (model.CurrentFrame == 0) return;
  const int lw = model.LogicalWidth, lh = model.LogicalHeight;
  if (stretch == StretchNone || stretch == StretchAutoSize || lw == 0 || lh == 0) {
    // A picture of zero size has no ratio: it is drawn unscaled.
    scaleX = scaleY = 1;
    if (stretch == StretchNone) {
      width = std::min(width, lw);
      height = std::min(height, lh);
    } else if (stretch != StretchFill) {
      width = lw;
      height = lh;
    }
    return;
  }
  scaleX = static_cast<float>(width) / static_cast<float>(lw);
  scaleY = static_cast<float>(height) / static_cast<float>(lh);
  if (stretch == StretchFill) return;
  // The smaller ratio keeps the picture inside: 100 by 100 in 300 by 200 gives 3 and 2, so it is
  // drawn at 2 as 200 by 200; StretchShrink caps that at 1 and keeps 100 by 100.
  float s = std::min(scaleX, scaleY);
  if (stretch == StretchShrink) s = std::min(s, 1.0f);
  if (stretch != StretchFit && stretch != StretchShrink) return;
  scaleX = scaleY = s;
  width = RoundHalfEven(double{s * static_cast<float>(lw)});
  height = RoundHalfEven(double{s * static_cast<float>(lh)});
}

}  // namespace anigif
