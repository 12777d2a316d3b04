#pragma once
// The nine control buttons below the table: send the chat line, the chat window, start or
// continue, the sound settings, hide the table, this hand's board, the all-hands board, the rules
// page and the exit dialog; their hover pictures and tooltips.

#include <QString>

struct Client;

// Wires the click and hover handlers to AnNiu(0..8).
void InstallControlButtons(Client& client);

void AnNiu_Click(Client& client, int index);
void AnNiu_MouseMove(Client& client, int index);
// The pointer left button `index`: its normal picture comes back.
void AnNiu_MouseLeave(Client& client, int index);

// The rules page address: "RulesPage" of section "settings" in client.ini beside the program, else
// the product's own address with the rules path.
QString RulesPageAddress(const Client& client);
