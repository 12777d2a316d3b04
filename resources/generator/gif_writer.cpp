/*
 * Turns QImages into palette indices and writes them through giflib. A Quantizer counts the opaque
 * colours of one or more images and reduces them to a palette by median cut; a Mapper then
 * replaces each pixel with its nearest palette entry or the transparent index. The writers must
 * send the screen descriptor first, then extensions, then image data, because giflib writes the
 * stream in call order. Once a file is open, success and failure both end in Close, which settles
 * the result.
 */
#include "gif_writer.h"

#include <gif_lib.h>

#include <QColor>
#include <QDebug>
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace art {

namespace {

struct ColourCount {
  QRgb rgb;
  int count;
};

int Channel(QRgb c, int axis) { return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c); }

// Median cut: split the box with the widest channel range at its weighted median until there are
// `wanted` boxes; each box's weighted mean is one palette colour.
std::vector<QRgb> MedianCut(std::vector<ColourCount> colours, int wanted) {
  // Few enough colours are kept exactly; an empty list gives an empty palette.
  if (static_cast<int>(colours.size()) <= wanted) {
    std::vector<QRgb> palette;
    for (const auto& c : colours) palette.push_back(c.rgb);
    return palette;
  }
  // A box is the half-open range [begin, end) of colours. The boxes together cover the vector
  // without overlap, so sorting inside one leaves the others intact.
  struct Box {
    size_t begin, end;
    int axis = 0, range = 0;
    long weight = 0;
  };
  auto measure = [&](Box& box) {
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    // The weight is summed below, so it has to restart at zero on each measurement.
    box.weight = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], Channel(colours[i].rgb, a));
        hi[a] = std::max(hi[a], Channel(colours[i].rgb, a));
      }
      box.weight += colours[i].count;
    }
    // Starting below zero makes axis 0 win even when all ranges are zero. On a tie the earlier
    // axis stays: a red range of 100 and a green range of 80 both score 400, and red is kept.
    box.range = -1;
    for (int a = 0; a < 3; ++a) {
      // Green counts a little more: the eye is most sensitive to it.
      const int r = (hi[a] - lo[a]) * (a == 1 ? 5 : 4);
      if (r > box.range) box.range = r, box.axis = a;
    }
  };
  std::vector<Box> boxes{{0, colours.size()}};
  measure(boxes[0]);
  while (static_cast<int>(boxes.size()) < wanted) {
    size_t pick = boxes.size();
    double best = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].end - boxes[b].begin < 2) continue;
      // The square root dampens the pixel count, so a large, nearly flat area does not take all
      // the splits from smaller areas with varied colours.
      const double score = boxes[b].range * std::sqrt(static_cast<double>(boxes[b].weight));
      if (score > best) best = score, pick = b;
    }
    // No box has two or more differing colours left, so the palette may end up smaller than
    // wanted.
    if (pick == boxes.size()) break;
    // Works on a copy because boxes[pick] is overwritten below and push_back may move the vector's
    // storage.
    Box box = boxes[pick];
    std::sort(colours.begin() + box.begin, colours.begin() + box.end, [&](auto& x, auto& y) {
      return Channel(x.rgb, box.axis) < Channel(y.rgb, box.axis);
    });
    // Counts 2, 2, 2, 2 have weight 8, so the cut advances while the sum stays at or below 4 and
    // leaves two colours on each side. Stopping at end - 1 keeps the high half non-empty.
    long half = 0;
    size_t cut = box.begin;
    while (cut < box.end - 1 && half + colours[cut].count <= box.weight / 2) half += colours[cut++].count;
    // A first colour heavier than half the box, such as counts 5, 1, 1, 1, would leave the low
    // half empty; this gives it that one colour.
    if (cut == box.begin) cut = box.begin + 1;
    Box low{box.begin, cut}, high{cut, box.end};
    measure(low);
    measure(high);
    boxes[pick] = low;
    boxes.push_back(high);
  }
  std::vector<QRgb> palette;
  for (const auto& box : boxes) {
    // Each box holds at least one colour with a count of at least 1, so w is never zero. Three
    // pixels of red 10 and one of red 20 average 12.5, which rounds to 13.
    double r = 0, g = 0, b = 0, w = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
      r += qRed(colours[i].rgb) * double(colours[i].count);
      g += qGreen(colours[i].rgb) * double(colours[i].count);
      b += qBlue(colours[i].rgb) * double(colours[i].count);
      w += colours[i].count;
    }
    palette.push_back(qRgb(int(r / w + 0.5), int(g / w + 0.5), int(b / w + 0.5)));
  }
  return palette;
}

