#pragma once
// How the table simulator's scripted players choose a discard: keep the wild tile and the red
// dragon (set aside as kongs); one time in two throw the loneliest tile (keeping pairs and tiles
// with neighbours), else any other tile, so that some hands are won and some run to the wall's end.

#include <cstdint>
#include <random>
#include <vector>

namespace table_sim {

// The tile to discard from a hand of 3n + 2 tiles; ties are broken by the generator.
int16_t PickDiscard(const std::vector<int16_t>& hand, int16_t wild, std::mt19937& random);

}  // namespace table_sim
