#include "anigif/gif_reader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "anigif/frame_builder.h"

namespace anigif {

namespace {

// Words are loaded straight from the bytes, which is the file's order on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

// The byte readers over SourceBytes; Pos is 0-based. A read past the end of the data sets Ended
// (and gives 0): the scan stops there, keeping the frames completed before, so every step checks
// Ended after each read before it changes anything.
class GifReader {
 public:
  explicit GifReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  size_t Pos = 0;
  bool Ended = false;

  uint8_t ReadByte() {
    if (Pos >= bytes_.size()) return End();
    return bytes_[Pos++];
  }
  unsigned ReadWord() {
    if (Pos + 1 >= bytes_.size()) return End();
    const unsigned w = bytes_[Pos] | (bytes_[Pos + 1] << 8);
    Pos += 2;
    return w;
  }
  // The n bytes at Pos, or n zero bytes (Pos unchanged) when they are not all there.
  std::string_view ReadBytes(size_t n) {
    if (n == 0) {
      End();
      return {};
    }
    work_.assign(n, '\0');
    if (Pos + n > bytes_.size()) return work_;
    std::memcpy(work_.data(), bytes_.data() + Pos, n);
    Pos += n;
    return work_;
  }
  // A table of 2^sizeBits colours; one byte must follow it.
  void ReadColorTable(GifModel& model, int paletteNo, int sizeBits) {
    const size_t needed = static_cast<size_t>(paletteNo + 1) * kPaletteEntries;
    if (model.PaletteStore.size() < needed) model.PaletteStore.resize(needed);
    const size_t count = size_t{1} << sizeBits;
    if (Pos + 3 * count >= bytes_.size()) {
      End();
      return;
    }
    uint32_t* palette = model.PaletteStore.data() + static_cast<size_t>(paletteNo) * kPaletteEntries;
    // Four bytes are read for each colour: the byte after the table is there, checked above.
    const uint8_t* rgb = bytes_.data() + Pos;
    for (size_t i = 0; i < count; ++i, rgb += 3) {
      uint32_t word;
      std::memcpy(&word, rgb, 4);
      palette[i] = __builtin_bswap32(word) >> 8;
    }
    Pos += 3 * count;
    palette[256] = static_cast<uint32_t>(count);
  }
  // Skips data sub-blocks and their terminator; may leave Pos past the end.
  void SkipSubBlocks() {
    while (Pos < bytes_.size()) {
      const uint8_t size = bytes_[Pos];
      if (size == 0) break;
      Pos += size + 1;
    }
    ++Pos;
  }

 private:
  uint8_t End() {
    Ended = true;
    return 0;
  }

