#pragma once
// The end of a hand as the table server plays it for the table simulator. A drawn hand (the wall
// used up, nobody won): each seat gets its hand score with no coins. A won hand: the winner's hu
// to every seat, the other hands revealed, the four hand scores and sixteen result items with the
// hu pattern and the fan items, the coins moved by a fixed stake per fan.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "hand_rules.h"

namespace testing_support {
class ScriptedServer;
}

namespace table_sim {

// The four hand scores of a drawn hand, seat bits 1, 2, 4 and 8 in turn.
void SendDrawnHandEnd(testing_support::ScriptedServer& server, const std::function<void(const QString&)>& log);

// Coins per fan.
inline constexpr int kStakePerFan = 20;

// A won hand as the scoring sees it; seats are seat bits.
struct Win {
  uint8_t winner = 0;
  uint8_t discarder = 0;  // 0: self-drawn
  uint8_t dealer = 0;
  int pattern = HuPlain;  // a HuPatternCode sum
  bool hardHu = false;    // no wild tile in the winning hand
  Melds melds;            // the winner's
};

// The win of `winner` with its concealed tiles and melds; `discarder` 0 is self-drawn, and the
// discard `tile` then joins the hand.
Win MakeWin(uint8_t winner, uint8_t discarder, uint8_t dealer, int16_t tile, std::vector<int16_t> hand,
            const Melds& melds, int16_t wild, bool onKongDraw);

// What one seat gets at the end of a won hand.
struct SeatScore {
  int coins = 0;  // won (above 0) or paid (below 0)
  int fans = 0;   // the fans it wins or pays
  std::array<int16_t, 16> items{};  // the result items, as the results board reads them
};

// The fans of the winner's hand before what a discarder adds: the pattern, the winner's kongs,
// hard hu, dealer and self-drawn.
int HandFans(const Win& win);

// Index 0..3 by seat bit 1, 2, 4, 8. The discarder pays alone; on a self-drawn hand all three
// others pay; the coins add up to zero.
std::array<SeatScore, 4> Settle(const Win& win);

// Everything the table sends after a won hand's hu: the reveal of every seat but playerBit
// (concealed tiles by seat index), the four hand scores and the sixteen result items.
struct HandEndTexts {
  QString handText;                     // printed in the winner's column
  std::array<QString, 4> levelTitles;   // by seat index
};
QByteArray WonHandEndPackets(const std::array<SeatScore, 4>& scores,
                             const std::array<std::vector<int16_t>, 4>& concealed, uint8_t playerBit,
                             const HandEndTexts& texts);

// The hu broadcast: command 7 with the hu action from the winner, the winning tile last.
QByteArray HuPacket(uint8_t winner, int16_t tile);

}  // namespace table_sim
