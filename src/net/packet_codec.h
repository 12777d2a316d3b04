#pragma once
// The two packet rings and the codec between them and the socket. Every sender appends a whole
// packet to SendRing; the socket's data event appends bytes to ReceiveRing.

#include <cstdint>

#include "core/packet.h"

struct Client;

// Builds a packet from cmd (and ChatText for CmdChat), stamps SessionBytes and queues it on the
// send ring. CmdChat with an empty ChatText queues nothing.
void SendCommand(Client& client, CommandRecord& cmd);
// Stamps SessionBytes into the caller's packet and queues it as it stands.
void QueueRawPacket(Client& client, Packet& packet);
// Moves the next whole packet off the receive ring into CurrentPacket, keeps its SessionBytes and
// decodes CurrentCommand; false (with a warning) when fewer than 272 bytes wait.
bool TakeReceivedPacket(Client& client);
// Empties both rings (by their indices) before a new connection.
void ResetRings(Client& client);

// Bytes waiting in a ring between its read and write index.
int RingQueuedBytes(int32_t readIndex, int32_t writeIndex);
int SendQueuedBytes(const Client& client);
int ReceiveQueuedBytes(const Client& client);
// Moves the next whole packet off the send ring (the main loop's send step); false when fewer
// than 272 bytes are queued.
bool TakeSendPacket(Client& client, Packet& out);
