#pragma once
// State that the server command handling writes and the rest of the client reads.

#include <QString>
#include <array>
#include <cstdint>

#include "core/packet.h"
#include "core/seat_info_record.h"

inline constexpr int kResultItemCount = 16;

struct DispatchState {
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
  // The product's web address behind the welcome line.
  QString ProductAddress = QStringLiteral("http://www.morvane.com");

  int16_t HandInProgress = 0;
  int16_t HandStarted = 0;
  int16_t HandsPlayed = 0;
  int16_t GameOver = 0;
  int16_t OthersSeated = 0;
  int16_t TableActive = 0;
  int16_t TableInputEnabled = 0;
  int16_t Reconnected = 0;
  int16_t IdleTimeoutLimit = 0;
  int16_t ZhahuNoticeArmed = 0;
  int16_t SeatChangePending = 0;
  int16_t SeatChangeOnReady = 0;
  QString SeatChangePage;
  int16_t RoundPenaltyOff = 0;
  int16_t ScoreInfoPending = 0;
  int16_t ScoreInfoReady = 0;
  int16_t DrawnHandItemBoard = 0;
  int16_t TableStateExpected = 0;
  int16_t SeatingPending = 0;
  int16_t PluginShutdownPending = 0;
  int16_t ResultShowState = 0;
  int32_t WealthValue = 0;
  std::array<int32_t, 4> WealthPerSeat{};
  QString WealthCaption;
  int16_t IndicatorWallPos = 0;
  int16_t DiceDoubling = 0;  // byte 18 of the hand start
  int16_t WildRunCount = 0;  // consecutive wild hands, from the wild-tile command
  int16_t PluginSeatResetPending = 0;  // -1: the next departure resets the plug-in's seats
  // Tiles the server turned up in the wall, and where.
  std::array<int16_t, 5> WallRevealTiles{};
  std::array<int16_t, 5> WallRevealPositions{};
  int16_t WallRevealCount = 0;
  int16_t SeatMessageCount = 0;
  // The table restore: the header's dealer and dice, and where the break puts WallFront for a
  // dealer on each side (the spectator's set-up learns the dealer's side after the header).
  uint8_t DealerSeatBit = 0;
  std::array<int16_t, 2> RestoreDice{};
  std::array<int16_t, 4> RestoreWallFront{};
  // The seat messages of the restore under way, counted apart from the seating series.
  int16_t RestoreMessageCount = 0;
  std::array<int16_t, 4> SnapshotSeatBytes{};  // each side's number of discards
  int16_t SnapshotFrontCount = 0;
  int16_t SnapshotBackCount = 0;
  int16_t SnapshotDrawn = 0;  // wall images the restore has used
  int16_t WatchViewLive = 0;  // -1 from the first finished restore on
  int16_t ResultMessageCount = 0;
  std::array<std::array<int16_t, 17>, 4> ResultItems{};  // items 0-15, item 16 the count
  std::array<double, 4> HandScores{};
  std::array<double, 4> HandSubtotals{};
  std::array<int16_t, 4> CapCodes{};
};
