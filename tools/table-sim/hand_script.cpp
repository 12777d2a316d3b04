#include "hand_script.h"

#include <algorithm>

#include "core/packet.h"
#include "core/tiles.h"
#include "hand_end_script.h"
#include "packet_builder.h"
#include "scripted_server.h"

namespace table_sim {

namespace {

using testing_support::PacketBuilder;

constexpr int kTurnSeconds = 15;

QString Hex(int value) { return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')); }

// The indicator is the first tile after the deal: 13 tiles to each seat and the dealer's 14th.
constexpr size_t kIndicatorAt = 4 * 13 + 1;

int Count(const std::vector<int16_t>& hand, int16_t tile) {
  return static_cast<int>(std::count(hand.begin(), hand.end(), tile));
}

// Takes `count` copies of tile out of the hand; false (the hand unchanged) when it holds fewer.
bool Take(std::vector<int16_t>& hand, int16_t tile, int count) {
  if (Count(hand, tile) < count) return false;
  for (int k = 0; k < count; ++k) hand.erase(std::find(hand.begin(), hand.end(), tile));
  return true;
}

// The claims a hand of 3n + 1 tiles may make on another seat's discard: only the discard of the
// seat before it is offered, so the chi is always allowed by seat.
int ClaimsOnDiscard(const std::vector<int16_t>& hand, int16_t tile) {
  int mask = 0;
  if (Count(hand, tile) >= 2) mask |= ActionPeng;
  if (Count(hand, tile) >= 3) mask |= ActionExposedKong;
  const int16_t suit = tile & 0xF0, rank = tile & 0x0F;
  auto has = [&](int r) { return r >= 1 && r <= 9 && Count(hand, static_cast<int16_t>(suit | r)) > 0; };
  if (suit != 0x10 &&
      ((has(rank - 2) && has(rank - 1)) || (has(rank - 1) && has(rank + 1)) || (has(rank + 1) && has(rank + 2))))
    mask |= ActionChi;
  return mask;
}

// The kongs a hand of 3n + 2 tiles may declare on its own turn.
int OwnTurnKongs(const std::vector<int16_t>& hand, int16_t wild) {
  int mask = 0;
  for (int16_t t : hand) {
    if (t == 0x15 || t == 0x16 || t == wild)
      mask |= ActionSingleKong;
    else if (Count(hand, t) == 4)
      mask |= ActionConcealedKong;
  }
  return mask;
}

}  // namespace

std::vector<int16_t> FullWall() {
  std::vector<int16_t> wall;
  for (int16_t suit : {0x80, 0x40, 0x20})
    for (int16_t rank = 1; rank <= 9; ++rank)
      for (int copy = 0; copy < 4; ++copy) wall.push_back(static_cast<int16_t>(suit | rank));
  for (int16_t rank = 1; rank <= 7; ++rank)
    for (int copy = 0; copy < 4; ++copy) wall.push_back(static_cast<int16_t>(0x10 | rank));
  return wall;
}

HandScript::HandScript(testing_support::ScriptedServer& server, uint8_t playerBit, quint32 seed)
    : server_(server), player_(playerBit), random_(seed), wall_(FullWall()) {
  // Fisher-Yates on the generator's own numbers, so that a seed gives the same wall everywhere.
  for (size_t i = wall_.size() - 1; i > 0; --i) std::swap(wall_[i], wall_[random_() % (i + 1)]);
  for (int16_t& die : dice_) die = static_cast<int16_t>(1 + random_() % 6);
  dealer_ = static_cast<uint8_t>(1 << (random_() % 4));
}

int16_t HandScript::WildOf(int16_t indicator) {
  const int16_t suit = indicator & 0xF0, rank = indicator & 0x0F;
  if (suit != 0x10) return static_cast<int16_t>(suit | (rank % 9 + 1));
  if (rank <= 4) return static_cast<int16_t>(0x10 | (rank % 4 + 1));
  return static_cast<int16_t>(0x10 | (rank == 7 ? 5 : rank + 1));
}

int16_t HandScript::TakeTile() { return wall_[next_++]; }

void HandScript::Send(const QByteArray& packet) { server_.Send(packet); }

void HandScript::Say(const QString& line) {
  if (log) log(line);
}

void HandScript::Start() {
  // The client's packets of earlier hands are not this hand's answers.
  seen_ = server_.Packets().size();
  Say(QStringLiteral("hand: dealer seat %1, dice %2 %3 %4 %5")
          .arg(dealer_)
          .arg(dice_[0])
          .arg(dice_[1])
          .arg(dice_[2])
          .arg(dice_[3]));
  Send(PacketBuilder(CmdHandStart).Seat(dealer_).Params(dice_[0], dice_[1], dice_[2], dice_[3]).Byte(18, 1));
  auto give = [&](uint8_t seat, int count) {
    std::array<int16_t, 4> tiles{};
    for (int i = 4 - count; i < 4; ++i) {
      tiles[static_cast<size_t>(i)] = TakeTile();
      hands_[IndexOf(seat)].push_back(tiles[static_cast<size_t>(i)]);
    }
    // Only the player sees its own tiles.
    if (seat != player_) tiles.fill(0);
    Send(PacketBuilder(count == 4 ? CmdDealFour : CmdDrawOne).Seat(seat).Params(tiles[0], tiles[1], tiles[2], tiles[3]));
  };
  for (int round = 0; round < 3; ++round) {
    uint8_t seat = dealer_;
    for (int k = 0; k < 4; ++k, seat = NextSeat(seat)) give(seat, 4);
  }
  uint8_t seat = dealer_;
  for (int k = 0; k < 4; ++k, seat = NextSeat(seat)) give(seat, 1);
  give(dealer_, 1);

  const int16_t indicator = TakeTile();
  const int16_t wild = WildOf(indicator);
  Say(QStringLiteral("wild tile %1, indicator %2").arg(Hex(wild), Hex(indicator)));
  Send(PacketBuilder(CmdWildTile).Params(0, 0, wild, indicator).Byte(16, 1));
  PlayFrom(dealer_);
}

void HandScript::Discard(uint8_t seat, int16_t tile) {
  std::vector<int16_t>& hand = hands_[IndexOf(seat)];
  hand.erase(std::find(hand.begin(), hand.end(), tile));
  Send(PacketBuilder(CmdDiscard).Seat(seat).Param(3, tile));
}

bool HandScript::DrawFor(uint8_t seat) {
  if (next_ >= wall_.size()) {
    finished_ = true;
    Say(QStringLiteral("hand: the wall is used up"));
    SendDrawnHandEnd(server_, log);
    return false;
  }
  const int16_t tile = TakeTile();
  hands_[IndexOf(seat)].push_back(tile);
  Send(PacketBuilder(CmdDrawOne).Seat(seat).Param(3, seat == player_ ? tile : 0));
  return true;
}

void HandScript::PlayFrom(uint8_t seat) {
  for (;;) {
    int mask = 0;
    if (seat == player_) mask = ActionPass | OwnTurnKongs(PlayerHand(), WildOf(wall_[kIndicatorAt]));
    Send(PacketBuilder(CmdTurnPrompt).Seat(seat).Param(0, mask).Byte(100, kTurnSeconds));
    if (seat == player_) {
      awaiting_player_ = true;
      return;
    }
    const std::vector<int16_t>& hand = hands_[IndexOf(seat)];
    const int16_t tile = hand[random_() % hand.size()];
    Discard(seat, tile);
    seat = NextSeat(seat);
    // The player may claim the discard before its draw: the prompt waits for its answer.
    if (seat == player_)
      if (const int claims = ClaimsOnDiscard(PlayerHand(), tile)) {
        Say(QStringLiteral("player may claim %1 (mask %2)").arg(Hex(tile)).arg(ActionPass | claims));
        Send(PacketBuilder(CmdTurnPrompt).Seat(player_).Param(0, ActionPass | claims).Byte(100, kTurnSeconds));
        awaiting_player_ = true;
        return;
      }
    if (!DrawFor(seat)) return;
  }
}

void HandScript::OnClientPackets() {
  // The player's answer to a prompt: a pass after another seat's discard moves the hand on; a
  // claim that fits the hand is broadcast to every seat and the player then discards.
  auto onClaim = [this](int16_t action, const std::array<int16_t, 3>& tiles) {
    std::vector<int16_t>& hand = hands_[IndexOf(player_)];
    const bool ownTurn = hand.size() % 3 == 2;
    if (action == ActionPass) {
      if (ownTurn) return;  // the discard follows
      Say(QStringLiteral("player passes"));
      awaiting_player_ = false;
      if (DrawFor(player_)) PlayFrom(player_);
      return;
    }
    const int16_t t = tiles[2];
    bool taken = false, replacement = false;
    switch (action) {
      case ActionChi:
        if (!ownTurn && Count(hand, tiles[0]) > 0 && Count(hand, tiles[1]) > 0 && tiles[0] != tiles[1]) {
          Take(hand, tiles[0], 1);
          Take(hand, tiles[1], 1);
          taken = true;
        }
        break;
      case ActionPeng:
        taken = !ownTurn && Take(hand, t, 2);
        break;
      case ActionExposedKong:
        taken = replacement = !ownTurn && Take(hand, t, 3);
        break;
      case ActionConcealedKong:
        taken = replacement = ownTurn && Take(hand, t, 4);
        break;
      case ActionSingleKong:
        taken = replacement = ownTurn && Take(hand, t, 1);
        break;
      default:
        break;
    }
    if (!taken) {
      Say(QStringLiteral("player claim %1 of %2 does not fit the hand; ignored").arg(action).arg(Hex(t)));
      return;
    }
    Say(QStringLiteral("player claims %1 with %2").arg(action).arg(Hex(t)));
    const int16_t shown = action == ActionSingleKong ? 0 : tiles[0];
    const int16_t middle = action == ActionSingleKong ? 0 : tiles[1];
    Send(PacketBuilder(CmdAction).Seat(player_).Params(action, shown, middle, t));
    if (replacement && !DrawFor(player_)) return;
    PlayFrom(player_);
  };
  const QList<QByteArray>& packets = server_.Packets();
  for (; seen_ < packets.size(); ++seen_) {
    const QByteArray& p = packets[seen_];
    if (!awaiting_player_) continue;
    if (static_cast<uint8_t>(p[kCommandAt]) == CmdAction) {
      auto low = [&](int k) { return static_cast<int16_t>(static_cast<uint8_t>(p[9 + 2 * k])); };
      onClaim(low(0), {low(1), low(2), low(3)});
      continue;
    }
    if (static_cast<uint8_t>(p[kCommandAt]) != CmdDiscard) continue;
    const int16_t tile = static_cast<uint8_t>(p[15]);
    const std::vector<int16_t>& hand = PlayerHand();
    if (hand.size() % 3 != 2) {
      Say(QStringLiteral("player discard %1 outside its turn; ignored").arg(Hex(tile)));
      continue;
    }
    if (std::find(hand.begin(), hand.end(), tile) == hand.end()) {
      Say(QStringLiteral("player discard %1 is not in the hand; ignored").arg(Hex(tile)));
      continue;
    }
    awaiting_player_ = false;
    ++player_discards_;
    Say(QStringLiteral("player discards %1").arg(Hex(tile)));
    Discard(player_, tile);
    const uint8_t seat = NextSeat(player_);
    if (DrawFor(seat)) PlayFrom(seat);
  }
}

}  // namespace table_sim
