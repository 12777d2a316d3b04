// Opening a web address with the desktop's handler: web pages only, and a quiet failure.

#include "platform/shell_open.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include "warning_capture.h"

namespace {

// Stands in for the desktop's handler of the schemes it is registered for.
class Opener : public QObject {
  Q_OBJECT
 public:
  QStringList opened;
 public slots:
  // QDesktopServices calls this slot by its name, so renaming it or changing its parameter breaks
  // the handlers.
  void Open(const QUrl& url) { opened << url.toString(); }
};

// The schemes that must be refused are registered too: one that slipped through would land in
// Opener and be recorded instead of starting a real program.
const char* const kSchemes[] = {"http", "https", "file", "smb", "javascript", "mailto"};

TEST(ShellOpen, OnlyWebPagesReachTheDesktop) {
  Opener opener;
  for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opener, "Open");
  platform::RealShellOpen shell;
  for (const char* address : {"file:///etc/passwd", "smb://host/share", "javascript:alert(1)", "mailto:a@b.c",
                              "http:///nohost", "not an address"})
    EXPECT_FALSE(shell.OpenAddress(QString::fromLatin1(address))) << address;
  EXPECT_TRUE(shell.OpenAddress(QStringLiteral("http://rules.example/gameinfo/mj/index.php")));
  EXPECT_TRUE(shell.OpenAddress(QStringLiteral("https://rules.example/r")));
  EXPECT_EQ(opener.opened, QStringList({"http://rules.example/gameinfo/mj/index.php", "https://rules.example/r"}));
  // Handlers are process-wide and would otherwise outlive opener.
  for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(ShellOpen, NoBrowserIsOneLineOfOurOwn) {
  const QByteArray path = qgetenv("PATH");
  // With no programs on PATH and no browser named in the environment, Qt finds no launcher to
  // start.
  qputenv("PATH", "/nonexistent");
  qunsetenv("BROWSER");
  qunsetenv("DEFAULT_BROWSER");
  testing_support::WarningCapture warnings;
  EXPECT_FALSE(platform::RealShellOpen().OpenAddress(QStringLiteral("http://rules.example/r")));
  qputenv("PATH", path);
  // All captured warnings are joined, so a further line from Qt would fail the comparison.
  EXPECT_EQ(warnings.warnings.join(QLatin1Char('\n')).toStdString(), "no web browser could open http://rules.example/r");
}

}  // namespace

#include "shell_open_test.moc"
