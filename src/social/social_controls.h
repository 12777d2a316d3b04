#pragma once
// Wires the table window's chat line, chat window, quick-phrase areas, portraits' cards and stake
// indicators to their handlers; start-up calls it once the table is laid out.

struct Client;

void InstallSocialControls(Client& client);
