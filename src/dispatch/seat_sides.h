#pragma once
// The seats of a received command as sides of the table.

#include <cstdint>

#include "core/tiles.h"

struct Client;

// The seat is the local one only while the local SeatBit is known (not 0).
bool IsLocalSeat(const Client& client, uint8_t seatBit);
// The RelativeSide of a seat bit (the rule of table/table_model.h).
int SideOfSeat(const Client& client, uint8_t seatBit);
// The highest set bit of a seat mask, 0 for none.
uint8_t HighestSeatBit(uint8_t mask);
