#pragma once
#include <QString>
#include <array>
#include <cstdint>

struct Client;

// The server's broadcast of a claim by seatBit: word picture, voice and meld. The action is passed
// as it came; the claim display decides what it shows.
void ShowPlayerAction(Client& client, int16_t action, uint8_t seatBit, std::array<int16_t, 3>& tiles);

// The first hu of a hand: WinnerSide := side and the results board's names coloured, the
// winner red, the others green. False when the hand has its winner already.
bool MarkWinnerOnBoard(Client& client, int side);

// The claim voice file of the player at `side` with the given ending; empty when the player's
// voice fields are not digits.
QString ClaimVoice(const Client& client, int side, const QString& ending);

// The word picture and voice ending of a claim; picture 0 and an empty ending when the action
// shows none.
struct ClaimWordRow {
  int16_t picture = 0;
  const char* ending = "";
};
ClaimWordRow ClaimWord(const Client& client, int16_t action, int16_t kongTile);
