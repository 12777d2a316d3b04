#pragma once
// The item plug-in object as the rest of the client calls it. The plug-in lies outside the
// program; every call is made only while ItemPluginState is above 0. Further methods come with
// the plug-in host.

#include "core/packet.h"

struct Client;

class ItemPluginObject {
 public:
  virtual ~ItemPluginObject() = default;
  // A whole received packet handed to the plug-in.
  virtual void Rec_MSG(Packet& packet) = 0;
};

// Relays a received packet to the plug-in when it runs; nothing otherwise.
void RelayToItemPlugin(Client& client, Packet& packet);
