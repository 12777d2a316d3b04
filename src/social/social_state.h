#pragma once
// Run state of chat, the player card and the item plug-in link.

#include <cstdint>
#include <memory>

#include "social/item_plugin.h"

struct SocialState {
  // -1 unavailable, 0 stopped, 1 running, 2 running with treasure chests.
  int16_t ItemPluginState = 0;
  std::unique_ptr<ItemPluginObject> ItemPlugin;
};
