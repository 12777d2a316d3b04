#pragma once
// The board of a hand nobody won, as the fourth hand score builds it while no item plug-in runs:
// 黄庄 in every column, nothing won or lost, the hand on the all-hands board and in the archive,
// and the next-hand countdown.

struct Client;

void ShowDrawnHandBoard(Client& client);
