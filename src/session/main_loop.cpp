/*
 * Drives the client from one repeating timer: each tick raises the counters, then runs the steps
 * in a fixed order, sending and receiving first. A step acts when its own condition holds, a tick
 * period reached or a second gone by on the clock, and its flag in the client's state is set.
 * Received packets go from the ring through TakePacket to the dispatcher, except departures held
 * back while DeferPlayerLeft is set. When no step has work the timer sleeps, and the counters are
 * brought up to date afterwards.
 */
#include "session/main_loop.h"

#include <QtDebug>
#include <algorithm>

#include "dispatch/dispatcher.h"
#include "input/claim_buttons.h"
#include "input/table_keys.h"
#include "lobby/lobby_window.h"
#include "lobby/return_to_lobby.h"
#include "lobby/table_reset.h"
#include "net/packet_codec.h"
#include "net/reconnect.h"
#include "net/socket_events.h"
#include "plugin/item_plugin_link.h"
#include "results/item_plugin_step.h"
#include "results/zhahu_notice.h"
#include "session/main_loop_idle.h"
#include "session/packet_intake.h"
#include "session/table_window.h"
#include "sound/sound_engine.h"
#include "state/client.h"
#include "table/table_hooks.h"
#include "table/table_view.h"

namespace {

constexpr int kHeldDeparturesMax = 128;

double NowSeconds(Client& c) { return static_cast<double>(c.clock().NowMs()) / 1000.0; }

// A counter that has reached its period goes back to 0 whether its step ran or not.
void Wrap(int16_t& counter, int period) {
  // With period 4 and nothing pending the counter runs 1, 2, 3, 0, so a flag set later waits for
  // the next full count and not for a stale one. CountIdleTicks steps the counters by the same
  // rule; the two must stay alike.
  if (counter >= period) counter = 0;
}

void ParkOrSend(Client& c, Packet& packet) {
  MainLoopState& l = c.loop;
  // Bytes 8 and 9 are one big-endian number and the division drops its low three bits: 0x04 0x08
  // is 1032, and 1032 / 8 = 129.
  const int v = ((packet[8] << 8) | packet[9]) / 8;
  if (packet[kCommandAt] == CmdPluginMessage && l.Hold129Armed && v == 129) {
    // Disarming first means one packet is parked per arming; a later one with the same value goes
    // straight out.
    l.Hold129Armed = 0;
    l.HeldOutgoing129 = packet;
  } else if (packet[kCommandAt] == CmdPluginMessage && !c.hand.HandInProgress && l.Hold386Armed && v == 386) {
    l.Hold386Armed = 0;
    l.HeldOutgoing386 = packet;
  } else {
    c.connection.Winsock1.SendData(packet.data(), kPacketSize);
  }
}

void SilenceReset(Client& c) {
  if (!LobbyOrEnd(c)) return;
  ShowSystemLine(c, QStringLiteral("已经与服务器断开连接，请重新入座！"));
  if (c.social.ItemPluginState > 0) ShutdownItemPlugin(c, 0);
  ShowLobby(c);
  ResetLeftTable(c);
}

// Dispatches the packet now in CurrentPacket/CurrentCommand, or holds a departure back while the
// results of a hand are being shown. Held departures keep their order and nothing behind them waits.
void DispatchOrHold(Client& c) {
  MainLoopState& l = c.loop;
  ConnectionState& cs = c.connection;
  if (l.DeferPlayerLeft && cs.CurrentCommand.Command == CmdPlayerLeft) {
    if (l.HeldDepartures.size() < kHeldDeparturesMax)
      l.HeldDepartures.append(cs.CurrentPacket);
    else
      qWarning("held departures full: a departure packet is dropped");
    // Another seat's held departure starts the keep-alive commands; the local seat's own does not.
    // A timer already running is left alone.
    if (cs.CurrentCommand.Seat != c.table.SeatTable[0].SeatBit && !l.TimerKeepAlive.Enabled())
      l.TimerKeepAlive.SetEnabled(true);
    return;
  }
  // Reached only by commands that are dispatched: a held departure returns above and does not
  // count as a sign of life from the server.
  if (c.hand.HandInProgress) l.SilenceCount = 0;
  DispatchServerCommand(c, cs.CurrentCommand);
}

void DispatchHeldDeparture(Client& c) {
  ConnectionState& cs = c.connection;
  cs.CurrentPacket = c.loop.HeldDepartures.takeFirst();
  // Only the raw packet was kept, so the command is decoded again. The caller has checked that the
  // list is not empty and that DeferPlayerLeft is clear.
  cs.CurrentCommand = DecodeCommandRecord(cs.CurrentPacket);
  if (c.hand.HandInProgress) c.loop.SilenceCount = 0;
  DispatchServerCommand(c, cs.CurrentCommand);
}

}  // namespace

