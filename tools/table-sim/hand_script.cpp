/*
 * Plays one hand that is driven from two ends: Start deals and runs the first turns, and
 * OnClientPackets feeds in the client's answers. PlayFrom takes a seat that holds 3n + 2 tiles,
 * AfterDiscard takes a tile just thrown, and the two call each other through the bots' turns until
 * the player is prompted or the hand ends. A prompt about a discard is kept in the pending_
 * fields, from which a pass resumes AfterDiscard. Whether the player is on its own turn is read
 * from its hand size, so claims, kongs and draws must keep the tile counts right. Send also sets
 * finished_ when the client is gone, so a step may find the hand over once it has sent a packet.
 */
#include "hand_script.h"

#include <algorithm>
#include <set>

#include "bot_play.h"
#include "core/packet.h"
#include "core/tiles.h"
#include "packet_builder.h"
#include "scripted_server.h"

namespace table_sim {

namespace {

using testing_support::PacketBuilder;

// Goes out in byte 100 of the turn prompts; the hand runs no timer of its own on it.
constexpr int kTurnSeconds = 15;

QString Hex(int value) { return QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0')); }

// The indicator is the first tile after the deal: 13 tiles to each seat and the dealer's 14th.
constexpr size_t kIndicatorAt = 4 * 13 + 1;

int Count(const std::vector<int16_t>& hand, int16_t tile) {
  return static_cast<int>(std::count(hand.begin(), hand.end(), tile));
}

// Takes `count` copies of tile out of the hand; false (the hand unchanged) when it holds fewer.
bool Take(std::vector<int16_t>& hand, int16_t tile, int count) {
  // Counting first means that no find below returns end(), which erase must not be given.
  if (Count(hand, tile) < count) return false;
  for (int k = 0; k < count; ++k) hand.erase(std::find(hand.begin(), hand.end(), tile));
  return true;
}

// The claims a hand of 3n + 1 tiles may make on the discard of the seat before it.
int ClaimsOnDiscard(const std::vector<int16_t>& hand, int16_t tile) {
  int mask = 0;
  if (Count(hand, tile) >= 2) mask |= ActionPeng;
  if (Count(hand, tile) >= 3) mask |= ActionExposedKong;
  // The high four bits are the suit and the low four the rank: 0x86 is rank 6 of suit 0x80, and a
  // hand with 0x84 and 0x85 gets ActionChi from the first pair tested below. has() refuses ranks
  // outside 1 to 9, so the ends of a suit need no cases of their own.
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
  // The single-tile kongs are tested first, so four wild tiles give ActionSingleKong and not
  // ActionConcealedKong. Meeting the same tile again only sets the same bit.
  for (int16_t t : hand) {
    if (t == RedDragonTile || t == GreenDragonTile || t == wild)
      mask |= ActionSingleKong;
    else if (Count(hand, t) == 4)
      mask |= ActionConcealedKong;
  }
  return mask;
}

// The wall positions the deal gives each seat, in the order dealt: three rounds of four from the
// dealer, one more each, the dealer's fourteenth.
std::vector<size_t> DealtPositions(uint8_t dealer, uint8_t seat) {
  // With dealer 1, seat 2 gets positions 4 to 7, 20 to 23, 36 to 39 and 49, while the dealer's
  // last tile is at 52. This must follow the order in which Start deals, or PlanWinDemo puts its
  // tiles into other hands.
  std::vector<size_t> at;
  size_t next = 0;
  for (int round = 0; round < 4; ++round) {
    uint8_t s = dealer;
    for (int k = 0; k < 4; ++k, s = HandScript::NextSeat(s))
      for (int n = 0; n < (round < 3 ? 4 : 1); ++n, ++next)
        if (s == seat) at.push_back(next);
  }
  if (dealer == seat) at.push_back(next);
  return at;
}

}  // namespace

std::vector<int16_t> FullWall() {
  std::vector<int16_t> wall;
  // The order of the tiles here is the input of the seeded shuffle, so changing it changes the
  // wall that every seed gives.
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
  // The dice and then the dealer come from the same generator after the shuffle, and the bots'
  // choices follow. An extra or moved draw changes all that comes later for a given seed.
  for (int16_t& die : dice_) die = static_cast<int16_t>(1 + random_() % 6);
  dealer_ = static_cast<uint8_t>(1 << (random_() % 4));
}

void HandScript::PlanWinDemo() {
  // A dealer has fourteen positions, and with the indicator that makes fifteen against the
  // fourteen entries of wanted, so the loop below would read past its end. The positions also
  // depend on dealer_, so SetDealer has to come before this call.
  if (dealer_ == player_) dealer_ = NextSeat(player_);
  // Four sets and a lone 7 of dots; the green dragon as indicator makes the white dragon wild,
  // a tile the hand does not hold.
  const std::vector<int16_t> planned = {0x81, 0x82, 0x83, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x11, 0x11, 0x11, kDemoWait};
  std::vector<size_t> at = DealtPositions(dealer_, player_);
  at.push_back(kIndicatorAt);
  std::vector<int16_t> wanted = planned;
  wanted.push_back(GreenDragonTile);
  // Wall positions already filled. Without them the second 0x11 would find the first one again and
  // pull it out of its place.
  std::set<size_t> fixed;
  for (size_t k = 0; k < at.size(); ++k) {
    for (size_t j = 0; j < wall_.size(); ++j)
      if (wall_[j] == wanted[k] && !fixed.count(j)) {
        // Swapping, and not overwriting, keeps the wall at four copies of each tile.
        std::swap(wall_[j], wall_[at[k]]);
        break;
      }
    fixed.insert(at[k]);
  }
  win_demo_ = true;
}

int16_t HandScript::WildOf(int16_t indicator) {
  const int16_t suit = indicator & 0xF0, rank = indicator & 0x0F;
  // The modulo comes before the + 1, so rank 9 gives 9 % 9 + 1 = 1 and 0x89 leads to 0x81. In suit
  // 0x10 the ranks 1 to 4 circle the same way (0x14 to 0x11), and 5 to 7 circle apart from them
  // (0x17 to 0x15).
  if (suit != 0x10) return static_cast<int16_t>(suit | (rank % 9 + 1));
  if (rank <= 4) return static_cast<int16_t>(0x10 | (rank % 4 + 1));
  return static_cast<int16_t>(0x10 | (rank == 7 ? 5 : rank + 1));
}

// Does not look for the end of the wall. The deal takes 54 of the 136 tiles, and DrawFor checks
// before it calls this.
int16_t HandScript::TakeTile() { return wall_[next_++]; }

void HandScript::Send(const QByteArray& packet) {
  // A client that has left ends the hand quietly: nothing is sent and the hand stops where it is.
  if (!server_.Connected()) {
    if (!client_gone_) Say(QStringLiteral("hand: the client has left; the hand ends"));
    // Nothing is returned to the caller; the hand stops because the steps that follow look at
    // finished_.
    client_gone_ = finished_ = true;
    awaiting_player_ = false;
    return;
  }
  server_.Send(packet);
}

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
  // No dice doubling (byte 18 0): a won hand's coins are the stake per fan and nothing more.
  Send(PacketBuilder(CmdHandStart).Seat(dealer_).Params(dice_[0], dice_[1], dice_[2], dice_[3]));
  // Takes count tiles from the wall into the seat's hand and sends them right-aligned: a single
  // tile lands in the fourth parameter, where DrawFor and Discard put theirs too. The hand keeps
  // the real tiles even when the packet shows zeros.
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

