#pragma once
// Chi, peng and kong claims moved into the acting seat's meld area: the seat's meld slots and
// counts brought up to date and the images laid out, face up (a concealed kong of another seat
// lying face down, its fourth tile noted in HiddenKongs). The tile sizes are the meld sizes the
// claim display set.

#include <array>
#include <cstdint>

struct Client;

// side 0..3; action ActionChi or ActionPeng; tiles the command's three tile codes.
void PlaceChiPengMeld(Client& client, int side, int16_t action, const std::array<int16_t, 3>& tiles);
// action ActionExposedKong or ActionConcealedKong.
void PlaceKongMeld(Client& client, int side, int16_t action, const std::array<int16_t, 3>& tiles);
