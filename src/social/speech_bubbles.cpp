#include "social/speech_bubbles.h"

// No bubble window is made yet, so there is none to close, hide or put on top.
void CloseSpeechBubbles(Client&) {}
void HideSpeechBubbles(Client&) {}
void RetopSpeechBubbles(Client&) {}
