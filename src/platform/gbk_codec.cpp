#include "platform/gbk_codec.h"

#include <iconv.h>

#include <QDebug>
#include <QtEndian>
#include <cerrno>
#include <vector>

namespace platform {
namespace {

// An iconv descriptor, closed with its thread. Opening one costs far more than a packet's text, so
// each thread keeps one per direction (Encoder, Decoder below); it is put back to its initial shift
// state before every use, so no call sees what an earlier one left.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (!valid()) qWarning("GBK codec: iconv_open(%s, %s) failed", to, from);
  }
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }
  void Restart() const {
    if (valid()) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }

 private:
  iconv_t cd_;
};

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr const char* kUtf32 = "UTF-32LE";
constexpr const char* kUtf16 = "UTF-16LE";
#else
constexpr const char* kUtf32 = "UTF-32BE";
constexpr const char* kUtf16 = "UTF-16BE";
#endif

const Converter& Encoder() {
  thread_local const Converter conv("GBK", kUtf32);
  conv.Restart();
  return conv;
}

const Converter& Decoder() {
  thread_local const Converter conv(kUtf16, "GBK");
  conv.Restart();
  return conv;
}

constexpr char32_t kUnencodable = 0xFFFFFFFF;  // marks a lone surrogate: written as '?' directly

std::vector<char32_t> CodePoints(const QString& text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out.push_back(QChar::surrogateToUcs4(c, text.at(i + 1)));
      ++i;
    } else if (c.isSurrogate()) {
      out.push_back(kUnencodable);
    } else {
      out.push_back(c.unicode());
    }
  }
  return out;
}

bool AllAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x80) return false;
  return true;
}

bool AllAscii(const QByteArray& bytes) {
  for (char b : bytes)
    if (static_cast<unsigned char>(b) >= 0x80) return false;
  return true;
}

}  // namespace

// GBK keeps ASCII as it is, so the many texts that are only ASCII (keys, numbers) skip iconv.
QByteArray EncodeGbk(const QString& text) {
  QByteArray out;
  if (text.isEmpty()) return out;
  if (AllAscii(text)) return text.toLatin1();
  const std::vector<char32_t> points = CodePoints(text);
  const Converter& conv = Encoder();
  if (!conv.valid()) {
    for (char32_t p : points) out.append(p < 0x80 ? static_cast<char>(p) : '?');
    return out;
  }
  // GBK never takes more than two bytes per character.
  std::vector<char> buffer(points.size() * 2 + 8);
  char* outPtr = buffer.data();
  size_t outLeft = buffer.size();
  for (char32_t p : points) {
    if (p != kUnencodable) {
      char* inPtr = reinterpret_cast<char*>(&p);
      size_t inLeft = sizeof p;
      if (iconv(conv.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) continue;
      iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    }
    if (outLeft == 0) break;  // cannot happen with the sizing above
    *outPtr++ = '?';
    --outLeft;
  }
  out = QByteArray(buffer.data(), outPtr - buffer.data());
  return out;
}

QString DecodeGbk(const QByteArray& bytes, bool* ok) {
  if (ok) *ok = true;
  if (bytes.isEmpty()) return QString();
  if (AllAscii(bytes)) return QString::fromLatin1(bytes);
  int replaced = 0;
  QString out;
  const Converter& conv = Decoder();
  if (!conv.valid()) {
    for (char b : bytes) {
      if (static_cast<unsigned char>(b) < 0x80) {
        out.append(QChar(static_cast<char16_t>(b)));
      } else {
        out.append(QChar::ReplacementCharacter);
        ++replaced;
      }
    }
  } else {
    // One GBK byte or pair gives at most one UTF-16 unit.
    std::vector<char16_t> buffer(bytes.size() + 1);
    char* inPtr = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outPtr = reinterpret_cast<char*>(buffer.data());
    size_t outLeft = buffer.size() * sizeof(char16_t);
    while (inLeft > 0) {
      if (iconv(conv.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
      if (errno != EILSEQ && errno != EINVAL) break;  // E2BIG cannot happen with the sizing above
      iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
      // Skip only the offending byte: a bad trail byte may itself be a character.
      ++replaced;
      *reinterpret_cast<char16_t*>(outPtr) = QChar::ReplacementCharacter;
      outPtr += sizeof(char16_t);
      outLeft -= sizeof(char16_t);
      ++inPtr;
      --inLeft;
    }
    const auto* begin = buffer.data();
    out = QString(reinterpret_cast<const QChar*>(begin), reinterpret_cast<char16_t*>(outPtr) - begin);
  }
  if (replaced > 0) {
    if (ok) {
      *ok = false;
    } else {
      qWarning() << "GBK codec:" << replaced << "undecodable byte(s) replaced in" << bytes.left(64).toHex(' ');
    }
  }
  return out;
}

bool IsSingleByteGbk(QChar c) {
  if (c.unicode() < 0x80) return true;
  return EncodeGbk(QString(c)).size() == 1;
}

}  // namespace platform
