#include "anigif/frame_builder.h"

#include <algorithm>
#include <cstring>

#include "anigif/frame_painter.h"

namespace anigif {

namespace {

constexpr size_t kHeaderBytes = 13;
constexpr size_t kFrameGifStart = kHeaderBytes + 768;  // 781: behind the identity table
constexpr size_t kControlBytes = 8;

struct Survey {
  int64_t stripWidth = 0;
  int stripHeight = 0;
  bool anyTransparent = false;
  int32_t largestLength = 0;
  bool allDisposal2 = true;
  bool withMask = false;
};

Survey SurveyFrames(const GifModel& model) {
  Survey s;
  for (const GifFrame& f : model.Frames) {
    s.stripWidth += f.Width;
    s.stripHeight = std::max(s.stripHeight, f.Height);
    s.anyTransparent |= f.Transparent == 1;
    if (f.Disposal != 2) s.allDisposal2 = false;
    if (f.Disposal == 2 || f.Disposal == 3) s.withMask = true;
  }
  for (const BlockEntry& b : model.BlockTable) s.largestLength = std::max(s.largestLength, b.BlockLength);
  return s;
}

// The canvas decision; returns whether a canvas is wanted and sets withMask for it.
bool WantsCanvas(const GifModel& model, bool runMode, Survey& s) {
  if (!runMode || model.Frames.size() == 1) return false;
  if (s.allDisposal2) return false;
  const GifFrame& first = model.Frames.front();
  if (!s.withMask)
    s.withMask = first.Transparent == 1 ||
                 (s.anyTransparent && (first.Width != model.LogicalWidth || first.Height != model.LogicalHeight));
  return true;
}

void FillFrameGifHeader(GifModel& model, int32_t largestLength) {
  model.FrameGifBuffer.assign(static_cast<size_t>(largestLength) + 790, 0);
  std::memcpy(model.FrameGifBuffer.data(), model.SourceBytes.data(),
              std::min(kHeaderBytes, model.SourceBytes.size()));
  const auto& identity = IdentityColourTable();
  std::copy(identity.begin(), identity.end(), model.FrameGifBuffer.begin() + kHeaderBytes);
  model.FrameGifBuffer[10] |= 0x87;
}

void DecodeFrames(GifModel& model, int first, int last, IndexImage& work) {
  model.DecodedFrames.resize(model.Frames.size());
  for (int n = first; n <= last; ++n) {
    const size_t length = WriteFrameGif(model, n);
    GifFrame& f = model.Frame(n);
    f.DataOffset = n == 1 ? 0 : model.Frame(n - 1).DataOffset + model.Frame(n - 1).Width;
    DecodeIntoStrip(model.FrameGifBuffer.data(), length, work, model.Strip, f, f.DataOffset,
                    &model.DecodedFrames[static_cast<size_t>(n) - 1]);
  }
}

void CompleteBuild(GifModel& model, GifHost& host) {
  model.FrameGifBuffer = {};
  model.BlockTable = {};
  const bool run = host.RunMode();
  MirrorFrames(model, 0, !run, false);
  if (!run) return;
  model.SourceBytes = {};
  if (!(host.DelayAnimation() & 2)) host.StartStopTimer(1);
}

bool FirstBuild(GifModel& model, GifHost& host, bool& firstCall, IndexImage& picture) {
  Survey s = SurveyFrames(model);
  const bool run = host.RunMode();
  const GifFrame& f1 = model.Frames.front();
  const bool frameOneAlone = !run || model.Frames.size() == 1;
  const int64_t stripW = frameOneAlone ? f1.Width : s.stripWidth;
  const int64_t stripH = frameOneAlone ? f1.Height : s.stripHeight;
  // The bound on memory: a crafted file may declare frames of 65535 x 65535, or place a tiny frame
  // far out. Only what is allocated counts: the strip, and the canvas when one will be made.
  const bool canvas = WantsCanvas(model, run, s);
  if (stripW * stripH > kMaxRasterBytes || stripW > INT32_MAX ||
      (canvas && int64_t{model.LogicalWidth} * model.LogicalHeight * 4 > kMaxRasterBytes))
    return false;
  if (canvas) CreateCanvas(model, s.withMask);
  if (!AllocateStrip(model.Strip, static_cast<int>(stripW), static_cast<int>(stripH))) return false;
  FillFrameGifHeader(model, s.largestLength);
  model.LoadedPalette = -1;
  DecodeFrames(model, 1, 1, picture);
  model.CurrentFrame = 1;
  int width = RoundHalfEven(host.ClientWidth()), height = RoundHalfEven(host.ClientHeight());
  FitImage(model, host.Stretch(), width, height, model.DrawScaleX, model.DrawScaleY);
  if (run && host.DelayAnimation() != 0 && model.Frames.size() > 1) {
    MirrorFrames(model, 0, true, false);
    model.FirstFrameMirrored = true;
    host.StartStopTimer(2);
    return true;
  }
  firstCall = false;
  if (run && host.DelayAnimation() == 0) {
    bool later = false;
    return BuildFrames(model, host, later);
  }
  CompleteBuild(model, host);
  return true;
}

}  // namespace

const std::array<uint8_t, 768>& IdentityColourTable() {
  static constexpr std::array<uint8_t, 768> table = [] {
    std::array<uint8_t, 768> t{};
    for (int i = 0; i < 256; ++i) t[3 * i + 2] = static_cast<uint8_t>(i);
    return t;
  }();
  return table;
}

size_t WriteFrameGif(GifModel& model, int n) {
  const GifFrame& f = model.Frame(n);
  const BlockEntry& block = model.BlockTable[static_cast<size_t>(n) - 1];
  const std::vector<uint8_t>& src = model.SourceBytes;
  uint8_t* out = model.FrameGifBuffer.data();
  size_t pos = kFrameGifStart;
  const auto at = [&src](size_t i) -> uint8_t { return i < src.size() ? src[i] : 0; };
  if (f.DataOffset != block.BlockStart) {
    // The graphic control as its fields lie, with the transparency flag cleared so the picture
    // keeps every index; size and terminator are written as they must be.
    const size_t c = static_cast<size_t>(f.DataOffset);
    const uint8_t control[kControlBytes] = {0x21, 0xF9, 4, static_cast<uint8_t>(at(c + 3) & ~1u),
                                            at(c + 4), at(c + 5), at(c + 6), 0};
    std::memcpy(out + pos, control, kControlBytes);
    pos += kControlBytes;
  }
  const size_t start = static_cast<size_t>(block.BlockStart);
  const size_t length = std::min<size_t>(block.BlockLength, src.size() - std::min(start, src.size()));
  std::memcpy(out + pos, src.data() + start, length);
  uint8_t* image = out + pos;
  if (length > 4) std::memset(image + 1, 0, std::min<size_t>(4, length - 1));
  if (length > 8) std::memcpy(out + 6, image + 5, 4);
  if (f.PaletteNo != 0 && length > 10) {
    const size_t bytes = 3 * (size_t{1} << ((image[9] & 7) + 1));
    std::memcpy(image + 10, IdentityColourTable().data(), std::min(bytes, length - 10));
  }
  pos += length;
  out[pos++] = 0x3B;
  return pos;
}

bool BuildFrames(GifModel& model, GifHost& host, bool& firstCall) {
  if (model.Frames.empty()) return false;
  IndexImage picture;
  if (firstCall) return FirstBuild(model, host, firstCall, picture);
  if (model.FrameGifBuffer.empty()) return false;  // no build pending
  if (model.Frames.size() > 1) model.Strip.Colours = IdentityColours();
  model.LoadedPalette = -1;
  DecodeFrames(model, 2, static_cast<int>(model.Frames.size()), picture);
  CompleteBuild(model, host);
  return true;
}

}  // namespace anigif

