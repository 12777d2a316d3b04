/*
 * Walks the back of the ring of kTileImages wall places and resets the seats to their state before
 * a deal. Wall places are paired, even then odd, and the walk takes both of a pair before stepping
 * back to the pair before it. The slot numbers set by ResetSeats are what the meld routines count
 * on from.
 */
#include "table/table_model.h"

#include "state/client.h"

namespace {

// The second addition brings a negative remainder back into range: -2 gives 134 with 136 images.
int WallPlace(int v) { return ((v % kTileImages) + kTileImages) % kTileImages; }

}  // namespace

int16_t FirstWallBack(int16_t wall_front) { return static_cast<int16_t>(WallPlace(wall_front + 134)); }

// From an even place the walk goes to its odd partner, from an odd one three back. With the wall
// front at 52 it runs 50, 51, 48, 49.
int16_t NextWallBack(int16_t taken) {
  const int p = WallPlace(taken);
  return static_cast<int16_t>(p % 2 == 0 ? p + 1 : WallPlace(p + 133));
}

void ResetSeats(Client& client) {
  TableModel& t = client.table;
  for (int side = 0; side < kSeats; ++side) {
    SeatRecord& s = t.SeatTable[side];
    s.CoinResult = 0;
    s.IsDealer = 0;
    for (HandSlot& slot : s.Slots) {
      slot.Kind = SlotEmpty;
      slot.Image = -1;  // the code stays until the table is cleared
    }
    s.FirstConcealed = 4;
    s.ConcealedCount = 0;
    s.WildCount = 0;
    s.RedKongs = 0;
    s.WildKongs = 0;
    s.PiziCount = 0;
    s.PiziKongs = 0;
    // The first meld fills the three slots ending here: 1 to 3 for side 0, 2 to 4 for the others,
    // where slot 4 is also the row's first.
    s.LastMeldSlot = side == 0 ? 3 : 4;
    client.outcome.ResultItems[side][16] = 0;  // the message count; the items stay
    client.outcome.HandScores[side] = 0;
    client.connection.ServerSeatNames[side].clear();
  }
  t.WildTile = -1;
  t.DrawFromFront = -1;
  client.input.DiscardAllowed = 0;
  client.seating.SeatMessageCount = 0;
  for (auto& row : client.results.RevealedTiles) row.fill(0);
  t.RightRiverImages.fill(0);
  t.RightRiverCount = 0;
  for (int row = 0; row < 8; ++row) t.SpecialKongStacks[row].fill(0);
  client.results.WinnerSide = -1;
  client.outcome.ResultMessageCount = 0;
  client.hand.HandInProgress = 0;
}
