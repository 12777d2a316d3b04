#pragma once

struct Client;

// Tells the server that the player leaves (the leave packet, straight to the socket), stops the main
// loop and the keep-alive and takes the bubbles and the seat-change panel down.
void LeaveTable(Client& client);
// Returns the whole client to its idle, minimised state, closing the connection.
void ResetTable(Client& client);
// The main loop's task flags off, its watch counter and the claim bubble's flag at 0.
void ClearTaskFlags(Client& client);
