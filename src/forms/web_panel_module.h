#pragma once
// The web panels as the client sees them: the browser engine lives in a module of its own (see
// forms/web_panel_views.h), loaded the first time a panel navigates. Until then no engine library
// is mapped and no engine helper process runs. A module that cannot be loaded makes every
// navigation a failed one, said once on standard error.

#include <QLibrary>
#include <QObject>
#include <QString>
#include <memory>

#include "forms/controls.h"
#include "platform/web_panels.h"

namespace forms {

class WebPanelEngine;

// Carries a panel's view in a frameless window of its own that lies over the panel's host and
// follows it (place, size, shown, the table minimised). In the table window itself the engine's
// GL-composited view would have that window made again with another kind of surface.
class PanelWindow final : public QObject {
 public:
  PanelWindow(Host& host, QWidget* view);
  ~PanelWindow() override;
  QWidget* Window() const { return window_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow();
  Host& host_;
  QWidget* window_;
};

class WebPanelModule final : public platform::WebPanels {
 public:
  // Before the application object: what the engine needs from it, and a quiet terminal.
  static void PrepareEngine();
  // The module's file beside the program.
  static QString FileBesideProgram();
  WebPanelModule(Host& notice, Host& seatChange, QString moduleFile);
  ~WebPanelModule() override;
  void Navigate(platform::WebPanel panel, const QUrl& address) override;
  // The panel's view once the module is loaded, else null.
  QWidget* View(platform::WebPanel panel) const;

 private:
  bool Load();
  void FailLater(platform::WebPanel panel);
  void Failed(platform::WebPanel panel) {
    if (NavigateError) NavigateError(panel);
  }
  Host& notice_;
  Host& seatChange_;
  QLibrary library_;
  bool tried_ = false;
  std::unique_ptr<WebPanelEngine> engine_;
  std::unique_ptr<PanelWindow> noticeWindow_, seatChangeWindow_;
  QObject events_;  // the context of the posted failures: they go with the module
};

}  // namespace forms
