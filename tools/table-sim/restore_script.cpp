/*
 * Reads a hand through its const accessors and joins the packets that rebuild it into one byte
 * string, in the order result, header, seats and prompt, leaving the hand unchanged.
 */
#include "restore_script.h"

#include <array>

#include "core/general_helpers.h"
#include "core/packet.h"
#include "hand_script.h"
#include "packet_builder.h"

namespace table_sim {

namespace {

using testing_support::PacketBuilder;

// Matches the value in hand_script.cpp; changing one alone would give a restored prompt a
// different time.
constexpr int kTurnSeconds = 15;
constexpr int kDealtTiles = 53;  // thirteen to each seat and the dealer's fourteenth
constexpr uint8_t kConcealedPair = 0x10;

}  // namespace

bool IsReconnect(const QByteArray& packet) {
  return packet.size() > kCommandAt && static_cast<uint8_t>(packet[kCommandAt]) == CmdReconnect;
}

QByteArray RestorePackets(const HandScript& hand, uint8_t playerBit) {
  QByteArray out = PacketBuilder(CmdReconnectResult).Byte(15, 1);
  const std::array<int16_t, 4>& dice = hand.Dice();
  // Index 53 is the tile after the 53 dealt. It keeps its place for the whole hand, as later swaps
  // touch only tiles not yet taken.
  const int16_t indicator = hand.Wall()[kDealtTiles];
  out += PacketBuilder(CmdRestoreHeader)
             .Seat(hand.DealerBit())
             .Params(dice[0] + dice[1], dice[2] + dice[3], HandScript::WildOf(indicator), indicator);

  for (uint8_t bit : {1, 2, 4, 8}) {
    PacketBuilder b(CmdRestoreState);
    b.Seat(bit).Extra(static_cast<quint8>(hand.RiverCount(bit))).Params(0, hand.TilesTaken(), 0, 135);
    const std::vector<int16_t>& tiles = hand.Hand(bit);
    // Each tile takes two bytes, the marker and then the tile: the first at 16 and 17, the last
    // possible at 62 and 63.
    for (size_t k = 0; k < tiles.size() && k < 24; ++k) {
      b.Byte(static_cast<int>(16 + 2 * k), kConcealedPair);
      b.Byte(static_cast<int>(17 + 2 * k), static_cast<quint8>(tiles[k]));
    }
    out += b.Bytes();
  }
  if (hand.AwaitingPlayer()) out += PacketBuilder(CmdTurnPrompt).Seat(playerBit).Byte(100, kTurnSeconds);
  return out;
}

}  // namespace table_sim
