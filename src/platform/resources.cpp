#include "platform/resources.h"

#include <QResource>

namespace platform {

namespace {

// The bytes are taken where the resource lies (copied only if it was stored compressed): an
// animation shown on every turn is read without opening a file each time.
QByteArray ReadResource(const QString& path) {
  const QResource resource(path);
  if (!resource.isValid()) return {};  // a folder gives no data either
  return resource.uncompressedData();
}

// Lower-case letters, digits and '_' then ".gif": no path can reach outside the art folder.
bool IsPlainName(const QString& name) {
  if (!name.endsWith(QLatin1String(".gif")) || name.size() <= 4) return false;
  for (qsizetype i = 0; i < name.size() - 4; ++i) {
    const QChar c = name[i];
    if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_')) return false;
  }
  return true;
}

}  // namespace

QByteArray ResourceGif(int id) {
  // Ids are 16-bit in the picture tables; anything else cannot name a picture.
  if (id <= 0 || id > 32767) return {};
  return ReadResource(QStringLiteral(":/gif/%1.gif").arg(id));
}

QByteArray ResourceFile(const QString& name) {
  if (!IsPlainName(name)) return {};
  return ReadResource(QStringLiteral(":/art/") + name);
}

}  // namespace platform
