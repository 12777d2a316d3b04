#include "bot_play.h"

#include <algorithm>
#include <cstdlib>

#include "core/tiles.h"

namespace table_sim {

namespace {

// How much a tile helps the hand: its copies count most, then suited neighbours one and two
// ranks away.
int Worth(const std::vector<int16_t>& hand, int16_t tile) {
  int worth = 0;
  const bool suited = (tile & 0xF0) != 0x10;
  for (int16_t other : hand) {
    if (other == tile) worth += 4;
    if (!suited || (other & 0xF0) != (tile & 0xF0)) continue;
    const int gap = std::abs((other & 0x0F) - (tile & 0x0F));
    if (gap == 1) worth += 2;
    if (gap == 2) worth += 1;
  }
  return worth - 4;  // the tile itself
}

}  // namespace

int16_t PickDiscard(const std::vector<int16_t>& hand, int16_t wild, std::mt19937& random) {
  std::vector<int16_t> loneliest;
  int least = 1 << 30;
  const bool careful = random() % 2 == 0;
  for (int16_t t : hand) {
    if (t == wild || t == RedDragonTile) continue;
    const int w = careful ? Worth(hand, t) : 0;
    if (w < least) {
      least = w;
      loneliest.clear();
    }
    if (w == least) loneliest.push_back(t);
  }
  if (loneliest.empty()) return hand[random() % hand.size()];
  return loneliest[random() % loneliest.size()];
}

}  // namespace table_sim
