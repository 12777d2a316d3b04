#pragma once

struct Client;

// The table resets before a hand and after leaving.
void ClearTable(Client& client);
void ResetTableLayout(Client& client);
// ResetSeats: table_model.h
