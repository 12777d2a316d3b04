#pragma once
#include <QLockFile>
#include <memory>

namespace platform {

// Holds the lock that tells a second instance of the client that one already runs. The lock lives in
// the user's runtime directory; a stale lock of a crashed instance is taken over.
class SingleInstance {
 public:
  explicit SingleInstance(const QString& name = QStringLiteral("mahjong-table-client"));
  // True when this process now holds the lock; false when another instance runs.
  bool Acquire();

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace platform
