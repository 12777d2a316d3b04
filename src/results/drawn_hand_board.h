#pragma once
// The board of a drawn hand played with the item plug-in: every column "黄  庄" with the side's
// item rewards, the hand in the all-hands board and the archive, and the 15-s countdown.

struct Client;

void ShowDrawnHandResults(Client& client);
