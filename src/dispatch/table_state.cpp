/*
 * Carries a table through the changes of state the server reports. TableEntered arms
 * TableStateExpected, and the next TableInfo uses it up to prepare the seat change once; later
 * ones only touch the penalty flag, the wealth figure and, if asked, nothing of the seat change.
 * The two departure paths collect nicknames from SeatInfo before EmptySide wipes them, and close
 * the socket before they leave the table. Some values are read from CurrentPacket, which must
 * still hold the packet being handled.
 */
#include "dispatch/table_state.h"

#include <QtDebug>
#include <algorithm>

#include "core/general_helpers.h"
#include "core/packet.h"
#include "core/packet_fields.h"
#include "dispatch/seat_sides.h"
#include "dispatch/table_messages.h"
#include "dispatch/wealth_label.h"
#include "lobby/lobby_window.h"
#include "lobby/table_reset.h"
#include "plugin/item_plugin_link.h"
#include "results/all_hands_board.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/table_view.h"

namespace {

constexpr int kWealthAt = 16;

// The count stops at 0, because TableOutOfCoins lowers it three times however many others were
// seated.
void LowerOthersSeated(Client& c) { c.seating.OthersSeated = static_cast<int16_t>(std::max(c.seating.OthersSeated - 1, 0)); }

// The reference points into SeatInfo, so the text must be taken before EmptySide clears the
// record.
const QString& NicknameOfSeat(Client& c, uint8_t bit) {
  return c.seating.SeatInfo[static_cast<size_t>(SideOfSeat(c, bit))].Nickname;
}

void PlaceCountdownAndPanel(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  const double sx = c.display.ScaleX, sy = c.display.ScaleY;
  PlaceLocalCountdown(c);
  // 136 and 520 are unscaled form coordinates: at a ScaleX of 0.5 the picture stands at 68.
  f->ImgShuffle->SetLeft(136 * sx);
  f->ImgShuffle->SetTop(520 * sy);
  f->LblShuffle->SetLeft(f->ImgShuffle->Left());
  f->LblShuffle->SetTop(f->ImgShuffle->Top() + 6 * sy);
}

// Works from the panel picture's place, which is already scaled, so PlaceCountdownAndPanel must
// run first. The page hangs directly under the picture at twice its height.
void PlaceSeatChangePage(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  const forms::Image& pic = *f->ImgShuffle;
  f->WebBrowser2->Move(pic.Left(), pic.Top() + pic.Height(), pic.Width(), 2 * pic.Height());
}

void HideSeatChangeControls(Client& c) {
  if (MainForm* f = c.display.form) {
    f->ImgShuffle->SetVisible(false);
    f->LblShuffle->SetVisible(false);
    f->WebBrowser2->SetVisible(false);
  }
}

}  // namespace

void HandleTableState(Client& c, CommandRecord& cmd) {
  switch (cmd.Params[3]) {
    case TableStateInfo: TableInfo(c, cmd); return;
    case TableStatePlayersLeft: TablePlayersLeft(c, cmd); return;
    case TableStateEntered: TableEntered(c, cmd); return;
    default: TableOutOfCoins(c, cmd); return;
  }
}

void ShowSeatChangePanel(Client& c) {
  MainLoopState& l = c.loop;
  l.TimerShuffle.SetInterval(300);
  l.TimerShuffle.SetEnabled(true);
  // Caption 0 goes up at once and ShuffleIndex is set to match it; the timer's interval is 300 ms.
  ShowSeatChangePanel(c, l.ShuffleCaptions[0], c.seating.SeatChangePage);
  l.ShuffleShown = -1;
  l.ShuffleIndex = 0;
}

