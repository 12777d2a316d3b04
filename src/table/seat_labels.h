#pragma once
// Places of the seat labels (name, coins, level) and of the room-text controls, once at start-up.

struct Client;

void LayoutSeatLabels(Client& client);
