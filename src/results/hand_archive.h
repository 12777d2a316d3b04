#pragma once
// The results archive "info.vqx" beside the program: one INI section "juNum:<hand>" per board
// shown at the current table, so Hero can reopen any of them.

#include <QString>
#include <cstdint>

struct Client;

// The archive's full path; empty while the program folder is unknown (no file is named then).
QString HandArchivePath(const Client& client);

// Stores the board Score holds under the hand number, in one rewrite of the file.
void SaveHandResult(Client& client, int handNumber);
// Puts the board stored under the hand number back into Score; 0 loads nothing.
void LoadHandResult(Client& client, int handNumber);
