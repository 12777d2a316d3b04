#pragma once
// The client's record of the table as the server reports it: tiles held per seat, where their
// images lie, the wall pointers and the wild tile. No game logic lives here.

#include <QString>
#include <array>
#include <cstdint>

#include "core/tiles.h"

inline constexpr int kSlots = 18;
inline constexpr int kStackRows = 12;
// As many as the wall has tiles: more than one hand can discard into one river.
inline constexpr int kRightRiverImages = kTileImages;

struct HandSlot {
  int16_t Kind = SlotEmpty;
  TileCode Tile = 0;
  int16_t Image = -1;
};

struct SeatRecord {
  QString AccountName;
  int64_t CoinResult = 0;  // the server sends 64-bit values
  uint8_t SeatBit = 0;
  int16_t IsDealer = 0;
  int16_t RiverX = 0, RiverY = 0;
  int16_t RiverRowX = 0, RiverRowY = 0;
  int16_t HandX = 0, HandY = 0;
  std::array<HandSlot, kSlots> Slots{};
  int16_t LastMeldSlot = 3;
  int16_t FirstConcealed = 4;
  int16_t ConcealedCount = 0;
  int16_t WildCount = 0;
  int16_t RedCount = 0;
  int16_t RedKongs = 0;
  int16_t WildKongs = 0;
  int16_t PiziCount = 0;
  int16_t PiziKongs = 0;
};

struct TableModel {
  std::array<SeatRecord, kSeats> SeatTable{};
  int16_t WallFront = 0;
  int16_t WallBack = 134;
  int16_t DrawFromFront = -1;
  TileCode WildTile = -1;
  TileCode IndicatorTile = 0;
  TileCode PiziTile = 0;
  uint8_t PiziMode = 0;
  int16_t LastTileImage = -1;
  uint8_t LastDiscardSide = 0;      // the river that receives LastTileImage
  int16_t SkipRiverPlacement = 0;   // -1: a kong took LastTileImage, it stays where it is
  TileCode LastDiscardTile = 0;     // the tile last put into play that a claim may take
  int16_t LastRiverX = 0, LastRiverY = 0;  // the river place the last river tile took
  // (row, side): rows 0-3 red-dragon kongs, 4-7 wild-tile kongs, 8-11 pizi kongs.
  std::array<std::array<int16_t, kSeats>, kStackRows> SpecialKongStacks{};
  // Side 3's river images in the order placed, for that river's stacking.
  std::array<int16_t, kRightRiverImages> RightRiverImages{};
  int16_t RightRiverCount = 0;
};
