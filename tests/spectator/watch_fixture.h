#pragma once
// A laid-out table in watch mode at the start of a hand: the watched seat on server seat 0 at the
// bottom, every deal, draw, discard and claim going through the spectator displays.
#include <array>

#include "spectator/watch_display.h"
#include "table/hand_fixture.h"

struct WatchTable : HandTable {
  explicit WatchTable(float scale, int16_t wall_front = 40) : HandTable(scale, wall_front) {
    client.connection.WatchMode = -1;
    for (int k = 0; k < 4; ++k)
      for (int r = 0; r < kStackRows; ++r) client.table.SpecialKongStacks[r][k] = -1;
  }
  void Deal(int side, std::array<int16_t, 4> tiles = {0x11, 0x12, 0x13, 0x14}) {
    WatchShowDraw(client, Bit(side), 4, tiles);
  }
  void Draw(int side, int16_t tile = 0x17) { WatchShowDraw(client, Bit(side), 1, {0, 0, 0, tile}); }
  void Discard(int side, int16_t tile) { WatchShowDiscard(client, Bit(side), tile, client.table.LastTileImage); }
  void Claim(int side, int16_t action, int16_t a, int16_t b, int16_t c) {
    std::array<int16_t, 3> tiles{a, b, c};
    WatchShowClaim(client, action, Bit(side), tiles);
  }
  // Three rounds of four and one each, the dealer's fourteenth last.
  void DealHand(int dealer) {
    for (int round = 0; round < 3; ++round)
      for (int side = 0; side < 4; ++side) Deal(side);
    for (int side = 0; side < 4; ++side) Draw(side);
    Draw(dealer);
  }
  // n turns of `side`: a draw and a discard each; the images discarded, in order.
  std::vector<int> Turns(int side, int n, int16_t tile = 0x43) {
    std::vector<int> images;
    for (int k = 0; k < n; ++k) {
      Draw(side);
      Discard(side, tile);
      images.push_back(client.table.LastTileImage);
    }
    return images;
  }
  int RowImage(int side, int k) { return Seat(side).Slots[Seat(side).FirstConcealed + k].Image; }
  int LastRowImage(int side) { return RowImage(side, Seat(side).ConcealedCount - 1); }
};
