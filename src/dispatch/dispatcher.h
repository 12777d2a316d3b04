#pragma once
#include "net/packet_codec.h"

struct Client;

// Handles the one packet that TakePacket has just put into CurrentPacket and CurrentCommand, by its
// command number; every number without a branch goes whole to a running item plug-in. A branch may
// overwrite the record's Seat; no other field changes.
void DispatchServerCommand(Client& client, CommandRecord& cmd);
