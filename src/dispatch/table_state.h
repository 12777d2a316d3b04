#pragma once
#include "net/packet_codec.h"

struct Client;

// CmdTableState (16), by Params(3) (byte 15):
//   0 TableInfo: byte 11 1 change seats on readying / 0 no points lost for leaving early, byte 13
//     1 show the seat-change panel now, bytes 16..19 the wealth value (32-bit little-endian);
//   1 TablePlayersLeft: byte 6 15 minus the mask of the seats that left;
//   2 TableEntered: byte 6 the dealer's SeatBit, bytes 268..271 the TableId (32-bit little-endian);
//   other TableOutOfCoins: byte 6 15 minus the mask of the seats out of coins, byte 11 the mask of
//     the seats offered a room change.
void HandleTableState(Client& client, CommandRecord& cmd);
void TableInfo(Client& client, const CommandRecord& cmd);
void TablePlayersLeft(Client& client, const CommandRecord& cmd);
void TableEntered(Client& client, CommandRecord& cmd);
void TableOutOfCoins(Client& client, const CommandRecord& cmd);

// Empties one of the sides 1..3: ready mark, portrait, labels, the first system line, the account
// and the player record up to Losses (account, bracket text, voices and user id stay).
void EmptySide(Client& client, int side);
// The seat-change panel shown, its caption cycling, and its page loaded.
void ShowSeatChangePanel(Client& client);
