#pragma once
// Paints a frame of the strip onto a target, through the compositing canvas when the picture needs
// what earlier frames left; fits the picture to a size and mirrors frames.

#include <vector>

#include "anigif/gif_model.h"

namespace anigif {

// Canvas pixels and mask bits under a disposal-3 frame, kept between its two UpdateCanvas calls.
struct SavedArea {
  std::vector<uint32_t> Canvas;
  std::vector<uint8_t> Mask;
};

// Draws frame (1..n) onto the target from its top-left corner; false when frame is 0.
bool PaintFrame(GifModel& model, int frame, RgbaView target);

// frame > 0 draws that frame of the strip into rect, frame < 0 the canvas.
void DrawFrame(GifModel& model, int frame, RgbaView target, bool stretched, PixelRect rect);

// after false: before the frame goes onto the canvas; after true: once the canvas was shown.
void UpdateCanvas(GifModel& model, int frame, bool after, SavedArea& saved);

bool CreateCanvas(GifModel& model, bool withMask);

void MirrorFrames(GifModel& model, int newState, bool firstOnly, bool alsoCanvas);

// width, height: in the available size, out the drawn size; scaleX, scaleY: the drawing scale.
void FitImage(const GifModel& model, int stretch, int& width, int& height, float& scaleX, float& scaleY);

constexpr int DibRowBytes(int bitsPerPixel, int width) { return ((bitsPerPixel * width + 31) & ~31) / 8; }

// Nearest whole number, halves to even.
int RoundHalfEven(double value);

}  // namespace anigif
