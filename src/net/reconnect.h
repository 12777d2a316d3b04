#pragma once
// The automatic reconnect after the connection to the game server is lost while logged in.

#include "core/packet.h"

struct Client;


// One attempt: turns packet (always LoginPacket) into the reconnect packet, closes the socket and
// connects again directly (the main loop's connect step sends the packet) or through the proxy
// (the handshake sends it).
void Reconnect(Client& client, Packet& packet);

// What the main loop's connection watch calls when the connection is lost while logged in.
void LoadReconnectForm(Client& client);
// Stops the attempts (the exit dialog, the shutdown).
void UnloadReconnectForm(Client& client);
bool ReconnectFormLoaded(const Client& client);

// Drops the bytes of a packet cut off by the loss; whole packets not yet taken stay.
void DropPartialReceive(Client& client);
