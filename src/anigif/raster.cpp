/*
 * Moves pixels between three kinds of buffer: a strip of 8-bit colour indices with its colour
 * table, a 32-bit canvas and a packed 1-bit mask. The allocation functions size and clear the
 * buffers, after which drawing looks strip indices up in the table and lays the colours onto a
 * target view, while the mask keeps track of which pixels are covered. Drawing and rectangle fills
 * first cut their areas down to the buffers, so the row loops index without further checks. Canvas
 * and mask are separate buffers that nothing here keeps in step: a caller that fills or mirrors
 * one must do the same to the other.
 */
#include "anigif/raster.h"

#include <algorithm>
#include <cstring>

namespace anigif {

namespace {

// Source coordinate for destination offset d of a stretch from srcLen to dstLen: the nearest pixel
// to the destination pixel's centre.
inline int StretchSource(int d, int srcLen, int dstLen) {
  // For d in [0, dstLen) the result stays within [0, srcLen), since 2d + 1 is less than 2 *
  // dstLen. Stretching 2 pixels to 4 gives sources 0, 0, 1, 1 (2/8, 6/8, 10/8 and 14/8, rounded
  // down).
  return static_cast<int>((static_cast<int64_t>(2 * d + 1) * srcLen) / (2 * static_cast<int64_t>(dstLen)));
}

// Clips dst to the target and gives, for the unstretched case, the matching source origin shift.
struct Clip {
  int x0, y0, x1, y1;  // destination pixels [x0, x1) × [y0, y1)
};

// The far edges are added in 64 bits so that a large offset plus size cannot wrap before the limit
// is applied. False means nothing is left to draw; on true both ranges hold at least one pixel.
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
  // The far edge is clamped no lower than the new X, so the width never goes negative. With X -3,
  // Width 10 and a strip 5 wide, X becomes 0, the far edge 7 becomes 5, and the width is 5.
  r.Width = std::clamp<int64_t>(int64_t{src.X} + src.Width, r.X, width) - r.X;
  r.Height = std::clamp<int64_t>(int64_t{src.Y} + src.Height, r.Y, height) - r.Y;
  return r;
}

// Pixel 10 is in byte 1, shifted down by 5, which is the bit 0x20.
inline bool MaskBit(const uint8_t* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

inline void SetMaskBit(uint8_t* row, int x, bool transparent) {
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  row[x >> 3] = transparent ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
}

// Sets or clears bits [x0, x1) of one mask row: whole bytes at once, the partial ones at the ends
// through their bit masks.
void FillMaskRow(uint8_t* row, int x0, int x1, bool transparent) {
  // Needs x0 < x1, because the last byte is found from x1 - 1. For [3, 6) head is 0x1F and tail
  // 0xFC; both fall in byte 0, so they are combined to 0x1C, bits 3 to 5.
  const auto apply = [&](uint8_t& byte, uint8_t bits) { byte = transparent ? (byte | bits) : (byte & ~bits); };
  const int first = x0 >> 3, last = (x1 - 1) >> 3;
  const uint8_t head = static_cast<uint8_t>(0xFF >> (x0 & 7));
  const uint8_t tail = static_cast<uint8_t>(0xFF << (7 - ((x1 - 1) & 7)));
  if (first == last) {
    apply(row[first], head & tail);
    return;
  }
  apply(row[first], head);
  std::memset(row + first + 1, transparent ? 0xFF : 0x00, static_cast<size_t>(last - first - 1));
  apply(row[last], tail);
}

uint8_t* MaskRow(BitMask& mask, int y) { return mask.Bits.data() + static_cast<size_t>(y) * mask.RowBytes; }
const uint8_t* MaskRow(const BitMask& mask, int y) {
  return mask.Bits.data() + static_cast<size_t>(y) * mask.RowBytes;
}

}  // namespace

// Neither this nor WriteMaskRow clips: y and [x0, x1) must lie inside the mask, and the byte
// buffer must hold x1 - x0 entries.
void ReadMaskRow(const BitMask& mask, int y, int x0, int x1, uint8_t* out) {
  const uint8_t* row = MaskRow(mask, y);
  for (int x = x0; x < x1; ++x) *out++ = MaskBit(row, x);
}

void WriteMaskRow(BitMask& mask, int y, int x0, int x1, const uint8_t* in) {
  uint8_t* row = MaskRow(mask, y);
  for (int x = x0; x < x1; ++x) SetMaskBit(row, x, *in++ != 0);
}

void BitMask::Set(int x, int y, bool transparent) {
  uint8_t& byte = Bits[static_cast<size_t>(y) * RowBytes + (x >> 3)];
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  byte = transparent ? (byte | bit) : (byte & ~bit);
}

const std::array<uint32_t, 256>& IdentityColours() {
  static constexpr std::array<uint32_t, 256> colours = [] {
    std::array<uint32_t, 256> c{};
    for (int i = 0; i < 256; ++i) c[i] = kOpaque | static_cast<uint32_t>(i);
    return c;
  }();
  return colours;
}

namespace {

// Fills v with n copies of value in the storage it has, unless that is more than twice what is
// needed: a picture shown again reuses its buffers, a much smaller one gives them back.
template <typename T>
void Refill(std::vector<T>& v, size_t n, T value) {
  // The swap frees the old block before assign allocates the new one. A capacity of 100 is dropped
  // for n = 49 and kept for n = 50.
  if (v.capacity() / 2 > n) std::vector<T>().swap(v);
  v.assign(n, value);
}

}  // namespace

// A zero size is accepted here, while the canvas and the mask refuse it. The identity table is put
// back too, so a palette has to be loaded after this call, not before.
bool AllocateStrip(IndexStrip& strip, int width, int height) {
  if (width < 0 || height < 0) return false;
  strip.Width = width;
  strip.Height = height;
  Refill<uint8_t>(strip.Pixels, static_cast<size_t>(width) * height, 0);
  strip.Colours = IdentityColours();
  return true;
}

bool AllocateCanvas(RgbaCanvas& canvas, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  canvas.Width = width;
  canvas.Height = height;
  Refill(canvas.Pixels, static_cast<size_t>(width) * height, kOpaque);
  return true;
}

bool AllocateMask(BitMask& mask, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  mask.Width = width;
  mask.Height = height;
  // Rows are padded to whole bytes: 10 pixels take 2. The bits start at 0, so a new mask is
  // covered everywhere.
  mask.RowBytes = (width + 7) / 8;
  Refill<uint8_t>(mask.Bits, static_cast<size_t>(mask.RowBytes) * height, 0);
  return true;
}

void LoadColourTable(IndexStrip& strip, const uint32_t* palette, int count) {
  count = std::clamp(count, 0, 256);
  // The palette's top byte is dropped and replaced by full alpha. Only the table changes; the
  // strip's indices stay, so the same pixels can be drawn again through another palette.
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
    // Offsets count from the unclipped dst origin, so a rectangle hanging off the target still
    // shows the matching part: with dst.Y -3, target row 0 takes source row 3.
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
  // Whatever the clipping cut from the source's left or top moves the destination by the same
  // amount, so a source X of -2 placed at x = 5 starts at 7.
  const int dx = x + (s.X - src.X), dy = y + (s.Y - src.Y);
  Clip c;
  if (!mask.Exists() || !ClipTo({dx, dy, s.Width, s.Height}, mask.Width, mask.Height, c)) return;
  const bool keyed = transparentIndex >= 0 && transparentIndex <= 255;
  for (int my = c.y0; my < c.y1; ++my) {
    uint8_t* row = MaskRow(mask, my);
    if (!keyed) {
      FillMaskRow(row, c.x0, c.x1, false);
      continue;
    }
    // The pointer is shifted so that mask column mx indexes it directly: in[mx] is strip column
    // s.X + mx - dx.
    const uint8_t* in = strip.Row(s.Y + my - dy) + s.X - dx;
    // Bits are only cleared, never set, so areas covered by earlier calls stay covered under
    // transparent pixels.
    for (int mx = c.x0; mx < c.x1; ++mx)
      if (in[mx] != transparentIndex) row[mx >> 3] &= static_cast<uint8_t>(~(0x80 >> (mx & 7)));
  }
}

void DrawCanvasArea(const RgbaCanvas& canvas, const BitMask* mask, RgbaView target, PixelRect dst,
                    bool stretched) {
  if (!canvas.Exists()) return;
  // A mask without storage counts as no mask. One that exists must be at least as large as the
  // canvas, since its bits are read at canvas coordinates unchecked.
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
    const uint8_t* bits = mask ? MaskRow(*mask, sy) : nullptr;
    uint32_t* out = target.Row(y);
    if (!stretched) {
      const uint32_t* s = in + (c.x0 - dst.X);
      if (!bits) {
        for (int x = c.x0; x < c.x1; ++x, ++s) out[x] = kOpaque | *s;
        continue;
      }
      for (int x = c.x0, sx = c.x0 - dst.X; x < c.x1; ++x, ++sx)
        if (!MaskBit(bits, sx)) out[x] = kOpaque | in[sx];
      continue;
    }
    for (int x = c.x0; x < c.x1; ++x) {
      const int sx = StretchSource(x - dst.X, canvas.Width, dst.Width);
      if (!bits || !MaskBit(bits, sx)) out[x] = kOpaque | in[sx];
    }
  }
}

