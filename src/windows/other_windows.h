#pragma once

struct Client;

// Unloads every window but the table window (the table window's unload).
void UnloadOtherWindows(Client& client);
