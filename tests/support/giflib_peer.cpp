/*
 * Decodes GIF bytes held in memory and encodes single frames through giflib's callback interface,
 * with UserData carrying the source or the destination. Reading takes two steps: SlurpFromMemory
 * opens and slurps into an owning handle, then Frames copies the images out into plain vectors
 * that no longer need the handle. EncodeFrame is the way back and does its work in one call.
 */
#include "giflib_peer.h"

#include <algorithm>
#include <cstring>

namespace giflib_peer {

namespace {

struct MemoryInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* buf, int n) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  // A read is cut to what is left: with size 10 and pos 8 a request for 5 copies 2 bytes and
  // returns 2. The short count is how giflib learns that the data ran out.
  const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), in->size - in->pos);
  if (take > 0) std::memcpy(buf, in->data + in->pos, take);
  in->pos += take;
  return static_cast<int>(take);
}

int WriteToMemory(GifFileType* gif, const GifByteType* buf, int len) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), buf, buf + len);
  return len;
}

}  // namespace

void GifCloser::operator()(GifFileType* gif) const {
  int error = 0;
  DGifCloseFile(gif, &error);
}

Slurped SlurpFromMemory(const std::uint8_t* data, std::size_t size) {
  Slurped result;
  MemoryInput input{data, size};
  result.gif.reset(DGifOpen(&input, ReadMemory, &result.error));
  if (!result.gif) return result;
  result.slurped = DGifSlurp(result.gif.get()) == GIF_OK;
  // DGifSlurp returns only success or failure, so the code comes from the file object, which stays
  // in the result.
  if (!result.slurped) result.error = result.gif->Error;
  result.gif->UserData = nullptr;  // the input lives on this stack frame only; all is read by now
  return result;
}

std::vector<Frame> Frames(GifFileType* gif) {
  std::vector<Frame> frames;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    Frame f;
    f.width = image.ImageDesc.Width;
    f.height = image.ImageDesc.Height;
    f.indices.assign(image.RasterBits, image.RasterBits + static_cast<std::size_t>(f.width) * f.height);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    // With neither a local nor a global table, map is null and the palette stays empty. Red 255,
    // green 128, blue 0 packs to 0xFF8000.
    for (int c = 0; map && c < map->ColorCount; ++c)
      f.palette.push_back(map->Colors[c].Red << 16 | map->Colors[c].Green << 8 | map->Colors[c].Blue);
    GraphicsControlBlock gcb;
    if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK && gcb.TransparentColor != NO_TRANSPARENT_COLOR) {
      f.transparent = true;
      f.transparent_index = static_cast<std::uint8_t>(gcb.TransparentColor);
    }
    frames.push_back(std::move(f));
  }
  return frames;
}

Bytes EncodeFrame(int width, int height, const std::uint8_t* indices, const std::vector<std::uint32_t>& palette,
                  bool transparent, std::uint8_t transparent_index, int bits) {
  Bytes out;
  out.reserve(static_cast<std::size_t>(width) * height + 800);
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
  if (!gif) return {};
  GifColorType colours[256] = {};
  for (std::size_t c = 0; c < palette.size() && c < 256; ++c)
    colours[c] = {static_cast<GifByteType>(palette[c] >> 16), static_cast<GifByteType>(palette[c] >> 8),
                  static_cast<GifByteType>(palette[c])};
  // Reads 1 << bits entries from the 256 in colours, so bits must not exceed 8.
  ColorMapObject* map = GifMakeMapObject(1 << bits, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, bits, 0, map);
  // The extension applies to the image that follows it, so it has to be written before the image
  // descriptor.
  if (transparent) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparent_index};
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
  }
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  for (int y = 0; y < height; ++y)
    EGifPutLine(gif, const_cast<GifPixelType*>(indices + static_cast<std::size_t>(y) * width), width);
  // Closing writes the GIF trailer through WriteToMemory, so out is complete only after this call.
  // The map is freed separately because giflib keeps its own copy.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

}  // namespace giflib_peer
