#pragma once
// One hand as the table server plays it for the table simulator: the hand start with its dice,
// three rounds of four tiles and one more to each seat, the dealer's fourteenth, the wild tile, then
// turns around the table until a seat wins or the wall is used up. The three seats that are not
// the player's are bots: they declare hu when their hand wins, set aside four alike and the red
// dragon as kongs, claim a pung or a kong of a discard now and then, and discard their loneliest
// tile. The player's turn is a draw and a turn prompt (with hu when the hand wins); another seat's
// discard that completes the player's hand is offered to it as a hu.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "hand_end_script.h"
#include "hand_rules.h"

namespace testing_support {
class ScriptedServer;
}

namespace table_sim {

// The 136 tiles of a wall in suit order: four of each suited rank, four of each wind and dragon.
std::vector<int16_t> FullWall();

class HandScript {
 public:
  // playerBit: the client's seat bit (1, 2, 4 or 8); the seed fixes the wall, the dice, the
  // dealer and the bots' choices, so a run repeats.
  HandScript(testing_support::ScriptedServer& server, uint8_t playerBit, quint32 seed);

  // Before Start: the dealer, in place of the seed's.
  void SetDealer(uint8_t bit) { dealer_ = bit; }
  // Before Start: a deal in which the player's thirteen tiles wait on one tile, which its second
  // draw brings (a player that discards what it draws wins). Moves the dealer on when it is the
  // player's seat, so the player is dealt thirteen.
  void PlanWinDemo();
  // The tile a win-demo hand waits on.
  static constexpr int16_t kDemoWait = 0x87;

  // Sends the hand from its start up to the player's first turn (or through the bots' turns);
  // the client's earlier packets are no answers of this hand.
  void Start();
  // Reads the packets the client sent since the last call (ScriptedServer::Packets()); a discard
  // on the player's turn moves the hand on, a hu ends it or is refused.
  void OnClientPackets();

  bool Finished() const { return finished_; }
  bool AwaitingPlayer() const { return awaiting_player_; }
  uint8_t DealerBit() const { return dealer_; }
  const std::array<int16_t, 4>& Dice() const { return dice_; }
  // The player's concealed tiles as the server holds them, unsorted.
  const std::vector<int16_t>& PlayerHand() const { return hands_[IndexOf(player_)]; }
  int PlayerDiscards() const { return player_discards_; }
  int TilesLeft() const { return static_cast<int>(wall_.size() - next_); }
  // The shuffled wall, how many of its tiles have left the front, and the concealed tiles of the
  // seat `bit` as the server holds them.
  const std::vector<int16_t>& Wall() const { return wall_; }
  int TilesTaken() const { return static_cast<int>(next_); }
  const std::vector<int16_t>& Hand(uint8_t bit) const { return hands_[IndexOf(bit)]; }
  int16_t Wild() const { return wild_; }
  // The discards that lie in the seat's river (a claimed discard has left it).
  int RiverCount(uint8_t bit) const { return river_[IndexOf(bit)]; }
  // The mask of the player's last turn prompt.
  int LastPlayerMask() const { return last_mask_; }

  // A won hand's winner and the four seats' scores (index by seat bit 1, 2, 4, 8); none for a
  // drawn hand or one still running.
  struct Outcome {
    Win win;
    std::array<SeatScore, 4> scores;
  };
  const std::optional<Outcome>& Result() const { return outcome_; }

  // The texts of a won hand's end (hand text, level titles), set by the game.
  HandEndTexts endTexts;
  // Told of every step, for the simulator's output.
  std::function<void(const QString&)> log;

  // The seat that plays after `bit`: its bit doubled, 8 wrapping to 1.
  static uint8_t NextSeat(uint8_t bit) { return bit == 8 ? 1 : static_cast<uint8_t>(bit << 1); }
  // The wild tile that an indicator names: the next rank of its suit, 9 wrapping to 1; the winds
  // and the dragons each in their own circle.
  static int16_t WildOf(int16_t indicator);
  static int IndexOf(uint8_t bit) { return bit == 8 ? 3 : bit == 4 ? 2 : bit == 2 ? 1 : 0; }

 private:
  // What happens to a discard, step by step: a hu of the first seat after the discarder that it
  // completes, a bot's pung or kong, the player's claims, then the next seat's draw.
  enum class Stage { Hu, BotClaim, PlayerClaim, NextDraw };
  int16_t TakeTile();
  void Send(const QByteArray& packet);
  void Say(const QString& line);
  // Plays from the seat that holds a full hand until the player must answer or the hand ends.
  void PlayFrom(uint8_t seat);
  // Moves the hand on after `seat` discarded `tile`, from `stage` on; afterPass: the player has
  // passed on the discard, so only the seats after it may still hu and it is offered no claim.
  void AfterDiscard(uint8_t seat, int16_t tile, Stage stage, bool afterPass = false);
  // The next tile from the wall into the seat's hand; false (and the hand finished) when the wall
  // is used up.
  bool DrawFor(uint8_t seat);
  void Discard(uint8_t seat, int16_t tile);
  // A bot's own-turn kong (four alike, or the red dragon set aside) with its replacement draw;
  // false when it has none to make.
  bool BotOwnKong(uint8_t seat);
  bool Wins(uint8_t seat, std::optional<int16_t> discard) const;
  // Ends the hand with seat's hu: on its own draw (discarder 0) or on discarder's `tile`.
  void EndWon(uint8_t winner, uint8_t discarder, int16_t tile);
  void OnPlayerClaim(int16_t action, const std::array<int16_t, 3>& tiles);
  void OnPlayerDiscard(int16_t tile);
  void PromptPlayer(int mask);

  testing_support::ScriptedServer& server_;
  uint8_t player_;
  std::mt19937 random_;
  std::vector<int16_t> wall_;
  size_t next_ = 0;
  std::array<int16_t, 4> dice_{};
  uint8_t dealer_ = 1;
  int16_t wild_ = 0;
  std::array<std::vector<int16_t>, 4> hands_;
  std::array<Melds, 4> melds_;
  std::array<bool, 4> kong_draw_{};
  std::array<int, 4> river_{};  // the seat's last draw replaced a kong
  qsizetype seen_ = 0;
  bool awaiting_player_ = false;
  bool finished_ = false;
  bool client_gone_ = false;
  bool win_demo_ = false;
  int player_draws_ = 0;
  int player_discards_ = 0;
  int last_mask_ = 0;
  // The discard the player's claim prompt is about, and the stage after the player's pass.
  uint8_t pending_discarder_ = 0;
  int16_t pending_tile_ = 0;
  Stage pending_stage_ = Stage::NextDraw;
  std::optional<Outcome> outcome_;
};

}  // namespace table_sim
