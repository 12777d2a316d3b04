/*
 * Finds the pairs of a sorted concealed row that complete a run of three with a discard. It skips
 * the special tiles in front, locates the block of the discard's suit, counts it by rank and turns
 * rank pairs back into slot numbers. It relies on SortHandRow's order, which keeps a suit in one
 * block.
 */
#include "table/chi_options.h"

namespace {

int Suit(TileCode t) { return (t >> 4) & 15; }
int Rank(TileCode t) { return t & 15; }
TileCode TileAt(const SeatRecord& s, int i) { return s.Slots[static_cast<size_t>(i)].Tile; }

}  // namespace

ChiOptions FindChiOptions(const SeatRecord& s, TileCode wild, TileCode tile) {
  ChiOptions result;
  const int to = s.FirstConcealed + s.ConcealedCount - 1;
  if (s.FirstConcealed < 0 || to >= kSlots) return result;
  for (int i = s.FirstConcealed; i <= to && TileAt(s, i) == wild; ++i) ++result.wildCount;
  const int from = s.FirstConcealed + result.wildCount + s.RedCount + s.PiziCount;
  int first = -1, last = -1;
  for (int i = from; i <= to; ++i)
    if (Suit(TileAt(s, i)) == Suit(tile)) {
      first = i;
      break;
    }
  if (first >= 0) {
    last = first;
    while (last + 1 <= to && Suit(TileAt(s, last + 1)) == Suit(tile)) ++last;
  }
  if (last - first <= 0) return result;
  result.suitRun = true;

  std::array<int, 10> count{}, end{};
  for (int i = first; i <= last; ++i)
    if (const int r = Rank(TileAt(s, i)); r >= 1 && r <= 9) ++count[static_cast<size_t>(r)];
  // end[k] counts the block's tiles of rank k or lower, so first + end[k] - 1 is rank k's last
  // slot. Ranks 2, 3, 3, 5 from slot 6 give end[3] = 3 and slot 8, the second 3.
  for (int k = 1; k <= 9; ++k) end[static_cast<size_t>(k)] = end[static_cast<size_t>(k - 1)] + count[static_cast<size_t>(k)];

  auto option = [&](int a, int b) {
    if (count[static_cast<size_t>(a)] == 0 || count[static_cast<size_t>(b)] == 0) return;
    result.rowSlots[static_cast<size_t>(result.entries++)] = static_cast<int16_t>(first + end[static_cast<size_t>(a)] - 1);
    result.rowSlots[static_cast<size_t>(result.entries++)] = static_cast<int16_t>(first + end[static_cast<size_t>(b)] - 1);
  };
  // The discard's rank is a server byte: outside 1..9 it completes no run.
  const int r = Rank(tile);
  if (r >= 1 && r <= 9) {
    // A 5 tries 3-4, 4-6 and 6-7, a 1 only 2-3; three options fill rowSlots exactly.
    if (r > 2) option(r - 2, r - 1);
    if (r > 1 && r < 9) option(r - 1, r + 1);
    if (r < 8) option(r + 1, r + 2);
  }
  return result;
}
