#include "table/river_grid.h"

#include <QtGlobal>

#include "state/client.h"
#include "table/main_form.h"
#include "table/table_moves.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

// Within a column of eight the earlier tile lies above the later one, and the newest column lies
// above the one before it (columns two apart do not overlap).
void RelayerRightRiver(Client& client) {
  const TableModel& t = client.table;
  const int n = t.RightRiverCount;
  auto front = [&](int from, int down_to) {
    for (int e = from; e >= down_to; --e)
      if (forms::Image* img = TileImage(client, t.RightRiverImages[static_cast<size_t>(e)], "RelayerRightRiver"))
        img->ZOrder(forms::BringToFront);
  };
  const int column = (n - 1) / 8;
  if (column >= 2) front(8 * column - 1, 8 * (column - 1));
  front(n - 1, 8 * column);
}

bool PlaceRiverTile(Client& client, int side, int16_t image) {
  if (side < 0 || side > 3) {
    qWarning("PlaceRiverTile: no side %d; ignored", side);
    return false;
  }
  forms::Image* img = TileImage(client, image, "PlaceRiverTile");
  if (!img) return false;
  SetTileSize(client, side, TileUse::Wall);
  const TableDisplay& d = client.display;
  const size_t i = static_cast<size_t>(side);
  const RiverMove move = PutInRiver(client.table, side, image, static_cast<int>(d.TileWidth[i]),
                                    static_cast<int>(d.TileHeight[i]), d.ScaleX, d.ScaleY);
  const TilePlace place = RiverPlace(side, move.at, SideTileSize(d, side));
  MoveToPlace(*img, place, true);
  StackAsPlaced(*img, place);
  if (side != 3) return true;
  if (move.rightRecorded)
    RelayerRightRiver(client);
  else
    qWarning("RelayerRightRiver: the right river holds %d tiles already; stacking left as it is",
             client.table.RightRiverCount);
  return true;
}

void TakeBackRiverTile(Client& client) {
  TableModel& t = client.table;
  const int d = t.LastDiscardSide;
  if (d > 3) {
    qWarning("TakeBackRiverTile: no side %d; ignored", d);
    return;
  }
  SeatRecord& r = t.SeatTable[static_cast<size_t>(d)];
  r.RiverX = t.LastRiverX;
  r.RiverY = t.LastRiverY;
  // Floored at 0: a take-back at 0 would make the next right discard write entry -1.
  if (d == 3 && t.RightRiverCount > 0) --t.RightRiverCount;
}