  // This is wall position kIndicatorAt, as 52 tiles and the dealer's extra one are gone by now.
  const int16_t indicator = TakeTile();
  wild_ = WildOf(indicator);
  Say(QStringLiteral("wild tile %1, indicator %2").arg(Hex(wild_), Hex(indicator)));
  Send(PacketBuilder(CmdWildTile).Params(0, 0, wild_, indicator).Byte(16, 1));
  if (!finished_) PlayFrom(dealer_);
}

// The tile must be in the hand, since erase is given the result of find unchecked. Clearing
// kong_draw_ ends the kong-replacement mark with the discard, so a later ordinary draw does not
// win as one. The river count goes up here and down again when the tile is claimed.
void HandScript::Discard(uint8_t seat, int16_t tile) {
  std::vector<int16_t>& hand = hands_[IndexOf(seat)];
  hand.erase(std::find(hand.begin(), hand.end(), tile));
  kong_draw_[IndexOf(seat)] = false;
  ++river_[IndexOf(seat)];
  Send(PacketBuilder(CmdDiscard).Seat(seat).Param(3, tile));
}

bool HandScript::DrawFor(uint8_t seat) {
  if (next_ >= wall_.size()) {
    finished_ = true;
    awaiting_player_ = false;
    Say(QStringLiteral("hand: the wall is used up"));
    SendDrawnHandEnd(server_, log);
    return false;
  }
  // The win demo's second draw brings the tile the player's hand waits on.
  if (win_demo_ && seat == player_ && ++player_draws_ == 2)
    for (size_t j = next_; j < wall_.size(); ++j)
      if (wall_[j] == kDemoWait) {
        // Only the part of the wall not yet taken is searched, so tiles already dealt stay where
        // they are. The draw count includes kong replacements, and if no kDemoWait is left the
        // draw is an ordinary one.
        std::swap(wall_[j], wall_[next_]);
        break;
      }
  const int16_t tile = TakeTile();
  hands_[IndexOf(seat)].push_back(tile);
  Send(PacketBuilder(CmdDrawOne).Seat(seat).Param(3, seat == player_ ? tile : 0));
  // The hand may have ended inside Send, so a drawn tile alone does not mean that play goes on.
  return !finished_;
}

bool HandScript::Wins(uint8_t seat, std::optional<int16_t> discard) const {
  // Works on a copy, so testing a discard does not add it to the seat's hand.
  std::vector<int16_t> hand = hands_[IndexOf(seat)];
  if (discard) hand.push_back(*discard);
  return IsWinningHand(hand, wild_);
}

bool HandScript::BotOwnKong(uint8_t seat) {
  std::vector<int16_t>& hand = hands_[IndexOf(seat)];
  Melds& m = melds_[IndexOf(seat)];
  // Take erases from the vector this loop walks, so t is a copy and the method returns right after
  // the first kong.
  for (int16_t t : hand) {
    const bool red = t == RedDragonTile && t != wild_;
    // A red dragon goes aside alone unless it is the wild tile; other tiles need four copies, and
    // wild tiles are kept.
    if (!red && (t == wild_ || Count(hand, t) < 4)) continue;
    const int16_t action = red ? ActionSingleKong : ActionConcealedKong;
    Take(hand, t, red ? 1 : 4);
    if (red) {
      ++m.redKongs;
    } else {
      ++m.concealedKongs;
      m.tiles.push_back(t);
    }
    Say(QStringLiteral("seat %1 kong %2 of %3").arg(seat).arg(action).arg(Hex(t)));
    Send(PacketBuilder(CmdAction).Seat(seat).Params(action, red ? 0 : t, red ? 0 : t, t));
    // True even when the wall ran out: the kong was made, and PlayFrom sees finished_ at the top
    // of its loop.
    if (!DrawFor(seat)) return true;
    kong_draw_[IndexOf(seat)] = true;
    return true;
  }
  return false;
}

void HandScript::PromptPlayer(int mask) {
  last_mask_ = mask;
  // Set before Send, which clears it when the client has left; the other way round the hand would
  // wait for an answer that cannot come.
  awaiting_player_ = true;
  Send(PacketBuilder(CmdTurnPrompt).Seat(player_).Param(0, mask).Byte(100, kTurnSeconds));
}

void HandScript::PlayFrom(uint8_t seat) {
  for (;;) {
    if (finished_) return;
    if (seat == player_) {
      // ActionPass is in the mask even when nothing can be declared, and a pass on the player's
      // own turn simply leaves the discard to follow.
      int mask = ActionPass | OwnTurnKongs(PlayerHand(), wild_);
      if (Wins(player_, std::nullopt)) mask |= ActionHu;
      PromptPlayer(mask);
      return;
    }
    Send(PacketBuilder(CmdTurnPrompt).Seat(seat).Param(0, 0).Byte(100, kTurnSeconds));
    if (Wins(seat, std::nullopt)) {
      // DrawFor appends to the hand, so after a draw the last tile is the one that won.
      EndWon(seat, 0, hands_[IndexOf(seat)].back());
      return;
    }
    if (BotOwnKong(seat)) continue;  // the replacement tile may win; the seat plays again
    const int16_t tile = PickDiscard(hands_[IndexOf(seat)], wild_, random_);
    Discard(seat, tile);
    AfterDiscard(seat, tile, Stage::Hu);
    return;
  }
}

void HandScript::AfterDiscard(uint8_t discarder, int16_t tile, Stage stage, bool afterPass) {
  if (finished_) return;
  const bool playerNext = NextSeat(discarder) == player_;
  if (stage == Stage::Hu) {
    // After the player passed its hu, the seats after it may still take the discard.
    const uint8_t first = afterPass ? NextSeat(player_) : NextSeat(discarder);
    // With discarder 1 and the player at 4, the first run asks 2, 4 and 8, and after the player's
    // pass only 8. If the player sits right before the discarder, first equals discarder and
    // nobody is left to ask.
    for (uint8_t s = first; s != discarder; s = NextSeat(s)) {
      if (!Wins(s, tile)) continue;
      if (s != player_) {
        EndWon(s, discarder, tile);
        return;
      }
      // The player first: its hu, with the claims the seat before it may also make.
      const int claims = playerNext ? ClaimsOnDiscard(PlayerHand(), tile) : 0;
      Say(QStringLiteral("player may hu on %1").arg(Hex(tile)));
      pending_discarder_ = discarder;
      pending_tile_ = tile;
      // A pass resumes at Hu, because the seats after the player and the bots' claims have not
      // been looked at yet.
      pending_stage_ = Stage::Hu;
      PromptPlayer(ActionPass | ActionHu | claims);
      return;
    }
    stage = Stage::BotClaim;
  }
  if (stage == Stage::BotClaim) {
    for (uint8_t s = NextSeat(discarder); s != discarder; s = NextSeat(s)) {
      if (s == player_ || tile == wild_ || tile == RedDragonTile) continue;
      std::vector<int16_t>& hand = hands_[IndexOf(s)];
      const int held = Count(hand, tile);
      // Now and then: a kong of three held one time in two, a pung of two one time in three.
      if (held < 2 || random_() % (held >= 3 ? 2 : 3) != 0) continue;
      const bool kong = held >= 3;
      const int16_t action = kong ? ActionExposedKong : ActionPeng;
      Take(hand, tile, kong ? 3 : 2);
      // The claimed tile leaves the discarder's river for the meld.
      --river_[IndexOf(discarder)];
      Melds& m = melds_[IndexOf(s)];
      ++(kong ? m.exposedKongs : m.pungs);
      m.tiles.push_back(tile);
      Say(QStringLiteral("seat %1 %2 %3").arg(s).arg(kong ? "kongs" : "pungs").arg(Hex(tile)));
      Send(PacketBuilder(CmdAction).Seat(s).Params(action, tile, tile, tile));
      if (kong) {
        // A pung takes two tiles of thirteen and leaves eleven, ready to discard. A kong takes
        // three and leaves ten, so it needs a replacement draw to get back to 3n + 2.
        if (!DrawFor(s)) return;
        kong_draw_[IndexOf(s)] = true;
      }
      PlayFrom(s);
      return;
    }
    stage = Stage::PlayerClaim;
  }
  // A player that passed on this discard is not offered it again.
  if (stage == Stage::PlayerClaim && playerNext && !afterPass) {
    if (const int claims = ClaimsOnDiscard(PlayerHand(), tile)) {
      Say(QStringLiteral("player may claim %1 (mask %2)").arg(Hex(tile)).arg(ActionPass | claims));
      pending_discarder_ = discarder;
      pending_tile_ = tile;
      // The bots have already declined this tile, so a pass goes straight to the next draw; an
      // earlier stage would roll their random choices again.
      pending_stage_ = Stage::NextDraw;
      PromptPlayer(ActionPass | claims);
      return;
    }
  }
  const uint8_t next = NextSeat(discarder);
  if (DrawFor(next)) PlayFrom(next);
}

void HandScript::EndWon(uint8_t winner, uint8_t discarder, int16_t tile) {
  const size_t w = static_cast<size_t>(IndexOf(winner));
  // The hand is passed as it stands: a self-drawn tile is already in it, while a claimed discard
  // is only in tile. The kong-draw mark counts only for a self-drawn win.
  const Win win = MakeWin(winner, discarder, dealer_, tile, hands_[w], melds_[w], wild_, discarder == 0 && kong_draw_[w]);
  outcome_ = Outcome{win, Settle(win)};
  finished_ = true;
  awaiting_player_ = false;
  Say(QStringLiteral("hand: seat %1 wins %2 %3, pattern %4, %5 fan")
          .arg(winner)
          .arg(discarder ? QStringLiteral("on the discard of seat %1").arg(discarder) : QStringLiteral("self-drawn"))
          .arg(Hex(tile))
          .arg(win.pattern)
          .arg(HandFans(win)));
  Send(HuPacket(winner, tile));
  Send(WonHandEndPackets(outcome_->scores, hands_, player_, endTexts));
}

void HandScript::OnPlayerClaim(int16_t action, const std::array<int16_t, 3>& tiles) {
  std::vector<int16_t>& hand = hands_[IndexOf(player_)];
  // Fourteen tiles, or eleven after one meld, leave 2 and mean the player has to discard; thirteen
  // or ten leave 1 and mean it is answering a discard.
  const bool ownTurn = hand.size() % 3 == 2;
  if (action == ActionHu) {
    if (ownTurn && Wins(player_, std::nullopt)) {
      EndWon(player_, 0, hand.back());
      return;
    }
    if (!ownTurn && pending_discarder_ && Wins(player_, pending_tile_)) {
      EndWon(player_, pending_discarder_, pending_tile_);
      return;
    }
    // The hand does not win: the hu is refused and the turn goes on.
    Say(QStringLiteral("player hu refused: the hand does not win"));
    Send(PacketBuilder(CmdAction).Seat(player_).Param(0, ActionHuRefused));
    // Asks again without the hu, so the other claims and the pass stay open. On its own turn the
    // player is still awaited and can discard.
    if (!ownTurn) PromptPlayer(last_mask_ & ~ActionHu);
    return;
  }
  if (action == ActionPass) {
    if (ownTurn) return;  // the discard follows
    Say(QStringLiteral("player passes"));
    // Cleared before AfterDiscard, which may prompt the player again; clearing it afterwards would
    // drop that new prompt.
    awaiting_player_ = false;
    const uint8_t discarder = pending_discarder_;
    pending_discarder_ = 0;
    AfterDiscard(discarder, pending_tile_, pending_stage_, true);
    return;
  }
  const int16_t t = tiles[2];
  bool taken = false, replacement = false;
  Melds& m = melds_[IndexOf(player_)];
  switch (action) {
    case ActionChi:
      // Both tiles are looked up before either is taken, so a claim that fails leaves the hand as
      // it was.
      if (!ownTurn && Count(hand, tiles[0]) > 0 && Count(hand, tiles[1]) > 0 && tiles[0] != tiles[1]) {
        Take(hand, tiles[0], 1);
        Take(hand, tiles[1], 1);
        taken = true;
        ++m.chows;
      }
      break;
    case ActionPeng:
      // The turn is tested before Take, so a claim at the wrong time removes nothing.
      taken = !ownTurn && Take(hand, t, 2);
      if (taken) ++m.pungs;
      break;
    case ActionExposedKong:
      taken = replacement = !ownTurn && Take(hand, t, 3);
      if (taken) ++m.exposedKongs;
      break;
    case ActionConcealedKong:
      taken = replacement = ownTurn && Take(hand, t, 4);
      if (taken) ++m.concealedKongs;
      break;
    case ActionSingleKong:
      taken = replacement = ownTurn && Take(hand, t, 1);
      if (taken) ++(t == wild_ ? m.wildKongs : m.redKongs);
      break;
    default:
      break;
  }
  // The player stays awaited after an ignored claim and may send another answer.
  if (!taken) {
    Say(QStringLiteral("player claim %1 of %2 does not fit the hand; ignored").arg(action).arg(Hex(t)));
    return;
  }
  if (action != ActionSingleKong) m.tiles.push_back(t);
  if (!ownTurn && pending_discarder_) --river_[IndexOf(pending_discarder_)];
  pending_discarder_ = 0;
  Say(QStringLiteral("player claims %1 with %2").arg(action).arg(Hex(t)));
  const int16_t shown = action == ActionSingleKong ? 0 : tiles[0];
  const int16_t middle = action == ActionSingleKong ? 0 : tiles[1];
  Send(PacketBuilder(CmdAction).Seat(player_).Params(action, shown, middle, t));
  // A concealed kong goes from 14 to 10 tiles and a single kong from 14 to 13; the replacement
  // brings either back to 3n + 2 before PlayFrom prompts again.
  if (replacement) {
    if (!DrawFor(player_)) return;
    kong_draw_[IndexOf(player_)] = true;
  }
  PlayFrom(player_);
}

void HandScript::OnPlayerDiscard(int16_t tile) {
  const std::vector<int16_t>& hand = PlayerHand();
  if (hand.size() % 3 != 2) {
    Say(QStringLiteral("player discard %1 outside its turn; ignored").arg(Hex(tile)));
    return;
  }
  // Discard relies on this test, as it erases the tile without looking whether it was found.
  if (std::find(hand.begin(), hand.end(), tile) == hand.end()) {
    Say(QStringLiteral("player discard %1 is not in the hand; ignored").arg(Hex(tile)));
    return;
  }
  awaiting_player_ = false;
  ++player_discards_;
  Say(QStringLiteral("player discards %1").arg(Hex(tile)));
  Discard(player_, tile);
  AfterDiscard(player_, tile, Stage::Hu);
}

void HandScript::OnClientPackets() {
  const QList<QByteArray>& packets = server_.Packets();
  // Packets that come while no answer is awaited are passed over for good and not kept for the
  // next prompt. The state is tested again for each packet, since the one before may have ended
  // the hand.
  for (; seen_ < packets.size(); ++seen_) {
    const QByteArray& p = packets[seen_];
    if (!awaiting_player_ || finished_) continue;
    const int command = static_cast<uint8_t>(p[kCommandAt]);
    if (command == CmdAction) {
      auto low = [&](int k) { return static_cast<int16_t>(static_cast<uint8_t>(p[9 + 2 * k])); };
      OnPlayerClaim(low(0), {low(1), low(2), low(3)});
    } else if (command == CmdDiscard) {
      // Byte 15 is where low(3) would read, 9 + 2 * 3, so the discard comes in the fourth
      // parameter as in the packets sent.
      OnPlayerDiscard(static_cast<uint8_t>(p[15]));
    }
  }
}

}  // namespace table_sim
