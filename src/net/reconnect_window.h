#pragma once
// The hidden window whose two timers drive the automatic reconnect: a one-second countdown, then
// an attempt every three seconds while the socket is not connected, at most 21 in all.

#include <QWidget>
#include <cstdint>

#include "platform/clock.h"

struct Client;

inline constexpr int kReconnectMaxTries = 21;

class frmReconnect : public QWidget {
 public:
  explicit frmReconnect(Client& client);

  // Loading starts a reconnect, unloading stops it; the window itself is never shown.
  void Form_Load();
  void Form_Unload();
  bool Loaded() const { return loaded_; }

  void TimerReconnect_Timer();
  void TimerCount_Timer();

  platform::TimerControl TimerReconnect;  // 1000 ms
  platform::TimerControl TimerCount;      // 3000 ms
  int16_t ReconnectCountdown = 1;
  int16_t ReconnectTries = 0;

 private:
  Client& client_;
  bool loaded_ = false;
  // An attempt through the proxy waits while events are handled; its own timer must not start a
  // second attempt meanwhile.
  bool attempting_ = false;
};
