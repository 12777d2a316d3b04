#pragma once
#include <QString>
#include <cstdint>

struct Client;

// The item plug-in link as the main loop, the table reset and the dispatcher call it. Each call
// reaches the plug-in only while ItemPluginState is above 0 (SetUserinfo: whenever the object exists).
void ShutdownItemPlugin(Client& client, int16_t code);
// Starts the plug-in when it is not running; the state becomes 1 or 2, 0 when the start is refused,
// -1 when there is no plug-in. True when it runs.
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
// InitShowEnd: the hand's results are complete; the plug-in's score information is erased first.
void ItemPluginInitShowEnd(Client& client);
// setbankstate: 2 tells the plug-in that a window now covers the table.
void ItemPluginSetBankState(Client& client, int16_t state);
// UpdataMyProp: the plug-in's item display on (true) or off.
void ItemPluginUpdataMyProp(Client& client, bool on);
// FixBuffPos: the table window has been restored; the plug-in puts its item display back in place.
void ItemPluginFixBuffPos(Client& client);
// The main loop's plug-in step: request queue, score information, chest countdown.
void ItemPluginStep(Client& client);
