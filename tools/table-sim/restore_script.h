#pragma once
// The table server's answer to a client that comes back in the middle of a hand: the reconnect
// result, the restore header and the four seats' restore messages built from the hand as it
// stands, and the player's turn prompt again when the hand waits on the player.

#include <QByteArray>
#include <cstdint>

namespace table_sim {

class HandScript;

// True for the client's reconnect request (command 28).
bool IsReconnect(const QByteArray& packet);

// The packets that restore `hand` on the client seated at `playerBit`.
QByteArray RestorePackets(const HandScript& hand, uint8_t playerBit);

}  // namespace table_sim
