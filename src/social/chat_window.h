#pragma once
// The chat window Talk over the lower part of the table: the list of chat lines Text1 and the title
// strip Label1. Made hidden at its first use, it lives for the run.

#include "forms/controls.h"
#include "forms/window.h"

struct Client;

class TalkForm : public forms::Window {
 public:
  TalkForm();
  forms::ListBox* Text1;
  forms::Label* Label1;
};

// The chat window, made (hidden, translucent, at its first place) when it does not exist yet.
TalkForm& ChatWindow(Client& client);
// Lbchat, either line of Sysmsg and control button 1: a visible window hides, a hidden one shows
// on top over the table.
void ToggleChatWindow(Client& client);
// Shows the window on top at its place over the table (the Alt, C keys of the table).
void ShowChatWindow(Client& client);
void HideChatWindow(Client& client);
// Moves a pop-up (the chat or the quick-phrase window) to its place over the lower part of the
// table: from the table picture's size, or on the small layout from the table window's.
void PlaceOverTable(Client& client, QWidget& popup);
// The chat window list's key handler: Alt then C hides the window.
void Talk_Text1_KeyDown(Client& client, int keyCode);
// The Alt, C sequence shared by the table's key handlers and the chat window's list: true when
// this key completes it (both entries are cleared then).
bool ChatKeySequenceDone(Client& client, int keyCode);
// Wires Lbchat and Sysmsg to the toggle.
void InstallChatWindow(Client& client);
