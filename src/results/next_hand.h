#pragma once
// What every results board does last: the continue prompts and, outside watch mode, the ready
// countdown that the main loop runs down to the player's ready.

#include <cstdint>

struct Client;

// The system box asks for 【继续】 and announces the next hand in 15 seconds; the start button
// reacts again and the table is laid out afresh at the next ready.
void ShowContinuePrompts(Client& client);
// Outside watch mode: the countdown from `seconds`, shown green in front of its clock picture.
void StartReadyCountdown(Client& client, int16_t seconds);
// After a board is shown: a plug-in shut-down that was held back for the board runs now
// (ResultShowState 0), else the board counts as shown (2).
void SettleResultShowState(Client& client);
// Every side's portrait (the face index 0..19 of SeatDisplay(1), any other text portrait 0) and
// name on the results board.
void ShowBoardPlayers(Client& client);
