#pragma once
// Quick phrases: two lists from "chat.ini" beside the program, shown in the window huifu that the
// click areas imgword1 and imgword2 open; a double-click sends a phrase as a chat line of kind 1
// or 2, and every receiver shows its own phrase of that number in a bubble, with the voice.

#include <QString>
#include <cstdint>

#include "forms/controls.h"
#include "forms/window.h"

struct Client;

class HuifuForm : public forms::Window {
 public:
  HuifuForm();
  forms::ListBox* List1;
  forms::ListBox* List2;
  forms::Label* Label1;
};

// The quick-phrase window, made hidden and filled from chat.ini at its first use.
HuifuForm& PhraseWindow(Client& client);
void HidePhraseWindow(Client& client);
// A click on imgword1 (list 1) or imgword2 (list 2): open, switch or close the window.
void imgword_Click(Client& client, int list);
// The pointer over a click area: its hover picture asked for once per run.
void imgword_MouseMove(Client& client, int list);
// A double-click on list 1 or 2: the selected phrase goes out at once.
void SendQuickPhrase(Client& client, int list);
// The receiver's step for a quick phrase of side (RelativeSide), list kind and number.
void ShowReceivedPhrase(Client& client, int16_t side, int16_t kind, uint8_t number);
// The voice file of phrase number of list kind in the voice of side's player.
QString PhraseVoice(const Client& client, int16_t side, int16_t kind, int number);
void InstallQuickPhrases(Client& client);