void TableInfo(Client& c, const CommandRecord& cmd) {
  SeatingState& d = c.seating;
  // Lowered at once, so that a second information packet cannot set up the seat change again or
  // clear HandInProgress.
  if (d.TableStateExpected != 0) {
    d.TableStateExpected = 0;
    c.hand.HandInProgress = 0;
    if (!c.connection.WatchMode) {
      if (cmd.Params[1] == 1) d.SeatChangeOnReady = -1;
      PlaceCountdownAndPanel(c);
      d.SeatChangePending = -1;
      PlaceSeatChangePage(c);
      if (cmd.Params[2] == 1) ShowSeatChangePanel(c);
    }
  }
  // Outside the block above: this test and the wealth value apply to every information packet, for
  // spectators too.
  if (cmd.Params[1] == 0) c.hand.RoundPenaltyOff = -1;
  c.outcome.WealthValue = static_cast<int32_t>(PacketFields(c.connection.CurrentPacket).U32(kWealthAt));
  UpdateWealthLabel(c, WealthForm::TableInfo);
}

void TablePlayersLeft(Client& c, const CommandRecord& cmd) {
  const uint8_t seat = cmd.Seat & 15;
  if (seat == 15) return;
  // The field names the seats that stay: 13 gives 15 - 13 = 2, so the seat with bit 2 has left,
  // while 15 means that nobody did.
  const uint8_t left = static_cast<uint8_t>(15 - seat);
  HandState& d = c.hand;
  c.loop.ReadyCountdownActive = false;
  d.HandInProgress = 0;
  d.GameOver = -1;
  if (IsLocalSeat(c, HighestSeatBit(left))) {
    EndAtTable(c);
    return;
  }
  c.loop.TablePrepared = 0;
  QString names;
  for (uint8_t bit = 1; bit <= 8; bit <<= 1) {
    if (!(left & bit)) continue;
    names += NicknameOfSeat(c, bit) + QStringLiteral(",");
    if (!IsLocalSeat(c, bit)) LowerOthersSeated(c);
  }
  // All three other sides are emptied, not only those that left, since the game is over for the
  // whole table.
  for (int side = 1; side <= 3; ++side) EmptySide(c, side);
  ClearSystemLines(c);
  SetSystemLine(c, 0, names + QStringLiteral("退出了游戏！ ") + DepartureTime(c));
  SetSystemLine(c, 1, names + QStringLiteral("请退出重新开始游戏."));
  ShowAllHandsBoard(c);
  ShowOtherExitNotice(c, QStringLiteral("玩家") + names + QStringLiteral("退出了游戏！游戏结束！"));
  c.connection.Winsock1.Close();
  LeaveTable(c);
  // Comes last, because EndWatching puts up a message box and then ends the program.
  if (c.connection.WatchMode) EndWatching(c);
}

void TableEntered(Client& c, CommandRecord& cmd) {
  // Only the low four bits are seat bits. The result is written back, so the caller's record
  // changes too.
  cmd.Seat &= 15;
  const QString winds = QStringLiteral("北西南东北西南");
  MainForm* f = c.display.form;
  // The string is indexed by the position of the dealer's bit: bit 4 has index 2 and shows 南.
  if (f) f->Zhuang->SetCaption(winds.mid(OneHotIndex(cmd.Seat), 1));
  // A seat of 0 names no dealer, also while the seat bits are still 0.
  if (IsSeatBit(cmd.Seat))
    for (SeatRecord& s : c.table.SeatTable)
      if (s.SeatBit == cmd.Seat) s.IsDealer = -1;
  // A minimised table window is brought back and the lobby minimised in its place, but not while
  // BossKeyActive is set.
  if (f && f->isMinimized() && !c.input.BossKeyActive) {
    f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
    MinimizeLobbyWindow(c);
    f->activateWindow();
  }
  c.connection.TableId = static_cast<int32_t>(PacketFields(c.connection.CurrentPacket).U32(kTableIdAt));
  HideSeatChangeControls(c);
  c.seating.TableStateExpected = -1;
}