// Gathers counts over any number of Add calls, so several frames can share one palette. Add all
// images before asking for the palette.
class Quantizer {
 public:
  void Add(const QImage& image) {
    // Non-premultiplied pixels give the true colour channels; premultiplied ones would be darkened
    // by their alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < argb.width(); ++x)
        if (qAlpha(line[x]) >= 128) ++counts_[line[x] | 0xFF000000u];
        else has_transparent_ = true;
    }
  }
  bool HasTransparent() const { return has_transparent_; }
  std::vector<QRgb> Palette(int wanted) const {
    std::vector<ColourCount> colours;
    for (const auto& [rgb, count] : counts_) colours.push_back({rgb, count});
    // The hash map's iteration order is unspecified. Sorting by value gives the median cut the
    // same input order for the same colours.
    std::sort(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.rgb < b.rgb; });
    return MedianCut(std::move(colours), wanted);
  }

 private:
  std::unordered_map<QRgb, int> counts_;
  bool has_transparent_ = false;
};

// Maps pixels to indices of one fixed palette. Keep the same Mapper for all frames of an
// animation, as its cache then saves repeated searches. A transparentIndex of -1 means no entry is
// reserved and is valid only for images without pixels of alpha below 128.
class Mapper {
 public:
  Mapper(const std::vector<QRgb>& palette, int transparentIndex)
      : palette_(palette), transparent_(transparentIndex) {}
  // Pixel indices of the image, row by row.
  std::vector<GifPixelType> Map(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::vector<GifPixelType> out(size_t(argb.width()) * argb.height());
    for (int y = 0; y < argb.height(); ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < argb.width(); ++x)
        out[size_t(y) * argb.width() + x] = qAlpha(line[x]) < 128 ? transparent_ : Nearest(line[x] | 0xFF000000u);
    }
    return out;
  }

 private:
  GifPixelType Nearest(QRgb c) {
    // Caching by colour is sound because neither the palette nor the transparent index changes
    // after construction.
    if (auto it = cache_.find(c); it != cache_.end()) return it->second;
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette_.size(); ++i) {
      // An opaque pixel matched to this entry would vanish in the viewer, however close the
      // colour.
      if (int(i) == transparent_) continue;
      const long dr = qRed(c) - qRed(palette_[i]), dg = qGreen(c) - qGreen(palette_[i]),
                 db = qBlue(c) - qBlue(palette_[i]);
      // Squared distance with weights 3, 4 and 2: a difference of 10 costs 400 in green but 200 in
      // blue. Equal distances keep the lower index.
      const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = int(i);
    }
    return cache_[c] = GifPixelType(best);
  }

  std::vector<QRgb> palette_;
  int transparent_;
  std::unordered_map<QRgb, GifPixelType> cache_;
};

// The size must be a power of two up to 256, as giflib refuses others; unused entries stay black.
// The returned map has its own copy of the colours and must be freed by the caller.
ColorMapObject* MakeMap(const std::vector<QRgb>& palette, int size) {
  std::vector<GifColorType> colours(size, GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.size() && int(i) < size; ++i)
    colours[i] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])), GifByteType(qBlue(palette[i]))};
  return GifMakeMapObject(size, colours.data());
}

// Writes the control block that applies to the next image, so it must come just before it.
// Disposal sits in bits 2 to 4 and the transparency flag in bit 0: disposal 2 with transparency
// gives 9. The delay is stored low byte first, so 300 becomes 44, 1.
bool PutGraphicControl(GifFileType* gif, int disposal, int delayCs, int transparentIndex) {
  GifByteType block[4] = {GifByteType((disposal & 7) << 2 | (transparentIndex >= 0 ? 1 : 0)),
                          GifByteType(delayCs & 0xFF), GifByteType(delayCs >> 8 & 0xFF),
                          GifByteType(transparentIndex >= 0 ? transparentIndex : 0)};
  return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK;
}

