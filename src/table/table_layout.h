#pragma once
// The start-up layout of the table window: creates the run-time array elements, places and sizes
// every table control for the scale, loads the buttons' and dice pictures and sets the stacking
// and the table flags' start values. Both run once, LayoutTableControls first.

struct Client;

void LayoutTableControls(Client& client);
void LayoutPlayArea(Client& client);
