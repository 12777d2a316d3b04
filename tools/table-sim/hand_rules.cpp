#include "hand_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace table_sim {

namespace {

// Tiles by kind: three suits of nine ranks (kinds 0..26), then seven honours (27..33).
constexpr int kKinds = 34;
using Counts = std::array<int, kKinds>;

int KindOf(int16_t tile) {
  const int rank = tile & 0x0F;
  switch (tile & 0xF0) {
    case 0x80: return rank - 1;
    case 0x40: return 9 + rank - 1;
    case 0x20: return 18 + rank - 1;
    default: return 27 + rank - 1;
  }
}

bool Suited(int kind) { return kind < 27; }

// Splits the wild tiles out of the hand; the rest are counted by kind.
Counts CountsOf(const std::vector<int16_t>& concealed, int16_t wild, int& wilds) {
  Counts counts{};
  wilds = 0;
  for (int16_t t : concealed) {
    if (t == wild)
      ++wilds;
    else
      ++counts[static_cast<size_t>(KindOf(t))];
  }
  return counts;
}

// True when the counted tiles and the wilds form sets only. The lowest kind left must belong to a
// set: a pung of it, or a chow in which it stands first, second or third (the lower ranks then
// wilds, since no lower kind is left).
bool SplitsIntoSets(Counts& counts, int wilds, bool pungsOnly) {
  int first = 0;
  while (first < kKinds && counts[static_cast<size_t>(first)] == 0) ++first;
  if (first == kKinds) return wilds % 3 == 0;
  int& here = counts[static_cast<size_t>(first)];
  // A pung: as many of the tile as there are, up to three, the rest wilds.
  for (int real = std::min(here, 3); real >= 1; --real) {
    const int needed = 3 - real;
    if (needed > wilds) continue;
    here -= real;
    const bool ok = SplitsIntoSets(counts, wilds - needed, pungsOnly);
    here += real;
    if (ok) return true;
  }
  if (pungsOnly || !Suited(first)) return false;
  const int rank = first % 9;  // 0..8
  for (int start = rank - 2; start <= rank; ++start) {
    if (start < 0 || start + 2 > 8) continue;
    // Kinds below `first` are empty, so they are wilds; the others are taken when held.
    int needed = 0;
    std::array<bool, 3> taken{};
    for (int k = 0; k < 3; ++k) {
      const int kind = first - rank + start + k;
      if (kind >= first && counts[static_cast<size_t>(kind)] > 0) {
        taken[static_cast<size_t>(k)] = true;
        --counts[static_cast<size_t>(kind)];
      } else {
        ++needed;
      }
    }
    const bool ok = taken[static_cast<size_t>(rank - start)] && needed <= wilds &&
                    SplitsIntoSets(counts, wilds - needed, false);
    for (int k = 0; k < 3; ++k)
      if (taken[static_cast<size_t>(k)]) ++counts[static_cast<size_t>(first - rank + start + k)];
    if (ok) return true;
  }
  return false;
}

bool SplitsWithPair(const std::vector<int16_t>& concealed, int16_t wild, bool pungsOnly) {
  if (concealed.size() % 3 != 2) return false;
  int wilds = 0;
  Counts counts = CountsOf(concealed, wild, wilds);
  // The pair of two wilds.
  if (wilds >= 2 && SplitsIntoSets(counts, wilds - 2, pungsOnly)) return true;
  for (size_t kind = 0; kind < counts.size(); ++kind) {
    for (int real = std::min(counts[kind], 2); real >= 1; --real) {
      const int needed = 2 - real;
      if (needed > wilds) continue;
      counts[kind] -= real;
      const bool ok = SplitsIntoSets(counts, wilds - needed, pungsOnly);
      counts[kind] += real;
      if (ok) return true;
    }
  }
  return false;
}

}  // namespace

bool IsWinningHand(const std::vector<int16_t>& concealed, int16_t wild) {
  return SplitsWithPair(concealed, wild, false);
}

bool IsAllPungs(const std::vector<int16_t>& concealed, int16_t wild) { return SplitsWithPair(concealed, wild, true); }

int HuPatternOf(const std::vector<int16_t>& concealed, const Melds& melds, int16_t wild, bool onKongDraw) {
  int suit = -1;
  bool oneSuit = true;
  auto look = [&](int16_t t) {
    if (t == wild) return;
    const int kind = KindOf(t);
    if (!Suited(kind)) {
      oneSuit = false;
      return;
    }
    if (suit < 0) suit = kind / 9;
    if (kind / 9 != suit) oneSuit = false;
  };
  for (int16_t t : concealed) look(t);
  for (int16_t t : melds.tiles) look(t);
  if (suit < 0) oneSuit = false;  // nothing but wilds
  const bool pungs = melds.chows == 0 && IsAllPungs(concealed, wild);
  int code = oneSuit ? (pungs ? HuOneSuitPungs : HuOneSuit) : (pungs ? HuAllPungs : HuPlain);
  if (onKongDraw) code += HuOnKongDraw;
  return code;
}

}  // namespace table_sim