namespace anigif {

namespace {

// Joins the data sub-blocks starting at pos; stops at the terminator or the end of the bytes.
void JoinSubBlocks(const uint8_t* bytes, size_t length, size_t pos, std::vector<uint8_t>& joined) {
  // Sized once to what the bytes could hold at most, so the loop only copies.
  joined.resize(length - std::min(pos, length));
  size_t used = 0;
  while (pos < length) {
    const size_t size = bytes[pos++];
    if (size == 0) break;
    const size_t take = std::min(size, length - pos);
    std::memcpy(joined.data() + used, bytes + pos, take);
    used += take;
    pos += take;
  }
  joined.resize(used);
}

// The first image of a GIF: its descriptor's fields and where its data sub-blocks start.
struct ImageHeader {
  int width = 0, height = 0;
  bool interlaced = false;
  int minCodeSize = 0;
  size_t dataPos = 0;
};

// False when there is no picture to be had (no image, bad code size, above the memory bound).
bool ReadImageHeader(const uint8_t* bytes, size_t length, ImageHeader& h, LzwResult& status) {
  if (length < kHeaderBytes || std::memcmp(bytes, "GIF", 3) != 0) return false;
  size_t pos = kHeaderBytes;
  if (bytes[10] & 0x80) pos += 3 * (size_t{1} << ((bytes[10] & 7) + 1));
  while (pos < length && bytes[pos] != 0x2C) {
    if (bytes[pos] == 0) {
      ++pos;
      continue;
    }
    if (bytes[pos] != 0x21 || pos + 1 >= length) return false;  // trailer or no block: no image
    pos += 2;
    while (pos < length && bytes[pos] != 0) pos += bytes[pos] + 1;
    ++pos;
  }
  if (pos + 10 >= length) return false;  // descriptor and code size byte must be there
  const uint8_t* d = bytes + pos + 1;
  h.width = d[4] | (d[5] << 8);
  h.height = d[6] | (d[7] << 8);
  const uint8_t packed = d[8];
  h.interlaced = (packed & 0x40) != 0;
  pos += 10;
  if (packed & 0x80) pos += 3 * (size_t{1} << ((packed & 7) + 1));
  if (pos >= length) return false;
  h.minCodeSize = bytes[pos++];
  h.dataPos = pos;
  if (int64_t{h.width} * h.height > kMaxRasterBytes) return false;
  if (h.minCodeSize < 1 || h.minCodeSize > 8) {
    status = LzwResult::BadCodeSize;
    return false;
  }
  return true;
}

// Row of the picture for the k-th row of an interlaced stream (passes of every 8th row from 0,
// every 8th from 4, every 4th from 2, every 2nd from 1).
template <typename CopyRow>
void ForEachInterlacedRow(int height, CopyRow copyRow) {
  static constexpr int kStart[4] = {0, 4, 2, 1};
  static constexpr int kStep[4] = {8, 8, 4, 2};
  for (int pass = 0, k = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass], ++k) copyRow(k, y);
}

// The decoder's output for the joined data in work, copied from remembered when it holds that same
// input, else decoded (and kept in remembered when it is small enough).
LzwResult DecodeJoined(IndexImage& work, DecodedFrame* remembered, int minCodeSize, uint8_t* out, size_t outSize,
                       size_t& written) {
  if (remembered && remembered->MinCodeSize == minCodeSize && remembered->OutSize == outSize &&
      remembered->Data == work.Joined) {
    if (outSize > 0) std::memcpy(out, remembered->Pixels.data(), outSize);
    written = remembered->Written;
    return remembered->Status;
  }
  const LzwResult status =
      work.Decoder.Decode(minCodeSize, work.Joined.data(), work.Joined.size(), out, outSize, written);
  if (remembered) {
    *remembered = DecodedFrame{};
    if (outSize <= kMaxRememberedPixels) {
      remembered->MinCodeSize = minCodeSize;
      remembered->OutSize = outSize;
      remembered->Data = work.Joined;
      remembered->Pixels.assign(out, out + outSize);
      remembered->Written = written;
      remembered->Status = status;
    }
  }
  return status;
}

}  // namespace

