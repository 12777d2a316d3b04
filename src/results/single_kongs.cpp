#include "results/single_kongs.h"

#include <QtGlobal>
#include <algorithm>

#include "state/client.h"
#include "table/main_form.h"
#include "table/own_melds.h"
#include "table/resource_pictures.h"
#include "table/table_view.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

namespace {

enum class Kind { Red, Pizi, Wild, Peng };

HandSlot& SlotAt(SeatRecord& s, int i) { return s.Slots[static_cast<size_t>(i)]; }

int16_t& Stack(Client& c, int side, int row) {
  return c.table.SpecialKongStacks[static_cast<size_t>(row)][static_cast<size_t>(side)];
}

void StackZ(Client& c, int side, int row, int position) {
  if (forms::Image* img = TileImage(c, Stack(c, side, row), "RelayerKongStacks")) img->ZOrder(position);
}

}  // namespace

void ShowSingleKong(Client& c, int side, int16_t t) {
  const char* who = "ShowSingleKong";
  SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  const int l = s.LastMeldSlot, last = s.FirstConcealed + s.ConcealedCount - 1;
  if (l - 2 < 0 || l >= kSlots || s.ConcealedCount < 1 || s.FirstConcealed < 0 || last >= kSlots) {
    qWarning("%s: side %d with meld slot %d and %d concealed tiles has no tile to set aside; skipped", who, side, l,
             s.ConcealedCount);
    return;
  }
  const TableModel& m = c.table;
  const Kind kind = t == RedDragonTile ? Kind::Red
                    : t == m.PiziTile  ? Kind::Pizi
                    : t == m.WildTile  ? Kind::Wild
                                       : Kind::Peng;
  int16_t* counter = kind == Kind::Red ? &s.RedKongs : kind == Kind::Pizi ? &s.PiziKongs : &s.WildKongs;
  const int n = kind == Kind::Peng ? 0 : *counter;
  if (kind != Kind::Peng && (n < 0 || n >= kRowsPerKind)) {
    qWarning("%s: side %d already has %d kongs of tile %d; skipped", who, side, n, t);
    return;
  }

  c.table.DrawFromFront = 0;
  c.table.SkipRiverPlacement = -1;
  if (side != 0) {
    SlotAt(s, l - 2) = SlotAt(s, last);
    SetTileVisible(c, SlotAt(s, l - 2).Image, false);
    c.table.LastTileImage = SlotAt(s, l - 2).Image;
    c.table.LastDiscardTile = t;
    --s.ConcealedCount;
  }
  const int16_t image = SlotAt(s, l - 2).Image;
  forms::Image* img = TileImage(c, image, who);
  const size_t sd = static_cast<size_t>(side);
  if (img) {
    img->ZOrder(forms::BringToFront);
    img->SetHeight(c.display.TileHeight[sd]);
    img->SetWidth(c.display.TileWidth[sd]);
  }
  if (t == RedDragonTile && s.RedKongs == 0) s.Slots[0] = SlotAt(s, l - 2);
  if (t == m.PiziTile && s.PiziKongs == 0) s.Slots[0] = SlotAt(s, l - 2);
  // A stale KongSlots(0) leaves the row whole, and its count with it.
  if (side == 0 && ShowOwnSingleKong(c, c.input.KongSlots[0])) --s.ConcealedCount;

  const SeatAnchor hand = HandAnchor(s);
  const TileSize size = SideTileSize(c.display, side);
  const PlaceSteps steps = ScaledSteps(c.display);
  if (kind != Kind::Peng) {
    const int column = kind == Kind::Red ? 0 : kind == Kind::Pizi ? 1 : 2;  // the stack's place beside the others
    const TilePlace place = StackPlace(side, column, n, hand, size, steps);
    if (img) MoveToPlace(*img, place, false);
    const int row = (kind == Kind::Red ? kRedRows : kind == Kind::Pizi ? kPiziRows : kWildRows) + n;
    // The top seat's stacks are placed only: nothing reads them back.
    if (side != 2) Stack(c, side, row) = image;
    ++*counter;
    ShowTilePicture(c, image, PictureIndex(side, t));
    if (img) StackAsPlaced(*img, place);
  } else {
    const int firstMeld = side == 0 ? 1 : 2;
    for (int i = firstMeld; i <= l - 5; i += 3) {
      if (SlotAt(s, i).Tile != t || SlotAt(s, i).Kind != SlotPeng) continue;
      // The tile lies over the peng's middle tile (slot i + 1): raised by 17 px on the side seats, by
      // 18 on the others. The bottom and right seats take the middle tile's own left.
      forms::Image* middle = TileImage(c, SlotAt(s, i + 1).Image, who);
      const TilePlace over = MeldPlace(side, i + 2, hand, size, steps);
      const double top = over.top - (side == 1 || side == 3 ? steps.rise : steps.lift);
      const bool own_left = side == 0 || side == 3;
      if (img && (!own_left || middle)) img->Move(own_left ? middle->Left() : over.left, top);
      ShowTilePicture(c, image, PictureIndex(side, t));
      break;
    }
  }
  if (side != 0) SetTileVisible(c, image, true);
}

void RelayerKongStacks(Client& c, int side) {
  const SeatRecord& s = c.table.SeatTable[static_cast<size_t>(side)];
  const int red = std::min<int>(s.RedKongs, kRowsPerKind), wild = std::min<int>(s.WildKongs, kRowsPerKind),
            pizi = std::min<int>(s.PiziKongs, kRowsPerKind);
  if (side == 1) {
    if (red > 0) {
      StackZ(c, side, kRedRows, forms::SendToBack);
      for (int r = 1; r < red; ++r) StackZ(c, side, kRedRows + r, forms::BringToFront);
    }
    for (int r = 0; r < pizi; ++r) StackZ(c, side, kPiziRows + r, forms::BringToFront);
    if (wild > 0) {
      for (int r = 0; r < wild; ++r) StackZ(c, side, kWildRows + r, forms::BringToFront);
      if (s.LastMeldSlot >= 6) {
        StackZ(c, side, kWildRows, forms::SendToBack);
        if (pizi > 0) {
          StackZ(c, side, kPiziRows, forms::SendToBack);
          if (red > 0) StackZ(c, side, kRedRows, forms::SendToBack);
        }
      }
    }
  } else if (side == 3) {
    for (int r = 0; r < wild; ++r) StackZ(c, side, kWildRows + r, forms::BringToFront);
    for (int r = 0; r < pizi; ++r) StackZ(c, side, kPiziRows + r, forms::BringToFront);
    for (int r = 0; r < red; ++r) StackZ(c, side, kRedRows + r, forms::BringToFront);
  }
}
