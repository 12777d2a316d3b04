#pragma once
// A laid-out table at the start of a hand whose server commands go through the dispatcher as the
// main loop hands them over: the packet into CurrentPacket, its header decoded.
#include "dispatch/dispatcher.h"
#include "support/packet_builder.h"
#include "table/hand_fixture.h"

struct HandDispatchTable : HandTable {
  explicit HandDispatchTable(float scale = 1.0f, int16_t wall_front = 0) : HandTable(scale, wall_front) {}
  void Dispatch(const testing_support::PacketBuilder& packet) {
    client.connection.CurrentPacket = packet.ToPacket();
    client.connection.CurrentCommand = DecodeCommandRecord(client.connection.CurrentPacket);
    DispatchServerCommand(client, client.connection.CurrentCommand);
  }
  // A concealed row of `count` tiles for side 0, dealt from the wall.
  void HoldTiles(int count) {
    for (int i = 0; i < count; ++i) Draw(0, static_cast<int16_t>(0x81 + i % 9));
  }
};
