#pragma once
// The animated picture's data model, shared by the stream reader, the frame build, the painter and
// the control. One GifModel per control; the control owns it. Frame numbers are 1-based (frame n
// is Frames[n - 1]); positions in SourceBytes are 0-based.

#include <cstdint>
#include <vector>

#include "anigif/lzw_decoder.h"
#include "anigif/raster.h"

namespace anigif {

inline constexpr int kPaletteEntries = 257;  // 256 colours, then the colour count
inline constexpr int kMaxFrames = 32765;
// A strip or canvas above this many bytes makes the load fail.
inline constexpr int64_t kMaxRasterBytes = int64_t{64} << 20;

enum StretchMode { StretchNone = 0, StretchFit = 1, StretchFill = 2, StretchShrink = 3, StretchAutoSize = 4 };

struct GifFrame {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t DelayMs = 0;
  int32_t PaletteNo = 0;
  // Before decoding: position of the frame's first block (graphic control extension or image
  // separator) in SourceBytes. After decoding: the frame's x in the strip.
  int32_t DataOffset = 0;
  uint8_t TransparentIndex = 0;
  uint8_t Transparent = 0;
  uint8_t Disposal = 0;
};

struct BlockEntry {
  int32_t BlockLength = 0;  // image separator to the end of its data sub-blocks
  int32_t BlockStart = 0;   // position of the image separator 0x2C
};

// A frame's LZW output as the last build decoded it. The decoder's whole output follows from its
// input, so a build that meets the same input again (the same picture loaded again, as the wild-run
// animation is on every run) copies the output instead of decoding once more.
struct DecodedFrame {
  int MinCodeSize = 0;
  size_t OutSize = 0;
  std::vector<uint8_t> Data;    // the joined data sub-blocks
  std::vector<uint8_t> Pixels;  // out[0..OutSize)
  size_t Written = 0;
  LzwResult Status = LzwResult::Ok;
};

// Frames of more pixels than this are not remembered: a large picture is rarely loaded twice, and
// its copy would double what it holds.
inline constexpr size_t kMaxRememberedPixels = size_t{1} << 20;

struct GifModel {
  std::vector<uint8_t> SourceBytes;
  // Palette p holds entries [257p, 257p + 256]: colours 0x00RRGGBB, then the colour count.
  // Palette 0 is the global table, palette k the k-th local table in file order.
  std::vector<uint32_t> PaletteStore;
  int32_t LocalPaletteCount = 0;
  std::vector<GifFrame> Frames;
  std::vector<BlockEntry> BlockTable;
  int32_t FrameCount = 0;  // the count LoadGif keeps
  int32_t LogicalWidth = 0, LogicalHeight = 0;
  int32_t loops = 0;
  bool HasGlobalTable = false;
  float DrawScaleX = 0, DrawScaleY = 0;
  int32_t CurrentFrame = 0;
  std::vector<uint8_t> FrameGifBuffer;
  IndexStrip Strip;
  RgbaCanvas Canvas;
  BitMask Mask;
  int32_t LoadedPalette = -1;  // palette the strip's colour table holds, -1 none
  // The control's Mirrored word (0..3); MirrorFrames reads it, the control stores it.
  int32_t Mirrored = 0;
  bool FirstFrameMirrored = false;
  // By frame number - 1; kept when the picture is unloaded, for the next build.
  std::vector<DecodedFrame> DecodedFrames;

  const uint32_t* Palette(int paletteNo) const {
    return PaletteStore.data() + static_cast<size_t>(paletteNo) * kPaletteEntries;
  }
  int PaletteColourCount(int paletteNo) const {
    return static_cast<int>(Palette(paletteNo)[256]);
  }
  GifFrame& Frame(int n) { return Frames[static_cast<size_t>(n) - 1]; }
  const GifFrame& Frame(int n) const { return Frames[static_cast<size_t>(n) - 1]; }
};

// What the load and the frame build ask of the control that owns the model.
class GifHost {
 public:
  virtual ~GifHost() = default;
  virtual bool RunMode() const = 0;
  virtual int DelayAnimation() const = 0;
  virtual int Stretch() const = 0;
  virtual double ClientWidth() const = 0;  // pixels
  virtual double ClientHeight() const = 0;
  // 0 stop, 1 animate, 2 delayed decoding; true when a timer was armed.
  virtual bool StartStopTimer(int mode) = 0;
  virtual void FreeCallbackThunk() = 0;
  // The immediate repaint of a one-frame picture after a load in run mode.
  virtual void Refresh() = 0;
};

// A host with no timers: every frame is decoded within the load. Used by tools, tests, benchmarks.
class DecodeAllHost final : public GifHost {
 public:
  bool RunMode() const override { return true; }
  int DelayAnimation() const override { return 0; }
  int Stretch() const override { return StretchAutoSize; }
  double ClientWidth() const override { return 0; }
  double ClientHeight() const override { return 0; }
  bool StartStopTimer(int) override { return false; }
  void FreeCallbackThunk() override {}
  void Refresh() override {}
};

}  // namespace anigif
