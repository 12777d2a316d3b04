#include "table/river_grid.h"

#include <QtGlobal>

#include "state/client.h"
#include "table/main_form.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

// Within a column of eight the earlier tile lies above the later one, and the newest column lies
// above the one before it (columns two apart do not overlap).
void RelayerRightRiver(Client& client, int16_t image) {
  TableModel& t = client.table;
  if (t.RightRiverCount < 0) t.RightRiverCount = 0;
  if (t.RightRiverCount >= kRightRiverImages) {
    qWarning("RelayerRightRiver: the right river holds %d tiles already; stacking left as it is", t.RightRiverCount);
    return;
  }
  t.RightRiverImages[static_cast<size_t>(t.RightRiverCount)] = image;
  const int n = ++t.RightRiverCount;
  auto front = [&](int from, int down_to) {
    for (int e = from; e >= down_to; --e)
      if (forms::Image* img = TileImage(client, t.RightRiverImages[static_cast<size_t>(e)], "RelayerRightRiver"))
        img->ZOrder(forms::BringToFront);
  };
  const int column = (n - 1) / 8;
  if (column >= 2) front(8 * column - 1, 8 * (column - 1));
  front(n - 1, 8 * column);
}

void AdvanceRiver(Client& client, int s) {
  if (s < 0 || s > 3) return;
  SeatRecord& r = client.table.SeatTable[static_cast<size_t>(s)];
  const TableDisplay& d = client.display;
  const size_t i = static_cast<size_t>(s);
  const RiverCursor at{r.RiverX, r.RiverY, r.RiverRowX, r.RiverRowY};
  const RiverCursor next = NextRiverPlace(s, at, d.TileWidth[i], d.TileHeight[i], d.ScaleX, d.ScaleY);
  r.RiverX = next.x;
  r.RiverY = next.y;
}

bool PlaceRiverTile(Client& client, int side, int16_t image) {
  if (side < 0 || side > 3) {
    qWarning("PlaceRiverTile: no side %d; ignored", side);
    return false;
  }
  forms::Image* img = TileImage(client, image, "PlaceRiverTile");
  if (!img) return false;
  TableModel& t = client.table;
  SetTileSize(client, side, TileUse::Wall);
  SeatRecord& r = t.SeatTable[static_cast<size_t>(side)];
  const TilePlace place =
      RiverPlace(side, {r.RiverX, r.RiverY, r.RiverRowX, r.RiverRowY}, SideTileSize(client.display, side));
  MoveToPlace(*img, place, true);
  StackAsPlaced(*img, place);
  if (side == 3) RelayerRightRiver(client, image);
  t.LastRiverX = r.RiverX;
  t.LastRiverY = r.RiverY;
  AdvanceRiver(client, side);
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
