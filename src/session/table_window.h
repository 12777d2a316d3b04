#pragma once
// Start-up, restore/minimise and shut-down of the table window.

#include <QString>

struct Client;

inline constexpr const char* kDefaultLobbyTitle = "Selvarin";
inline constexpr const char* kDefaultCaption = "qarvo";

// The table window's load: refuses a second instance, fixes the layout and the scale, starts the
// sound, reads the lobby's command line, builds the login packet, connects and shows the window
// minimised. A failure restores the lobby window and ends the program.
void Form_Load(Client& client, const QString& commandLine);
// The failure of start-up: the lobby window comes back (when its title is known yet) and the
// program ends.
void FailStartup(Client& client);
// Runs on every change of the table window's state.
void Form_Resize(Client& client);
// Releases what start-up acquired and ends the program.
void Form_Unload(Client& client);
