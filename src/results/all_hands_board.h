#pragma once
#include <QString>
#include <cstdint>

struct Client;

// The all-hands board Hero as the seating and the departures use it: a side's name and portrait,
// and the board centred over the table and shown.
void SetAllHandsPlayer(Client& client, int side, const QString& nickname, int16_t facePicture);
void ShowAllHandsBoard(Client& client);
