#include "spectator/snapshot_layout.h"

#include <QtGlobal>
#include <utility>

#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/river_grid.h"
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

// The restored indicator lies on the back stack like the one the wild-tile command turns up, but
// raised by the same pixels at every scale.
void ShowIndicatorOnWall(Client& client, int16_t image) {
  forms::Image* indicator = TileImage(client, image, "ShowIndicatorOnWall");
  forms::Image* wall = TileImage(client, client.table.WallBack, "ShowIndicatorOnWall");
  if (!indicator || !wall) return;
  client.hand.IndicatorWallPos = image;
  constexpr double kSize[4][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};
  constexpr double kRaise[4] = {22, 20, 16, 20};
  const int side = client.table.WallBack / 34;
  indicator->Move(wall->Left(), wall->Top() - kRaise[side], kSize[side][0] * client.display.ScaleX,
                  kSize[side][1] * client.display.ScaleY);
  const TileCode tile = client.table.IndicatorTile;
  if (!IsTileCode(tile)) qWarning("ShowIndicatorOnWall: indicator tile %d has no picture", tile);
  ShowTilePicture(client, image, PictureIndex(side, tile));
  indicator->ZOrder(forms::BringToFront);
}

void LayOutSnapshotDiscards(Client& client) {
  TableModel& t = client.table;
  RestoreState& d = client.restore;
  SetTileSizes(client, TileUse::Wall);
  // The next placeholder, or false once the snapshot's front tiles are used up. SnapshotFrontCount
  // is a server byte up to 255, so the wall's 136 images are a limit of their own.
  auto place = [&](int side) {
    if (d.SnapshotDrawn > d.SnapshotFrontCount || d.SnapshotDrawn >= kTileImages || d.SnapshotDrawn < 0) return false;
    const int16_t image = static_cast<int16_t>((t.WallFront + d.SnapshotDrawn) % kTileImages);
    if (!TileImage(client, image, "LayOutSnapshotDiscards")) return false;
    t.LastTileImage = image;
    ++d.SnapshotDrawn;
    ShowTilePicture(client, image, LyingBackPicture(side));
    PlaceRiverTile(client, side, image);
    t.LastDiscardSide = static_cast<uint8_t>(side);
    return true;
  };
  bool more = true;
  for (int side = 0; side < kSeats && more; ++side)
    for (int n = 0; n < d.SnapshotSeatBytes[static_cast<size_t>(side)] && more; ++n) more = place(side);
  // Every placeholder already lies in its river. A player's next draw would move LastTileImage into
  // a river once more, so none is left waiting there; a spectator's draws place nothing, and the
  // last placeholder stays the discard a claim right after the snapshot takes back.
  if (client.connection.WatchMode == 0) t.LastTileImage = -1;
}
