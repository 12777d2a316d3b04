#include "anigif/raster.h"

#include <algorithm>
#include <cstring>

namespace anigif {

namespace {

// Source coordinate for destination offset d of a stretch from srcLen to dstLen: the nearest pixel
// to the destination pixel's centre.
inline int StretchSource(int d, int srcLen, int dstLen) {
  return static_cast<int>((static_cast<int64_t>(2 * d + 1) * srcLen) / (2 * static_cast<int64_t>(dstLen)));
}

// Clips dst to the target and gives, for the unstretched case, the matching source origin shift.
struct Clip {
  int x0, y0, x1, y1;  // destination pixels [x0, x1) × [y0, y1)
};

inline bool ClipTo(PixelRect dst, int width, int height, Clip& c) {
  c.x0 = std::max(dst.X, 0);
  c.y0 = std::max(dst.Y, 0);
  c.x1 = std::min<int64_t>(int64_t{dst.X} + dst.Width, width);
  c.y1 = std::min<int64_t>(int64_t{dst.Y} + dst.Height, height);
  return c.x0 < c.x1 && c.y0 < c.y1;
}

// Source area clipped to the strip, so a bad rectangle never reads outside it.
inline PixelRect ClipSource(PixelRect src, int width, int height) {
  PixelRect r = src;
  r.X = std::clamp(src.X, 0, width);
  r.Y = std::clamp(src.Y, 0, height);
  r.Width = std::clamp<int64_t>(int64_t{src.X} + src.Width, r.X, width) - r.X;
  r.Height = std::clamp<int64_t>(int64_t{src.Y} + src.Height, r.Y, height) - r.Y;
  return r;
}

}  // namespace

void BitMask::Set(int x, int y, bool transparent) {
  uint8_t& byte = Bits[static_cast<size_t>(y) * RowBytes + (x >> 3)];
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  byte = transparent ? (byte | bit) : (byte & ~bit);
}

bool AllocateStrip(IndexStrip& strip, int width, int height) {
  if (width < 0 || height < 0) return false;
  strip.Width = width;
  strip.Height = height;
  strip.Pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int i = 0; i < 256; ++i) strip.Colours[i] = kOpaque | static_cast<uint32_t>(i);
  return true;
}

bool AllocateCanvas(RgbaCanvas& canvas, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  canvas.Width = width;
  canvas.Height = height;
  canvas.Pixels.assign(static_cast<size_t>(width) * height, kOpaque);
  return true;
}

bool AllocateMask(BitMask& mask, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  mask.Width = width;
  mask.Height = height;
  mask.RowBytes = (width + 7) / 8;
  mask.Bits.assign(static_cast<size_t>(mask.RowBytes) * height, 0);
  return true;
}

void LoadColourTable(IndexStrip& strip, const uint32_t* palette, int count) {
  count = std::clamp(count, 0, 256);
  for (int i = 0; i < count; ++i) strip.Colours[i] = kOpaque | (palette[i] & 0xFFFFFFu);
  for (int i = count; i < 256; ++i) strip.Colours[i] = kOpaque;
}

void DrawStripArea(const IndexStrip& strip, PixelRect src, RgbaView target, PixelRect dst,
                   bool stretched, int transparentIndex) {
  src = ClipSource(src, strip.Width, strip.Height);
  if (src.Width <= 0 || src.Height <= 0) return;
  if (!stretched) {
    dst.Width = std::min(dst.Width, src.Width);
    dst.Height = std::min(dst.Height, src.Height);
  }
  Clip c;
  if (dst.Width <= 0 || dst.Height <= 0 || !ClipTo(dst, target.Width, target.Height, c)) return;
  const bool keyed = transparentIndex >= 0 && transparentIndex <= 255;
  for (int y = c.y0; y < c.y1; ++y) {
    const int sy = src.Y + (stretched ? StretchSource(y - dst.Y, src.Height, dst.Height) : y - dst.Y);
    const uint8_t* in = strip.Row(sy) + src.X;
    uint32_t* out = target.Row(y);
    if (!stretched) {
      const uint8_t* s = in + (c.x0 - dst.X);
      if (keyed) {
        for (int x = c.x0; x < c.x1; ++x, ++s)
          if (*s != transparentIndex) out[x] = strip.Colours[*s];
      } else {
        for (int x = c.x0; x < c.x1; ++x, ++s) out[x] = strip.Colours[*s];
      }
      continue;
    }
    for (int x = c.x0; x < c.x1; ++x) {
      const uint8_t i = in[StretchSource(x - dst.X, src.Width, dst.Width)];
      if (!keyed || i != transparentIndex) out[x] = strip.Colours[i];
    }
  }
}

