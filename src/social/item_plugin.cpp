/*
 * Lends the plug-in the caller's own packet, which it may alter.
 */
#include "social/item_plugin.h"

#include "app/client.h"

void RelayToItemPlugin(Client& client, Packet& packet) {
  SocialState& s = client.social;
  if (s.ItemPluginState <= 0 || !s.ItemPlugin) return;
  s.ItemPlugin->Rec_MSG(packet);
}
