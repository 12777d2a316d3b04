#pragma once
// One hand as the table server plays it for the table simulator: the hand start with its dice,
// three rounds of four tiles and one more to each seat, the dealer's fourteenth, the wild tile, then
// turns around the table until the wall is used up. The three seats that are not the player's are
// bots that draw and discard at once; the player's turn is a draw and a turn prompt, and the
// player's discard comes back to the table as the server's discard broadcast.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace testing_support {
class ScriptedServer;
}

namespace table_sim {

// The 136 tiles of a wall in suit order: four of each suited rank, four of each wind and dragon.
std::vector<int16_t> FullWall();

class HandScript {
 public:
  // playerBit: the client's seat bit (1, 2, 4 or 8); the seed fixes the wall, the dice and the
  // dealer, so a run repeats.
  HandScript(testing_support::ScriptedServer& server, uint8_t playerBit, quint32 seed);

  // Sends the hand from its start up to the player's first turn (or through the bots' turns);
  // the client's earlier packets are no answers of this hand.
  void Start();
  // Reads the packets the client sent since the last call (ScriptedServer::Packets()); a discard
  // on the player's turn moves the hand on.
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

  // Told of every step, for the simulator's output.
  std::function<void(const QString&)> log;

  // The seat that plays after `bit`: its bit doubled, 8 wrapping to 1.
  static uint8_t NextSeat(uint8_t bit) { return bit == 8 ? 1 : static_cast<uint8_t>(bit << 1); }
  // The wild tile that an indicator names: the next rank of its suit, 9 wrapping to 1; the winds
  // and the dragons each in their own circle.
  static int16_t WildOf(int16_t indicator);

 private:
  static int IndexOf(uint8_t bit) { return bit == 8 ? 3 : bit == 4 ? 2 : bit == 2 ? 1 : 0; }
  int16_t TakeTile();
  void Send(const QByteArray& packet);
  void Say(const QString& line);
  // Plays from the seat that holds a full hand until the player must answer or the wall ends.
  void PlayFrom(uint8_t seat);
  // The next tile from the wall into the seat's hand; false (and the hand finished) when the wall
  // is used up.
  bool DrawFor(uint8_t seat);
  void Discard(uint8_t seat, int16_t tile);

  testing_support::ScriptedServer& server_;
  uint8_t player_;
  std::mt19937 random_;
  std::vector<int16_t> wall_;
  size_t next_ = 0;
  std::array<int16_t, 4> dice_{};
  uint8_t dealer_ = 1;
  std::array<std::vector<int16_t>, 4> hands_;
  qsizetype seen_ = 0;
  bool awaiting_player_ = false;
  bool finished_ = false;
  int player_discards_ = 0;
};

}  // namespace table_sim