bool ReceiveWorkWaiting(Client& c) {
  // Held departures count only once DeferPlayerLeft is clear; before that they would keep the
  // timer awake with nothing it may dispatch.
  return ReceiveQueuedBytes(c) >= kPacketSize || (!c.loop.DeferPlayerLeft && !c.loop.HeldDepartures.isEmpty());
}

void InstallMainLoopTimers(Client& client) {
  client.loop.TimerBong.SetTick([&client] { TimerBong_Timer(client); });
  // The first function tells the timer how many ticks it may skip, the second books the skipped
  // ticks into the counters.
  client.loop.TimerBong.SetSleep([&client] { return TicksUntilWork(client); },
                                 [&client](qint64 ticks) { CountIdleTicks(client, ticks); });
  client.loop.TimerKeepAlive.SetTick([&client] { TimerKeepAlive_Timer(client); });
  client.loop.TimerShuffle.SetTick([&client] { TimerShuffle_Timer(client); });
}

void TimerBong_Timer(Client& c) {
  MainLoopState& l = c.loop;
  ConnectionState& cs = c.connection;
  // Off while the steps run, so that a step that lets events through does not start a second tick
  // inside this one.
  l.TimerBong.SetEnabled(false);
  ++cs.SendTicks;
  ++cs.ReceiveTicks;
  ++l.ConnectTicks;
  ++l.BlinkTicks;
  ++l.WatchTicks;
  ++l.TurnTicks;
  ++l.ReadyTicks;
  ++l.BubbleTicks;

  SendStep(c);
  ReceiveStep(c);
  if (c.platform.exit->Ended()) return;  // the program has ended: nothing more runs
  ConnectStep(c);
  if (c.platform.exit->Ended()) return;
  BlinkStep(c);
  TurnCountdownStep(c);
  ReadyCountdownStep(c);
  WatchStep(c);
  BubbleStep(c);
  ItemPluginStep(c);
  l.TimerBong.SetEnabled(true);
}

void SendStep(Client& c) {
  ConnectionState& cs = c.connection;
  if (cs.SendTicks >= kSendPeriod && cs.SendPending) {
    // At most one packet leaves per tick. With less than a whole packet queued, or no connection,
    // SendPending is dropped and the bytes stay in the ring until it is set again.
    if (SendQueuedBytes(c) >= kPacketSize && c.connection.Winsock1.Connected()) {
      Packet packet{};
      TakeSendPacket(c, packet);
      ParkOrSend(c, packet);
    } else {
      cs.SendPending = false;
    }
    cs.SendTicks = 0;
  }
  Wrap(cs.SendTicks, kSendPeriod);
}

void ReceiveStep(Client& c) {
  ConnectionState& cs = c.connection;
  MainLoopState& l = c.loop;
  // Whole packets wait for two quiet ticks, so that a burst is taken as it arrived, but not for
  // ever: under a steady stream or a byte trickle the quiet ticks never come.
  ReadOnWaitingBytes(c);
  const bool waiting = cs.ReceivePending && ReceiveWorkWaiting(c);
  // Under steady traffic this climbs 1, 2, 3, 4 and then stays at the limit while work waits, so
  // from there one packet is taken on every tick until the ring is drained.
  l.ReceiveWaitTicks = waiting ? static_cast<int16_t>(std::min(l.ReceiveWaitTicks + 1, kReceiveWaitLimit))
                               : int16_t{0};
  if ((cs.ReceiveTicks >= kReceivePeriod || l.ReceiveWaitTicks >= kReceiveWaitLimit) && cs.ReceivePending) {
    // With nothing waiting this runs every second tick, so 2400 counts at 50 ms a tick are about
    // 240 seconds of a hand without a dispatched command.
    if (c.hand.HandInProgress && ++l.SilenceCount >= kSilenceLimit) {
      l.SilenceCount = 0;
      SilenceReset(c);
    }
    // Departures released by DeferPlayerLeft go before newer packets in the ring, one per step.
    if (!l.DeferPlayerLeft && !l.HeldDepartures.isEmpty()) {
      DispatchHeldDeparture(c);
    } else if (ReceiveQueuedBytes(c) >= kPacketSize) {
      TakePacket(c);
      DispatchOrHold(c);
      ReadOnWaitingBytes(c);
    }
    // Starting from 1 lets the next tick's increment reach the period of 2, so remaining work is
    // taken on that tick.
    cs.ReceiveTicks = ReceiveWorkWaiting(c) ? 1 : 0;
  }
  Wrap(cs.ReceiveTicks, kReceivePeriod);
}

