#include "table/wall_layout.h"

#include <QtGlobal>

#include "state/client.h"
#include "table/main_form.h"
#include "table/tile_drawing.h"

using forms::BringToFront;
using forms::SendToBack;

namespace {

constexpr int kStacks = 17;

struct WallSide {
  double left, top;        // the first stack's upper image
  double step_x, step_y;   // to the next stack, besides the image width on the rows
  int width_sign;          // the rows run by the previous image's width: -1 left, +1 right
  double lower_drop;       // the lower image lies this much below the upper one
};

constexpr WallSide kWall[4] = {
    {809, 476, 0, 0, -1, 22},   // bottom row, runs left
    {164, 476, 4, -15, 0, 20},  // left column, runs up, leans right
    {236, 192, 0, 0, +1, 16},   // top row, runs right
    {748, 192, 4, 15, 0, 20},   // right column, runs down, leans right
};

// Each stack's upper image over its lower one, the near stacks over the far ones.
void LayerWall(forms::ControlArray<forms::Image>& img) {
  img(102).ZOrder(BringToFront);
  for (int s = 1; s < kStacks; ++s) {
    img(2 * s).ZOrder(BringToFront);
    img(2 * s + 1).ZOrder(SendToBack);
    img(68 + 2 * s).ZOrder(BringToFront);
    img(69 + 2 * s).ZOrder(SendToBack);
    img(103 + 2 * s).ZOrder(BringToFront);
    img(102 + 2 * s).ZOrder(BringToFront);
  }

  // The ends: the bottom row's first stacks over the foot of the right column, the left column from
  // its last stack down to its first (lower before upper), the top row's first lower tiles behind
  // the top of the left column.
  img(0).ZOrder(BringToFront);
  img(2).ZOrder(BringToFront);
  for (int i = 0; i < kStacks; ++i) {
    img(67 - 2 * i).ZOrder(BringToFront);
    img(66 - 2 * i).ZOrder(BringToFront);
  }
  img(69).ZOrder(SendToBack);
  img(71).ZOrder(SendToBack);
}

// The layering in one pass over the widgets. Done again on the order it leaves, it leaves that same
// order: when nothing in the container has moved since the last time, it is left out.
void StackWall(forms::ControlArray<forms::Image>& img) {
  forms::Container* container = img(0).container();
  if (!container) return LayerWall(img);
  if (container->StackingMarked()) return;
  {
    const forms::RestackScope scope(container);
    LayerWall(img);
  }
  container->MarkStacking();
}

}  // namespace

void LayoutWall(Client& client) {
  MainForm* form = client.display.form;
  if (!form) {
    qWarning("LayoutWall: no table window");
    return;
  }
  for (int i = 0; i < kTileImages; ++i) {
    if (!form->MJ_Image.Exists(i)) {
      qWarning("LayoutWall: the tile images are not laid out");
      return;
    }
  }
  auto& img = form->MJ_Image;
  const TableDisplay& d = client.display;
  const double sx = d.ScaleX, sy = d.ScaleY;
  SetTileSizes(client, TileUse::Wall);

  // One geometry change per image: each stack runs on from the one before it by the tile's size.
  auto place_stack = [&](int side, int stack) {
    const WallSide& w = kWall[side];
    const double width = d.TileWidth[side], height = d.TileHeight[side];
    forms::Image& upper = img(34 * side + 2 * stack);
    forms::Image& lower = img(34 * side + 2 * stack + 1);
    if (stack == 0) {
      upper.Move(w.left * sx, w.top * sy, width, height);
    } else {
      const forms::Image& prev = img(34 * side + 2 * stack - 2);
      upper.Move(prev.Left() + w.width_sign * width + w.step_x * sx, prev.Top() + w.step_y * sy, width, height);
    }
    lower.Move(upper.Left(), upper.Top() + w.lower_drop * sy, width, height);
  };

  for (int s = 0; s < kStacks; ++s)
    for (int side = 0; side < 4; ++side) place_stack(side, s);
  StackWall(img);
}
