/*
 * Puts the client into the state of a new hand when the server announces one. HandStartCommand
 * first sends packets parked earlier, then sets the hand flags, resets the table, finds the
 * dealer's side by seat bit and stores the wall pointers that BreakWall works out from the dice.
 * The doubling byte comes from the raw packet, not the command record, and must be stored before
 * ShowStakeLabels, which branches on it. Without a form the control updates here are skipped,
 * while the state still changes.
 */
#include "dispatch/hand_start.h"

#include <QtGlobal>
#include <algorithm>

#include "core/packet_fields.h"
#include "net/packet_codec.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/start_animations.h"
#include "table/table_hooks.h"
#include "windows/exit_dialogs.h"

namespace {

constexpr int kDiceDoublingAt = 18;
static_assert(kDiceDoublingAt < kPacketSize);

// Remainders that stay non-negative: dice above 6 would otherwise turn the wall side negative.
int NonNegativeMod(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }

// A command byte of 0 marks the slot as empty, so clearing it after queueing keeps the packet from
// going out twice. An armed packet stays parked. The seat byte is rewritten so that the packet
// carries the local seat as it is now.
void ReleaseParked(Client& c, Packet& held, int16_t armed) {
  if (held[kCommandAt] == 0 || armed) return;
  held[kSeatAt] = c.table.SeatTable[0].SeatBit;
  QueueRawPacket(c, held);
  held[kCommandAt] = 0;
}

void ShowStakeLabels(Client& c, const CommandRecord& cmd) {
  MainForm* form = c.display.form;
  if (!form) return;
  MainForm& f = *form;
  if (c.hand.DiceDoubling != 0) {
    for (int i = 0; i < 3; ++i) f.lbfont(i).SetVisible(false);
    f.lblDifen->SetCaption(QString::number(cmd.Params[2] + cmd.Params[3]));
    f.lblDifen->SetVisible(true);
    f.imgBeishu->SetVisible(true);
    for (int die = 0; die < 2; ++die) {
      const int value = cmd.Params[static_cast<size_t>(2 + die)];
      if (value < 1 || value > 6) qWarning("CmdHandStart: die %d shows the nearest face", value);
      // Keeps the picture index within 0..5 whatever the packet holds: a 0 shows face 1, a 9 shows
      // face 6.
      const int face = std::clamp(value, 1, 6) - 1;
      LoadResourcePicture(c, c.display.SmallDicePictures[static_cast<size_t>(face)], QStringLiteral("GIF"), &f.imgsezi(die));
      f.imgsezi(die).SetVisible(true);
    }
  } else {
    f.lblDifen->SetVisible(false);
    f.imgBeishu->SetVisible(false);
    f.imgsezi(0).SetVisible(false);
    f.imgsezi(1).SetVisible(false);
    for (int i = 0; i < 3; ++i) {
      f.lbfont(i).SetVisible(false);
      f.lbfont(i).ZOrder(forms::BringToFront);
    }
  }
  if (c.outcome.WealthValue != 0) c.outcome.WealthCaption = f.lbwealth->Caption();
  f.Imgwealth->SetVisible(c.outcome.WealthValue != 0);
  f.lbwealth->SetVisible(c.outcome.WealthValue != 0);
}

void ResetClaimButtons(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  for (int i = 0; i < 5; ++i) {
    if (!f->Operation.Exists(i)) continue;
    forms::Image& b = f->Operation(i);
    b.SetVisible(false);
    b.SetEnabled(false);
    // The table holds three entries per button and the first is loaded here, so button 4 takes
    // entry 12.
    LoadResourcePicture(c, c.display.ActionButtonPictures[static_cast<size_t>(3 * i)], QStringLiteral("GIF"), &b);
  }
}

}  // namespace

WallBreak BreakWall(int dealerSide, const std::array<int16_t, 4>& dice) {
  std::array<int, 4> d{};
  for (size_t i = 0; i < 4; ++i) d[i] = dice[i] == 0 ? 1 : dice[i];
  // 13 leaves 1 modulo 4, so a first pair of 5 or 9 lands on the dealer's own side. Dealer side 0
  // with dice 3, 4, 2, 5 gives 6 mod 4 = 2, then a front of 2 * (34 + 14) = 96.
  const int side = NonNegativeMod(dealerSide + 13 - d[0] - d[1], 4);
  WallBreak w;
  w.WallFront = static_cast<int16_t>(NonNegativeMod(2 * (17 * side + d[0] + d[1] + d[2] + d[3]), kTileImages));
  // Adding 134 steps two images back around the ring of 136 without going negative: 96 gives 94,
  // and 0 gives 134.
  w.WallBack = static_cast<int16_t>((w.WallFront + 134) % kTileImages);
  return w;
}

void HandStartCommand(Client& c, CommandRecord& cmd) {
  MainLoopState& l = c.loop;
  HandState& d = c.hand;
  ReleaseParked(c, l.HeldOutgoing129, l.Hold129Armed);
  ReleaseParked(c, l.HeldOutgoing386, l.Hold386Armed);
  // Cleared only after the release above has read it, so a packet armed until now stays parked
  // through this call.
  l.Hold129Armed = 0;

  l.DeferPlayerLeft = 0;
  d.HandStarted = 1;
  c.seating.SeatChangeOnReady = 0;
  c.seating.PluginSeatResetPending = -1;
  if (c.windows.frmExit && c.windows.frmExit->isVisible()) UnloadExitDialog(c);

  d.GameOver = 0;
  if (c.connection.WatchMode) {
    PrepareTableForHand(c);
  }
  l.BlinkActive = true;
  l.BlinkTicks = 0;
  d.HandInProgress = -1;
  if (MainForm* f = c.display.form)
    for (int i = 0; i < 4; ++i)
      if (f->OK.Exists(i)) f->OK(i).SetVisible(false);
  ++d.HandsPlayed;

  ResetTableLayout(c);
  ShowWallBuilding(c);

  // If no side has the dealer's seat bit, no dice are rolled and both wall pointers keep their
  // values.
  for (int p = 0; p < kSeats; ++p) {
    if (c.table.SeatTable[p].SeatBit != cmd.Seat) continue;
    c.table.SeatTable[p].IsDealer = -1;
    ShowDiceRoll(c, cmd.Params);
    const WallBreak w = BreakWall(p, cmd.Params);
    c.table.WallFront = w.WallFront;
    c.table.WallBack = w.WallBack;
    break;
  }

  d.DiceDoubling = PacketFields(c.connection.CurrentPacket).Byte(kDiceDoublingAt);
  ShowStakeLabels(c, cmd);

  if (MainForm* f = c.display.form) {
    f->ZhiNan->SetVisible(true);
    f->Host->SetVisible(true);
    f->Zhuang->SetVisible(true);
    f->Zhuang->ZOrder(forms::BringToFront);
  }
  ResetClaimButtons(c);
}
