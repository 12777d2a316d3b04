#pragma once
// Run state of the table's display: the layout scale and the picture id tables. The controls themselves belong to the table window (MainForm).

#include <array>
#include <cstdint>

class MainForm;

struct TableDisplay {
  // Fixed by start-up before the layout: 1.0, or 0.78125 on a screen below 1024 x 768.
  float ScaleX = 1.0f;
  float ScaleY = 1.0f;

  // Resource ids by a control's number and state (filled once by BuildPictureTables).
  std::array<int16_t, 20> ButtonPictures{};  // pairs (normal, pointer over) of AnNiu
  std::array<int16_t, 180> TilePictures{};  // by PictureIndex
  std::array<int16_t, 18> ActionButtonPictures{};  // three per claim button
  std::array<int16_t, 16> DicePictures{};  // die faces 1-6, then ten rolling frames
  std::array<int16_t, 8> ClaimWordPictures{};
  std::array<int16_t, 20> FacePictures{};  // m1-m10, w1-w10
  std::array<int16_t, 8> DialogButtonPictures{};
  std::array<int16_t, 4> CompassPictures{};  // by the local seat's bit number
  std::array<int16_t, 6> SmallDicePictures{};

  // The tile size by RelativeSide for the drawing under way; each drawing routine writes the entries
  // of its use first (tile_drawing.h).
  std::array<int16_t, 4> TileWidth{};
  std::array<int16_t, 4> TileHeight{};

  MainForm* form = nullptr;  // the table window; start-up (or a test) sets it
};
