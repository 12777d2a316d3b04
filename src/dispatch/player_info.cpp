/*
 * Seats a player from a user information packet and prepares the table as the players arrive.
 * HandleUserInfo settles the plug-in state, lets watch mode hold back its first three packets, and
 * asks ChooseSide which side is meant. FullHandling then decodes the record and fills that side's
 * controls, while OwnSeatHandling refreshes only the plug-in and the wealth. While seating is
 * pending each handled message is counted, and EndOfSeries reacts to the fourth by drawing the
 * seat winds and picking voices. The packet is read from the connection's current packet; the
 * command record supplies only the seat.
 */
#include "dispatch/player_info.h"

#include <QtDebug>
#include <algorithm>

#include "core/general_helpers.h"
#include "core/packet_fields.h"
#include "core/seat_info_record.h"
#include "dispatch/seat_sides.h"
#include "dispatch/table_messages.h"
#include "dispatch/wealth_label.h"
#include "lobby/lobby_window.h"
#include "plugin/item_plugin_link.h"
#include "results/all_hands_board.h"
#include "spectator/table_setup.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/start_animations.h"
#include "table/table_clearing.h"
#include "table/table_view.h"

namespace {

constexpr int kAccountAt = 168;
constexpr int kReadyFlagAt = 208;
constexpr int kWealthAt = 234;
constexpr int kPluginOffAt = 255;
constexpr uint8_t kOwnRecord = 15;
constexpr uint8_t kNotSeated = 0;

const QString kGif = QStringLiteral("GIF");

// The caption decides when the control exists, and the stored nickname only stands in for it.
// FillSeatControls puts brackets into the caption, so a filled side counts as taken even with an
// empty nickname.
bool ShowsName(Client& c, int side) {
  MainForm* f = c.display.form;
  if (f && f->Nid.Exists(side)) return !f->Nid(side).Caption().isEmpty();
  return !c.seating.SeatInfo[side].Nickname.isEmpty();
}

// The plug-in is started only from the stopped state, so later packets neither start it twice nor
// revive one marked unavailable after a refusal.
void DecidePlugin(Client& c, const PacketFields& f) {
  if (f.Byte(kPluginOffAt) != 0 || c.connection.ItemPluginAllowed != 1)
    c.social.ItemPluginState = PluginUnavailable;
  else if (c.social.ItemPluginState == PluginStopped)
    InitItemPlugin(c);
}

// Watch mode keeps the first four packets; false while the message ends with the storing.
bool StoreWatchPacket(Client& c) {
  std::array<Packet, 4>& stored = c.seating.WatchUserPackets;
  for (size_t k = 0; k < stored.size(); ++k) {
    // A slot counts as free while byte 3 of its packet is 0. Packets one to three are only stored;
    // the fourth sets up the table and then goes on through the normal handling.
    if (stored[k][3] != 0) continue;
    stored[k] = c.connection.CurrentPacket;
    if (k < 3) return false;
    SetUpTable(c);
    return true;
  }
  return true;  // all four slots taken: handled like a play-mode message
}

void CloseSeatChangePanel(Client& c) {
  MainForm* f = c.display.form;
  MainLoopState& l = c.loop;
  // Any one of the three signs is enough, and then all of them are cleared together so that they
  // cannot disagree.
  if (l.TimerShuffle.Enabled() || (f && f->LblShuffle->Visible()) || c.seating.SeatChangePending) {
    l.TimerShuffle.SetEnabled(false);
    if (f) {
      f->LblShuffle->SetVisible(false);
      f->ImgShuffle->SetVisible(false);
    }
    c.seating.SeatChangePending = 0;
    l.ShuffleShown = 0;
  }
  if (f) f->WebBrowser2->SetVisible(false);
}

void HideFace(Client& c, int side) {
  MainForm* f = c.display.form;
  if (!f || !f->Tou.Exists(side)) return;
  f->Tou(side).SetVisible(false);
  f->Tou(side).SetEnabled(false);
}

// The plug-in hears of every player with coins; a refusal switches it off for this table.
void TellPlugin(Client& c, int side, uint8_t seatBit) {
  const PlayerInfo& info = c.seating.SeatInfo[side];
  if (info.Coins <= 0 || !c.social.ItemPlugin) return;
  if (!ItemPluginSetUserinfo(c, info.Nickname, c.table.SeatTable[side].AccountName, seatBit, static_cast<int16_t>(side),
                             info.Credit != 0, info.Sex, info.BracketText, info.FaceCode)) {
    ShutdownItemPlugin(c, 0);
    // Set after the shutdown so that this state is the one that remains; DecidePlugin does not
    // restart from it.
    c.social.ItemPluginState = PluginUnavailable;
  }
  HideFace(c, side);
}

void FillSeatControls(Client& c, int side) {
  const PlayerInfo& info = c.seating.SeatInfo[side];
  const int index = PortraitIndex(info.FaceCode);
  const int16_t face = c.display.FacePictures[static_cast<size_t>(index)];
  if (MainForm* f = c.display.form) {
    if (f->Tou.Exists(side)) LoadResourcePicture(c, face, kGif, &f->Tou(side));
    if (f->Nid.Exists(side)) f->Nid(side).SetCaption(QStringLiteral("[") + info.BracketText + QStringLiteral("] ") + info.Nickname);
    if (f->Cash.Exists(side)) f->Cash(side).SetCaption(CoinsText(info.Coins));
    if (f->Level.Exists(side)) f->Level(side).SetCaption(info.LevelTitle);
  }
  SetAllHandsPlayer(c, side, info.Nickname, face);
  c.seating.SeatDisplay[1][static_cast<size_t>(side)] = QString::number(index);
  c.seating.SeatDisplay[0][static_cast<size_t>(side)] = info.Nickname;
}

// The 32 bits are taken as signed, so 0xFFFFFFFF reads as -1 and counts as a wealth value that is
// not 0.
int32_t WealthOf(const PacketFields& f) { return static_cast<int32_t>(f.U32(kWealthAt)); }

void FullWealth(Client& c, const PacketFields& packet, int side) {
  OutcomeState& d = c.outcome;
  d.WealthValue = WealthOf(packet);
  if (d.WealthValue != 0) {
    if (MainForm* f = c.display.form) {
      for (int i = 0; i < 3; ++i)
        if (f->lbfont.Exists(i)) f->lbfont(i).SetVisible(true);
      if (f->lbfont.Exists(0)) f->lbfont(0).SetVisible(false);
    }
    // A wealth of 0 leaves the seat's earlier entry as it was.
    d.WealthPerSeat[static_cast<size_t>(side)] = d.WealthValue;
  }
  UpdateWealthLabel(c, WealthForm::SeatFull);
}

// The order matters: the account name and the decoded record must be in place before TellPlugin
// and FillSeatControls, which read them from the seat and not from the packet.
void FullHandling(Client& c, const PacketFields& packet, int side, const QString& account) {
  SeatRecord& seat = c.table.SeatTable[side];
  seat.AccountName = account;
  MainForm* f = c.display.form;
  if (packet.Byte(kReadyFlagAt) == 1 && f && f->OK.Exists(side)) {
    f->OK(side).SetVisible(true);
    f->OK(side).ZOrder(forms::BringToFront);
  }
  DecodeSeatInfo(c.seating.SeatInfo[side], c.connection.CurrentPacket);
  // A side whose seat bit is still 0 is announced under a bit made from its side number.
  TellPlugin(c, side, seat.SeatBit != 0 ? seat.SeatBit : static_cast<uint8_t>(PowerOfTwo(static_cast<int16_t>(side))));
  if (c.hand.HandStarted > 0 && ReadyMarkShown(c, 1) && ReadyMarkShown(c, 2) && ReadyMarkShown(c, 3)) {
    ShowStartButtonPicture(c, 6);
    c.input.ButtonLatch[2] = -1;
    PrepareTableForHand(c);
  }
  FillSeatControls(c, side);
  // HandleUserInfo has already counted this player, so the third newcomer's own message brings the
  // table up. TablePrepared keeps a table that is already prepared from being prepared again here.
  if (c.seating.OthersSeated == 3 && c.loop.TablePrepared == 0) {
    PrepareTableForHand(c);
    SetSystemLine(c, 0, QStringLiteral("游戏将在15秒内开始"));
  }
  FullWealth(c, packet, side);
}

// The record is not decoded here, so the plug-in gets the local player's data as last stored by a
// full record.
void OwnSeatHandling(Client& c, const PacketFields& packet) {
  TellPlugin(c, 0, c.table.SeatTable[0].SeatBit);
  OutcomeState& d = c.outcome;
  d.WealthValue = WealthOf(packet);
  if (d.WealthValue != 0) d.WealthPerSeat[0] = d.WealthValue;
  UpdateWealthLabel(c, WealthForm::SeatShort);
}

void BringUpTable(Client& c) {
  MainForm* f = c.display.form;
  // Only the minimized bit is removed, so a maximized window comes back maximized.
  if (f) f->setWindowState(f->windowState() & ~Qt::WindowMinimized);
  MinimizeLobbyWindow(c);
  if (f) f->activateWindow();
}

void EndOfSeries(Client& c) {
  SeatingState& d = c.seating;
  // Runs once per series: the count must be exactly 4, and setting it to 5 with the pending flag
  // at 0 shuts the branch afterwards.
  if (d.SeatingPending != -1 || d.SeatMessageCount != 4) return;
  d.SeatingPending = 0;
  d.SeatMessageCount = 5;
  ShowSeatWindDraw(c, OneHotIndex(c.table.SeatTable[0].SeatBit));
  ShowCompass(c);
  // PickVoices only marks slots as taken, so they have to be freed here first.
  d.MaleVoiceSlots.fill(0);
  d.FemaleVoiceSlots.fill(0);
  c.platform.random.Seed(static_cast<uint32_t>(c.clock().NowMs()));
  PickVoices(c, c.platform.random);
}

enum class Handling { Full, OwnSeat, Ignored };

// The side the message is for, by its Seat; -1 with Ignored when it names no side.
Handling ChooseSide(Client& c, uint8_t seat, int& side) {
  if (seat == kOwnRecord) {
    side = 0;
    return Handling::Full;
  }
  if (IsSeatBit(seat)) {
    // A seat bit can be turned into a side only relative to the local seat, so it is of no use
    // until that seat is known.
    if (c.table.SeatTable[0].SeatBit == 0) {
      qWarning("player information by seat bit %u before the local seat is known: ignored", seat);
      return Handling::Ignored;
    }
    side = IsLocalSeat(c, seat) ? 0 : SideOfSeat(c, seat);
    return side == 0 ? Handling::OwnSeat : Handling::Full;
  }
  if (seat == kNotSeated) {
    // The first newcomer goes to side 1 without a look at the names, so a name left there does not
    // push the player on. Later ones take the lowest side without a name: with 1 and 3 taken, side
    // 2.
    if (c.seating.OthersSeated < 1) {
      side = 1;
      return Handling::Full;
    }
    for (side = 1; side <= 3; ++side)
      if (!ShowsName(c, side)) return Handling::Full;
    qWarning("player information of a new player while sides 1-3 are all taken: ignored");
    return Handling::Ignored;
  }
  qWarning("player information for seat %u, which names no side: ignored", seat);
  return Handling::Ignored;
}

}  // namespace