void ConnectStep(Client& c) {
  MainLoopState& l = c.loop;
  if (l.ConnectTicks >= kConnectPeriod && l.ConnectPending) {
    if (l.StartupConnect && c.connection.Winsock1.State() == platform::sckError) {
      FailStartup(c);
      return;
    }
    PostToLobby(c, LobbyMsgConnect);
    if (c.connection.Winsock1.Connected()) {
      // From here a socket error no longer counts as a failed start-up.
      l.StartupConnect = false;
      l.LoginPending = -1;
      PostToLobby(c, LobbyMsgEntered);
      c.connection.Winsock1.SendData(l.LoginPacket.data(), kPacketSize);
      // Watching starts only now, so that WatchStep does not take a socket still connecting for a
      // lost one.
      l.WatchConnection = true;
      l.WatchTicks = 0;
      l.ConnectPending = false;
      if (c.social.ItemPluginState > 0) ItemPluginRecState(c, 3, true);
    }
    l.ConnectTicks = 0;
  }
  Wrap(l.ConnectTicks, kConnectPeriod);
}

void BlinkStep(Client& c) {
  MainLoopState& l = c.loop;
  if (l.BlinkTicks >= kBlinkPeriod && l.BlinkActive) {
    const int16_t last = c.table.LastTileImage;
    if (l.BlinkCount > 0) {
      --l.BlinkCount;
      if (last >= 0) ToggleTileVisible(c, last);
      // A new discard can arrive while the previous one is toggled off; that tile is made visible
      // again before the blink moves on.
      if (l.PrevBlinkImage >= 0 && l.PrevBlinkImage != last) SetTileVisible(c, l.PrevBlinkImage, true);
      l.PrevBlinkImage = last;
    } else if (last >= 0) {
      // Tested on the count the step began with, so the third toggle stays hidden for its 400 ms.
      SetTileVisible(c, last, true);
    }
    int16_t& chat = c.connection.ChatBlinkCount;
    if (chat > 0) {
      --chat;
      // From 8 the count falls to 7, 6, … 0 and the pictures alternate 2, 3, … 3; the step after
      // that puts back picture 2.
      ShowChatButtonPicture(c, chat % 2 == 0 ? 3 : 2);
    } else {
      ShowChatButtonPicture(c, 2);
    }
    l.BlinkTicks = 0;
  }
  Wrap(l.BlinkTicks, kBlinkPeriod);
}

void TurnCountdownStep(Client& c) {
  MainLoopState& l = c.loop;
  // Seconds come from the clock, not from TurnTicks. The step time is set to now, so after a late
  // tick the figure drops by one and does not catch up.
  if (c.hand.TableInputEnabled && l.TurnCountdownActive && NowSeconds(c) - l.TurnStepTime >= 1.0) {
    l.TurnStepTime = NowSeconds(c);
    if (l.Countdown > 0) {
      --l.Countdown;
      if (l.Countdown <= 5) PlayEffect(c, SoundAlert);
      ShowCountdownFigure(c, l.Countdown);
    } else if (c.input.State < InputActing) {
      c.input.State = InputTimedOut;
      if (!c.input.BossKeyActive) {
        ++l.IdleTimeouts;
        // A limit of 0 turns this off. Timeouts under BossKeyActive are not counted, and
        // Form_Resize sets the count back to 0 when the window is restored.
        if (c.hand.IdleTimeoutLimit > 0 && l.IdleTimeouts >= c.hand.IdleTimeoutLimit) {
          if (c.social.ItemPluginState > 0) ItemPluginSetKeyDown(c, 112);
          int16_t key = 112;
          Pic1_KeyDown(c, key, 0);
        }
      }
      if (c.hand.ZhahuNoticeArmed) {
        HideZhahuNotice(c);
        c.hand.ZhahuNoticeArmed = 0;
      }
      HideCountdown(c);
      // The countdown is reset before the automatic action, so whatever AutoActOnTimeout sets up
      // for it is not overwritten here.
      l.Countdown = l.TurnTimeout;
      l.TurnCountdownActive = false;
      AutoActOnTimeout(c);
    }
    l.TurnTicks = 0;
  }
  Wrap(l.TurnTicks, kCountdownPeriod);
}

