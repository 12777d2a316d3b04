#pragma once
#include <QUrl>

namespace platform {

// The table's two embedded web panels: the notice panel WebBrowser1 and the seat-change page
// WebBrowser2.
enum class WebPanel { Notice = 1, SeatChange = 2 };

// Loads a page into one of the panels. Callers pass only addresses they have checked.
class WebPanels {
 public:
  virtual ~WebPanels() = default;
  virtual void Navigate(WebPanel panel, const QUrl& address) = 0;
};

}  // namespace platform
