/*
 * Takes the client out of a table in two stages. LeaveTable sends the leave packet on the open
 * socket and pauses; ResetTable then closes the socket, waits for it and clears the seats, flags
 * and displays. ClearTaskFlags serves both, so the main loop's tasks are off before either one
 * waits.
 */
#include "lobby/table_reset.h"

#include "net/packet_codec.h"
#include "plugin/item_plugin_link.h"
#include "results/hand_archive.h"
#include "social/speech_bubbles.h"
#include "state/client.h"
#include "table/table_view.h"

namespace {

constexpr qint64 kSocketCloseWaitMs = 2000;

// Waits while events are handled until the socket no longer reports the connected state; bounded,
// because a peer that never completes the close must not hang the client.
void WaitForSocketClosed(Client& c) {
  const qint64 start = c.clock().NowMs();
  platform::WaitWhile(c.clock(), [&] {
    // Ends at the first of two events: the socket is no longer connected, or 2000 ms have passed.
    return c.connection.Winsock1.Connected() && c.clock().NowMs() - start < kSocketCloseWaitMs;
  });
}

void ClearSeatsAndPlayers(Client& c) {
  for (int k = 0; k < 4; ++k) {
    c.table.SeatTable[k].AccountName.clear();
    c.table.SeatTable[k].SeatBit = 0;
    PlayerInfo& info = c.seating.SeatInfo[k];
    info.Nickname.clear();
    info.FaceCode.clear();
    info.PlayerLocation.clear();
    info.LevelTitle.clear();
    info.Sex = 0;
    info.Points = info.Credit = 0;
    info.Coins = 0;
    info.Logins = info.Drops = info.Wins = info.Losses = 0;
    c.outcome.CapCodes[k] = 0;
  }
}

}  // namespace

void ClearTaskFlags(Client& c) {
  MainLoopState& l = c.loop;
  c.connection.SendPending = false;
  c.connection.ReceivePending = false;
  l.ConnectPending = false;
  l.StartupConnect = false;
  l.BlinkActive = false;
  l.WatchConnection = false;
  l.TurnCountdownActive = false;
  l.ReadyCountdownActive = false;
  l.WatchTicks = 0;
  c.results.BubbleVisible = 0;
}

void LeaveTable(Client& c) {
  Packet leave{};
  leave[kCommandAt] = CmdTableState;  // TableLeave: every other field 0
  // Read while the seat is still known; ResetTable sets it to 0.
  leave[kSeatAt] = c.table.SeatTable[0].SeatBit;
  ClearTaskFlags(c);
  c.loop.TimerBong.SetEnabled(false);
  c.loop.TimerKeepAlive.SetEnabled(false);
  if (c.connection.Winsock1.Connected())
    c.connection.Winsock1.SendData(leave.data(), kPacketSize);
  // Callers may close the socket next, so the packet gets time to go out, twice as long after a
  // reconnection.
  platform::WaitSeconds(c.clock(), c.hand.Reconnected ? 0.8f : 0.4f);
  CloseSpeechBubbles(c);
  c.loop.LoggedIn = 0;
  c.loop.TimerShuffle.SetEnabled(false);
  c.seating.SeatChangePending = 0;
  c.loop.ShuffleShown = 0;
  HideSeatChangePanel(c);
}

void ResetTable(Client& c) {
  c.hand.HandInProgress = 0;
  // Blocks the start button until ConnectToServer sets the latch back to 0.
  c.input.ButtonLatch[2] = -1;
  ClearTaskFlags(c);
  c.loop.TimerBong.SetEnabled(false);
  c.loop.TimerKeepAlive.SetEnabled(false);
  ClearSystemLines(c);
  c.loop.DeferPlayerLeft = 0;
  c.loop.HeldDepartures.clear();  // the departures of the table being left, never of the next one
  c.connection.Winsock1.Close();
  c.loop.LoginPending = 0;
  // Has to follow Close, or a live connection would use up the full two seconds.
  WaitForSocketClosed(c);
  ClearSeatsAndPlayers(c);
  ClearSeatDisplays(c);
  c.input.NotYetStarted = -1;
  c.seating.OthersSeated = 0;
  // Cleared a second time because handlers can run during the socket wait above.
  c.hand.HandInProgress = 0;
  c.loop.TablePrepared = 0;
  MinimizeTableWindow(c);
  c.loop.IdleTimeouts = 0;
  c.up.UnloadGameOverNotice();
  DeleteHandArchive(c);
  CloseSpeechBubbles(c);
  c.hand.TableActive = 0;
  if (c.social.ItemPluginState > 0) ShutdownItemPlugin(c, 0);
}
