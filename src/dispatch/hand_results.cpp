/*
 * Collects the messages that end a hand and opens the right board when the last one is in. Four
 * CmdHandScore messages bring the coin results; if they are all 0 the hand is drawn and its board
 * follows at once, otherwise sixteen CmdResultItems messages bring the items and scores. Both
 * commands count in the same ResultMessageCount, so the first must leave it at 0 for the second.
 * With a plug-in running, the score information is erased and the plug-in is started on the end
 * display instead of the client's own board.
 */
#include "dispatch/hand_results.h"

#include <QtDebug>

#include "core/tiles.h"
#include "core/packet_fields.h"
#include "dispatch/seat_sides.h"
#include "core/signed_fields.h"
#include "platform/gbk_codec.h"
#include "plugin/item_plugin_link.h"
#include "results/drawn_hand_board.h"
#include "results/hand_result.h"
#include "results/hand_reveal.h"
#include "results/next_hand.h"
#include "results/score_board.h"
#include "results/zhahu_notice.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

constexpr int kCoinAt = 16;
constexpr int kHandTextAt = 36;
constexpr int kHandTextBytes = 20;
constexpr int kLevelTitleAt = 24;
constexpr int kLevelTitleBytes = 16;
constexpr int kSubtotalAt = 78;
constexpr int kCapByteAt = 87;
constexpr int16_t kPatternTextItem = 0x0108;
// A seat's count stops here: four messages fill its items, a fifth marks the extras.
constexpr int16_t kResultCountLimit = 5;

// The side of a received seat. A mask of several bits (or none) still takes the side that
// RelativeSide gives it and counts toward the hand's messages, so that one bad seat byte neither
// hides the board nor holds the departures for the rest of the hand.
int SideOf(Client& c, CommandRecord& cmd, const char* what) {
  const uint8_t bit = static_cast<uint8_t>(cmd.Seat & 15);
  if (!IsSeatBit(bit)) qWarning("%s: seat %d is no seat bit; its side is taken as RelativeSide gives it", what, cmd.Seat);
  const int side = SideOfSeat(c, bit);
  // From here on Seat holds a side, 0 to 3. A second call on the same command would read that side
  // as a seat mask.
  cmd.Seat = static_cast<int16_t>(side);
  return side;
}

QString HandTextOf(const PacketFields& packet) {
  QByteArray bytes;
  for (int i = kHandTextAt; i < kHandTextAt + kHandTextBytes; ++i) {
    const uint8_t b = packet.Byte(i);
    // Zeros become blanks so that text after a 0 byte is kept; trimmed then removes the blanks at
    // both ends.
    bytes.append(b == 0 ? ' ' : static_cast<char>(b));
  }
  return platform::DecodeGbk(bytes).trimmed();
}

// Tests the highest bit first, so the largest cap wins: params3 0x0600 gives h = 6 and a cap of 4.
// Byte 87 at 1 overrides the bits with 16, and with no bit set the side keeps its present cap.
int16_t CapOf(const PacketFields& packet, int16_t params3, int16_t current) {
  if (packet.Byte(kCapByteAt) == 1) return 16;
  const int h = (params3 >> 8) & 0xF;
  if (h >= 8) return 8;
  if (h >= 4) return 4;
  if (h >= 2) return 2;
  if (h == 1) return 1;
  return current;
}

// The plug-in's score information of the hand before it gathers it anew.
void EraseScoreInfo(Client& c) {
  c.results.ScoreInfoAmounts = {};
  c.results.ScoreInfoTexts = {};
  c.results.ScoreInfoNames = {};
}

}  // namespace

void HandScoreCommand(Client& c, CommandRecord& cmd) {
  MainLoopState& l = c.loop;
  OutcomeState& d = c.outcome;
  l.Hold129Armed = -1;
  l.Hold386Armed = -1;
  l.HeldOutgoing129.fill(0);
  l.HeldOutgoing386.fill(0);
  l.DeferPlayerLeft = -1;
  if (c.hand.ZhahuNoticeArmed) {
    HideZhahuNotice(c);
    c.hand.ZhahuNoticeArmed = 0;
  }
  const int side = SideOf(c, cmd, "CmdHandScore");
  const PacketFields packet(c.connection.CurrentPacket);
  ScoreBoard& score = ScoreWindow(c);
  score.State(side).Clear();
  score.State(side + 4).Clear();
  c.results.FanCounts[static_cast<size_t>(side)] = SignedByte(cmd.Params[3]);
  int64_t coins = SignedLe64(packet, kCoinAt);
  // The packet carries the sign apart from the amount: 500 with Params[1] at 0 is stored as -500.
  if (cmd.Params[1] == 0) coins = NegatedSaturating(coins);
  c.table.SeatTable[static_cast<size_t>(side)].CoinResult = coins;
  // The first three messages only store their side's result; the decision below needs the results
  // of the whole table.
  if (++d.ResultMessageCount < 4) return;
  // ResultItemsCommand goes on with this counter and shows the result at exactly 16, so a
  // remainder left here would shift its count.
  d.ResultMessageCount = 0;

  bool drawn = true;
  // One result other than 0 is enough to make the hand not drawn.
  for (const SeatRecord& seat : c.table.SeatTable) drawn = drawn && seat.CoinResult == 0;
  // No board yet: the text is kept, and the result items that follow open the board.
  if (!drawn) {
    c.results.HandText = HandTextOf(packet);
    return;
  }
  ShowBoardPlayers(c);
  if (c.social.ItemPluginState < 1) {
    ShowDrawnHandBoard(c);
    return;
  }
  d.ScoreInfoPending = -1;
  d.DrawnHandItemBoard = -1;
  d.ResultShowState = 1;
  EraseScoreInfo(c);
  ItemPluginInitShowEnd(c);
  l.DeferPlayerLeft = 0;
}

