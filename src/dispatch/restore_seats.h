#pragma once
// The seat messages of a table restore (CmdRestoreState): each rebuilds one seat's single-tile-kong
// stacks, exposed melds and face-down concealed row on the emptied table, each tile on the next
// wall image; the fourth of a restore then redraws the wall still in play, turns the indicator up
// on the back stack and sets the rivers out face down.
//
// Places the restore chooses: the pizi stack stands one place before the red-dragon stack (place
// 1), and side 0's exposed tiles stand one place further on than their slot (from place 4), clear
// of its wild stack at place 3. A restored exposed tile of slot s is recorded in slot s - 2, so
// the melds of play, which take LastMeldSlot - 2 .. LastMeldSlot, follow the restored ones and the
// single-tile kong's search finds every restored peng.

#include "core/packet.h"

struct Client;

// Seat: the seat restored. ExtraByte: its number of discards. Params(1): tiles taken from the
// wall's front; Params(3): 135 less the tiles taken from its back. Bytes 16..63: 24 pairs of a
// kind byte (0x2_ exposed, 0x1_ concealed) and a tile code.
void RestoreSeatTiles(Client& client, CommandRecord& cmd);

// The end of a restore, at its fourth seat message.
void FinishRestore(Client& client);
