#pragma once
// The boards of a hand nobody won: 黄庄 in every column, the hand on the all-hands board and in
// the archive, and the next-hand countdown.

struct Client;

// The board the fourth hand score builds while no item plug-in runs: nothing won or lost.
void ShowDrawnHandBoard(Client& client);
// The board while the item plug-in runs: each side's item reward lines, their amounts added to
// the coins and totals.
void ShowDrawnHandResults(Client& client);
