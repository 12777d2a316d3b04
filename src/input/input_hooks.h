#pragma once
#include <cstdint>

struct Client;

// The table's key handler (F1 boss key, Esc, Alt then C) and the turn time-out action, as the
// table window and the main loop call them.
void Pic1_KeyDown(Client& client, int16_t& keyCode, int16_t shift);
void AutoActOnTimeout(Client& client);
