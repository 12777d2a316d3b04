#pragma once
// The link to the lobby program, which stands in for window messages between the two programs.
// "Finding the lobby window by its title" is opening the link; "the window is gone" is a link that
// cannot be opened or has closed. Every message is a frame of three 32-bit numbers.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace platform {

class LobbyLink {
 public:
  virtual ~LobbyLink() = default;
  // True when the lobby of that title is there; opens the link when it is not open yet.
  virtual bool Find(const QString& title) = 0;
  // Sends one frame over the open link; false when the lobby is gone.
  virtual bool Send(quint32 msg, quint32 wparam, quint32 lparam) = 0;
  // Frames from the lobby reach the table window's procedure through this.
  std::function<void(quint32 msg, quint32 wparam, quint32 lparam)> onFrame;
};

}  // namespace platform
