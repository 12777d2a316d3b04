#pragma once
// The main loop's item plug-in step (its last step, while the plug-in is loaded): the request
// queue, then the wait for the plug-in's score info of the hand, then the chest countdown.

#include <cstdint>

struct Client;

// How long the results board waits for the plug-in's score info before it shows without it.
inline constexpr int64_t kScoreInfoWaitMs = 10000;

void ItemPluginStep(Client& client);
// The hand's board: the drawn-hand board while DrawnHandItemBoard is set, else the results board.
void ShowItemHandBoard(Client& client);