void ReadyCountdownStep(Client& c) {
  MainLoopState& l = c.loop;
  if (c.hand.TableInputEnabled && l.ReadyCountdownActive && NowSeconds(c) - l.ReadyStepTime >= 1.0) {
    l.ReadyStepTime = NowSeconds(c);
    // The same Countdown field serves the turn and the ready countdown.
    if (l.Countdown > 0) {
      --l.Countdown;
      ShowCountdownFigure(c, l.Countdown);
    } else {
      HideCountdown(c);
      if (!l.TablePrepared) {
        ShowStartButtonPicture(c, 6);
        c.input.ButtonLatch[2] = -1;
        PrepareTableForHand(c);
      }
      CommandRecord ready;
      ready.Command = CmdTableState;
      ready.Seat = c.table.SeatTable[0].SeatBit;
      ready.Params = {0, 0, 0, 1};
      SendCommand(c, ready);
      if (c.seating.SeatChangePending && c.seating.SeatChangeOnReady) {
        // The ready command above has already copied the local SeatBit; clearing the seats earlier
        // would send it with seat 0.
        for (SeatRecord& seat : c.table.SeatTable) seat.SeatBit = 0;
        l.TimerShuffle.SetInterval(300);
        l.TimerShuffle.SetEnabled(true);
        ShowSeatChangePanel(c, l.ShuffleCaptions[0], c.seating.SeatChangePage);
        l.ShuffleShown = -1;
        l.ShuffleIndex = 0;
        c.seating.SeatChangePending = 0;
      }
      l.ReadyCountdownActive = false;
    }
    l.ReadyTicks = 0;
  }
  Wrap(l.ReadyTicks, kCountdownPeriod);
}

void WatchStep(Client& c) {
  MainLoopState& l = c.loop;
  if (l.WatchTicks >= kWatchPeriod && l.WatchConnection) {
    if (!c.connection.Winsock1.Connected()) {
      if (c.social.ItemPluginState > 0) ItemPluginRecState(c, 3, false);
      if (!c.platform.lobby->Find(c.connection.LobbyTitle)) {
        c.platform.exit->End(0);
        return;
      }
      if (l.LoggedIn) {
        c.hand.TableInputEnabled = 0;
        // Watching stops here, otherwise the reconnect form would be loaded again on every tick.
        l.WatchConnection = false;
        l.WatchTicks = 0;
        LoadReconnectForm(c);
      }
    }
    l.WatchTicks = 0;
  }
  Wrap(l.WatchTicks, kWatchPeriod);
}

void BubbleStep(Client& c) {
  MainLoopState& l = c.loop;
  if (l.BubbleTicks >= kBubblePeriod && c.results.BubbleVisible) {
    HideClaimBubble(c, c.results.BubbleIndex);
    l.BubbleTicks = 0;
  }
  Wrap(l.BubbleTicks, kBubblePeriod);
}

void TimerKeepAlive_Timer(Client& c) {
  CommandRecord keepAlive;
  keepAlive.Command = CmdKeepAlive;
  keepAlive.Seat = c.table.SeatTable[0].SeatBit;
  SendCommand(c, keepAlive);
}

void TimerShuffle_Timer(Client& c) {
  MainLoopState& l = c.loop;
  ShowShuffleCaption(c, l.ShuffleCaptions[static_cast<size_t>(l.ShuffleIndex & 3)]);
  l.ShuffleIndex = static_cast<int16_t>((l.ShuffleIndex + 1) % 4);
}
