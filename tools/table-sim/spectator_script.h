#pragma once
// The table as the table server shows it to a spectator: four scripted players in a hand already
// under way. The spectator's login is answered as a player's is, with the login accepted and the
// table entered, and then with the running hand: the restore header, the four players' records
// (one of them the watched player) and the four seats' restore messages. Then the table plays on,
// one step at a time: every seat's draws, discards, pengs and kongs with their replacement draws,
// a seat's hu when its hand wins (the hand's end as a player sees it: the hu, the reveal, the
// scores and result items), and after a hand's end a second hand from its deal.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "hand_rules.h"

namespace table_sim {

class SpectatorScript {
 public:
  // watchedId: the user id on the spectator's command line, given to the player at seat bit
  // WatchedBit(); the seed fixes the walls, dice, dealers and discards.
  SpectatorScript(uint64_t watchedId, quint32 seed);

  // The answer to the spectator's login; the running hand stands after `turns` plain turns.
  QByteArray LoginAnswer(int turns = 14);
  // The packets of the next step (one seat's turn, or the next hand's start and deal); empty
  // once the second hand is over.
  QByteArray NextStep();

  static constexpr uint8_t WatchedBit() { return 4; }
  bool Finished() const { return finished_; }
  int Hand() const { return hand_number_; }
  // Concealed tiles of the seat as the server holds them.
  int HeldBy(uint8_t bit) const { return static_cast<int>(hands_[IndexOf(bit)].size()); }
  // Discards, claims and claims by seats other than the watched one, since the snapshot.
  int Discards() const { return discards_; }
  int Claims() const { return claims_; }
  int OthersClaims() const { return others_claims_; }
  // The seat that won the last won hand, 0 none yet.
  uint8_t LastWinner() const { return winner_; }

  std::function<void(const QString&)> log;

 private:
  static int IndexOf(uint8_t bit) { return bit == 8 ? 3 : bit == 4 ? 2 : bit == 2 ? 1 : 0; }
  void NewHand();
  // The running hand as a restore: header, the four records, the four seats.
  QByteArray Snapshot(int turns);
  QByteArray Deal();
  int TilesLeft() const { return static_cast<int>(back_) - static_cast<int>(next_); }
  int16_t Front() { return wall_[next_++]; }
  int16_t Back() { return wall_[--back_]; }
  // One seat's draw (front or back) to `out`; false at the wall's end.
  bool DrawFor(uint8_t seat, bool fromBack, QByteArray& out);
  void DiscardFor(uint8_t seat, QByteArray& out);
  // The seat after the discarder that holds two or three of the discard, or 0.
  uint8_t ClaimerOf(int16_t tile) const;
  // The first seat after the last discarder whose hand the discard completes, or 0.
  uint8_t WinnerOn(int16_t tile) const;
  // The won hand's end, from the hu to the sixteenth result items.
  void WonHandEnd(uint8_t winner, uint8_t discarder, int16_t tile, bool onKongDraw, QByteArray& out);
  // A kong on the seat's own turn after its draw: a red dragon or wild tile set aside, or four alike.
  bool OwnKong(uint8_t seat, QByteArray& out);
  void Say(const QString& line) const {
    if (log) log(line);
  }

  uint64_t watched_id_;
  std::mt19937 random_;
  std::vector<int16_t> wall_;
  size_t next_ = 0, back_ = 0;
  std::array<int16_t, 4> dice_{};
  uint8_t dealer_ = 1;
  int16_t indicator_ = 0, wild_ = 0;
  std::array<std::vector<int16_t>, 4> hands_;
  std::array<Melds, 4> melds_{};
  std::array<int, 4> river_{};
  uint8_t winner_ = 0;
  uint8_t turn_ = 1;
  int16_t last_discard_ = 0;
  uint8_t last_discarder_ = 0;
  int hand_number_ = 1;
  bool finished_ = false;
  bool deal_pending_ = false;
  int discards_ = 0, claims_ = 0, others_claims_ = 0;
};

}  // namespace table_sim
