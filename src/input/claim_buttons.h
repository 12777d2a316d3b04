#pragma once
// The answers to a local turn prompt other than a discard click: the five claim buttons, the
// right-click pass on the table and the action taken when the turn countdown runs out.

struct Client;

// Wires the claim buttons, the chi and kong choice pictures and the table's mouse-up.
void InstallClaimInput(Client& client);

void Operation_Click(Client& client, int index);
// button: forms::MouseButtonBits (2 right).
void Pic1_MouseUp(Client& client, int button);
// The main loop's time-out: every claim control withdrawn, the pass, and the last tile discarded
// when the hand must discard.
void AutoActOnTimeout(Client& client);
