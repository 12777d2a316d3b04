#pragma once
#include <QString>

namespace platform {

// Holds the lock that tells a second instance of the client that one already runs. The lock lives in
// the user's runtime directory; the system drops it when its holder ends, so the lock file a crashed
// instance leaves behind is simply taken over.
class SingleInstance {
 public:
  explicit SingleInstance(const QString& name = QStringLiteral("mahjong-table-client"));
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  // True when this process now holds the lock; false when another instance runs.
  bool Acquire();

 private:
  QString path_;
  int fd_ = -1;
};

}  // namespace platform
