#include "results/all_hands_board.h"

void SetAllHandsPlayer(Client&, int, const QString&, int16_t) {}
void ShowAllHandsBoard(Client&) {}