void TableOutOfCoins(Client& c, const CommandRecord& cmd) {
  OutcomeState& d = c.outcome;
  MainLoopState& l = c.loop;
  c.hand.HandInProgress = 0;
  HideSeatChangeControls(c);
  c.seating.SeatChangePending = 0;
  l.ShuffleShown = 0;
  // Seat 12 gives 15 - 12 = 3: the seats with bits 1 and 2 are out of coins.
  const uint8_t out = static_cast<uint8_t>(15 - (cmd.Seat & 15));
  const uint8_t own = c.table.SeatTable[0].SeatBit;
  // An own bit of 0 is not known yet and never counts as out.
  const bool ownOut = own != 0 && (out & own);
  QString names;
  for (uint8_t bit = 1; bit <= 8; bit <<= 1)
    if ((out & bit) && bit != own) names += NicknameOfSeat(c, bit) + QStringLiteral("，");
  // The own seat is left out of the names, so they can be empty; otherwise the last comma is cut
  // off.
  if (!names.isEmpty()) names = QStringLiteral("玩家") + names.left(names.size() - 1);
  if (MainForm* f = c.display.form) f->Sysmsg(0).Clear();
  if (!ownOut) SetSystemLine(c, 0, names + QStringLiteral("金币不够，退出游戏！"));
  l.ReadyCountdownActive = false;
  // Only the local player's own lack of coins closes the connection and empties the sides; when
  // others run out, both stay as they are.
  if (ownOut) {
    const bool roomChange = PacketFields(c.connection.CurrentPacket).Byte(11) & own;
    ShowOtherExitNotice(c, names + (roomChange ? QStringLiteral("您的金币不够，请更换房间或充值后继续游戏！")
                                               : QStringLiteral("您的金币不够，请领取低保或充值后继续游戏！")));
    // While ResultShowState is 1 the plug-in is only marked for a later shutdown.
    if (d.ResultShowState == 1)
      d.PluginShutdownPending = -1;
    else if (c.social.ItemPluginState > 0)
      ShutdownItemPlugin(c, 0);
    l.ConnectPending = false;
    l.LoggedIn = 0;
    l.WatchConnection = false;
    l.TimerBong.SetEnabled(false);
    c.connection.Winsock1.Close();
    l.ReadyCountdownActive = false;
    for (int side = 1; side <= 3; ++side) {
      LowerOthersSeated(c);
      l.TablePrepared = 0;
      EmptySide(c, side);
      ItemPluginClearUser(c, static_cast<int16_t>(side));
      if (d.WealthValue != 0) {
        // Zeroed before the label is redrawn, so the smallest positive value comes from the seats
        // not yet cleared.
        d.WealthPerSeat[static_cast<size_t>(side)] = 0;
        UpdateWealthLabel(c, WealthForm::OutOfCoins);
      } else if (MainForm* f = c.display.form) {
        f->Imgwealth->SetVisible(false);
        f->lbwealth->SetVisible(false);
      }
    }
    if (l.TimerKeepAlive.Enabled()) l.TimerKeepAlive.SetEnabled(false);
    LeaveTable(c);
  }
  l.ReadyCountdownActive = false;
  c.hand.HandInProgress = 0;
  l.TablePrepared = 0;
  if (c.connection.WatchMode) EndWatching(c);
}

void EmptySide(Client& c, int side) {
  // Side 0 is the local player, whose record must survive; an index outside 1..3 is logged and
  // nothing is touched.
  if (side < 1 || side > 3) {
    qWarning("EmptySide: side %d is no other side", side);
    return;
  }
  if (MainForm* f = c.display.form) {
    if (f->OK.Exists(side)) f->OK(side).SetVisible(false);
    if (f->Tou.Exists(side)) f->Tou(side).ClearPicture();
    for (forms::ControlArray<forms::Label>* labels : {&f->Nid, &f->Cash, &f->Level})
      if (labels->Exists(side)) (*labels)(side).SetCaption(QString());
    // This wipes the first system line as well, so a caller writes its notice there after this
    // call, not before.
    f->Sysmsg(0).Clear();
  }
  c.table.SeatTable[side].AccountName.clear();
  PlayerInfo& info = c.seating.SeatInfo[static_cast<size_t>(side)];
  info.Nickname.clear();
  info.FaceCode.clear();
  info.Sex = 0;
  info.PlayerLocation.clear();
  info.Points = info.Credit = info.Coins = 0;
  info.LevelTitle.clear();
  info.Logins = info.Drops = info.Wins = info.Losses = 0;
}
