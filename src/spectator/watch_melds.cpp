#include "spectator/watch_melds.h"

#include <QtGlobal>
#include <algorithm>
#include <initializer_list>

#include "results/single_kongs.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/river_grid.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

namespace {

HandSlot& SlotAt(SeatRecord& s, int i) { return s.Slots[static_cast<size_t>(i)]; }

struct Geometry {
  double sx, sy, w, h, hx, hy;
};

Geometry GeometryOf(const Client& c, int side) {
  const SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  return {c.display.ScaleX, c.display.ScaleY, static_cast<double>(c.display.TileWidth[static_cast<size_t>(side)]),
          static_cast<double>(c.display.TileHeight[static_cast<size_t>(side)]), static_cast<double>(s.HandX),
          static_cast<double>(s.HandY)};
}

// Every slot index the claim touches lies in 0..17 and every slot whose image it moves has one.
bool Fits(Client& c, int side, std::initializer_list<int> indices, std::initializer_list<int> imaged, const char* who) {
  SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  for (int i : indices)
    if (i < 0 || i >= kSlots) {
      qWarning("%s: side %d (meld slot %d, row %d with %d tiles) needs slot %d; ignored", who, side, s.LastMeldSlot,
               s.FirstConcealed, s.ConcealedCount, i);
      return false;
    }
  for (int i : imaged)
    if (!TileImage(c, SlotAt(s, i).Image, who)) return false;
  return true;
}

void SetSize(forms::Image& img, const Geometry& g) {
  img.SetWidth(g.w);
  img.SetHeight(g.h);
}

// A meld tile in slot m of the side's meld area.
void PlaceMeldTile(forms::Image& img, int side, int m, const Geometry& g, bool stack) {
  switch (side) {
    case 0: img.Move(g.hx + m * (g.w - 2 * g.sx), g.hy); break;
    case 1: img.Move(g.hx - 5 * g.sx * m, g.hy + m * (g.h - 17 * g.sy)); break;
    case 2: img.Move(g.hx - m * g.w, g.hy); break;
    case 3: img.Move(g.hx - 5 * g.sx * m - 10 * g.sx, g.hy - m * (g.h - 17 * g.sy)); break;
    default: break;
  }
  if (!stack) return;
  if (side == 0 || side == 1) img.ZOrder(forms::BringToFront);
  if (side == 3) img.ZOrder(forms::SendToBack);
}

// Where the deal and draw display stands slot k of the row, at the standing tile's own size; the
// bottom seat's row keeps its places.
void PlaceRowTile(forms::Image& img, int side, int k, const Geometry& g) {
  if (side == 0) return;
  const TileSize own{img.Width(), img.Height()};
  MoveToPlace(img, HandSlotPlace(side, k, {g.hx, g.hy}, own, ScaledSteps(g.sx, g.sy)), false);
}

}  // namespace

void WatchChiPeng(Client& c, int side, int16_t action, const std::array<int16_t, 3>& tiles) {
  const char* who = "WatchShowClaim";
  TableModel& t = c.table;
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const int l = s.LastMeldSlot, f = s.FirstConcealed, n = s.ConcealedCount;
  if (n < 2 || !Fits(c, side, {l - 2, l, f, f + n}, {f, f + 1}, who) || !TileImage(c, t.LastTileImage, who)) return;
  TakeBackRiverTile(c);
  SlotAt(s, l - 2) = SlotAt(s, f);
  SlotAt(s, l - 1) = SlotAt(s, f + 1);
  SlotAt(s, l).Image = t.LastTileImage;
  if (action == ActionPeng)
    for (int j = 0; j < 3; ++j) {
      SlotAt(s, l - 2 + j).Kind = SlotPeng;
      SlotAt(s, l - 2 + j).Tile = tiles[static_cast<size_t>(j)];
    }
  SlotAt(s, f + n) = SlotAt(s, f + 2);
  s.ConcealedCount = static_cast<int16_t>(n - 2);
  s.FirstConcealed = static_cast<int16_t>(f + 3);
  const Geometry g = GeometryOf(c, side);
  for (int j = 0; j < 3; ++j) {
    const int m = l - 2 + j;
    forms::Image& img = *TileImage(c, SlotAt(s, m).Image, who);
    SetSize(img, g);
    PlaceMeldTile(img, side, m, g, true);
    ShowTilePicture(c, SlotAt(s, m).Image, PictureIndex(side, tiles[static_cast<size_t>(j)]));
  }
  s.LastMeldSlot = static_cast<int16_t>(l + 3);
  // The row's third tile went to the row's end; the bottom seat's keeps its place on screen.
  if (side != 0)
    if (forms::Image* moved = TileImage(c, SlotAt(s, f + n).Image, who)) PlaceRowTile(*moved, side, f + n, g);
}