void CoverMaskArea(const IndexStrip& strip, PixelRect src, BitMask& mask, int x, int y,
                   int transparentIndex) {
  const PixelRect s = ClipSource(src, strip.Width, strip.Height);
  const int dx = x + (s.X - src.X), dy = y + (s.Y - src.Y);
  Clip c;
  if (!mask.Exists() || !ClipTo({dx, dy, s.Width, s.Height}, mask.Width, mask.Height, c)) return;
  const bool keyed = transparentIndex >= 0 && transparentIndex <= 255;
  for (int my = c.y0; my < c.y1; ++my) {
    const uint8_t* in = strip.Row(s.Y + my - dy) + s.X - dx;
    for (int mx = c.x0; mx < c.x1; ++mx)
      if (!keyed || in[mx] != transparentIndex) mask.Set(mx, my, false);
  }
}

void DrawCanvasArea(const RgbaCanvas& canvas, const BitMask* mask, RgbaView target, PixelRect dst,
                    bool stretched) {
  if (!canvas.Exists()) return;
  if (mask && !mask->Exists()) mask = nullptr;
  if (!stretched) {
    dst.Width = std::min(dst.Width, canvas.Width);
    dst.Height = std::min(dst.Height, canvas.Height);
  }
  Clip c;
  if (dst.Width <= 0 || dst.Height <= 0 || !ClipTo(dst, target.Width, target.Height, c)) return;
  for (int y = c.y0; y < c.y1; ++y) {
    const int sy = stretched ? StretchSource(y - dst.Y, canvas.Height, dst.Height) : y - dst.Y;
    const uint32_t* in = canvas.Pixels.data() + static_cast<size_t>(sy) * canvas.Width;
    uint32_t* out = target.Row(y);
    for (int x = c.x0; x < c.x1; ++x) {
      const int sx = stretched ? StretchSource(x - dst.X, canvas.Width, dst.Width) : x - dst.X;
      if (!mask || !mask->Transparent(sx, sy)) out[x] = kOpaque | in[sx];
    }
  }
}

void FillCanvasRect(RgbaCanvas& canvas, PixelRect r, uint32_t colour) {
  Clip c;
  if (!canvas.Exists() || !ClipTo(r, canvas.Width, canvas.Height, c)) return;
  for (int y = c.y0; y < c.y1; ++y)
    std::fill_n(canvas.Pixels.data() + static_cast<size_t>(y) * canvas.Width + c.x0, c.x1 - c.x0, colour);
}

void FillMaskRect(BitMask& mask, PixelRect r, bool transparent) {
  Clip c;
  if (!mask.Exists() || !ClipTo(r, mask.Width, mask.Height, c)) return;
  for (int y = c.y0; y < c.y1; ++y)
    for (int x = c.x0; x < c.x1; ++x) mask.Set(x, y, transparent);
}

void MirrorStripArea(IndexStrip& strip, PixelRect r, int flip) {
  r = ClipSource(r, strip.Width, strip.Height);
  if (flip & 1)
    for (int y = r.Y; y < r.Y + r.Height; ++y) std::reverse(strip.Row(y) + r.X, strip.Row(y) + r.X + r.Width);
  if (flip & 2)
    for (int top = r.Y, bottom = r.Y + r.Height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(strip.Row(top) + r.X, strip.Row(top) + r.X + r.Width, strip.Row(bottom) + r.X);
}

void MirrorCanvas(RgbaCanvas& canvas, int flip) {
  const size_t w = static_cast<size_t>(canvas.Width);
  uint32_t* p = canvas.Pixels.data();
  if (flip & 1)
    for (int y = 0; y < canvas.Height; ++y) std::reverse(p + y * w, p + (y + 1) * w);
  if (flip & 2)
    for (int top = 0, bottom = canvas.Height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(p + top * w, p + (top + 1) * w, p + bottom * w);
}

void MirrorMask(BitMask& mask, int flip) {
  if (!mask.Exists()) return;
  if (flip & 1)
    for (int y = 0; y < mask.Height; ++y)
      for (int l = 0, r = mask.Width - 1; l < r; ++l, --r) {
        const bool a = mask.Transparent(l, y), b = mask.Transparent(r, y);
        mask.Set(l, y, b);
        mask.Set(r, y, a);
      }
  if (flip & 2) {
    uint8_t* p = mask.Bits.data();
    const size_t rb = static_cast<size_t>(mask.RowBytes);
    for (int top = 0, bottom = mask.Height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(p + top * rb, p + (top + 1) * rb, p + bottom * rb);
  }
}

}  // namespace anigif
