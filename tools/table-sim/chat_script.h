#pragma once
// Chat as the table server handles it for the table simulator: every chat line and quick phrase
// the player sends goes back to the table (the player is the only client there), and now and then,
// after a discard of the player's, an opponent answers with a quick phrase of its own.

#include <QByteArray>

namespace testing_support {
class ScriptedServer;
}

namespace table_sim {

// Handles one packet the client sent: a chat packet is relayed to the table unchanged; a discard
// whose tile code is a multiple of 5 makes an opponent (by the tile) say quick phrase 1 to 3 of
// list 1. Other packets are left alone.
void OnChatPacket(testing_support::ScriptedServer& server, const QByteArray& packet);

// The quick phrase line an opponent of serverSeat (0, 1 or 3) says, as the server sends it.
QByteArray OpponentPhrase(int serverSeat, int number);

}  // namespace table_sim
