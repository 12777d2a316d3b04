#include "spectator/snapshot_layout.h"

#include <QtGlobal>
#include <utility>

#include "state/client.h"
#include "table/deal_display.h"
#include "table/discard_display.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/tile_drawing.h"

namespace {

int SuitOf(TileCode code) { return (code / 16) % 16; }
int RankOf(TileCode code) { return code % 16; }

}  // namespace

void SortTileCodes(TileCode* codes, int count) {
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 1; j < count; ++j) {
      const int si = SuitOf(codes[i]), sj = SuitOf(codes[j]);
      if (sj > si || (sj == si && RankOf(codes[j]) < RankOf(codes[i]))) std::swap(codes[i], codes[j]);
    }
}

void ShowIndicatorOnWall(Client& client, int16_t image) {
  if (image < 0 || image >= kTileImages) {
    qWarning("ShowIndicatorOnWall: no tile image %d; ignored", image);
    return;
  }
  client.dispatch.IndicatorWallPos = image;
  ShowIndicatorTile(client);
}

void LayOutSnapshotDiscards(Client& client) {
  TableModel& t = client.table;
  DispatchState& d = client.dispatch;
  SetTileSizes(client, TileUse::Wall);
  // The next placeholder, or false once the snapshot's front tiles are used up.
  auto place = [&](int side) {
    if (d.SnapshotDrawn > d.SnapshotFrontCount) return false;
    const int16_t image = static_cast<int16_t>((t.WallFront + d.SnapshotDrawn) % kTileImages);
    forms::Image* img = TileImage(client, image, "LayOutSnapshotDiscards");
    if (!img) return false;
    const SeatRecord& r = t.SeatTable[static_cast<size_t>(side)];
    t.LastTileImage = image;
    ++d.SnapshotDrawn;
    img->Move(r.RiverX, r.RiverY, client.display.TileWidth[static_cast<size_t>(side)],
              client.display.TileHeight[static_cast<size_t>(side)]);
    ShowTilePicture(client, image, LyingBackPicture(side));
    img->ZOrder(side == 0 || side == 3 ? forms::SendToBack : forms::BringToFront);
    if (side == 3) RelayerRightRiver(client);
    AdvanceRiver(client, side);
    t.LastDiscardSide = static_cast<uint8_t>(side);
    return true;
  };
  bool more = true;
  for (int side = 0; side < kSeats && more; ++side)
    for (int n = 0; n < d.SnapshotSeatBytes[static_cast<size_t>(side)] && more; ++n) more = place(side);
  // Every placeholder already lies in its river, so none waits to be moved there by the next draw
  // (which would carry it into another river, or keep a real discard made before that draw out of
  // its own).
  t.LastTileImage = -1;
}
