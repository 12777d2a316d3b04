#pragma once
// The resets that put the table into its idle layout before a hand and after leaving.

struct Client;

// Empties the 136 tile images and the slots' tile codes, hides the wild-tile panels and the claim
// buttons.
void ClearTable(Client& client);
// Hides the per-hand controls, lays the hidden wall out, writes the seats' hand and river anchors
// and resets the results state. The tile images keep their pictures.
void ResetTableLayout(Client& client);
// The table cleared for the next hand (ClearTable, ResetTableLayout, ResetSeats) and marked so.
void PrepareTableForHand(Client& client);
