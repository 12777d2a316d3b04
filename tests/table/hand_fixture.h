#pragma once
// A laid-out table at the start of a hand: reset as before a deal, the four seats seated with the
// local seat on server seat 0 (side 1 is bit 8, side 2 bit 4, side 3 bit 2), the wall shown face
// down and the wall pointers set from the break. Helpers drive the real display routines the way
// the dispatcher and the local discard click do.
#include <algorithm>
#include <vector>

#include "table/deal_display.h"
#include "table/discard_display.h"
#include "table/hand_sorting.h"
#include "table/table_hooks.h"
#include "table/tile_drawing.h"
#include "table_fixture.h"

struct HandTable : LaidOutTable {
  explicit HandTable(float scale, int16_t wall_front = 0) : LaidOutTable(scale) {
    ClearTable(client);
    ResetTableLayout(client);
    ResetSeats(client);
    for (int side = 0; side < 4; ++side) client.table.SeatTable[side].SeatBit = Bit(side);
    for (int k = 0; k < kTileImages; ++k) ShowTilePicture(client, static_cast<int16_t>(k), 36 * (k / 34) + 8);
    client.table.WallFront = wall_front;
    client.table.WallBack = FirstWallBack(wall_front);
    client.sound.FunctionSoundsOn = 0;
  }

  static uint8_t Bit(int side) { return static_cast<uint8_t>(1 << ((4 - side) % 4)); }
  SeatRecord& Seat(int side) { return client.table.SeatTable[side]; }
  forms::Image& Img(int image) { return form.MJ_Image(image); }
  double sx() const { return client.display.ScaleX; }
  double sy() const { return client.display.ScaleY; }

  void Deal(int side, std::array<int16_t, 4> tiles = {}) { PlaceDiscardAndDeal(client, Bit(side), 4, tiles); }
  void Draw(int side, int16_t tile = 0) { PlaceDiscardAndDeal(client, Bit(side), 1, {0, 0, 0, tile}); }
  // The dealing of a hand: three rounds of four, then one tile each, the dealer's fourteenth last.
  void DealHand(int dealer, const std::vector<TileCode>& local) {
    Seat(dealer).IsDealer = -1;
    size_t next = 0;
    auto tile = [&]() -> int16_t { return next < local.size() ? local[next++] : 0x11; };
    for (int round = 0; round < 3; ++round)
      for (int side = 0; side < 4; ++side) {
        if (side == 0)
          Deal(0, {tile(), tile(), tile(), tile()});
        else
          Deal(side);
      }
    for (int side = 0; side < 4; ++side) Draw(side, side == 0 ? tile() : 0);
    Draw(dealer, dealer == 0 ? tile() : 0);
  }
  // The wild-tile command: the indicator leaves the wall at the front and rides on the back.
  void NameWildTile(TileCode wild, TileCode indicator) {
    client.table.WildTile = wild;
    client.table.IndicatorTile = indicator;
    client.hand.IndicatorWallPos = client.table.WallFront;
    client.table.WallFront = static_cast<int16_t>((client.table.WallFront + 1) % kTileImages);
    ShowIndicatorTile(client);
    SortHandRow(client, 0, Seat(0).ConcealedCount);
  }
  // The local player's discard click on row slot `slot`, then the server's echo.
  void LocalDiscard(int slot) {
    SeatRecord& s = Seat(0);
    const HandSlot taken = s.Slots[slot];
    for (int i = slot; i < s.FirstConcealed + s.ConcealedCount - 1; ++i) {
      s.Slots[i].Tile = s.Slots[i + 1].Tile;
      s.Slots[i].Image = s.Slots[i + 1].Image;
    }
    --s.ConcealedCount;
    SortHandRow(client, 0, s.ConcealedCount);
    for (int i = s.FirstConcealed; i < s.FirstConcealed + s.ConcealedCount; ++i)
      Img(s.Slots[i].Image).Move(s.HandX + i * client.display.TileWidth[0], s.HandY);
    forms::Image& img = Img(taken.Image);
    ShowTilePicture(client, taken.Image, PictureIndex(0, taken.Tile));
    img.Move((form.Pic1->Width() - 36 * sx()) / 2, (form.Pic1->Height() - 50 * sy()) / 2, Nearest(36 * sx()),
             Nearest(50 * sy()));
    img.ZOrder(forms::BringToFront);
    client.table.LastTileImage = taken.Image;
    client.table.LastDiscardSide = 0;
    ShowOtherDiscard(client, Bit(0), taken.Tile, taken.Image);
  }
  void OtherDiscard(int side, TileCode tile) { ShowOtherDiscard(client, Bit(side), tile, client.table.LastTileImage); }

  int Z(int image) const {
    const auto order = form.Pic1->StackingOrder();
    return static_cast<int>(std::find(order.begin(), order.end(), &form.MJ_Image(image)) - order.begin());
  }
  int PictureOf(int image) const { return form.MJ_Image(image).PictureId(); }
  int TilePicture(int picture_index) const { return client.display.TilePictures[picture_index]; }
};