void WatchKong(Client& c, int side, int16_t action, const std::array<int16_t, 3>& tiles) {
  const char* who = "WatchShowClaim";
  TableModel& t = c.table;
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const bool concealed = action == ActionConcealedKong;
  const int l = s.LastMeldSlot, f = s.FirstConcealed, n = s.ConcealedCount;
  if (n < (concealed ? 4 : 3) || !Fits(c, side, {l - 2, l, f, f + n - 1}, {f, f + 1, f + 2}, who)) return;
  if (concealed ? !TileImage(c, SlotAt(s, f + n - 1).Image, who) : !TileImage(c, t.LastTileImage, who)) return;
  t.DrawFromFront = 0;
  if (!concealed) TakeBackRiverTile(c);
  SlotAt(s, l) = SlotAt(s, f);
  SlotAt(s, l - 1) = SlotAt(s, f + 1);
  SlotAt(s, l - 2) = SlotAt(s, f + 2);
  if (concealed) t.LastTileImage = SlotAt(s, f + n - 1).Image;
  forms::Image& fourth = *TileImage(c, t.LastTileImage, who);
  fourth.ZOrder(forms::BringToFront);
  s.ConcealedCount = static_cast<int16_t>(n - 3);
  s.FirstConcealed = static_cast<int16_t>(f + 3);
  const Geometry g = GeometryOf(c, side);
  for (int j = 0; j < 3; ++j) {
    const int m = l - 2 + j;
    forms::Image& img = *TileImage(c, SlotAt(s, m).Image, who);
    SetSize(img, g);
    PlaceMeldTile(img, side, m, g, false);
    if (side == 1) img.ZOrder(forms::BringToFront);
    if (side == 3) img.ZOrder(forms::SendToBack);
    const int16_t face = PictureIndex(side, tiles[side == 0 ? 2 : static_cast<size_t>(j)]);
    ShowTilePicture(c, SlotAt(s, m).Image, concealed ? LyingBackPicture(side) : face);
  }
  const forms::Image& middle = *TileImage(c, SlotAt(s, l - 1).Image, who);
  SetSize(fourth, g);
  if (side == 0) fourth.Move(middle.Left(), g.hy - 18 * g.sy);
  if (side == 2) fourth.Move(g.hx - (l - 1) * g.w, g.hy - 18 * g.sy);
  if (side == 1 || side == 3) fourth.Move(middle.Left(), middle.Top() - 18 * g.sy);
  fourth.ZOrder(forms::BringToFront);
  const bool face_up = !concealed || side == 0;
  ShowTilePicture(c, t.LastTileImage, face_up ? PictureIndex(side, tiles[2]) : LyingBackPicture(side));
  if (concealed) --s.ConcealedCount;
  s.LastMeldSlot = static_cast<int16_t>(l + 3);
}

