/*
 * Handles a player leaving, the server's closing text and the ready marks. Players are found by
 * comparing the account in the packet with the AccountName entries of SeatTable; a departure that
 * matches side 0 ends the table, one that matches another side empties that side. The handlers
 * share the button latch and the countdown state: HandlePlayerReady sets latch 2 and prepares the
 * table once the other three are marked ready, and HandlePlayerLeft can release that latch and
 * start the ready countdown again.
 */
#include "dispatch/departures.h"

#include <QtDebug>
#include <algorithm>

#include "core/packet_fields.h"
#include "dispatch/table_messages.h"
#include "dispatch/table_state.h"
#include "dispatch/wealth_label.h"
#include "lobby/table_reset.h"
#include "plugin/item_plugin_link.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/table_clearing.h"
#include "table/table_view.h"

namespace {

constexpr int kNameAt = 16;
constexpr int kNameLength = 16;

// The first character is rebuilt apart from the other 15 because only that byte may be shifted:
// with byte 8 at 1, a sent 'b' stands for 'a'.
QString DepartedAccount(const PacketFields& f) {
  const uint8_t first = f.Byte(kNameAt);
  QString name;
  if (f.Byte(8) == 1) {
    // A first byte of 0 sent one higher would be below every character: the name is taken as empty.
    if (first == 0) return name;
    name.append(QChar(first - 1));
  } else {
    name.append(QChar(first));
  }
  return name + f.Latin1(kNameAt + 1, kNameLength - 1);
}

void EmptyDepartedSide(Client& c, int side) {
  SeatingState& d = c.seating;
  // Held at 0, so a departure that comes when nobody is counted cannot make the number negative.
  d.OthersSeated = static_cast<int16_t>(std::max(d.OthersSeated - 1, 0));
  c.loop.TablePrepared = 0;
  // Built before EmptySide runs, so the line does not depend on what that call leaves of the
  // side's nickname.
  const QString line = d.SeatInfo[static_cast<size_t>(side)].Nickname + QStringLiteral("退出了游戏 ") + DepartureTime(c);
  EmptySide(c, side);
  SetSystemLine(c, 0, line);
  if (MainForm* f = c.display.form) f->Sysmsg(1).Clear();
  // While a wealth value is in play the side's share drops to 0 and the label is redrawn;
  // otherwise picture and label are hidden.
  if (c.outcome.WealthValue != 0) {
    c.outcome.WealthPerSeat[static_cast<size_t>(side)] = 0;
    UpdateWealthLabel(c, WealthForm::PlayerLeft);
  } else if (MainForm* f = c.display.form) {
    f->Imgwealth->SetVisible(false);
    f->lbwealth->SetVisible(false);
  }
  ItemPluginClearUser(c, static_cast<int16_t>(side));
}

// The plug-in resets its seats once per hand started.
void ResetPluginSeats(Client& c) {
  SeatingState& d = c.seating;
  if (c.social.ItemPluginState <= 0 || c.hand.HandStarted != 1 || d.PluginSeatResetPending == 0) return;
  // Cleared at once, so a further departure does nothing here until the flag is set again.
  d.PluginSeatResetPending = 0;
  for (int16_t side = 1; side <= 3; ++side) {
    ItemPluginRecStateOfSide(c, 2, false, side);
    if (MainForm* f = c.display.form; f && f->Tou.Exists(side)) f->Tou(side).SetVisible(true);
  }
  ItemPluginAinit(c, QStringLiteral("newvqxp.xml"));
}

void RestartReadyCountdown(Client& c, const PacketFields& packet) {
  MainLoopState& l = c.loop;
  l.ReadyCountdownActive = true;
  l.ReadyTicks = 0;
  // The boss key wins over byte 11: with it active the countdown is 1 whatever the packet asks
  // for.
  l.Countdown = c.input.BossKeyActive ? 1 : (packet.Byte(11) == 1 ? 10 : 15);
  PlaceLocalCountdown(c);
  // The departure's restart keeps the steps' colour: red for the boss key's one second.
  ShowCountdown(c, l.Countdown, FirstFigure::ByValue);
}

}  // namespace

