#pragma once
// Opening a web address with the system's handler for it.

#include <QString>

namespace platform {

class ShellOpen {
 public:
  virtual ~ShellOpen() = default;
  // The address goes to the handler as one address, never through a shell; the result is advisory.
  virtual bool OpenAddress(const QString& address) = 0;
};

class RealShellOpen final : public ShellOpen {
 public:
  bool OpenAddress(const QString& address) override;
};

}  // namespace platform
