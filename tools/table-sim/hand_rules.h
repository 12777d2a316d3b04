#pragma once
// The table simulator's own small rule set: a hand wins with four sets (chow, pung or kong) and a
// pair, the hand's wild tile standing for any tile. A set already laid down as a meld counts as
// one of the four; the check looks at the concealed tiles only. Pure functions, no table state.

#include <cstdint>
#include <vector>

namespace table_sim {

// True when the concealed tiles (3n + 2 of them, melds taken out) split into n sets and a pair,
// each wild tile standing for whatever tile the split needs.
bool IsWinningHand(const std::vector<int16_t>& concealed, int16_t wild);

// True when they split into n pungs and a pair (the all-pungs pattern, 碰碰胡).
bool IsAllPungs(const std::vector<int16_t>& concealed, int16_t wild);

// The seat's melds as the hand keeps them, for the patterns and the fan items.
struct Melds {
  int chows = 0;
  int pungs = 0;
  int exposedKongs = 0;
  int concealedKongs = 0;
  int redKongs = 0;   // a red dragon set aside
  int wildKongs = 0;  // a wild tile set aside
  std::vector<int16_t> tiles;  // one tile of each chow, pung and kong, for the one-suit check
};

// The winning patterns the simulator gives, as the results board numbers them.
enum HuPatternCode : int {
  HuPlain = 1,          // 屁胡
  HuAllPungs = 2,       // 碰碰胡
  HuOneSuit = 3,        // 清一色
  HuOneSuitPungs = 6,   // 清一色碰碰胡
  HuOnKongDraw = 16,    // added: won on the draw after a kong (杠开)
};

// The pattern of a winning hand: one suit (all tiles but the wilds of one suited suit) and all
// pungs combine; won on a kong's replacement draw adds HuOnKongDraw.
int HuPatternOf(const std::vector<int16_t>& concealed, const Melds& melds, int16_t wild, bool onKongDraw);

}  // namespace table_sim
