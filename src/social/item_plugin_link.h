#pragma once
#include <cstdint>

struct Client;

// The item plug-in link as the main loop, the table window and the table reset call it. Every call
// is made only while ItemPluginState is above 0; no plug-in host is linked into this build, so no
// plug-in ever runs and the calls have nothing to do.
void ShutdownItemPlugin(Client& client, int16_t code);
void ItemPluginRecState(Client& client, int16_t what, bool on);
void ItemPluginSetKeyDown(Client& client, int16_t key);
// UpdataMyProp: the plug-in's item display on (true) or off.
void ItemPluginUpdataMyProp(Client& client, bool on);
// FixBuffPos: the table window has been restored; the plug-in puts its item display back in place.
void ItemPluginFixBuffPos(Client& client);
// The main loop's plug-in step: request queue, score information, chest countdown.
void ItemPluginStep(Client& client);
