#pragma once

struct Client;

// A spectator's seats from the four stored player-information packets, at the fourth of them:
// the watched player at side 0, the others by their seat bits, the dealer and the wall pointers.
void SetUpTable(Client& client);
