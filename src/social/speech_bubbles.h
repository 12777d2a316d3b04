#pragma once
// The quick-phrase speech bubbles, windows of their own beside each seat.

struct Client;

// Closes every bubble window (leaving or resetting the table).
void CloseSpeechBubbles(Client& client);
// Hidden while the table is minimised; after a restore (once a hand has been played) faded out,
// hidden and put on top again.
void HideSpeechBubbles(Client& client);
void RetopSpeechBubbles(Client& client);
