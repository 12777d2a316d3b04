#pragma once
// A runtime directory of the test's own (mode 0700) in XDG_RUNTIME_DIR for as long as it lives, so
// no real lobby, lock or socket of the user is touched; the old value comes back afterwards.

#include <QFile>
#include <QTemporaryDir>

namespace testing_support {

class ScopedRuntimeDir {
 public:
  ScopedRuntimeDir() : had_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), old_(qgetenv("XDG_RUNTIME_DIR")) {
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
  }
  ~ScopedRuntimeDir() {
    if (had_)
      qputenv("XDG_RUNTIME_DIR", old_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }
  ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
  ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;
  bool isValid() const { return dir_.isValid(); }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  bool had_;
  QByteArray old_;
};

}  // namespace testing_support
