/*
 * Scales the design sizes into the display's TileWidth and TileHeight, and finds tile images by
 * checked index. Each side has room for one size, so the last use set holds for every later reader
 * until another is set.
 */
#include "table/tile_drawing.h"

#include <QtGlobal>
#include <cmath>
#include <limits>

#include "state/client.h"
#include "table/main_form.h"

namespace {

struct DesignSize {
  int16_t width, height;
};

// By use, then RelativeSide 0 (bottom), 1 (left), 2 (top), 3 (right).
constexpr DesignSize kSizes[5][4] = {
    {{36, 50}, {48, 35}, {30, 36}, {48, 35}},  // wall
    {{48, 78}, {35, 66}, {36, 50}, {35, 66}},  // hand
    {{45, 60}, {45, 35}, {34, 40}, {45, 35}},  // meld
    {{45, 56}, {45, 35}, {34, 40}, {45, 35}},  // watch mode meld
    {{48, 60}, {45, 35}, {36, 39}, {45, 35}},  // reveal
};

}  // namespace

int16_t Nearest(double value) {
  // nearbyint rounds halves to even under the default rounding mode.
  const double r = std::nearbyint(value);
  // Written as a negation so that NaN, which fails every comparison, also returns the minimum
  // instead of reaching the cast.
  if (!(r >= std::numeric_limits<int16_t>::min())) return std::numeric_limits<int16_t>::min();
  if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(r);
}

void SetTileSize(Client& client, int side, TileUse use) {
  if (side < 0 || side > 3) return;
  TableDisplay& d = client.display;
  // The enum value is the row number, so TileUse and kSizes must keep the same order. Wall on side
  // 1 at scale 1.5 gives 72 by 52, as 52.5 rounds to even.
  const DesignSize& s = kSizes[static_cast<int>(use)][side];
  d.TileWidth[side] = Nearest(s.width * static_cast<double>(d.ScaleX));
  d.TileHeight[side] = Nearest(s.height * static_cast<double>(d.ScaleY));
}

void SetTileSizes(Client& client, TileUse use) {
  for (int side = 0; side < 4; ++side) SetTileSize(client, side, use);
}

forms::Image* TileImage(Client& client, int index, const char* who) {
  MainForm* form = client.display.form;
  // The window is tested before Exists, which is called through it.
  if (index < 0 || index >= kTileImages || !form || !form->MJ_Image.Exists(index)) {
    qWarning("%s: no tile image %d; ignored", who, index);
    return nullptr;
  }
  return &form->MJ_Image(index);
}
