#include "platform/resources.h"

#include <QFile>

namespace platform {

namespace {

QByteArray ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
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
