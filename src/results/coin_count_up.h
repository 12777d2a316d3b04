#pragma once
// The coin count-up on LbProp after a chest opens, and the shared TimerProp's tick, which also
// hides a plug-in label after its ticks.

#include <QString>
#include <cstdint>

struct Client;

// -1 prepares the label, 1 .. CountUpSteps - 1 shows a step, CountUpSteps the final amounts.
void UpdateCoinLabel(Client& client, int16_t step);
// Display columns of a text: 2 for each character that is double-byte in GBK, 1 for the others.
int16_t TextDisplayWidth(const QString& text);
void TimerProp_Timer(Client& client);
