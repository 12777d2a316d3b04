#pragma once
// Tile codes, seat bits and the screen sides seen from a seat: the vocabulary every layer shares.

#include <cstdint>

// One byte per tile: high nibble the suit bit, low nibble the rank; 0 = no tile.
using TileCode = int16_t;

enum SuitBit : int16_t { SuitHonour = 1, SuitBamboo = 2, SuitCharacter = 4, SuitDot = 8 };
inline constexpr TileCode NorthTile = 0x14;
inline constexpr TileCode RedDragonTile = 0x15;
inline constexpr TileCode GreenDragonTile = 0x16;

enum SlotKind : int16_t {
  SlotEmpty = 0,
  SlotConcealed = 1,
  SlotChi = 2,
  SlotPeng = 3,
  SlotExposedKong = 4,
  SlotConcealedKong = 5,
  SlotSingleKong = 6,
};

// Claim and prompt masks, in both directions.
enum ActionBits : int16_t {
  ActionPass = 1,
  ActionChi = 4,
  ActionPeng = 8,
  ActionExposedKong = 16,
  ActionConcealedKong = 32,
  ActionSingleKong = 64,
  ActionHu = 128,
  ActionHuRefused = 129,
};

inline constexpr int kSeats = 4;
inline constexpr int kTileImages = 136;

// True for a code that names a tile: a single suit bit and a rank 1 to 9 (1 to 7 for honours).
bool IsTileCode(TileCode tile);

// True for a single seat: 1, 2, 4 or 8.
bool IsSeatBit(uint8_t bit);

// Where the seat of seatBit sits on the screen seen from the seat of localBit: 0 bottom, 1 left,
// 2 top, 3 right. Play passes from side 0 to side 3, then 2, then 1.
int RelativeSide(uint8_t localBit, uint8_t seatBit);
