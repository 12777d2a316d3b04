#include "dispatch/restore_header.h"

#include <QtGlobal>

#include "core/general_helpers.h"
#include "dispatch/hand_start.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_clearing.h"
#include "table/table_model.h"

namespace {

// The break of a new hand takes the sums of two pairs of dice; the restore's two values stand
// for those sums. Each is split into two dice neither of which is 0, since the break counts a die
// of 0 as 1.
WallBreak RestoreBreak(int dealerSide, int sum0, int sum1) {
  auto split = [](int sum, int16_t& a, int16_t& b) {
    a = sum == 1 ? 2 : 1;
    b = static_cast<int16_t>(sum - a);
  };
  std::array<int16_t, 4> dice{};
  split(sum0, dice[0], dice[1]);
  split(sum1, dice[2], dice[3]);
  return BreakWall(dealerSide, dice);
}

}  // namespace

void ApplyRestoreHeader(Client& c, CommandRecord& cmd) {
  for (int i = 0; i < 3; ++i) c.input.ButtonLatch[static_cast<size_t>(i)] = -1;
  PrepareTableForHand(c);
  cmd.Seat &= 15;

  if (MainForm* f = c.display.form) {
    for (int i = 0; i < 3; ++i) {
      if (!f->AnNiu.Exists(i)) continue;
      f->AnNiu(i).SetEnabled(false);
      LoadResourcePicture(c, c.display.ButtonPictures[static_cast<size_t>(2 * i + 1)], QStringLiteral("GIF"), &f->AnNiu(i));
    }
    f->Zhuang->SetCaption(QStringLiteral("北西南东北西南").mid(OneHotIndex(cmd.Seat), 1));
    f->Host->SetVisible(true);
    f->Zhuang->SetVisible(true);
    f->Zhuang->ZOrder(forms::BringToFront);
  }

  RestoreState& d = c.restore;
  d.DealerSeatBit = cmd.Seat;
  c.table.WildTile = cmd.Params[2];
  c.table.IndicatorTile = cmd.Params[3];
  d.RestoreDice = {cmd.Params[0], cmd.Params[1]};
  d.RestoreMessageCount = 0;
  for (int side = 0; side < kSeats; ++side)
    d.RestoreWallFront[static_cast<size_t>(side)] = RestoreBreak(side, cmd.Params[0], cmd.Params[1]).WallFront;

  // A player who reconnects has live wall pointers moved on by the draws before the drop; the seat
  // messages need the hand's first tile, so play mode breaks the wall again here. A spectator's
  // set-up does the same once it knows the dealer's side.
  if (c.connection.WatchMode || !IsSeatBit(cmd.Seat)) return;
  for (int side = 0; side < kSeats; ++side) {
    if (c.table.SeatTable[static_cast<size_t>(side)].SeatBit != cmd.Seat) continue;
    c.table.WallFront = d.RestoreWallFront[static_cast<size_t>(side)];
    c.table.WallBack = static_cast<int16_t>((c.table.WallFront + 134) % kTileImages);
    return;
  }
  qWarning("CmdRestoreHeader: no side has the dealer's seat bit %u; the wall pointers stay", cmd.Seat);
}
