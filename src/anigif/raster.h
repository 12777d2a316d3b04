#pragma once
// Our raster layer: an 8-bit strip of colour indices with its colour table, a 1-bit mask and RGBA
// images. Rows are stored top-down without padding. Colours are 0xAARRGGBB words, the layout of
// QImage::Format_ARGB32, so the control can paint straight into a QImage's bits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace anigif {

inline constexpr uint32_t kOpaque = 0xFF000000u;

struct PixelRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// A window onto 32-bit pixels owned elsewhere (a canvas, a QImage). Stride counts pixels.
struct RgbaView {
  uint32_t* Pixels = nullptr;
  int Width = 0, Height = 0, Stride = 0;
  uint32_t* Row(int y) const { return Pixels + static_cast<ptrdiff_t>(y) * Stride; }
};

// Every frame's raw colour indices side by side; Colours is the table the indices are drawn
// through (entries past a palette's colour count are black).
struct IndexStrip {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;
  std::array<uint32_t, 256> Colours{};
  bool Exists() const { return Width > 0 || Height > 0 || !Pixels.empty(); }
  uint8_t* Row(int y) { return Pixels.data() + static_cast<ptrdiff_t>(y) * Width; }
  const uint8_t* Row(int y) const { return Pixels.data() + static_cast<ptrdiff_t>(y) * Width; }
};

// 1 bit per pixel, most significant bit first; 1 = transparent (what lies under shows), 0 = covered.
struct BitMask {
  int Width = 0, Height = 0, RowBytes = 0;
  std::vector<uint8_t> Bits;
  bool Exists() const { return RowBytes > 0; }
  bool Transparent(int x, int y) const {
    return (Bits[static_cast<size_t>(y) * RowBytes + (x >> 3)] >> (7 - (x & 7))) & 1;
  }
  void Set(int x, int y, bool transparent);
};

// The compositing canvas: opaque colours, black when cleared.
struct RgbaCanvas {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;
  bool Exists() const { return !Pixels.empty(); }
  RgbaView View() { return {Pixels.data(), Width, Height, Width}; }
};

// The strip's colour table while it holds raw indices: entry i is (red 0, green 0, blue i), opaque.
const std::array<uint32_t, 256>& IdentityColours();

bool AllocateStrip(IndexStrip& strip, int width, int height);
bool AllocateCanvas(RgbaCanvas& canvas, int width, int height);
bool AllocateMask(BitMask& mask, int width, int height);

// Fills entries 0..count-1 from palette (0x00RRGGBB) as opaque colours, the rest black.
void LoadColourTable(IndexStrip& strip, const uint32_t* palette, int count);

// Draws area src of the strip into dst of the target through the strip's colour table. Pixels
// holding transparentIndex (when 0..255) leave the target as it was: a source-over draw with
// binary alpha. Without stretch dst takes src's size from dst's origin; stretched, nearest pixel.
void DrawStripArea(const IndexStrip& strip, PixelRect src, RgbaView target, PixelRect dst,
                   bool stretched, int transparentIndex);

// Marks as covered every mask pixel of the area at (x, y) whose strip pixel is not transparentIndex
// (all of the area when transparentIndex is outside 0..255).
void CoverMaskArea(const IndexStrip& strip, PixelRect src, BitMask& mask, int x, int y,
                   int transparentIndex);

// Draws the canvas into dst of the target: where the mask is transparent the target stays.
void DrawCanvasArea(const RgbaCanvas& canvas, const BitMask* mask, RgbaView target, PixelRect dst,
                    bool stretched);

// Mask bits [x0, x1) of row y as one byte per pixel (1 transparent), and back.
void ReadMaskRow(const BitMask& mask, int y, int x0, int x1, uint8_t* out);
void WriteMaskRow(BitMask& mask, int y, int x0, int x1, const uint8_t* in);

void FillCanvasRect(RgbaCanvas& canvas, PixelRect r, uint32_t colour);
void FillMaskRect(BitMask& mask, PixelRect r, bool transparent);

// Mirrors the area in place: bit 0 of flip left to right, bit 1 top to bottom.
void MirrorStripArea(IndexStrip& strip, PixelRect r, int flip);
void MirrorCanvas(RgbaCanvas& canvas, int flip);
void MirrorMask(BitMask& mask, int flip);

}  // namespace anigif