void WatchSingleKong(Client& c, int side, int16_t tile) {
  const char* who = "WatchShowClaim";
  TableModel& t = c.table;
  SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const int l = s.LastMeldSlot, last = s.FirstConcealed + s.ConcealedCount - 1;
  if (s.ConcealedCount < 1 || !Fits(c, side, {l - 2, l, last}, {last}, who)) return;
  t.DrawFromFront = 0;
  SlotAt(s, l - 2) = SlotAt(s, last);
  const int16_t image = SlotAt(s, l - 2).Image;
  forms::Image& k = *TileImage(c, image, who);
  const Geometry g = GeometryOf(c, side);
  k.ZOrder(forms::BringToFront);
  SetSize(k, g);
  --s.ConcealedCount;
  // A fifth kong of a kind has no stack row left and is laid out as any other tile.
  const bool red = tile == RedDragonTile && s.RedKongs >= 0 && s.RedKongs < kRowsPerKind;
  const bool wild = !red && tile != RedDragonTile && tile == t.WildTile && s.WildKongs >= 0 && s.WildKongs < kRowsPerKind;
  if (tile == RedDragonTile && s.RedKongs == 0) s.Slots[0] = SlotAt(s, l - 2);
  if (red || wild) {
    const int r = red ? s.RedKongs : s.WildKongs;
    const double up = 18 * r * g.sy;
    if (red) {
      k.Move(side == 3 ? g.hx - 10 * g.sx : g.hx, g.hy - up);
    } else {
      switch (side) {
        case 0: k.Move(g.hx + g.w - 2, g.hy - up); break;
        case 1: k.Move(g.hx - 5 * g.sx, g.hy + g.h - 17 * g.sy - up); break;
        case 2: k.Move(g.hx - g.w, g.hy - up); break;
        case 3: k.Move(g.hx - 15 * g.sx, g.hy - g.h + 17 - up); break;
        default: break;
      }
    }
    t.SpecialKongStacks[static_cast<size_t>((red ? kRedRows : kWildRows) + r)][static_cast<size_t>(side)] = image;
    ++(red ? s.RedKongs : s.WildKongs);
    ShowTilePicture(c, image, PictureIndex(side, tile));
    if (side == 1) k.ZOrder(forms::SendToBack);
    if (side == 3) k.ZOrder(forms::BringToFront);
    return;
  }
  for (int i = 2; i <= l - 5; i += 3) {
    const HandSlot& meld = SlotAt(s, i);
    if (meld.Kind != SlotPeng || meld.Tile != tile) continue;
    const int p = i + 1;
    switch (side) {
      case 0: k.Move(g.hx + p * (g.w - 2 * g.sx), g.hy - 18 * g.sy); break;
      case 1: k.Move(g.hx - 5 * g.sx * p, g.hy + p * (g.h - 17 * g.sy) - 17 * g.sy); break;
      case 2: k.Move(g.hx - p * g.w, g.hy - 18 * g.sy); break;
      case 3:
        if (const forms::Image* over = TileImage(c, SlotAt(s, p).Image, who))
          k.Move(over->Left(), g.hy - p * (g.h - 17 * g.sy) - 17 * g.sy);
        break;
      default: break;
    }
    ShowTilePicture(c, image, PictureIndex(side, tile));
    return;
  }
}

void RestackWatchedRow(Client& c, int side, bool afterSingleKong) {
  if (side != 1 && side != 3) return;
  const char* who = "WatchShowClaim";
  TableModel& t = c.table;
  const SeatRecord& s = t.SeatTable[static_cast<size_t>(side)];
  const int position = side == 1 ? forms::BringToFront : forms::SendToBack;
  const int from = std::max<int>(s.FirstConcealed, 0), to = std::min<int>(s.FirstConcealed + s.ConcealedCount, kSlots);
  for (int i = from; i < to; ++i)
    if (forms::Image* img = TileImage(c, s.Slots[static_cast<size_t>(i)].Image, who)) img->SetVisible(false);
  for (int i = from; i < to; ++i)
    if (forms::Image* img = TileImage(c, s.Slots[static_cast<size_t>(i)].Image, who)) {
      img->SetVisible(true);
      img->ZOrder(position);
    }
  if (!afterSingleKong) return;
  const int red = std::clamp<int>(s.RedKongs, 0, kRowsPerKind), wild = std::clamp<int>(s.WildKongs, 0, kRowsPerKind);
  auto stack = [&](int row, int z) {
    if (forms::Image* img = TileImage(c, t.SpecialKongStacks[static_cast<size_t>(row)][static_cast<size_t>(side)], who))
      img->ZOrder(z);
  };
  if (side == 1) {
    for (int r = 1; r < wild; ++r) stack(kWildRows + r, forms::BringToFront);
    if (s.Slots[0].Image >= 0) {
      for (int r = 0; r < red; ++r) stack(kRedRows + r, forms::SendToBack);
      for (int r = wild; r < red; ++r) stack(kRedRows + r, forms::BringToFront);
    }
  } else {
    for (int r = 0; r < wild; ++r) stack(kWildRows + r, forms::BringToFront);
    for (int r = 0; r < red; ++r) stack(kRedRows + r, forms::BringToFront);
  }
}
