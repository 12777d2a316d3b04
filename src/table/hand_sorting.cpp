#include "table/hand_sorting.h"

#include <QtGlobal>
#include <array>
#include <utility>

#include "state/client.h"
#include "table/resource_pictures.h"

namespace {

int Suit(TileCode t) { return (t >> 4) & 0x0F; }
int Rank(TileCode t) { return t & 0x0F; }

// Codes compare by their low byte; a special tile of 0 or below is not named yet.
bool Matches(TileCode tile, TileCode special) { return special > 0 && (tile & 0xFF) == (special & 0xFF); }

// Moves the `n` copies of `special` to slots `from`..: the tiles in front of the first copy shift
// back by n. The copies lie next to each other, so the shift never passes the last slot.
void MoveToFront(SeatRecord& s, int from, int last, TileCode special, int n) {
  if (n <= 0) return;
  int p = -1;
  for (int i = from; i <= last; ++i) {
    if (Matches(s.Slots[i].Tile, special)) {
      p = i;
      break;
    }
  }
  if (p < 0) return;
  for (int k = p - 1; k >= from; --k) s.Slots[k + n].Tile = s.Slots[k].Tile;
  for (int k = from; k < from + n; ++k) s.Slots[k].Tile = special;
}

}  // namespace

void SortHandRow(Client& client, int side, int count) {
  if (side < 0 || side > 3) {
    qWarning("SortHandRow: no side %d; ignored", side);
    return;
  }
  TableModel& t = client.table;
  SeatRecord& s = t.SeatTable[side];
  s.WildCount = s.RedCount = s.PiziCount = 0;
  if (count <= 0) return;
  const int first = s.FirstConcealed;
  const int last = first + count - 1;
  if (first < 0 || last >= kSlots) {
    qWarning("SortHandRow: row slots %d..%d outside the %d slots; ignored", first, last, kSlots);
    return;
  }

  std::array<TileCode, kSlots> before{};
  for (int i = first; i <= last; ++i) before[i] = s.Slots[i].Tile;

  // When the server names a wild tile equal to the red dragon or the pizi tile, those tiles count
  // and sort once, as the earlier kind; counting them twice would overwrite other tiles of the row.
  const TileCode wild = t.WildTile;
  const TileCode red = Matches(RedDragonTile, wild) ? 0 : RedDragonTile;
  const TileCode pizi = Matches(t.PiziTile, wild) || Matches(t.PiziTile, red) ? 0 : t.PiziTile;
  for (int i = first; i <= last; ++i) {
    const TileCode tile = s.Slots[i].Tile;
    s.WildCount += Matches(tile, wild);
    s.RedCount += Matches(tile, red);
    s.PiziCount += Matches(tile, pizi);
  }

  for (int i = first; i < last; ++i) {
    for (int j = i + 1; j <= last; ++j) {
      TileCode& a = s.Slots[i].Tile;
      TileCode& b = s.Slots[j].Tile;
      if (Suit(a) < Suit(b) || (Suit(a) == Suit(b) && Rank(a) > Rank(b))) std::swap(a, b);
    }
  }

  MoveToFront(s, first, last, wild, s.WildCount);
  MoveToFront(s, first + s.WildCount, last, red, s.RedCount);
  MoveToFront(s, first + s.WildCount + s.RedCount, last, pizi, s.PiziCount);

  // The local hand loads a picture per changed tile only once the wild tile is known.
  const bool only_changed = side == 0 && wild >= 1;
  const int view = side == 0 ? 4 : side;
  for (int i = first; i <= last; ++i) {
    const HandSlot& slot = s.Slots[i];
    if (only_changed && slot.Tile == before[i]) continue;
    ShowTilePicture(client, slot.Image, PictureIndex(view, slot.Tile));
  }
}

bool HandHasTile(const Client& client, int16_t image) { return HandSlotOfTile(client, image) >= 0; }

int16_t HandSlotOfTile(const Client& client, int16_t image) {
  const SeatRecord& s = client.table.SeatTable[0];
  for (int i = s.FirstConcealed; i < s.FirstConcealed + s.ConcealedCount; ++i) {
    if (i < 0 || i >= kSlots) continue;
    if (s.Slots[i].Image == image) return static_cast<int16_t>(i);
  }
  return -1;
}
