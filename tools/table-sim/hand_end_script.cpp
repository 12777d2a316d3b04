/*
 * Turns the end of a hand into the packets that tell the client about it. A won hand passes
 * through three steps: MakeWin classifies the winning tiles, Settle turns that Win into fans,
 * coins and result items for the four seats, and WonHandEndPackets encodes those as one run of
 * bytes, which it returns rather than sends. A drawn hand needs no scoring, so SendDrawnHandEnd
 * writes straight to the server. Seats are named by bit (1, 2, 4, 8) while the arrays run 0 to 3,
 * with IndexOf joining the two.
 */
#include "hand_end_script.h"

#include <algorithm>
#include <cstdlib>

#include "core/packet.h"
#include "core/tiles.h"
#include "packet_builder.h"
#include "scripted_server.h"

namespace table_sim {

Win MakeWin(uint8_t winner, uint8_t discarder, uint8_t dealer, int16_t tile, std::vector<int16_t> hand,
            const Melds& melds, int16_t wild, bool onKongDraw) {
  // A self-drawn hand must already hold the winning tile: without it the count is not 3n + 2, and
  // HuPatternOf would miss an all-pungs hand.
  if (discarder) hand.push_back(tile);
  Win win;
  win.winner = winner;
  win.discarder = discarder;
  win.dealer = dealer;
  win.melds = melds;
  win.pattern = HuPatternOf(hand, melds, wild, onKongDraw);
  // Searched after the discard has joined, so winning on a discarded wild tile also rules out hard
  // hu.
  win.hardHu = std::find(hand.begin(), hand.end(), wild) == hand.end();
  return win;
}

namespace {

using testing_support::PacketBuilder;

int IndexOf(uint8_t bit) { return bit == 8 ? 3 : bit == 4 ? 2 : bit == 2 ? 1 : 0; }

// Result items as the board numbers them.
enum Item : size_t {
  ItemPattern = 0,
  ItemDragonKongs = 1,
  ItemWildKongs = 2,
  ItemExposedKongs = 3,
  ItemConcealedKongs = 4,
  ItemHardHu = 5,
  ItemDiscarder = 6,
  ItemDealer = 9,
  ItemSelfDrawn = 10,
  ItemCurrency = 13,
  ItemScoreSign = 14,  // the fourth message's Params(2): 0 would negate the hand score
};

int BaseFans(int pattern) {
  int fans = 0;
  // The mask strips HuOnKongDraw (16) so that the base pattern can be matched: 18 is HuAllPungs
  // for 2 fans, and the kong draw adds 1 below, giving 3.
  switch (pattern & 15) {
    case HuAllPungs: fans = 2; break;
    case HuOneSuit: fans = 3; break;
    case HuOneSuitPungs: fans = 5; break;
    default: fans = 1; break;
  }
  return fans + ((pattern & HuOnKongDraw) ? 1 : 0);
}

// A signed 64-bit value little-endian from `at`, two's complement.
PacketBuilder& Signed64(PacketBuilder& p, int at, qint64 value) {
  // Shifting the unsigned form keeps the sign bits intact: -20 goes out as EC followed by seven FF
  // bytes.
  const auto v = static_cast<quint64>(value);
  for (int i = 0; i < 8; ++i) p.Byte(at + i, static_cast<quint8>(v >> (8 * i)));
  return p;
}

}  // namespace

void SendDrawnHandEnd(testing_support::ScriptedServer& server, const std::function<void(const QString&)>& log) {
  if (server.Connected())
    for (quint8 seat : {1, 2, 4, 8}) {
      // Params(1) 1: the coin result (0) as it stands; Params(3) no fan.
      server.Send(PacketBuilder(CmdHandScore).Seat(seat).Param(1, 1));
    }
  if (log) log(QStringLiteral("hand: drawn, four hand scores of 0"));
}

int HandFans(const Win& w) {
  const Melds& m = w.melds;
  // A concealed kong is worth two fans, the other kinds one; Settle doubles the concealed count in
  // the result items to match.
  int fans = BaseFans(w.pattern) + m.exposedKongs + 2 * m.concealedKongs + m.redKongs + m.wildKongs;
  if (w.hardHu) ++fans;
  if (w.winner == w.dealer) ++fans;
  if (w.discarder == 0) ++fans;
  return fans;
}

std::array<SeatScore, 4> Settle(const Win& w) {
  std::array<SeatScore, 4> s{};
  for (SeatScore& seat : s) {
    seat.items[ItemCurrency] = 1;
    seat.items[ItemScoreSign] = 1;
  }
  SeatScore& winner = s[static_cast<size_t>(IndexOf(w.winner))];
  const int fans = HandFans(w);
  winner.items[ItemPattern] = static_cast<int16_t>(w.pattern);
  winner.items[ItemDragonKongs] = static_cast<int16_t>(w.melds.redKongs);
  winner.items[ItemWildKongs] = static_cast<int16_t>(w.melds.wildKongs);
  winner.items[ItemExposedKongs] = static_cast<int16_t>(w.melds.exposedKongs);
  winner.items[ItemConcealedKongs] = static_cast<int16_t>(2 * w.melds.concealedKongs);
  winner.items[ItemHardHu] = w.hardHu ? 1 : 0;
  winner.items[ItemDealer] = w.winner == w.dealer ? 1 : 0;
  winner.items[ItemSelfDrawn] = w.discarder == 0 ? 1 : 0;
  for (uint8_t bit : {1, 2, 4, 8}) {
    // With a discarder, the two uninvolved seats keep zero coins and fans; without one, only the
    // winner is skipped.
    if (bit == w.winner || (w.discarder != 0 && bit != w.discarder)) continue;
    SeatScore& payer = s[static_cast<size_t>(IndexOf(bit))];
    // On a plain hand the discarder's 点炮 is a fan of its own.
    payer.fans = fans + (w.discarder != 0 && w.pattern == HuPlain ? 1 : 0);
    payer.coins = -kStakePerFan * payer.fans;
    if (bit == w.discarder) payer.items[ItemDiscarder] = 1;
    // Payer coins are negative, so this adds: a self-drawn hand of 4 fans costs each payer 80 and
    // brings the winner 240.
    winner.coins -= payer.coins;
    // Every payer owes the same fans, so repeating the assignment is harmless; it also gives the
    // winner the extra fan of a plain discard win.
    winner.fans = payer.fans;
  }
  return s;
}

QByteArray HuPacket(uint8_t winner, int16_t tile) {
  return PacketBuilder(CmdAction).Seat(winner).Params(ActionHu, 0, 0, tile);
}

QByteArray WonHandEndPackets(const std::array<SeatScore, 4>& scores,
                             const std::array<std::vector<int16_t>, 4>& concealed, uint8_t playerBit,
                             const HandEndTexts& texts) {
  QByteArray out;
  for (uint8_t bit : {1, 2, 4, 8}) {
    if (bit == playerBit) continue;
    // Four tiles a message, the first of them in the last word.
    const std::vector<int16_t>& hand = concealed[static_cast<size_t>(IndexOf(bit))];
    for (size_t i = 0; i < hand.size(); i += 4) {
      PacketBuilder reveal(CmdRevealHand);
      reveal.Seat(bit);
      // Thirteen tiles make four messages, the last setting only word 3.
      for (size_t k = 0; k < 4 && i + k < hand.size(); ++k) reveal.Param(static_cast<int>(3 - k), hand[i + k]);
      out += reveal.Bytes();
    }
  }
  for (uint8_t bit : {1, 2, 4, 8}) {
    const SeatScore& s = scores[static_cast<size_t>(IndexOf(bit))];
    PacketBuilder score(CmdHandScore);
    score.Seat(bit).Param(1, 1).Param(3, s.fans & 0xFF);
    Signed64(score, kPayloadStart, s.coins);
    if (bit == 8) score.Gbk(36, texts.handText.left(10));
    out += score.Bytes();
  }
  for (uint8_t bit : {1, 2, 4, 8}) {
    const size_t index = static_cast<size_t>(IndexOf(bit));
    const SeatScore& s = scores[index];
    for (size_t m = 0; m < 4; ++m) {
      PacketBuilder items(CmdResultItems);
      // Message m carries items 4m to 4m + 3, so ItemScoreSign (14) falls in the third word of the
      // last one.
      items.Seat(bit).Params(s.items[4 * m], s.items[4 * m + 1], s.items[4 * m + 2], s.items[4 * m + 3]);
      // Only the magnitude goes here; the signed total travels in the fourth message.
      const auto subtotal = static_cast<quint64>(std::abs(s.coins));
      for (int i = 0; i < 8; ++i) items.Byte(78 + i, static_cast<quint8>(subtotal >> (8 * i)));
      if (m == 3) {
        Signed64(items, kPayloadStart, s.coins);
        items.Gbk(24, texts.levelTitles[index].left(8));
      }
      out += items.Bytes();
    }
  }
  return out;
}

}  // namespace table_sim
