/*
 * Plays two hands among four scripted seats and writes out the packets a spectator would get. The
 * constructor deals the first hand, LoginAnswer plays some turns unseen and sends the resulting
 * position, and each NextStep call then carries play forward. Hands, wall, last discard and seat
 * in turn are shared state, so LoginAnswer must run exactly once, before the first NextStep. Seats
 * travel as bits 1, 2, 4 and 8, and IndexOf turns them into array indexes.
 */
#include "spectator_script.h"

#include <algorithm>

#include "core/general_helpers.h"
#include "core/packet.h"
#include "core/tiles.h"
#include "bot_play.h"
#include "hand_end_script.h"
#include "hand_rules.h"
#include "hand_script.h"
#include "packet_builder.h"
#include "seating_script.h"

namespace table_sim {

namespace {

using testing_support::PacketBuilder;

constexpr uint8_t kConcealedPair = 0x10;
constexpr int kDealtTiles = 53;  // thirteen to each seat and the dealer's fourteenth

// Nickname and level are decoded as UTF-8, account and face as Latin-1, so the latter two must
// stay plain ASCII.
struct Player {
  const char* account;
  const char* nickname;
  const char* face;
  quint8 sex;
  quint64 coins;
  const char* level;
};

// By seat bit 1, 2, 4, 8; the watched player sits at bit 4.
const Player kPlayers[4] = {{"sim-east", "东风客", "w1", 1, 5200, "高手"},
                            {"sim-south", "南山客", "m10", 0, 3100, "新手"},
                            {"sim-watched", "观战对象", "m1", 1, 1000, "新手"},
                            {"sim-north", "北海客", "w8", 0, 8800, "雀圣"}};

// A player's CmdUserInfo as a spectator gets it: seat bit, nickname, face, sex, coins, level,
// account and user id.
QByteArray Record(const Player& p, quint8 seat, uint64_t id) {
  PacketBuilder b(CmdUserInfo);
  b.Seat(seat)
      .Gbk(16, QString::fromUtf8(p.nickname))
      .Gbk(48, QString::fromLatin1(p.face))
      .Byte(64, p.sex)
      .Gbk(112, QString::fromUtf8(p.level))
      .Gbk(168, QString::fromLatin1(p.account));
  for (int i = 0; i < 8; ++i) b.Byte(96 + i, static_cast<quint8>(p.coins >> (8 * i)));
  // Low byte first: id 1001 is 0x3E9, so byte 226 gets 0xE9 and byte 227 gets 0x03.
  for (int i = 0; i < 8; ++i) b.Byte(226 + i, static_cast<quint8>(id >> (8 * i)));
  return b.Bytes();
}

int Count(const std::vector<int16_t>& hand, int16_t tile) {
  return static_cast<int>(std::count(hand.begin(), hand.end(), tile));
}

// The hand must hold at least `count` copies; otherwise find returns end(), which erase must not
// be given. The other tiles keep their order.
void Take(std::vector<int16_t>& hand, int16_t tile, int count) {
  for (int k = 0; k < count; ++k) hand.erase(std::find(hand.begin(), hand.end(), tile));
}

QString Hex(int value) { return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')); }

}  // namespace

SpectatorScript::SpectatorScript(uint64_t watchedId, quint32 seed) : watched_id_(watchedId), random_(seed) {
  NewHand();
}

// Resets what belongs to a single hand; the counters, the hand number and the last winner run on
// across both hands.
void SpectatorScript::NewHand() {
  wall_ = FullWall();
  // Swaps each place from the last down with a random place at or below it. Wall, dice and dealer
  // draw on one generator in this order, so reordering them changes the hand a seed gives.
  for (size_t i = wall_.size() - 1; i > 0; --i) std::swap(wall_[i], wall_[random_() % (i + 1)]);
  for (int16_t& die : dice_) die = static_cast<int16_t>(1 + random_() % 6);
  dealer_ = static_cast<uint8_t>(1 << (random_() % 4));
  next_ = 0;
  // The undealt wall is next_ up to but not including back_: Front takes from one end, Back from
  // the other.
  back_ = wall_.size();
  for (auto& hand : hands_) hand.clear();
  melds_.fill(Melds{});
  river_.fill(0);
  last_discard_ = 0;
  // Three rounds of four from the dealer, one more each and the dealer's fourteenth, as dealt.
  for (int round = 0; round < 4; ++round) {
    uint8_t seat = dealer_;
    for (int k = 0; k < 4; ++k, seat = HandScript::NextSeat(seat))
      for (int n = 0; n < (round < 3 ? 4 : 1); ++n) hands_[IndexOf(seat)].push_back(Front());
  }
  hands_[IndexOf(dealer_)].push_back(Front());
  // Taken after the 53 dealt tiles, so it is in no hand, and next_ stands at 54 when play begins.
  indicator_ = Front();
  wild_ = HandScript::WildOf(indicator_);
  turn_ = dealer_;
}

QByteArray SpectatorScript::LoginAnswer(int turns) {
  // A spectator never has a turn to time out, so no idle limit.
  return LoginAccepted(0) + TableEntered(dealer_) + Snapshot(turns);
}

// Plays on the live hand and cannot be repeated: a second call would make the seat in turn discard
// without a draw. At least one turn is needed, or the dealer would still hold fourteen tiles when
// NextStep draws.
QByteArray SpectatorScript::Snapshot(int turns) {
  // Plain turns before the spectator arrives: the dealer discards first, then each seat draws and
  // discards.
  QByteArray unseen;
  for (int k = 0; k < turns; ++k) {
    // The dealer's fourteenth tile stands in for the first draw, so 14 turns make 13 draws and
    // move next_ from 54 to 67.
    if (k > 0) DrawFor(turn_, false, unseen);
    DiscardFor(turn_, unseen);
    turn_ = HandScript::NextSeat(turn_);
  }
  last_discard_ = 0;  // the snapshot names no discard that could still be claimed
  discards_ = 0;
  Say(QStringLiteral("spectator: dealer seat %1, %2 turns played, %3 tiles left").arg(dealer_).arg(turns).arg(TilesLeft()));

  QByteArray out = PacketBuilder(CmdRestoreHeader)
                       .Seat(dealer_)
                       .Params(dice_[0] + dice_[1], dice_[2] + dice_[3], wild_, indicator_);
  for (uint8_t bit : {1, 2, 4, 8}) {
    const int i = IndexOf(bit);
    // The unwatched seats get ids 1001, 1002 and 1008.
    out += Record(kPlayers[i], bit, bit == WatchedBit() ? watched_id_ : 1000 + static_cast<uint64_t>(bit));
  }
  for (uint8_t bit : {1, 2, 4, 8}) {
    const std::vector<int16_t>& tiles = hands_[IndexOf(bit)];
    PacketBuilder b(CmdRestoreState);
    b.Seat(bit)
        .Extra(static_cast<quint8>(river_[IndexOf(bit)]))
        .Params(0, static_cast<int16_t>(next_), 0, static_cast<int16_t>(135 - (wall_.size() - back_)));
    // Each tile takes two bytes, the marker and then the tile: the second is at 18 and 19. The cap
    // of 24 ends the list at byte 63.
    for (size_t k = 0; k < tiles.size() && k < 24; ++k) {
      b.Byte(static_cast<int>(16 + 2 * k), kConcealedPair);
      b.Byte(static_cast<int>(17 + 2 * k), static_cast<quint8>(tiles[k]));
    }
    out += b.Bytes();
  }
  return out;
}

// The real tile goes into the hand, but the packet names it for the watched seat only and carries
// 0 for the rest. It is appended last, which lets callers read the drawn tile as hand.back(). At
// the wall's end nothing is changed or written.
bool SpectatorScript::DrawFor(uint8_t seat, bool fromBack, QByteArray& out) {
  if (TilesLeft() <= 0) return false;
  const int16_t tile = fromBack ? Back() : Front();
  hands_[IndexOf(seat)].push_back(tile);
  out += PacketBuilder(CmdDrawOne).Seat(seat).Param(3, seat == WatchedBit() ? tile : 0);
  return true;
}

// Leaves the tile and its discarder for the next NextStep, which offers them to the other seats.
// The turn is not moved here; callers do that.
void SpectatorScript::DiscardFor(uint8_t seat, QByteArray& out) {
  std::vector<int16_t>& hand = hands_[IndexOf(seat)];
  const int16_t tile = PickDiscard(hand, wild_, random_);
  Take(hand, tile, 1);
  ++river_[IndexOf(seat)];
  ++discards_;
  last_discard_ = tile;
  last_discarder_ = seat;
  out += PacketBuilder(CmdDiscard).Seat(seat).Param(3, tile);
}

// Searches in turn order from the discarder, so when two seats could win, the nearer one does. The
// tile is tried on a copy, leaving the real hands as they are.
uint8_t SpectatorScript::WinnerOn(int16_t tile) const {
  for (uint8_t seat = HandScript::NextSeat(last_discarder_); seat != last_discarder_; seat = HandScript::NextSeat(seat)) {
    std::vector<int16_t> hand = hands_[IndexOf(seat)];
    hand.push_back(tile);
    if (IsWinningHand(hand, wild_)) return seat;
  }
  return 0;
}

// A discarder of 0 marks a win without another seat's discard, with the tile already in the
// winner's hand; on a discard the hand still lacks it. Must run before endHand, whose NewHand
// clears the hands and melds read here.
void SpectatorScript::WonHandEnd(uint8_t winner, uint8_t discarder, int16_t tile, bool onKongDraw, QByteArray& out) {
  const size_t w = static_cast<size_t>(IndexOf(winner));
  const Win win = MakeWin(winner, discarder, dealer_, tile, hands_[w], melds_[w], wild_, onKongDraw);
  HandEndTexts texts;
  texts.handText = QStringLiteral("第%1局").arg(hand_number_);
  for (size_t i = 0; i < 4; ++i) texts.levelTitles[i] = QString::fromUtf8(kPlayers[i].level);
  out += HuPacket(winner, tile);
  out += WonHandEndPackets(Settle(win), hands_, WatchedBit(), texts);
  ++claims_;
  if (winner != WatchedBit()) ++others_claims_;
  winner_ = winner;
  Say(QStringLiteral("spectator: seat %1 wins hand %2").arg(winner).arg(hand_number_));
}

uint8_t SpectatorScript::ClaimerOf(int16_t tile) const {
  if (tile == RedDragonTile || tile == wild_) return 0;
  uint8_t seat = HandScript::NextSeat(last_discarder_);
  for (int k = 0; k < 3; ++k, seat = HandScript::NextSeat(seat))
    if (Count(hands_[IndexOf(seat)], tile) >= 2) return seat;
  return 0;
}

// Declares one kong at most, the first that hand order offers. The caller draws a replacement and
// calls again until none is left.
bool SpectatorScript::OwnKong(uint8_t seat, QByteArray& out) {
  std::vector<int16_t>& hand = hands_[IndexOf(seat)];
  for (int16_t t : hand) {
    const bool single = t == RedDragonTile || t == wild_;
    if (!single && Count(hand, t) < 4) continue;
    const int16_t action = single ? ActionSingleKong : ActionConcealedKong;
    // Erasing invalidates the loop's iterators, which is harmless only because this branch returns
    // before the next pass; `t` is a copy and stays usable.
    Take(hand, t, single ? 1 : 4);
    Melds& m = melds_[IndexOf(seat)];
    if (single) {
      ++(t == wild_ ? m.wildKongs : m.redKongs);
    } else {
      ++m.concealedKongs;
      m.tiles.push_back(t);
    }
    out += PacketBuilder(CmdAction).Seat(seat).Params(action, single ? 0 : t, single ? 0 : t, t);
    ++claims_;
    if (seat != WatchedBit()) ++others_claims_;
    Say(QStringLiteral("seat %1 kong %2 of %3").arg(seat).arg(action).arg(Hex(t)));
    return true;
  }
  return false;
}

// Replays NewHand's deal from the finished hands, with `given` counting how far each seat has got.
// The loops must match those in NewHand, and no tile may have left a hand yet.
QByteArray SpectatorScript::Deal() {
  QByteArray out = PacketBuilder(CmdHandStart).Seat(dealer_).Params(dice_[0], dice_[1], dice_[2], dice_[3]);
  std::array<size_t, 4> given{};
  auto give = [&](uint8_t seat, int count) {
    const std::vector<int16_t>& hand = hands_[IndexOf(seat)];
    std::array<int16_t, 4> tiles{};
    // A single tile goes in the last of the four places, i = 3, leaving the first three 0; four
    // tiles fill them all.
    for (int i = 4 - count; i < 4; ++i) tiles[static_cast<size_t>(i)] = hand[given[static_cast<size_t>(IndexOf(seat))]++];
    if (seat != WatchedBit()) tiles.fill(0);
    out += PacketBuilder(count == 4 ? CmdDealFour : CmdDrawOne).Seat(seat).Params(tiles[0], tiles[1], tiles[2], tiles[3]);
  };
  for (int round = 0; round < 4; ++round) {
    uint8_t seat = dealer_;
    for (int k = 0; k < 4; ++k, seat = HandScript::NextSeat(seat)) give(seat, round < 3 ? 4 : 1);
  }
  give(dealer_, 1);
  out += PacketBuilder(CmdWildTile).Params(0, 0, wild_, indicator_).Byte(16, 1);
  Say(QStringLiteral("spectator: hand %1, dealer seat %2, wild %3").arg(hand_number_).arg(dealer_).arg(Hex(wild_)));
  return out;
}

// Tries a pending deal, then a win on the last discard, then a claim of it, and only then an
// ordinary turn. A winning seat therefore goes ahead of one that could only claim. A step stops at
// a discard or at the hand's end.
QByteArray SpectatorScript::NextStep() {
  QByteArray out;
  if (finished_) return out;
  // After the first hand the next one is set up at once, but its packets wait for the following
  // call through deal_pending_. After the second, finished_ makes later calls return empty.
  auto endHand = [&](bool won) {
    if (!won) Say(QStringLiteral("spectator: hand %1 ends, the wall is used up").arg(hand_number_));
    if (hand_number_ == 2) {
      finished_ = true;
      return;
    }
    ++hand_number_;
    NewHand();
    deal_pending_ = true;
  };
  if (deal_pending_) {
    deal_pending_ = false;
    out = Deal();
    DiscardFor(dealer_, out);
    turn_ = HandScript::NextSeat(dealer_);
    return out;
  }
  if (const uint8_t winner = last_discard_ ? WinnerOn(last_discard_) : 0) {
    WonHandEnd(winner, last_discarder_, last_discard_, false, out);
    endHand(true);
    return out;
  }
  if (const uint8_t claimer = last_discard_ ? ClaimerOf(last_discard_) : 0) {
    const int16_t t = last_discard_;
    std::vector<int16_t>& hand = hands_[IndexOf(claimer)];
    const bool kong = Count(hand, t) >= 3;
    Take(hand, t, kong ? 3 : 2);
    Melds& m = melds_[IndexOf(claimer)];
    ++(kong ? m.exposedKongs : m.pungs);
    m.tiles.push_back(t);
    --river_[IndexOf(last_discarder_)];
    // Cleared because the tile now lies in a meld; left set, it could be won or claimed again.
    last_discard_ = 0;
    out += PacketBuilder(CmdAction).Seat(claimer).Params(kong ? ActionExposedKong : ActionPeng, t, t, t);
    ++claims_;
    if (claimer != WatchedBit()) ++others_claims_;
    Say(QStringLiteral("seat %1 %2 %3").arg(claimer).arg(kong ? "kongs" : "pengs").arg(Hex(t)));
    // Only a kong draws a replacement. From thirteen tiles a peng leaves eleven, while a kong
    // leaves ten and the draw makes eleven, so both go on to discard from the same count.
    if (kong && !DrawFor(claimer, true, out)) {
      endHand(false);
      return out;
    }
    if (IsWinningHand(hand, wild_)) {
      WonHandEnd(claimer, 0, hand.back(), kong, out);
      endHand(true);
      return out;
    }
    DiscardFor(claimer, out);
    turn_ = HandScript::NextSeat(claimer);
    return out;
  }
  if (!DrawFor(turn_, false, out)) {
    endHand(false);
    return out;
  }
  bool kongDraw = false;
  // Each replacement comes from the back of the wall and may itself allow another kong. Any kong
  // here marks a later win in this step as made on a kong draw.
  while (OwnKong(turn_, out)) {
    if (!DrawFor(turn_, true, out)) {
      endHand(false);
      return out;
    }
    kongDraw = true;
  }
  const std::vector<int16_t>& hand = hands_[IndexOf(turn_)];
  if (IsWinningHand(hand, wild_)) {
    WonHandEnd(turn_, 0, hand.back(), kongDraw, out);
    endHand(true);
    return out;
  }
  DiscardFor(turn_, out);
  turn_ = HandScript::NextSeat(turn_);
  return out;
}

}  // namespace table_sim
