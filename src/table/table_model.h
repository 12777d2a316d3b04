#pragma once
// The table model's routines: the side of a seat, the wall-back walk and the seat reset.

#include <cstdint>

#include "core/tiles.h"
#include "state/table_state.h"

struct Client;

// Where a seat sits on the screen seen from side 0's seat.
inline int RelativeSide(const TableModel& table, uint8_t seatBit) {
  return RelativeSide(table.SeatTable[0].SeatBit, seatBit);
}

// The replacement-draw walk along the back of the wall: it starts on the upper tile of the stack
// behind the break and goes stack by stack backwards, upper tile first.
int16_t FirstWallBack(int16_t wall_front);
int16_t NextWallBack(int16_t taken);

// Returns the seats and the per-hand tables to the state of a table before the deal. SeatBit,
// AccountName, the slots' tile codes, RedCount and the pizi stack rows stay.
void ResetSeats(Client& client);
