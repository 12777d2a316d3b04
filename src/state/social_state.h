#pragma once
// State of the chat, the web panels and the item plug-in link that other subsystems read.

#include <QString>
#include <cstdint>
#include <memory>

class ItemPluginObject;  // social/item_plugin.h

struct ItemPluginDeleter {
  void operator()(ItemPluginObject* plugin) const;
};

enum ItemPluginStates : int16_t { PluginUnavailable = -1, PluginStopped = 0, PluginRunning = 1, PluginWithChests = 2 };

struct SocialState {
  int16_t ItemPluginState = PluginUnavailable;
  std::unique_ptr<ItemPluginObject, ItemPluginDeleter> ItemPlugin;
  int16_t ItemPluginLoaded = 0;
  int16_t ChatAllowed = -1;
  int16_t WhisperTarget = 0;  // the seat bit of the whisper being typed
  QString WhisperPrefix;
  int16_t NoticePanelFailed = 0;
  int16_t ItemsResetDone = 0;
  int16_t ChestChosen = 0;
  int16_t ChestPickRunning = 0;
  int16_t ChestPickTicks = 0;
  int16_t ChestPickCountdown = 0;
};
