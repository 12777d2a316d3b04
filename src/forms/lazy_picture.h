#pragma once
// A picture held as its GIF bytes until it is needed: its size is read from the header at once, its
// pixels are decoded the first time they are drawn or read. Copies share the bytes and the one
// decoding, so every control showing the same picture shows the same pixels.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>

namespace forms {

class LazyPicture {
 public:
  // No picture.
  LazyPicture() = default;
  // A picture already decoded; a null image is no picture.
  explicit LazyPicture(const QImage& decoded);
  // The picture of GIF bytes; no picture when the header is no GIF's or gives no size.
  static LazyPicture FromGif(const QByteArray& bytes);

  bool isNull() const { return !d_; }
  QSize size() const { return d_ ? d_->size : QSize(); }
  // The pixels, decoded on the first call; a null image for no picture or bytes that do not decode.
  const QImage& Image() const;
  // True once the pixels are decoded (or were given decoded).
  bool Decoded() const { return d_ && d_->decoded; }

  // The same picture: one shared decoding, equal bytes or equal pixels.
  bool operator==(const LazyPicture& other) const;

 private:
  struct Data {
    QByteArray bytes;  // empty once decoded from them, or for a picture given decoded
    QSize size;
    QImage image;
    bool decoded = false;
  };
  std::shared_ptr<Data> d_;
};

// The size a GIF's decoding has: its logical screen's, from bytes 6 to 9. Invalid for bytes that
// are no GIF or give a zero size.
QSize GifSize(const QByteArray& bytes);

}  // namespace forms