bool PictureFromBytes(const uint8_t* bytes, size_t length, IndexImage& picture) {
  ImageHeader h;
  if (!ReadImageHeader(bytes, length, h, picture.Status)) return false;
  JoinSubBlocks(bytes, length, h.dataPos, picture.Joined);
  picture.Width = h.width;
  picture.Height = h.height;
  const size_t pixels = static_cast<size_t>(h.width) * h.height;
  std::vector<uint8_t>& rows = h.interlaced ? picture.Scratch : picture.Indices;
  rows.resize(pixels);
  size_t written = 0;
  picture.Status = picture.Decoder.Decode(h.minCodeSize, picture.Joined.data(), picture.Joined.size(),
                                          rows.data(), pixels, written);
  if (h.interlaced) {
    picture.Indices.resize(pixels);
    const size_t w = static_cast<size_t>(h.width);
    if (pixels > 0)
      ForEachInterlacedRow(h.height, [&](int k, int y) {
        std::memcpy(picture.Indices.data() + y * w, rows.data() + k * w, w);
      });
  }
  return true;
}

bool DecodeIntoStrip(const uint8_t* bytes, size_t length, IndexImage& work, IndexStrip& strip,
                     const GifFrame& f, int x, DecodedFrame* remembered) {
  ImageHeader h;
  if (!ReadImageHeader(bytes, length, h, work.Status)) return false;
  JoinSubBlocks(bytes, length, h.dataPos, work.Joined);
  work.Width = h.width;
  work.Height = h.height;
  const size_t pixels = static_cast<size_t>(h.width) * h.height;
  const int rows = std::min({f.Height, h.height, strip.Height});
  const int cols = std::min({f.Width, h.width, strip.Width - x});
  size_t written = 0;
  if (!h.interlaced && x == 0 && h.width == strip.Width && h.width == f.Width && h.height <= rows) {
    // The frame's rows lie one after the other in the strip: decoded in place.
    work.Status = DecodeJoined(work, remembered, h.minCodeSize, strip.Row(0), pixels, written);
    return true;
  }
  work.Scratch.resize(pixels);
  work.Status = DecodeJoined(work, remembered, h.minCodeSize, work.Scratch.data(), pixels, written);
  if (rows <= 0 || cols <= 0 || x < 0) return true;
  const size_t w = static_cast<size_t>(h.width);
  const uint8_t* in = work.Scratch.data();
  if (h.interlaced) {
    ForEachInterlacedRow(h.height, [&](int k, int y) {
      if (y < rows) std::memcpy(strip.Row(y) + x, in + k * w, static_cast<size_t>(cols));
    });
  } else {
    for (int y = 0; y < rows; ++y) std::memcpy(strip.Row(y) + x, in + y * w, static_cast<size_t>(cols));
  }
  return true;
}

}  // namespace anigif
