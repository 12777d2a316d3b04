#pragma once
// The game server socket's events.

#include <QtGlobal>

struct Client;

// Connects Winsock1's events to the handlers below; the Client does it once when it is made.
void WireSocketEvents(Client& client);

// Hands the bytes that have arrived to ReceiveBytes, as many as the receive ring can take; the rest
// wait in the socket, which then reads no more from the connection, so that TCP holds the server
// back. During the SOCKS5 handshake every byte goes to the proxy ring.
void Winsock1_DataArrival(Client& client, qint64 bytesTotal);
// Moves bytes still waiting in the socket into the receive ring as it empties. Not an arrival: the
// receive step's count of quiet ticks goes on.
void ReadOnWaitingBytes(Client& client);
// The server closed the connection: the socket is closed; the main loop notices the loss.
void Winsock1_Close(Client& client);

// Appends one arrival to the receive ring or, while the SOCKS5 handshake runs, to the proxy ring.
// A ring that would hold all its bytes unread restores the lobby window and ends the program.
void ReceiveBytes(Client& client, const char* data, qsizetype size);
