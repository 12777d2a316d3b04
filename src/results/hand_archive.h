#pragma once
// The results archive "info.vqx" beside the program: one INI section "juNum:<hand>" per board
// shown at the current table, so Hero can reopen any of them.

#include <QString>
#include <cstdint>

struct Client;

// The archive's full path; empty while the program folder is unknown (no file is named then).
QString HandArchivePath(const Client& client);

// The table reset: the archive and any copy a save cut off by a kill left beside it are deleted.
void DeleteHandArchive(Client& client);

// Stores the board Score holds under the hand number, in one rewrite of the file.
void SaveHandResult(Client& client, int handNumber);
// What a double-click with no line selected asks for: nothing is loaded.
inline constexpr int kNoHand = -1;

// Puts the board stored under the hand number back into Score, its lists emptied first; kNoHand
// loads nothing. Hand 0 is a real section: a board shown before any hand start is stored under 0.
void LoadHandResult(Client& client, int handNumber);