void HandlePlayerLeft(Client& c) {
  SeatingState& d = c.seating;
  MainLoopState& l = c.loop;
  HideSeatChangePanel(c);
  d.SeatChangePending = 0;
  l.ShuffleShown = 0;
  const PacketFields packet(c.connection.CurrentPacket);
  const QString name = DepartedAccount(packet);
  // Tested before the other sides, and it returns early: the seat bits and TableStateExpected stay
  // untouched on this path.
  if (!name.isEmpty() && name == c.table.SeatTable[0].AccountName) {
    EndAtTable(c);
    return;
  }
  // An empty name is skipped, since it would equal the AccountName of a side that has none.
  for (int side = 1; side <= 3; ++side)
    if (!name.isEmpty() && c.table.SeatTable[side].AccountName == name) EmptyDepartedSide(c, side);
  ResetPluginSeats(c);
  // Clears the bits of the players who stay as well, not just of the one who left.
  for (SeatRecord& seat : c.table.SeatTable) seat.SeatBit = 0;
  if (d.TableStateExpected != 0) {
    d.TableStateExpected = 0;
    // Takes back the -1 that HandlePlayerReady puts here when the table is ready.
    c.input.ButtonLatch[2] = 0;
    c.hand.HandInProgress = 0;
    l.TablePrepared = 0;
    if (!c.connection.WatchMode) RestartReadyCountdown(c, packet);
  }
  // Set whether or not the block above ran, so the 0 stored there lasts only while the countdown
  // is restarted.
  d.TableStateExpected = -1;
  if (!l.TimerKeepAlive.Enabled()) l.TimerKeepAlive.SetEnabled(true);
  if (c.connection.WatchMode) EndWatching(c);
}

void HandleServerText(Client& c) {
  MainLoopState& l = c.loop;
  HandState& d = c.hand;
  // Connection watch and countdown are switched off before the two-second wait, so neither flag is
  // still set while it lasts.
  l.WatchConnection = false;
  l.ReadyCountdownActive = false;
  d.HandInProgress = 0;
  platform::SleepSeconds(c.clock(), 2);
  const QString text = DecodeChatText(c.connection.CurrentPacket);
  if (MainForm* f = c.display.form)
    for (int side = 0; side < kSeats; ++side)
      if (f->Tou.Exists(side)) f->Tou(side).ClearPicture();
  ShowOtherExitNotice(c, text);
  LeaveTable(c);
  // These flags are cleared a second time after LeaveTable, so whatever the notice or that call
  // did to them does not remain.
  l.TimerBong.SetEnabled(false);
  l.ReadyCountdownActive = false;
  l.WatchConnection = false;
  l.WatchTicks = 0;
  d.HandInProgress = 0;
  d.GameOver = -1;
  l.TablePrepared = 0;
}

void HandlePlayerReady(Client& c, const CommandRecord& cmd) {
  const QString name = PacketFields(c.connection.CurrentPacket).Latin1(kNameAt, kNameLength);
  MainForm* f = c.display.form;
  if (cmd.Params[3] == 1 && f)
    for (int side = 0; side < kSeats; ++side) {
      if (name.isEmpty() || c.table.SeatTable[side].AccountName != name) continue;
      // A side without a name on screen or without a ready mark is passed over, so the mark is not
      // shown beside an empty place.
      if (!f->Nid.Exists(side) || f->Nid(side).Caption().isEmpty() || !f->OK.Exists(side)) continue;
      f->OK(side).SetVisible(true);
      f->OK(side).ZOrder(forms::BringToFront);
    }
  // Looks at the marks on screen, not at this packet, so any ready message can complete the set.
  // Side 0 is not asked.
  if (c.hand.HandStarted == 1 && ReadyMarkShown(c, 1) && ReadyMarkShown(c, 2) && ReadyMarkShown(c, 3)) {
    ShowStartButtonPicture(c, 6);
    c.input.ButtonLatch[2] = -1;
    PrepareTableForHand(c);
  }
}
