#include "results/claim_display.h"

void ShowPlayerAction(Client&, int16_t, uint8_t, std::array<int16_t, 3>&) {}
