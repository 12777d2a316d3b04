#pragma once
// What every tile drawing shares: the table of tile sizes by use and side, the rounding of scaled
// sizes into 16-bit fields, and the checked way to reach one of the 136 tile images.

#include <cstdint>

#include "table/table_model.h"

struct Client;
namespace forms {
class Image;
}

// The uses of the size table; each gives a width and height per RelativeSide in design pixels.
enum class TileUse {
  Wall,       // the wall, the rivers, the discard in the middle, the seat-wind draw
  Hand,       // concealed hands
  Meld,       // melds
  WatchMeld,  // melds in watch mode and in a restored table
  Reveal,     // hands turned face up at the end of a hand
};

// The nearest integer, an exact half going to the even neighbour, kept inside the 16-bit range.
int16_t Nearest(double value);

// Writes TileWidth(side) and TileHeight(side) (or all four sides) from the size table, scaled.
void SetTileSize(Client& client, int side, TileUse use);
void SetTileSizes(Client& client, TileUse use);

// MJ_Image(index), or null (with a warning naming `who`) when the index is outside 0..135 or the
// table window has no such element. Indices reach here from server data, so callers skip on null.
forms::Image* TileImage(Client& client, int index, const char* who);
