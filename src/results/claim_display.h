#pragma once
#include <array>
#include <cstdint>

struct Client;

// The server's broadcast of a claim by seatBit: word picture, voice and meld. The action is passed
// as it came; the claim display decides what it shows.
void ShowPlayerAction(Client& client, int16_t action, uint8_t seatBit, std::array<int16_t, 3>& tiles);
