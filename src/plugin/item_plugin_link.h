#pragma once
#include <QString>
#include <cstdint>

struct Client;

// The item plug-in link as the main loop, the table reset and the dispatcher call it. Each call
// reaches the plug-in only while ItemPluginState is above 0 (SetUserinfo: whenever the object exists).
void ShutdownItemPlugin(Client& client, int16_t code);
// Starts the plug-in of "<program folder>/plugin/tools/Tolvane.Mervask.so": the state becomes 1 or
// 2; 0 when Initdll refuses; -1 with no connection, no library or no object. True when it runs.
bool InitItemPlugin(Client& client);
void ItemPluginRecState(Client& client, int16_t what, bool on);
void ItemPluginRecStateOfSide(Client& client, int16_t what, bool on, int16_t side);
void ItemPluginClearUser(Client& client, int16_t side);
bool ItemPluginAinit(Client& client, const QString& file);
// True when the plug-in took the player or there is no plug-in object to tell.
bool ItemPluginSetUserinfo(Client& client, const QString& nickname, const QString& account, uint8_t seatBit,
                           int16_t side, bool hasCredit, uint8_t sex, const QString& bracket, const QString& faceCode);
// Once per hand (until ResetTableLayout clears ItemsResetDone): the item pictures and label put
// away and the plug-in told that a new hand is shown.
void ResetItemsForNewHand(Client& client);
void ItemPluginSetKeyDown(Client& client, int16_t key);
// setbankstate: 2 tells the plug-in that a window now covers the table.
void ItemPluginSetBankState(Client& client, int16_t state);
// UpdataMyProp: the plug-in's item display on (true) or off.
void ItemPluginUpdataMyProp(Client& client, bool on);
// FixBuffPos: the table window has been restored; the plug-in puts its item display back in place.
void ItemPluginFixBuffPos(Client& client);
// InitShowEnd: the hand's results are complete.
void ItemPluginInitShowEnd(Client& client);
void ItemPluginInitShowNext(Client& client, bool on);
void ItemPluginShowGif(Client& client, bool on);

// The request queue, the first part of the main loop's plug-in step: at most 64 requests a tick.
// False when a request's handler shut the plug-in down, which leaves the rest of the step.
bool ServePluginRequests(Client& client);
void ShowPluginLabel(Client& client, const QString& text, const QList<int32_t>& geometry,
                     const QList<int32_t>& style);
void ShowPluginMessage(Client& client, const QString& text);

// The item bank button, the video over the local portrait and its hide (the table's MouseMove).
void Bank_Click(Client& client);
void Proponeself_MouseMove(Client& client, double x, double y);
void HideItemVideo(Client& client);
// Removes the created chests and hides chest 0.
void RemoveChests(Client& client);
// Wires Bank, Proponeself and the chests to their handlers and makes TimerProp.
void InstallItemPluginControls(Client& client);