// The colour is stored as given, alpha included; DrawCanvasArea forces full alpha when it draws
// the canvas.
void FillCanvasRect(RgbaCanvas& canvas, PixelRect r, uint32_t colour) {
  Clip c;
  if (!canvas.Exists() || !ClipTo(r, canvas.Width, canvas.Height, c)) return;
  for (int y = c.y0; y < c.y1; ++y)
    std::fill_n(canvas.Pixels.data() + static_cast<size_t>(y) * canvas.Width + c.x0, c.x1 - c.x0, colour);
}

void FillMaskRect(BitMask& mask, PixelRect r, bool transparent) {
  Clip c;
  if (!mask.Exists() || !ClipTo(r, mask.Width, mask.Height, c)) return;
  // ClipTo has returned true here, which gives FillMaskRow the non-empty range it needs.
  for (int y = c.y0; y < c.y1; ++y) FillMaskRow(MaskRow(mask, y), c.x0, c.x1, transparent);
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
    for (int y = 0; y < mask.Height; ++y) {
      uint8_t* row = MaskRow(mask, y);
      // Bits are swapped one by one around Width, not RowBytes, so the padding stays at the row's
      // end. In a 10-pixel row bit 0 trades with bit 9, and bits 10 to 15 are untouched; reversing
      // whole bytes would move the padding to the front.
      for (int l = 0, r = mask.Width - 1; l < r; ++l, --r) {
        const bool a = MaskBit(row, l), b = MaskBit(row, r);
        SetMaskBit(row, l, b);
        SetMaskBit(row, r, a);
      }
    }
  if (flip & 2) {
    uint8_t* p = mask.Bits.data();
    const size_t rb = static_cast<size_t>(mask.RowBytes);
    // Rows share one layout, padding included, so whole bytes can be swapped. A middle row of an
    // odd height stays where it is.
    for (int top = 0, bottom = mask.Height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(p + top * rb, p + (top + 1) * rb, p + bottom * rb);
  }
}

}  // namespace anigif
