/*
 * Moves the seat labels and room-text controls to fixed design coordinates multiplied by the
 * table's scale, doing nothing without a window.
 */
#include "table/seat_labels.h"

#include "state/client.h"
#include "table/main_form.h"

void LayoutSeatLabels(Client& client) {
  MainForm* form = client.display.form;
  if (!form) return;
  MainForm& f = *form;
  const double sx = client.display.ScaleX, sy = client.display.ScaleY;
  const double left[] = {181, 165, 509, 852};
  // Row 0 is for the local seat, row 1 for the other three: side 2's nickname goes to (509, 15) at
  // scale 1.
  const double tops[2][3] = {{700, 724, 744}, {15, 40, 64}};
  for (int side = 0; side < 4; ++side) {
    const double* top = tops[side == 0 ? 0 : 1];
    if (f.Nid.Exists(side)) f.Nid(side).Move(left[side] * sx, top[0] * sy);
    if (f.Cash.Exists(side)) f.Cash(side).Move(left[side] * sx, top[1] * sy);
    if (f.Level.Exists(side)) f.Level(side).Move(left[side] * sx, top[2] * sy);
  }
  f.Location->Move(760 * sx, 668 * sy);
  f.imgword1->Move(640 * sx, 659 * sy, 57 * sx, 13 * sy);
  f.imgword2->Move(640 * sx, 675 * sy, 57 * sx, 13 * sy);
  f.imgLocation->Move(632 * sx, 654 * sy, 394 * sx, 39 * sy);
}
