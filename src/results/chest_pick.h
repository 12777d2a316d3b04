#pragma once
// The treasure-chest pick after a hand played with the item plug-in: five chests for the local
// player or for each other player who takes part, a five-second countdown, the opened chest's
// flight to the middle of the table and the reward pictures' flight to their players.

#include <cstdint>

struct Client;

void StartChestPick(Client& client);
// The main loop's chest countdown, 20 ticks a second.
void ChestCountdownStep(Client& client);
void ImgProp_Click(Client& client, int chest);
// pick: the local player's chest, or -1 for the other players' picks.
void OpenChest(Client& client, int16_t pick);
void AnimateChest(Client& client, int16_t chest, bool opening, int16_t side);
// Moves chest `chest` to (x1, y1) in five steps of 37 ms; false when the chest went away meanwhile.
bool MoveInSteps(Client& client, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t chest);
// Handles pending events until ms milliseconds of the clock have passed.
void WaitMilliseconds(Client& client, int16_t ms);
// A chest of the group starting at 0, 5 or 10: 0..4, the ends half as likely as the middle ones.
int16_t RandomChest(Client& client);
