#pragma once
#include <QUrl>
#include <functional>

namespace platform {

// The table's two embedded web panels: the notice panel WebBrowser1 and the seat-change page
// WebBrowser2.
enum class WebPanel { Notice = 1, SeatChange = 2 };

// Loads a page into one of the panels. Callers pass only addresses they have checked; the panels
// refuse any other than http and https themselves too.
class WebPanels {
 public:
  virtual ~WebPanels() = default;
  virtual void Navigate(WebPanel panel, const QUrl& address) = 0;
  // Set by the client: a page of the panel has finished loading; a navigation of the panel failed
  // (a refused address or download counts as one).
  std::function<void(WebPanel)> DocumentComplete;
  std::function<void(WebPanel)> NavigateError;
};

}  // namespace platform
