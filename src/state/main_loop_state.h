#pragma once
// State of the 50 ms main loop and its two small timers: the task flags that gate each step, the
// tick counters, the countdowns and the parked plug-in packets. (SendPending, SendTicks,
// ReceivePending and ReceiveTicks live in ConnectionState beside the rings they describe.)

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

#include "core/packet.h"
#include "platform/clock.h"

struct MainLoopState {
  explicit MainLoopState(platform::Clock& clock) : TimerBong(clock), TimerKeepAlive(clock), TimerShuffle(clock) {
    TimerBong.SetInterval(50);
    TimerKeepAlive.SetInterval(5000);
    TimerShuffle.SetInterval(1000);
  }

  platform::TimerControl TimerBong;
  platform::TimerControl TimerKeepAlive;
  platform::TimerControl TimerShuffle;

  bool ConnectPending = false;
  // The pending direct connection is the one start-up began: a socket error before it connects is
  // a failed start-up.
  bool StartupConnect = false;
  bool BlinkActive = false;
  bool WatchConnection = false;
  bool TurnCountdownActive = false;
  bool ReadyCountdownActive = false;

  int16_t ConnectTicks = 0;
  int16_t BlinkTicks = 0;
  int16_t WatchTicks = 0;
  int16_t BubbleTicks = 0;
  int16_t TurnTicks = 0;
  int16_t ReadyTicks = 0;
  double TurnStepTime = -1e9;  // seconds; never reset
  double ReadyStepTime = -1e9;

  int32_t SilenceCount = 0;
  // Ticks in a row at which the receive step found work waiting (whole packets, or held departures
  // free to go); from kReceiveWaitLimit on it takes them without its two quiet ticks.
  int16_t ReceiveWaitTicks = 0;
  int16_t Countdown = 0;
  int16_t BlinkCount = 0;
  int16_t PrevBlinkImage = -1;
  int16_t IdleTimeouts = 0;
  int16_t LoggedIn = 0;
  int16_t DeferPlayerLeft = 0;
  int16_t TablePrepared = 0;
  int16_t LoginPending = 0;

  // Departures that arrive while DeferPlayerLeft is set wait here, in arrival order.
  QList<Packet> HeldDepartures;

  Packet HeldOutgoing129{};
  Packet HeldOutgoing386{};
  int16_t Hold129Armed = 0;
  int16_t Hold386Armed = 0;

  std::array<QString, 4> ShuffleCaptions;
  int16_t ShuffleIndex = 0;
  int16_t ShuffleShown = 0;

  // The table window's own flags of start-up.
  int16_t TurnTimeout = 8;
  int16_t QuickMode = 0;
  Packet LoginPacket{};
};
