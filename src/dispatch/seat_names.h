#pragma once

struct Client;

// CmdSeatName (3): byte 6 the seat named, bytes 16..31 its account name (kept by TakePacket in
// ServerSeatNames). Four messages make a series; the fourth seats the players.
void HandleSeatName(Client& client);
// Fixes the local SeatBit and every side's SeatBit and account name from ServerSeatNames; nothing
// changes when no server seat holds the local account.
void AssignSeats(Client& client);