void ResultItemsCommand(Client& c, CommandRecord& cmd) {
  OutcomeState& d = c.outcome;
  const int side = SideOf(c, cmd, "CmdResultItems");
  const size_t s = static_cast<size_t>(side);
  const PacketFields packet(c.connection.CurrentPacket);
  int16_t& count = d.ResultItems[s][kResultItemCount];
  // Taken before the count goes up: a side's messages 1 to 4 fill items 0, 4, 8 and 12 onward. The
  // fifth gives 16, which would run into the counter in entry 16 and is therefore not stored.
  const int k = 4 * count;
  if (count < kResultCountLimit) ++count;
  d.HandSubtotals[s] = static_cast<double>(packet.U64(kSubtotalAt));
  if (k <= 12)
    for (int j = 0; j < 4; ++j) d.ResultItems[s][static_cast<size_t>(k + j)] = cmd.Params[static_cast<size_t>(j)];
  if (cmd.Params[0] == kPatternTextItem) c.results.PatternText = packet.MixedGbk(16, kPacketSize - 16);
  ++d.ResultMessageCount;
  // Counts the messages of the four sides together, so numbers 4, 8, 12 and 16 also bring a score,
  // cap and level title, stored for the side named in that message.
  if (d.ResultMessageCount % 4 == 0) {
    int64_t handScore = SignedLe64(packet, kCoinAt);
    // Params are full signed 16-bit values for this command, so only the low byte is tested:
    // 0x0300 counts as 0 and negates the score.
    if ((cmd.Params[2] & 0xFF) == 0) handScore = NegatedSaturating(handScore);
    d.HandScores[s] = static_cast<double>(handScore);
    d.CapCodes[s] = CapOf(packet, cmd.Params[3], d.CapCodes[s]);
    c.seating.SeatInfo[s].LevelTitle = packet.PairedGbk(kLevelTitleAt, kLevelTitleBytes);
    if (MainForm* f = c.display.form)
      if (forms::Label* level = f->Level.Find(side)) level->SetCaption(c.seating.SeatInfo[s].LevelTitle);
  }
  // Sixteen is four messages for each of four sides; until then nothing is shown.
  if (d.ResultMessageCount != 16) return;
  d.ScoreInfoPending = -1;
  if (c.social.ItemPluginState < 1) {
    ShowHandResult(c);
    return;
  }
  d.ResultShowState = 1;
  EraseScoreInfo(c);
  ItemPluginInitShowEnd(c);
}

void RevealHandCommand(Client& c, CommandRecord& cmd) {
  HandState& d = c.hand;
  cmd.Seat &= 15;
  RevealHand(c, static_cast<uint8_t>(cmd.Seat), cmd.Params);
  // The wall tiles are taken from the first reveal that names one. If its five bytes are all 0 the
  // count stays 0 and the next reveal is read again.
  if (d.WallRevealCount != 0) return;
  const PacketFields packet(c.connection.CurrentPacket);
  int16_t named = 0;
  for (size_t i = 0; i < 5; ++i) {
    d.WallRevealTiles[i] = packet.Byte(16 + static_cast<int>(i));
    if (d.WallRevealTiles[i] != 0) ++named;
  }
  d.WallRevealCount = named;
  const int back = c.table.WallBack;
  d.WallRevealPositions[0] = static_cast<int16_t>(back);
  // Adding 133 on a ring of 136 is three places back. An odd back of 7 gives 4, and 1 wraps to
  // 134; an even back of 6 gives 7, the other place of its pair.
  d.WallRevealPositions[1] = static_cast<int16_t>(back % 2 == 1 ? (back + 133) % kTileImages : (back + 1) % kTileImages);
  // The third tile onward is counted from the front of the wall: with WallFront at 134 and five
  // tiles named, the places are 134, 135 and 0.
  for (int i = 2; i < named; ++i)
    d.WallRevealPositions[static_cast<size_t>(i)] = static_cast<int16_t>((c.table.WallFront + i - 2) % kTileImages);
}
