#pragma once
// The web panels on a browser engine, built as a module of its own: forms::WebPanelModule loads it
// the first time a panel navigates, so a table that shows no page never maps the engine. One view
// per panel on a private in-memory profile; only http and https pages load; pop-ups, downloads,
// permission requests, other schemes' handlers and the context menu are refused.

#include "platform/web_panels.h"

class QWidget;

namespace forms {

class WebPanelEngine : public platform::WebPanels {
 public:
  // The panel's view, owned by the engine until the client hands it to the panel's host.
  virtual QWidget* View(platform::WebPanel panel) const = 0;
};

}  // namespace forms

// The module's one entry point, looked up by this name: a new engine, owned by the caller.
#define MJ_WEB_PANEL_ENGINE_ENTRY "CreateWebPanelEngine"
extern "C" forms::WebPanelEngine* CreateWebPanelEngine();
