#pragma once
// The game server socket's events.

#include <QtGlobal>

struct Client;

// Connects Winsock1's events to the handlers below; the Client does it once when it is made.
void WireSocketEvents(Client& client);

// Takes every byte that has arrived and hands it to ReceiveBytes.
void Winsock1_DataArrival(Client& client, qint64 bytesTotal);
// The server closed the connection: the socket is closed; the main loop notices the loss.
void Winsock1_Close(Client& client);

// Appends one arrival to the receive ring or, while the SOCKS5 handshake runs, to the proxy ring.
// A ring that would hold all its bytes unread restores the lobby window and ends the program.
void ReceiveBytes(Client& client, const char* data, qsizetype size);