bool PutImage(GifFileType* gif, QPoint at, int w, int h, std::vector<GifPixelType>& pixels) {
  // The null colour map makes the image use the global table; pixels must hold w * h indices.
  if (EGifPutImageDesc(gif, at.x(), at.y(), w, h, false, nullptr) != GIF_OK) return false;
  for (int y = 0; y < h; ++y)
    if (EGifPutLine(gif, pixels.data() + size_t(y) * w, w) != GIF_OK) return false;
  return true;
}

bool Close(GifFileType* gif, bool ok, const QString& path) {
  int error = 0;
  // Closing runs even after an earlier error to release the handle, and a failed close also makes
  // the result false. Do not use gif afterwards.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  if (!ok) qWarning() << "cannot write" << path;
  return ok;
}

}  // namespace

bool WriteGif(const QString& path, const QImage& image) {
  Quantizer quantizer;
  quantizer.Add(image);
  const bool transparent = quantizer.HasTransparent();
  // With transparency one of the 256 entries has to stay free for it.
  std::vector<QRgb> palette = quantizer.Palette(transparent ? 255 : 256);
  int transparentIndex = -1;
  if (transparent) {
    transparentIndex = int(palette.size());
    // A placeholder colour: Nearest skips this index, and viewers show what lies behind it.
    palette.push_back(qRgb(255, 0, 255));
  }
  // GIF tables have power-of-two sizes: five colours plus the transparent entry make 6, so the
  // table gets 8.
  int tableSize = 2;
  while (tableSize < int(palette.size())) tableSize *= 2;
  Mapper mapper(palette, transparentIndex);
  std::vector<GifPixelType> pixels = mapper.Map(image);

  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
  if (!gif) return false;
  // The 89a version is needed for the graphic control extension and must be chosen before the
  // screen descriptor writes the header.
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = MakeMap(palette, tableSize);
  bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK;
  // giflib copied the map into its own structure, so this one can be freed whether or not the
  // write worked.
  GifFreeMapObject(map);
  if (ok && transparent) ok = PutGraphicControl(gif, 0, 0, transparentIndex);
  if (ok) ok = PutImage(gif, {0, 0}, image.width(), image.height(), pixels);
  return Close(gif, ok, path);
}

bool WriteAnimatedGif(const QString& path, int width, int height, const std::vector<GifFrame>& frames,
                      int transparentIndex, int loops) {
  Quantizer quantizer;
  for (const auto& frame : frames) quantizer.Add(frame.image);
  // One palette serves all frames, since each image is written without a local table.
  // transparentIndex must be 0 to 255 because it indexes the palette directly.
  std::vector<QRgb> palette = quantizer.Palette(255);
  // After padding, entry 255 is always spare, because at most 255 colours were requested.
  palette.resize(256, qRgb(0, 0, 0));
  if (transparentIndex < 255) {
    // Keep the transparent entry free: move the colour that stood there to the end.
    palette[255] = palette[transparentIndex];
    palette[transparentIndex] = qRgb(0, 0, 0);
  }
  Mapper mapper(palette, transparentIndex);

  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
  if (!gif) return false;
  EGifSetGifVersion(gif, true);
  ColorMapObject* map = MakeMap(palette, 256);
  bool ok = EGifPutScreenDesc(gif, width, height, 8, transparentIndex, map) == GIF_OK;
  GifFreeMapObject(map);
  if (ok) {
    GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The looping block holds the sub-block id 1 and then the loop count, low byte first. It
    // precedes the first frame so that it governs the whole animation.
    GifByteType loop[] = {1, GifByteType(loops & 0xFF), GifByteType(loops >> 8 & 0xFF)};
    ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof app, app) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  for (const auto& frame : frames) {
    if (!ok) break;
    std::vector<GifPixelType> pixels = mapper.Map(frame.image);
    ok = PutGraphicControl(gif, frame.disposal, frame.delayCs, transparentIndex) &&
         PutImage(gif, frame.position, frame.image.width(), frame.image.height(), pixels);
  }
  return Close(gif, ok, path);
}

}  // namespace art
