#pragma once
// The picture id tables and the loader through which every resource picture reaches a control.

#include <QString>
#include <cstdint>

#include "table/table_model.h"

struct Client;
namespace forms {
class Control;
class LazyPicture;
}

// Fills the picture id tables; the control buttons' set depends on ScaleX, so start-up calls it
// after fixing the scale.
void BuildPictureTables(Client& client);

// The embedded picture `id`, read once for the process and decoded when first drawn; a null picture
// for an id that has none or whose data is no picture.
const forms::LazyPicture& ResourcePicture(int16_t id);

// Sets the embedded picture `id` of type `type` ("GIF") on `target`, straight from memory, shared by
// every control showing it. 1 when the picture was set; 0 when there is no such picture, the data is
// no picture or the target has no picture property, and the target then keeps the picture it had.
int16_t LoadResourcePicture(Client& client, int16_t id, const QString& type, forms::Control* target);

// Puts tile picture `picture` (a PictureIndex) on MJ_Image(image) and shows the image, even when the
// picture did not load. Numbers outside 0..135 and 0..179 are ignored.
void ShowTilePicture(Client& client, int16_t image, int16_t picture);

// The tile picture of `tile` in `view` (0-3 lying in front of that side, 4 standing in the local
// hand): 36 x view + 9 x suit index + rank - 1; honour ranks 8 and 9 are the standing and lying
// backs. -1 for a view or code that has no picture.
int16_t PictureIndex(int view, TileCode tile);

// The PictureIndex of a tile's back in the view of side 0..3: standing (a concealed hand) and lying
// (the wall, a concealed kong).
constexpr int16_t StandingBackPicture(int side) { return static_cast<int16_t>(36 * side + 7); }
constexpr int16_t LyingBackPicture(int side) { return static_cast<int16_t>(36 * side + 8); }
