#pragma once
#include <cstdint>
#include <memory>

#include "social/item_plugin.h"

// State of the chat, the web panels and the item plug-in link that other subsystems read.
enum ItemPluginStates : int16_t { PluginUnavailable = -1, PluginStopped = 0, PluginRunning = 1, PluginWithChests = 2 };

struct SocialState {
  int16_t ItemPluginState = PluginUnavailable;
  int16_t ItemPluginLoaded = 0;
  int16_t ChatAllowed = -1;
  int16_t NoticePanelFailed = 0;
  int16_t ItemsResetDone = 0;
  int16_t ChestChosen = 0;
  int16_t ChestPickRunning = 0;
  int16_t ChestPickTicks = 0;
  int16_t ChestPickCountdown = 0;
  // The plug-in object; called only while ItemPluginState is above 0.
  std::unique_ptr<ItemPluginObject> ItemPlugin;
};
