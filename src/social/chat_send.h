#pragma once
// The chat line Chat at the foot of the table: typing, Enter with its 800 ms lock, whispers set up
// by a click on a portrait, and the command-19 packet of a sent line.

#include <QString>
#include <cstdint>

struct Client;

// Sends the chat box as a line (plain or whispered) and empties it; a box of blanks or of the
// whisper prefix alone sends nothing. Control button 0 calls it as it stands: no lock, no watch test.
void SendChatBoxLine(Client& client);
// The key-press handler of the chat box for a character key (13 Enter, 8 Backspace); true when
// the key is used up here (Enter).
bool Chat_KeyPress(Client& client, int keyCode);
// The lock's end, 800 ms after the Enter that armed it.
void TimerChat_Timer(Client& client);
// A click on the portrait of side 1 to 3: a whisper to that player (also the plug-in's request).
void Tou_Click(Client& client, int side);
// Every change of the box text: carries out a pending cut of the whisper prefix.
void Chat_Change(Client& client);
// The chat line as the line format builds it: Nickname & "说道: " & message, or for a whisper
// Nickname & the prefix without its "你" & message. Sets Params(1) for a whisper.
QString ChatLineSays(Client& client, const QString& message, bool whisper);
// The box text with the whisper prefix removed where it stands; false when no prefix is set or
// the box no longer holds it.
bool TakeWhisperPrefix(const Client& client, const QString& box, QString& message);
// Wires the chat box (keys, changes, focus), the portraits' clicks and TimerChat.
void InstallChatLine(Client& client);
