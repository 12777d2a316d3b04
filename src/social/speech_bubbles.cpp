#include "social/speech_bubbles.h"

// The client makes no bubble window, so there is none to close, hide or put on top.
void CloseSpeechBubbles(Client&) {}
void HideSpeechBubbles(Client&) {}
void RetopSpeechBubbles(Client&) {}
