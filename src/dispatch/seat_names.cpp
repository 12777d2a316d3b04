/*
 * Collects the server's seat-name messages and, on the fourth, seats the players around the local
 * one. Every message clears the ready marks and marks the table active. The names come from
 * ServerSeatNames, which must be filled before AssignSeats runs.
 */
#include "dispatch/seat_names.h"

#include "core/general_helpers.h"
#include "plugin/item_plugin_link.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/table_view.h"

void HandleSeatName(Client& c) {
  SeatingState& d = c.seating;
  d.SeatChangeOnReady = 0;
  if (!c.connection.WatchMode) c.loop.TimerKeepAlive.SetEnabled(false);
  if (MainForm* f = c.display.form)
    for (int side = 0; side < kSeats; ++side)
      if (f->OK.Exists(side)) f->OK(side).SetVisible(false);
  c.hand.RoundPenaltyOff = 0;
  d.SeatingPending = -1;
  if (++d.SeatMessageCount == 4) {
    d.SeatMessageCount = 0;
    ShowStartButtonPicture(c, 6);
    c.input.ButtonLatch[2] = -1;
    AssignSeats(c);
    for (int16_t side = 1; side <= 3; ++side) ItemPluginClearUser(c, side);
  }
  c.hand.TableActive = -1;
}

void AssignSeats(Client& c) {
  const std::array<QString, 4>& names = c.connection.ServerSeatNames;
  int local = -1;
  for (int i = 3; i >= 0 && local < 0; --i)
    if (names[i] == c.table.SeatTable[0].AccountName) local = i;
  if (local < 0) return;
  for (int side = 0; side < kSeats; ++side) {
    SeatRecord& seat = c.table.SeatTable[side];
    // With the local name at index 1, sides 0 to 3 get the bits 2, 1, 8 and 4: the sides run
    // against the server's numbering.
    seat.SeatBit = static_cast<uint8_t>(PowerOfTwo(static_cast<int16_t>((4 + local - side) % 4)));
    seat.AccountName = names[OneHotIndex(seat.SeatBit)];
  }
}
