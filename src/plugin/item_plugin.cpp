/*
 * Destroys plug-in objects through their virtual destructor and relays received packets, which the
 * plug-in may change in place.
 */
#include "plugin/item_plugin.h"

#include "state/client.h"

void ItemPluginDeleter::operator()(ItemPluginObject* plugin) const { delete plugin; }

void RelayToItemPlugin(Client& client, Packet& packet) {
  SocialState& s = client.social;
  if (s.ItemPluginState <= 0 || !s.ItemPlugin) return;
  s.ItemPlugin->Rec_MSG(packet);
}
