/*
 * Takes one packet off the receive ring and does the intake work for seat names and chat before
 * the main loop dispatches the command. Names collect in ServerSeatNames by seat; chat goes to the
 * item plug-in or to the chat display, depending on a marker in the packet.
 */
#include "session/packet_intake.h"

#include "core/general_helpers.h"
#include "core/tiles.h"
#include "net/packet_codec.h"
#include "plugin/item_plugin.h"
#include "social/chat_line.h"
#include "state/client.h"

namespace {

constexpr int kPluginMarkerAt = 236;
constexpr int kSeatNameLength = 16;

void AppendSeatName(ConnectionState& c) {
  const Packet& p = c.CurrentPacket;
  QString name;
  for (int i = kPayloadStart; i < kPayloadStart + kSeatNameLength && p[i] != 0; ++i) name.append(QChar(p[i]));
  // Names are appended until a table reset empties them, but never past the field's 16 bytes.
  QString& entry = c.ServerSeatNames[OneHotIndex(c.CurrentCommand.Seat)];
  // An entry of 10 characters given 8 more keeps the first 16 of the 18.
  entry = (entry + name).left(kSeatNameLength);
}

uint32_t PluginMarker(const Packet& p) {
  // The marker is big-endian: the bytes 0, 0, 1, 16 give 272.
  return (uint32_t{p[kPluginMarkerAt]} << 24) | (uint32_t{p[kPluginMarkerAt + 1]} << 16) |
         (uint32_t{p[kPluginMarkerAt + 2]} << 8) | uint32_t{p[kPluginMarkerAt + 3]};
}

void HandleChatPacket(Client& client) {
  ConnectionState& c = client.connection;
  const uint32_t marker = PluginMarker(c.CurrentPacket);
  if (marker == 272 || marker == 260) {
    if (client.social.ItemPluginState > 0) RelayToItemPlugin(client, c.CurrentPacket);
    return;
  }
  CommandRecord& cmd = c.CurrentCommand;
  ChatLine line;
  line.text = DecodeChatText(c.CurrentPacket);
  // cmd refers to CurrentCommand itself, so the masked and converted Seat is also what the
  // dispatcher sees afterwards.
  cmd.Seat &= 15;
  const uint8_t local = client.table.SeatTable[0].SeatBit;
  // Without both seat bits there is no relative side to work out, and Seat keeps its masked value.
  line.fromSide = local != 0 && cmd.Seat != 0;
  if (line.fromSide) cmd.Seat = static_cast<uint8_t>(RelativeSide(local, cmd.Seat));
  line.seat = cmd.Seat;
  line.kind = cmd.Params[0];
  line.phrase = cmd.Params[3];
  ShowReceivedChat(client, line);
  // Any line not from the local seat blinks the chat button, also one that came before seating.
  if (line.seat != 0) c.ChatBlinkCount = 8;
}

}  // namespace

void TakePacket(Client& client) {
  if (!TakeReceivedPacket(client)) return;
  const CommandRecord& cmd = client.connection.CurrentCommand;
  if (cmd.Command == CmdSeatName) {
    AppendSeatName(client.connection);
  } else if (cmd.Command == CmdChat) {
    HandleChatPacket(client);
  }
}
