#pragma once
#include <cstdint>

struct Client;

// The item plug-in link as the main loop and the table reset call it. The plug-in host arrives
// with its own work; until then there is never a running plug-in and these do nothing.
void ShutdownItemPlugin(Client& client, int16_t code);
void ItemPluginRecState(Client& client, int16_t what, bool on);
void ItemPluginSetKeyDown(Client& client, int16_t key);
// UpdataMyProp: the plug-in's item display on (true) or off.
void ItemPluginUpdataMyProp(Client& client, bool on);
// The main loop's plug-in step: request queue, score information, chest countdown.
void ItemPluginStep(Client& client);
