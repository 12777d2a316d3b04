#pragma once
// The pieces of a table restore that set out what the snapshot gives only in outline: a seat's
// exposed tiles in meld order, the indicator tile on the wall, and the rivers face down.

#include <cstdint>

#include "core/tiles.h"

struct Client;

// Sorts codes[0 .. count-1] in place: dots first, then characters, bamboo and honours, each suit
// by rising rank, so equal codes end up side by side.
void SortTileCodes(TileCode* codes, int count);

// Turns wall image `image` face up as IndicatorTile on the back stack at WallBack, and makes it
// the indicator's image (IndicatorWallPos).
void ShowIndicatorOnWall(Client& client, int16_t image);

// SnapshotSeatBytes(side) face-down tiles in each side's river, sides 0 to 3, each the next wall
// image of the snapshot, while SnapshotDrawn does not exceed SnapshotFrontCount. The river that got
// the last tile becomes LastDiscardSide. In watch mode that tile stays LastTileImage, the discard
// a claim may take back; in play mode no tile is left waiting for its river (LastTileImage -1).
void LayOutSnapshotDiscards(Client& client);
