#include "social/item_plugin_link.h"

void ShutdownItemPlugin(Client&, int16_t) {}
void ItemPluginRecState(Client&, int16_t, bool) {}
void ItemPluginSetKeyDown(Client&, int16_t) {}
void ItemPluginUpdataMyProp(Client&, bool) {}
void ItemPluginFixBuffPos(Client&) {}
void ItemPluginStep(Client&) {}
