#pragma once
// Who sits at the table: the players' records, voices and names for the boards, the seating
// series after a sit-down, the seat change and the item plug-in's seats. The server's player,
// seat and table commands write it (dispatch/).

#include <QString>
#include <array>
#include <cstdint>

#include "core/packet.h"
#include "core/seat_info_record.h"

struct SeatingState {
  std::array<PlayerInfo, 4> SeatInfo{};
  std::array<QString, 4> SavedVoiceNumbers{};
  // (0, side) the nickname, (1, side) the portrait index as text, for the results boards.
  std::array<std::array<QString, 4>, 2> SeatDisplay{};
  std::array<int16_t, 6> MaleVoiceSlots{};  // -1 taken in the current pick
  std::array<int16_t, 6> FemaleVoiceSlots{};
  // Watch mode: the four player-information packets in arrival order; a slot is free while its
  // byte 3 is 0.
  std::array<Packet, 4> WatchUserPackets{};
  QString PageAddress;  // the table's web page from the login answer
  int16_t OthersSeated = 0;
  int16_t SeatChangePending = 0;
  int16_t SeatChangeOnReady = 0;
  QString SeatChangePage;
  int16_t SeatingPending = 0;
  int16_t SeatMessageCount = 0;
  int16_t TableStateExpected = 0;  // -1: the next table information is the first since sitting down
  int16_t PluginSeatResetPending = 0;  // -1: the next departure resets the plug-in's seats
};
