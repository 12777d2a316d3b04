/*
 * Relates the server's seat bits and masks to the local SeatBit, held in side 0 of SeatTable.
 */
#include "dispatch/seat_sides.h"

#include "state/client.h"
#include "table/table_model.h"

bool IsLocalSeat(const Client& c, uint8_t seatBit) {
  const uint8_t local = c.table.SeatTable[0].SeatBit;
  return local != 0 && seatBit == local;
}

int SideOfSeat(const Client& c, uint8_t seatBit) { return RelativeSide(c.table, seatBit); }

uint8_t HighestSeatBit(uint8_t mask) {
  // Mask 6 gives 4.
  for (uint8_t bit = 8; bit != 0; bit >>= 1)
    if (mask & bit) return bit;
  return 0;
}
