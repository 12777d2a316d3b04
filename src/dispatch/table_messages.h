#pragma once
// What the server's table messages show and how they end the program: the system box lines, the
// departure time, the notice dialog and the end at the table.

#include <QString>

struct Client;

// Line 0 or 1 of the system box emptied and given the text.
void SetSystemLine(Client& client, int line, const QString& text);
// The local time of day as hour:minute:second without leading zeros (9:5:7).
QString DepartureTime(Client& client);
// The ready mark of the side is shown.
bool ReadyMarkShown(Client& client, int side);
// The notice dialog frmOtherExit with the text, topmost and centred over the table.
void ShowOtherExitNotice(Client& client, const QString& text);
// The program ends from the table: the item plug-in shut down, the socket closed and the lobby
// window restored first, because the table had minimised it.
void EndAtTable(Client& client);
// A spectator's end after a departure: the message box, then the program ends.
void EndWatching(Client& client);
// The program ends unless it already has.
void EndProgram(Client& client);
