#include "spectator/watch_display.h"

void WatchShowDraw(Client&, uint8_t, uint8_t, const std::array<int16_t, 4>&) {}
void WatchShowDiscard(Client&, uint8_t, int16_t, int16_t) {}
void WatchShowClaim(Client&, int16_t, uint8_t, std::array<int16_t, 3>&) {}
