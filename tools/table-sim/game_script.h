#pragma once
// A whole game as the table server plays it for the table simulator: the login seats the player
// with three scripted opponents; each hand starts a little after the player is ready; a won hand
// moves the coins, and the next hand's records carry them; the dealer passes to the next seat
// after a hand the dealer did not win. After the last hand, or once a seat's coins are gone, the
// three opponents leave when the player readies again: the table breaks up and the game is over.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "hand_script.h"
#include "seating_script.h"

namespace testing_support {
class ScriptedServer;
}

namespace table_sim {

class GameScript {
 public:
  struct Options {
    quint32 seed = 1;       // hand k plays from seed + k
    int hands = 8;          // hands in a game
    int idleLimit = 0;      // the login answer's idle limit, 0 none
    bool winDemo = false;   // the first hand is the win demo (HandScript::PlanWinDemo)
    bool seatOnly = false;  // seat the player and play no hand
    int handStartDelayMs = 3000;
  };
  // The seat the local account gets.
  static constexpr uint8_t kPlayerBit = 4;

  GameScript(testing_support::ScriptedServer& server, const Options& options);

  // Runs `action` after `ms` milliseconds (the simulator's event loop, or a test's clock).
  std::function<void(int ms, std::function<void()> action)> later;
  std::function<void(const QString&)> log;

  // Each packet the client sent, in order.
  void OnPacket(const QByteArray& packet);
  // After a batch of packets: the running hand reads the player's answers.
  void OnPacketsRead();

  HandScript* Hand() { return hand_.get(); }
  int HandsPlayed() const { return hands_played_; }
  bool GameOver() const { return game_over_; }
  // The coins of seat bit 1, 2, 4, 8 (index 0..3) as they stand.
  std::array<qint64, 4> Coins() const;
  uint8_t Dealer() const { return dealer_; }

 private:
  void Say(const QString& line) const {
    if (log) log(line);
  }
  void NewHand();
  void StartHandLater(std::function<void()> beforeHand);
  // Settles a finished hand once: the coins, the dealer, the count of hands.
  void Settle();
  bool Over() const;
  void BreakUp();

  testing_support::ScriptedServer& server_;
  Options options_;
  std::array<SeatPlayer, 4> players_{};
  std::unique_ptr<HandScript> hand_;
  bool seated_ = false;
  bool settled_ = false;
  bool game_over_ = false;
  bool next_pending_ = false;
  int hands_played_ = 0;
  uint8_t dealer_ = 0;
};

}  // namespace table_sim
