#pragma once
#include "net/packet_codec.h"

struct Client;

// Handles the one packet that TakePacket has just put into CurrentPacket and CurrentCommand. The
// command handlers arrive with the server command handling; until then nothing is handled here.
void DispatchServerCommand(Client& client, CommandRecord& cmd);
