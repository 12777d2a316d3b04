/*
 * Reads a GIF's size up front and puts off its pixels: FromGif keeps the bytes with the size from
 * GifSize, and Image later swaps them for pixels in the Data that copies share.
 */
#include "forms/lazy_picture.h"

namespace forms {

QSize GifSize(const QByteArray& bytes) {
  if (bytes.size() < 10 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))) return {};
  const auto byte = [&bytes](int i) { return static_cast<unsigned char>(bytes[i]); };
  // Low byte first: 0x40 then 0x01 gives 64 + 256 = 320.
  const int width = byte(6) | byte(7) << 8;
  const int height = byte(8) | byte(9) << 8;
  if (width == 0 || height == 0) return {};
  return {width, height};
}

LazyPicture::LazyPicture(const QImage& decoded) {
  if (decoded.isNull()) return;
  d_ = std::make_shared<Data>();
  d_->size = decoded.size();
  d_->image = decoded;
  d_->decoded = true;
}

LazyPicture LazyPicture::FromGif(const QByteArray& bytes) {
  LazyPicture p;
  const QSize size = GifSize(bytes);
  if (!size.isValid()) return p;
  p.d_ = std::make_shared<Data>();
  p.d_->bytes = bytes;
  p.d_->size = size;
  return p;
}

const QImage& LazyPicture::Image() const {
  static const QImage none;
  if (!d_) return none;
  if (!d_->decoded) {
    // Set before the attempt, so bytes that fail to decode are not tried again.
    d_->decoded = true;
    if (!d_->image.loadFromData(d_->bytes, "GIF")) d_->image = QImage();
    d_->bytes = QByteArray();
  }
  return d_->image;
}

bool LazyPicture::operator==(const LazyPicture& other) const {
  if (d_ == other.d_) return true;
  if (!d_ || !other.d_ || d_->size != other.d_->size) return false;
  // Bytes are compared only while both sides still hold them; otherwise pixels are, which decodes
  // a side still waiting.
  if (!d_->decoded && !other.d_->decoded) return d_->bytes == other.d_->bytes;
  return Image() == other.Image();
}

}  // namespace forms
