#pragma once
// The notice that the server refused a hu for too few fan.

struct Client;

void HideZhahuNotice(Client& client);
