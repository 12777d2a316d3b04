#include "net/reconnect_window.h"

#include "net/lobby_calls.h"
#include "net/reconnect.h"
#include "state/client.h"

namespace {

const QString kGiveUp = QStringLiteral("重连失败，请检查您的网络！");

}  // namespace

frmReconnect::frmReconnect(Client& client)
    : TimerReconnect(client.clock(), [this] { TimerReconnect_Timer(); }),
      TimerCount(client.clock(), [this] { TimerCount_Timer(); }),
      client_(client) {
  TimerReconnect.SetInterval(1000);
  TimerCount.SetInterval(3000);
  hide();
}

void frmReconnect::Form_Load() {
  loaded_ = true;
  ReconnectTries = 0;
  ReconnectCountdown = 1;
  TimerCount.SetEnabled(false);
  TimerReconnect.SetEnabled(true);
}

void frmReconnect::Form_Unload() {
  loaded_ = false;
  TimerReconnect.SetEnabled(false);
  TimerCount.SetEnabled(false);
}

void frmReconnect::TimerReconnect_Timer() {
  if (--ReconnectCountdown > 0) return;
  TimerReconnect.SetEnabled(false);
  ReconnectCountdown = 1;
  TimerCount.SetEnabled(true);
}

void frmReconnect::TimerCount_Timer() {
  if (attempting_) return;
  if (client_.connection.Winsock1.Connected()) {
    TimerCount.SetEnabled(false);
    Form_Unload();
    return;
  }
  if (ReconnectTries < kReconnectMaxTries) {
    ++ReconnectTries;
    attempting_ = true;
    Reconnect(client_, client_.loop.LoginPacket);
    attempting_ = false;
    return;
  }
  // The attempts stop here even where ending the program returns (tests). The box waits for OK
  // while the main loop runs on: the last attempt's connect and its lobby messages end first.
  Form_Unload();
  client_.loop.ConnectPending = false;
  client_.connection.Winsock1.Close();
  client_.platform.boxes->Show(kGiveUp);
  RestoreLobbyAndEnd(client_);
}
