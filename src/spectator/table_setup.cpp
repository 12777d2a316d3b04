/*
 * Seats a spectator's four players from stored packets. SetUpTable decodes them, finds the watched
 * user's record, turns the seat bits into screen sides with SideFromWatched, then marks the
 * dealer, sets the wall pointers and has FillSideControls write names, portraits and coins into
 * the windows. The order matters: the dealer search compares the seat bits stored just before, and
 * the controls are filled from the SeatInfo those steps leave.
 */
#include "spectator/table_setup.h"

#include "core/general_helpers.h"
#include "core/seat_info_record.h"
#include "results/all_hands_board.h"
#include "results/score_board.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/start_animations.h"

namespace {

constexpr int kSeatByteAt = 6;

// The screen side of the seat `bit` seen from the watched seat `own`; -1 for the watched seat
// itself and for bits that are no seat.
int SideFromWatched(uint8_t own, uint8_t bit) {
  // Seat bits are 1, 2, 4 and 8, and doubling steps to the next seat, with 8 wrapping round to 1.
  // Watched from seat 2, bit 4 is side 3, bit 8 is side 2 and bit 1 is side 1.
  if (bit == own * 2 || (bit == 1 && own == 8)) return 3;
  if (own == bit * 4 || bit == own * 4) return 2;
  if (own == bit * 2 || (bit == 8 && own == 1)) return 1;
  return -1;
}

void FillSideControls(Client& c, int side) {
  const PlayerInfo& info = c.seating.SeatInfo[static_cast<size_t>(side)];
  const int16_t face = c.display.FacePictures[static_cast<size_t>(PortraitIndex(info.FaceCode))];
  if (MainForm* f = c.display.form) {
    if (f->Tou.Exists(side)) LoadResourcePicture(c, face, QStringLiteral("GIF"), &f->Tou(side));
    if (f->Nid.Exists(side))
      f->Nid(side).SetCaption(QStringLiteral("[") + info.BracketText + QStringLiteral("] ") + info.Nickname);
    if (f->Cash.Exists(side)) f->Cash(side).SetCaption(CoinsText(info.Coins));
    if (f->Level.Exists(side)) f->Level(side).SetCaption(info.LevelTitle);
  }
  ScoreBoard& score = ScoreWindow(c);
  score.ID(side).SetCaption(info.Nickname);
  LoadResourcePicture(c, face, QStringLiteral("GIF"), &score.Tou(side));
  SetAllHandsPlayer(c, side, info.Nickname, face);
}

}  // namespace

void SetUpTable(Client& c) {
  std::array<PlayerInfo, 4> records{};
  std::array<Packet, 4>& packets = c.seating.WatchUserPackets;
  for (size_t k = 0; k < 4; ++k)
    DecodeSeatInfo(records[k], packets[k]);

  TableModel& t = c.table;
  for (size_t k = 0; k < 4; ++k) {
    // SeatInfo[0] must already hold the watched player's id; if no record matches it, the seats
    // stay as they were.
    if (records[k].UserId != c.seating.SeatInfo[0].UserId) continue;
    const uint8_t own = packets[k][kSeatByteAt] & 15;
    t.SeatTable[0].SeatBit = own;
    t.SeatTable[0].AccountName = records[k].Account;
    ShowCompass(c);
    c.seating.SeatInfo[0] = records[k];
    for (size_t m = 0; m < 4; ++m) {
      packets[m][kSeatByteAt] &= 15;
      const uint8_t bit = packets[m][kSeatByteAt];
      const int side = SideFromWatched(own, bit);
      if (side < 0) continue;
      t.SeatTable[static_cast<size_t>(side)].SeatBit = bit;
      t.SeatTable[static_cast<size_t>(side)].AccountName = records[m].Account;
      c.seating.SeatInfo[static_cast<size_t>(side)] = records[m];
    }
    break;
  }

  for (size_t i = 0; i < 4; ++i) {
    if (!IsSeatBit(c.restore.DealerSeatBit) || t.SeatTable[i].SeatBit != c.restore.DealerSeatBit) continue;
    t.SeatTable[i].IsDealer = -1;
    t.WallFront = c.restore.RestoreWallFront[i];
    // Going 134 on modulo 136 lands two images before the front: front 10 gives back 8, front 0
    // gives 134.
    t.WallBack = static_cast<int16_t>((t.WallFront + 134) % kTileImages);
    break;
  }

  for (int side = 0; side < kSeats; ++side) FillSideControls(c, side);
}
