#pragma once
#include "net/packet_codec.h"

struct Client;

// Handles the one packet that TakePacket has just put into CurrentPacket and CurrentCommand, by its
// command number.
void DispatchServerCommand(Client& client, CommandRecord& cmd);