// Two players of one sex get different slots while any is free, but not always different numbers,
// since the lists repeat: female slots 0 and 3 both give "10". A sex other than 0 or 1 keeps its
// voice set and number and gets variant 3.
void PickVoices(Client& c, platform::Random& random) {
  static const char* const kFemaleNumbers[6] = {"10", "20", "30", "10", "20", "30"};
  static const char* const kMaleNumbers[5] = {"10", "20", "30", "40", "20"};
  SeatingState& d = c.seating;
  auto take = [&random](int16_t* taken, int count) {
    int j = static_cast<int>(count * random.Uniform());
    // A taken slot is replaced by the lowest free one, not by a new draw: drawing 4 twice gives 4,
    // then 0. If none is free, the drawn slot is shared.
    if (taken[j] != 0) {
      for (int free = 0; free < count; ++free)
        if (taken[free] == 0) {
          j = free;
          break;
        }
    }
    taken[j] = -1;
    return j;
  };
  for (int side = 0; side < kSeats; ++side) {
    PlayerInfo& info = d.SeatInfo[static_cast<size_t>(side)];
    if (info.Sex == 0) {
      const int j = take(d.FemaleVoiceSlots.data(), 6);
      info.VoiceSet = QStringLiteral("27");
      info.VoiceNumber = QString::fromLatin1(kFemaleNumbers[j]);
    } else if (info.Sex == 1) {
      const int j = take(d.MaleVoiceSlots.data(), 5);
      info.VoiceSet = QStringLiteral("27");
      info.VoiceNumber = QString::fromLatin1(kMaleNumbers[j]);
    }
    d.SavedVoiceNumbers[static_cast<size_t>(side)] = info.VoiceNumber;
    info.VoiceVariant = info.Sex == 0 ? 2 : 3;
  }
}

