#include "table/river_grid.h"

#include <QtGlobal>

#include "state/client.h"
#include "table/main_form.h"
#include "table/tile_drawing.h"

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
  const int w = client.display.TileWidth[static_cast<size_t>(s)], h = client.display.TileHeight[static_cast<size_t>(s)];
  const double sx = client.display.ScaleX, sy = client.display.ScaleY;
  if (w <= 0 || h <= 0) return;
  switch (s) {
    case 0:
      r.RiverX = static_cast<int16_t>(r.RiverX + w);
      if ((r.RiverX - r.RiverRowX) / w == 8) {
        r.RiverX = r.RiverRowX;
        r.RiverY = Nearest(r.RiverY - h + 18 * sy);
      }
      break;
    case 1: {
      r.RiverY = Nearest(r.RiverY + h - 17 * sy);
      r.RiverX = static_cast<int16_t>(r.RiverX - 5);
      const int step = Nearest(h - 17 * sy);
      if (step > 0 && (r.RiverY - r.RiverRowY) / step == 8) {
        r.RiverY = r.RiverRowY;
        r.RiverX = Nearest(r.RiverX + 40 + w - 5 * sx);
      }
      break;
    }
    case 2:
      r.RiverX = static_cast<int16_t>(r.RiverX - w);
      if ((r.RiverRowX - r.RiverX) / w == 8) {
        r.RiverX = r.RiverRowX;
        r.RiverY = Nearest(r.RiverY + h - 14 * sy);
      }
      break;
    case 3: {
      r.RiverY = Nearest(r.RiverY - h + 17 * sy);
      r.RiverX = static_cast<int16_t>(r.RiverX - 5);
      const int step = Nearest(h - 17 * sy);
      if (step > 0 && (r.RiverRowY - r.RiverY) / step == 8) {
        r.RiverY = r.RiverRowY;
        r.RiverX = Nearest(r.RiverX + 40 - w + 5 * sx);
      }
      break;
    }
  }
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
  img->Move(r.RiverX, r.RiverY, client.display.TileWidth[static_cast<size_t>(side)],
            client.display.TileHeight[static_cast<size_t>(side)]);
  img->ZOrder(side == 0 || side == 3 ? forms::SendToBack : forms::BringToFront);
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
