#pragma once
// The receive step's packet: taken off the ring, with the two commands the intake handles itself.

struct Client;

// Takes one packet off the receive ring into CurrentPacket, decodes CurrentCommand, keeps the
// SessionBytes and handles seat names and chat lines.
void TakePacket(Client& client);
