#pragma once
// The face-down wall of 136 tile images: 17 stacks of two on each side, placed and layered so that
// each upper tile covers its lower one and the stacks nearer the bottom of the screen cover those
// behind them.

struct Client;

// Sizes every image of side k to the wall size of side k, places all stacks and layers them. The
// images keep their pictures and visibility.
void LayoutWall(Client& client);