  const std::vector<uint8_t>& bytes_;
  std::string work_;
};

bool EqualsFolded(std::string_view text, std::string_view lower) {
  return std::equal(text.begin(), text.end(), lower.begin(), lower.end(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

struct ScanState {
  GifReader reader;
  GifFrame record;
  bool recordHasControl = false;
};

void ReadApplicationExtension(GifModel& model, GifReader& r) {
  const uint8_t size = r.ReadByte();
  if (r.Ended) return;
  const std::string_view id = r.ReadBytes(size);
  if (r.Ended) return;
  if (EqualsFolded(id, "netscape2.0")) {
    const uint8_t blockSize = r.ReadByte();
    if (r.Ended) return;
    if (blockSize == 3) {
      r.ReadByte();  // sub-block id, whatever its value
      const unsigned loops = r.ReadWord();
      if (r.Ended) return;
      model.loops = static_cast<int32_t>(loops);
    } else {
      --r.Pos;
    }
  }
  r.SkipSubBlocks();
}

void ReadGraphicControl(GifModel& model, ScanState& s, size_t introducerPos) {
  GifReader& r = s.reader;
  s.record = GifFrame{};
  s.recordHasControl = true;
  s.record.DataOffset = static_cast<int32_t>(introducerPos);
  r.ReadByte();  // block size: the fields are taken from their fixed places
  const uint8_t p = r.ReadByte();
  if (r.Ended) return;
  int disposal = (p >> 2) & 7;
  if (disposal > 3 || (disposal == 3 && model.Frames.empty())) disposal = 0;
  s.record.Disposal = static_cast<uint8_t>(disposal);
  s.record.DelayMs = static_cast<int32_t>(r.ReadWord() * 10);
  if (r.Ended) return;
  s.record.Transparent = p & 1;
  if (s.record.Transparent) {
    s.record.TransparentIndex = r.ReadByte();
    if (r.Ended) return;
  } else {
    r.Pos = introducerPos + 7;
  }
  r.SkipSubBlocks();
}

// False when the image has no colour table at all: the whole file is refused. An image cut short
// (r.Ended) is not kept.
bool ReadImage(GifModel& model, ScanState& s, size_t separatorPos) {
  GifReader& r = s.reader;
  GifFrame& f = s.record;
  if (!s.recordHasControl) f.DataOffset = static_cast<int32_t>(separatorPos);
  f.Left = static_cast<int32_t>(r.ReadWord());
  f.Top = static_cast<int32_t>(r.ReadWord());
  f.Width = static_cast<int32_t>(r.ReadWord());
  f.Height = static_cast<int32_t>(r.ReadWord());
  const uint8_t p = r.ReadByte();
  if (r.Ended) return true;
  if (p & 0x80) {
    f.PaletteNo = model.LocalPaletteCount + 1;
    r.ReadColorTable(model, f.PaletteNo, (p & 7) + 1);
    if (r.Ended) return true;
    model.LocalPaletteCount = f.PaletteNo;
  } else if (!model.HasGlobalTable) {
    return false;
  } else {
    f.PaletteNo = 0;
  }
  r.ReadByte();  // minimum code size, not kept
  if (r.Ended) return true;
  r.SkipSubBlocks();
  BlockEntry block;
  block.BlockStart = static_cast<int32_t>(separatorPos);
  block.BlockLength = static_cast<int32_t>(r.Pos - separatorPos);
  model.BlockTable.push_back(block);
  model.Frames.push_back(f);
  model.LogicalWidth = std::max(model.LogicalWidth, f.Left + f.Width);
  model.LogicalHeight = std::max(model.LogicalHeight, f.Top + f.Height);
  s.record = GifFrame{};
  s.recordHasControl = false;
  return true;
}

}  // namespace

int ScanGif(GifModel& model) {
  model.Frames.clear();
  model.BlockTable.clear();
  model.BlockTable.reserve(10);
  model.HasGlobalTable = false;
  ScanState s{GifReader(model.SourceBytes), GifFrame{}, false};
  GifReader& r = s.reader;
  const std::string_view signature = r.ReadBytes(6);
  if (!EqualsFolded(signature, "gif89a") && !EqualsFolded(signature, "gif87a")) return 0;
  r.Pos = 10;  // the screen size in the header is not read
  const uint8_t packed = r.ReadByte();
  if (r.Ended) return 0;
  r.Pos = 13;
  if (packed & 0x80) {
    model.LocalPaletteCount = 0;
    r.ReadColorTable(model, 0, (packed & 7) + 1);
    if (r.Ended) return 0;
    model.HasGlobalTable = true;
  }
  // The frames completed before the end of the data stay.
  while (static_cast<int>(model.Frames.size()) < kMaxFrames && !r.Ended) {
    const size_t at = r.Pos;
    const uint8_t b = r.ReadByte();
    if (r.Ended) break;
    if (b == 0) continue;
    if (b == 0x21) {
      const uint8_t label = r.ReadByte();
      if (r.Ended) break;
      if (label == 0xFF)
        ReadApplicationExtension(model, r);
      else if (label == 0xF9)
        ReadGraphicControl(model, s, at);
      else
        r.SkipSubBlocks();
    } else if (b == 0x2C) {
      if (!ReadImage(model, s, at)) {
        model.Frames.clear();
        model.BlockTable.clear();
        return 0;
      }
    } else {
      break;  // the trailer, or a byte that starts no block
    }
  }
  return static_cast<int>(model.Frames.size());
}

void UnloadGif(GifModel& model, GifHost& host, bool keepStorage) {
  host.StartStopTimer(0);
  model.Frames.clear();
  model.CurrentFrame = 0;
  if (keepStorage) {
    model.Strip.Width = model.Strip.Height = 0;
    model.Strip.Pixels.clear();
    model.Strip.Colours = {};
    model.Canvas.Width = model.Canvas.Height = 0;
    model.Canvas.Pixels.clear();
    model.Mask.Width = model.Mask.Height = model.Mask.RowBytes = 0;
    model.Mask.Bits.clear();
  } else {
    model.Strip = IndexStrip{};
    model.Canvas = RgbaCanvas{};
    model.Mask = BitMask{};
  }
  model.PaletteStore.clear();
  model.BlockTable.clear();
  model.LocalPaletteCount = 0;
  model.LoadedPalette = -1;
  // A delayed decode cancelled by the unload must not leave the next picture's frame 1 unmirrored.
  model.FirstFrameMirrored = false;
  host.FreeCallbackThunk();
}

int LoadGif(GifModel& model, GifHost& host) {
  UnloadGif(model, host, true);
  model.LogicalWidth = model.LogicalHeight = 0;
  model.loops = 0;
  model.DrawScaleX = model.DrawScaleY = 0;
  model.FrameCount = 0;
  if (!model.SourceBytes.empty()) {
    const int n = ScanGif(model);
    model.FrameCount = n;
    bool firstCall = true;
    if (n != 0 && BuildFrames(model, host, firstCall)) {
      if (host.RunMode() && n == 1) host.Refresh();
      return n;
    }
  }
  // No usable GIF: the control ends empty and the previous picture is gone too.
  model.SourceBytes = {};
  model.FrameGifBuffer = {};
  UnloadGif(model, host);
  return 0;
}

}  // namespace anigif
