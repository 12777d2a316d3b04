#pragma once
// The automatic reconnect's window, made at its first load (net/reconnect_window.h).

#include <memory>

class frmReconnect;

struct ReconnectState {
  ReconnectState();
  ~ReconnectState();
  ReconnectState(const ReconnectState&) = delete;
  ReconnectState& operator=(const ReconnectState&) = delete;

  std::unique_ptr<frmReconnect> form;  // made at its first load and kept, hidden
};
