/*
 * Gives the display calls of the main loop and the reconnect code empty bodies. Each one takes its
 * arguments, touches neither the client nor the screen and returns at once, so a caller such as
 * Reconnect runs through without visible effect.
 */
#include "connection/main_loop_display.h"

// Filled in with the table window's controls.
void ShowSystemLine(Client&, const QString&) {}
void ClearSystemLines(Client&) {}
void MinimizeTableWindow(Client&) {}
void SetTileVisible(Client&, int, bool) {}
void ToggleTileVisible(Client&, int) {}
void ShowChatButtonPicture(Client&, int) {}
void ShowStartButtonPicture(Client&, int) {}
void ShowCountdownFigure(Client&, int16_t) {}
void HideCountdown(Client&) {}
void PlayAlertSound(Client&) {}
void HideClaimBubble(Client&, int16_t) {}
void HideZhahuNotice(Client&) {}
void ShowSeatChangePanel(Client&, const QString&, const QString&) {}
void ShowShuffleCaption(Client&, const QString&) {}
void LoadReconnectWindow(Client&) {}
void CloseSpeechBubbles(Client&) {}
void HideSeatChangePanel(Client&) {}
void ClearSeatDisplays(Client&) {}
void UnloadGameOverNotice(Client&) {}
