#pragma once
// The local player's mouse on the table: a playable hand tile rises under the pointer and comes
// down when the pointer leaves it; a press on a hand tile while a discard is due discards it, and a
// right press on any other tile while the pass button shows passes.

#include <cstdint>

struct Client;

// Wires the three handlers to the table window's tile images and table picture.
void InstallHandInput(Client& client);

void MJ_Image_MouseMove(Client& client, int index);
// x, y: the pointer in table pixels.
void Pic1_MouseMove(Client& client, double x, double y);
// button: forms::MouseButtonBits (2 right).
void MJ_Image_MouseDown(Client& client, int index, int button);

// The raise of a tile under the pointer, in table pixels at every scale.
inline constexpr int kTileRaise = 10;
