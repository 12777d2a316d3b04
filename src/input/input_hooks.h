#pragma once
#include <cstdint>

struct Client;

// The table's key handler (F1 boss key, Esc, Alt then C) and the turn time-out action. The player
// input arrives with its own work; until then they do nothing.
void Pic1_KeyDown(Client& client, int16_t& keyCode, int16_t shift);
void AutoActOnTimeout(Client& client);
