#pragma once
// The end of a hand as the table server plays it for the table simulator: when the wall is used up
// nobody has won, and each seat gets its hand score with no coins, which the client shows as a
// drawn hand.

#include <QString>
#include <functional>

namespace testing_support {
class ScriptedServer;
}

namespace table_sim {

// The four hand scores of a drawn hand, seat bits 1, 2, 4 and 8 in turn.
void SendDrawnHandEnd(testing_support::ScriptedServer& server, const std::function<void(const QString&)>& log);

}  // namespace table_sim