void HandleUserInfo(Client& c, const CommandRecord& cmd) {
  const PacketFields packet(c.connection.CurrentPacket);
  // Done before the watch mode return, so packets that are merely stored still settle the plug-in
  // state.
  DecidePlugin(c, packet);
  c.hand.GameOver = 0;
  if (c.connection.WatchMode && !StoreWatchPacket(c)) return;
  CloseSeatChangePanel(c);
  const QString account = packet.Latin1(kAccountAt, 16);
  int side = -1;
  const Handling handling = ChooseSide(c, cmd.Seat & 15, side);
  if (handling == Handling::Ignored) return;
  SeatingState& d = c.seating;
  // Counted after the ignored messages have left, so only handled ones lead to the end of the
  // series.
  if (d.SeatingPending == -1) ++d.SeatMessageCount;
  if ((cmd.Seat & 15) == kOwnRecord) c.input.ButtonLatch[2] = 0;
  if ((cmd.Seat & 15) == kNotSeated) {
    // Raised only after ChooseSide, which needs the number of others seated before this one.
    d.OthersSeated = static_cast<int16_t>(std::min(d.OthersSeated + 1, 3));
    if (d.OthersSeated == 3 && c.hand.HandStarted == 0) BringUpTable(c);
  }
  if (handling == Handling::OwnSeat)
    OwnSeatHandling(c, packet);
  else
    FullHandling(c, packet, side, account);
  // Last, because the voices depend on the sex in the records decoded above.
  EndOfSeries(c);
}
