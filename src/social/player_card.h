#pragma once
// The player card Information (nine facts of a seat's player information), opened by the pointer
// over a portrait or its name labels, and the tooltips of the two stake indicators.

#include <array>
#include <cstdint>

#include "forms/controls.h"
#include "forms/window.h"

struct Client;

class InformationForm : public forms::Window {
 public:
  InformationForm();
  std::array<forms::Label*, 9> Captions;  // Label1 to Label9
  std::array<forms::Label*, 9> Inf;
};

// Opens the card of side 0 to 3 unless a card is visible or the seat is empty (also the plug-in's
// card request).
void OpenPlayerCard(Client& client, int side);
// The pointer over the table picture hides the card.
void HidePlayerCard(Client& client);
// The boss key unloads it; the next opening makes it anew.
void UnloadPlayerCard(Client& client);
// The pointer over imgBeishu or lblDifen, over Imgwealth or lbwealth.
void DiceDoubling_MouseMove(Client& client);
void WealthDoubling_MouseMove(Client& client);
// Wires Tou, Cash, Level and Nid, the stake indicators, and the table picture's hiding.
void InstallPlayerCard(Client& client);
