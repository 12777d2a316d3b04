/*
 * Turns the settled figures of a won hand into the four columns of Score and its final-score
 * lists, and adds the hand to Hero. ShowHandResult settles first and writes the settlement back,
 * so AddColumns and AddTotals take start coins and reward texts from the settlement, not from the
 * client, where they are already changed. AddColumns hands each column's rule-line position to
 * AddTotals, which uses it to align the columns. Archiving comes after both, since it reads the
 * finished lists.
 */
#include "results/hand_result.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/general_helpers.h"
#include "results/hand_archive.h"
#include "results/hand_settlement.h"
#include "results/hero_board.h"
#include "results/next_hand.h"
#include "results/score_board.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"

namespace {

// The pattern text of each hu pattern code, by code - 1; null for a code that writes no line, and
// for 8, whose name the server sends.
constexpr std::array<const char16_t*, 73> HuPattern = {
    u"   屁胡：   ", u"   碰碰胡： ", u"   清一色： ", u"   风一色： ", u"   将一色： ",        // 1-5
    u"   清一色碰碰胡： ", u"   风一色碰碰胡： ", nullptr, u"   将一色碰碰胡： ", nullptr,     // 6-10
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,                                         // 11-16
    u"   杠开：   ", u"   杠开碰碰胡： ", u"   杠开清一色： ", u"   杠开风一色： ",             // 17-20
    u"   杠开将一色： ", u"   杠开清一色碰碰胡：", u"   杠开风一色碰碰胡：", nullptr,             // 21-24
    u"   杠开将一色碰碰胡：", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,      // 25-32
    u"   海捞：   ", u"   海捞碰碰胡：", u"   海捞清一色：", u"   海捞风一色：",                // 33-36
    u"   海捞将一色：", u"   海捞清一色碰碰胡：", u"   海捞风一色碰碰胡：", nullptr,               // 37-40
    u"   海捞将一色碰碰胡：", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,      // 41-48
    u"   全求人： ", u"   全求人碰碰胡：", u"   全求人清一色：", u"   全求人风一色：",            // 49-52
    u"   全求人将一色：", u"   全求人清一色碰碰胡：", u"   全求人风一色碰碰胡：", nullptr,         // 53-56
    u"   全求人将一色碰碰胡：", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,             // 57-63
    u"   抢杠：", u"   抢杠屁胡：", u"   抢杠碰碰胡：", u"   抢杠清一色：", u"   抢杠风一色：",  // 64-68
    u"   抢杠将一色：", u"   抢杠清一色碰碰胡：", u"   抢杠风一色碰碰胡：", nullptr,             // 69-72
    u"   抢杠将一色碰碰胡：",                                                                     // 73
};

constexpr int kServerPattern = 8;

enum class FanKind { Count, Flag, Discarder };

// The fan lines in their order: a Count line is text & n & " 番", a Flag line its text alone. The
// second text is the pizi-off form (item 1 high bits) or the discarder's line without a fan.
struct FanItem {
  int item;
  int shift;
  int mask;
  FanKind kind;
  const char16_t* text;
  const char16_t* other;
};

// Item 1 packs two counts: 0x23 gives 3 for the low four bits and, shifted by 4, 2 for the high
// four. The table order is the order of the lines on the board.
constexpr std::array<FanItem, 11> FanItems = {{
    {1, 0, 0x0F, FanKind::Count, u"   红中杠： ", nullptr},
    {1, 4, 0x0F, FanKind::Count, u"   皮子杠： ", u"   发财杠： "},
    {2, 0, 0xFF, FanKind::Count, u"   Wexal杠： ", nullptr},
    {3, 0, 0xFF, FanKind::Count, u"   明杠：   ", nullptr},
    {4, 0, 0xFF, FanKind::Count, u"   暗杠：   ", nullptr},
    {5, 0, 0xFF, FanKind::Flag, u"   硬胡：   1 番", nullptr},
    {6, 0, 0xFF, FanKind::Discarder, u"   点炮：   1 番", u"   点炮"},
    {7, 0, 0xFF, FanKind::Count, u"   开口：   ", nullptr},
    {8, 0, 0xFF, FanKind::Flag, u"   包胡", nullptr},
    {9, 0, 0xFF, FanKind::Flag, u"   庄家：   1 番", nullptr},
    {10, 0, 0xFF, FanKind::Flag, u"   自摸：   1 番", nullptr},
}};

QString Text(const char16_t* t) { return QString::fromUtf16(t); }

// Keeps the low byte, so an entry reads as 0 to 255. Neither index is checked here; callers pass a
// valid side.
int Item(const Client& c, int side, int k) { return c.outcome.ResultItems[size_t(side)][size_t(k)] & 0xFF; }

bool IsSide(int side) { return side >= 0 && side <= 3; }

QString CurrencyWord(const Client& c, int side) {
  return Item(c, side, 13) == 1 ? QStringLiteral("金币") : QStringLiteral("金条");
}

QString NameLine(const Client& c, int side) {
  const PlayerInfo& info = c.seating.SeatInfo[size_t(side)];
  return QStringLiteral("[") + info.BracketText + QStringLiteral("]") + info.Nickname;
}

// A reward piece ends in eight digits, its colour: they are cut off, and they colour the list when
// their value is at most 0xFFFFFF. A tail that is no number stays with the text.
bool TakeColour(QString& piece, int32_t& colour) {
  if (piece.size() < 8) return false;
  const QString tail = piece.right(8);
  if (!DigitsOnly(tail)) return false;
  const long value = tail.toLong();
  // The digits go before the range check: "abc00000255" leaves "abc" and colour 255, while
  // "abc99999999" also leaves "abc" but returns false and keeps colour as it was.
  piece.chop(8);
  if (value > 16777215) return false;
  colour = int32_t(value);
  return true;
}

}  // namespace

// An empty string and no value differ for AddColumns: code 0 still adds a blank line, whereas an
// unlisted code such as 3 adds none. Codes are compared whole, not bit by bit.
std::optional<QString> CapKind(int code) {
  if (code <= 0) return QString();
  switch (code) {
    case 1: return QStringLiteral("封顶");
    case 2: return QStringLiteral("金顶");
    case 4: return QStringLiteral("光明顶");
    case 8: return QStringLiteral("哈顶");
    case 16: return QStringLiteral("金币封顶");
    default: return std::nullopt;
  }
}

// The pattern and fan items are read for subject, but the fan count for column, so another side's
// section shows the count kept for the column it stands in.
void AddHuItems(Client& c, int column, int subject) {
  if (!IsSide(column) || !IsSide(subject)) {
    qWarning("AddHuItems: column %d or side %d ignored", column, subject);
    return;
  }
  forms::ListBox& list = ScoreWindow(c).State(column);
  // Code 0, a code above 73 and a null entry write neither the pattern line nor the blank line
  // after it.
  const int code = Item(c, subject, 0);
  if (code == kServerPattern) {
    list.AddItem(c.results.PatternText);
    list.AddItem(QString());
  } else if (code >= 1 && code <= int(HuPattern.size()) && HuPattern[size_t(code - 1)]) {
    list.AddItem(Text(HuPattern[size_t(code - 1)]) + QString::number(c.results.FanCounts[size_t(column)]));
    list.AddItem(QString());
  }
  const int winner = c.results.WinnerSide;
  // WinnerSide can be -1, so it is checked before it serves as an index. ApplySettlement has
  // stored the settled winner there by the time ShowHandResult gets here.
  const bool winnerPlainHu = IsSide(winner) && Item(c, winner, 0) == 1;
  for (const FanItem& fan : FanItems) {
    const int n = (Item(c, subject, fan.item) >> fan.shift) & fan.mask;
    if (n <= 0) continue;
    switch (fan.kind) {
      case FanKind::Count: {
        const char16_t* text = fan.other && c.table.PiziMode == 0 ? fan.other : fan.text;
        list.AddItem(Text(text) + QString::number(n) + QStringLiteral(" 番"));
        break;
      }
      case FanKind::Flag: list.AddItem(Text(fan.text)); break;
      case FanKind::Discarder: list.AddItem(Text(winnerPlainHu ? fan.text : fan.other)); break;
    }
  }
}

namespace {

// Each side's lines of the won hand down to its total, the robbed-kong lines and the cap: `counts`
// gets each column's length at its rule line.
void AddColumns(Client& c, const HandSettlement& settled, std::array<int, 4>& counts) {
  HandState& d = c.hand;
  ScoreBoard& score = ScoreWindow(c);
  MainForm* form = c.display.form;
  auto add = [&](int column, const QString& text) { score.State(column).AddItem(text); };
  const int winner = settled.winner, reference = settled.reference, firstPayer = settled.firstPayer;
  const bool hasWinner = IsSide(winner);
  for (int s = 0; s < 4; ++s) add(s, QStringLiteral("初始：") + BoardNumber(settled.seats[size_t(s)].startCoins));
  for (int i = 0; i < 4; ++i) {
    const size_t u = size_t(i);
    add(i, QStringLiteral("   房间条数： ") + QString::number(Item(c, i, 11)));
    // A run of 3 shows as ×8, since each step doubles.
    if (d.WildRunCount > 0) add(i, QStringLiteral("   连Wex  ×") + BoardNumber(std::pow(2.0, d.WildRunCount)));
    // A column other than the reference's shows two sections, the reference side's and then its
    // own. The reference is the first payer for a robbed-kong pattern and the winner otherwise; a
    // negative one leaves both sections out.
    if (reference >= 0 && i != reference) {
      add(i, QStringLiteral("--------------------"));
      add(i, NameLine(c, reference));
      AddHuItems(c, i, reference);
      add(i, QStringLiteral("--------------------"));
      add(i, NameLine(c, i));
      AddHuItems(c, i, i);
    }
    if (hasWinner && Item(c, i, 0) >= kRobbedKongPattern) {
      add(i, QStringLiteral("   杠进"));
      if (firstPayer >= 0) add(firstPayer, QStringLiteral("   杠出"));
    }
    add(i, QStringLiteral("===================="));
    // Taken right after the rule line, so counts[u] - 1 is that line's index. Lines added later go
    // to the end and do not move it.
    counts[u] = score.State(i).ListCount();
    if (!settled.allZero) {
      add(i, QStringLiteral("小计:") + BoardNumber(settled.seats[u].subtotal));
      if (d.DiceDoubling != 0 && form) add(i, QStringLiteral("骰子加倍 ×") + form->lblDifen->Caption());
      if (c.outcome.WealthValue != 0) add(i, QStringLiteral("财富加倍 ×") + c.outcome.WealthCaption);
    }
    const int64_t coinResult = c.table.SeatTable[u].CoinResult;
    if (Item(c, i, 13) == 1)
      add(i, QStringLiteral("总分：") + QString::number(coinResult) + QStringLiteral("金币"));
    else
      add(i, QStringLiteral("总分： ") + QString::number(coinResult) + QStringLiteral("金条"));
    add(i, QString());
    if (const std::optional<QString> cap = CapKind(c.outcome.CapCodes[u])) add(i, *cap);
  }
  if (hasWinner && settled.pattern >= kRobbedKongPattern) {
    add(winner, QStringLiteral("   杠进"));
    if (firstPayer >= 0) add(firstPayer, QStringLiteral("   杠出"));
  }
  // For ordinary patterns HandText goes to the winner alone and the others get a blank line; with
  // the server's pattern the others get it and the winner gets no line. Without a winner the
  // pattern is -1, so all four get a blank.
  for (int s = 0; s < 4; ++s) {
    if (settled.pattern != kServerPattern)
      add(s, s == winner ? c.results.HandText : QString());
    else if (s != winner)
      add(s, c.results.HandText);
  }
}

// Each column's final score, the reward pieces in their colours, the seats' coins on the table, the
// hand on Hero; the columns are then padded to one length below their rule lines.
void AddTotals(Client& c, const HandSettlement& settled, const std::array<int, 4>& counts) {
  ScoreBoard& score = ScoreWindow(c);
  HeroBoard& hero = HeroWindow(c);
  MainForm* form = c.display.form;
  auto add = [&](int column, const QString& text) { score.State(column).AddItem(text); };
  const int largest = *std::max_element(counts.begin(), counts.end());
  for (int i = 0; i < 4; ++i) {
    const size_t u = size_t(i);
    const SeatSettlement& seat = settled.seats[u];
    forms::ListBox& list = score.State(i);
    const QString currency = CurrencyWord(c, i);
    // This line shows the score before any reward, while the lists at i + 4 and Hero include it: a
    // score of -200 with a reward of 50 reads -200 here and -150 there.
    add(i, QStringLiteral("最终分：") + BoardNumber(seat.handScore) + currency);
    // Back to black first, or a colour set for an earlier hand would stay. A list has one colour,
    // so the last piece with a valid one decides for the whole column.
    list.SetForeColor(QColor(0, 0, 0));
    if (seat.rewarded) {
      add(i, QString());
      for (QString piece : seat.rewardText.split(QChar('|'))) {
        int32_t colour = 0;
        if (TakeColour(piece, colour)) list.SetForeColor(ColourOfNumber(colour));
        add(i, piece);
      }
      add(i, QString());
    }
    if (form && form->Cash.Exists(i)) form->Cash(i).SetCaption(CoinsText(seat.coins, currency));
    score.State(i + 4).AddItem(QStringLiteral("最终分：") + BoardNumber(seat.finalScore) + currency);
    hero.Grade(i).AddItem(PadLeft(BoardNumber(seat.finalScore), 9) + currency);
    hero.sumScore(i).SetCaption(BoardNumber(seat.runningTotal) + currency);
    // The blanks go in at the rule line's index and push it down until it stands at index
    // `largest` in each column. With counts 10 and 14, the first gets 5 blanks from index 9 and
    // the second 1 at index 13, so both rules end at 14.
    for (int k = 0; k < largest - counts[u] + 1; ++k) list.AddItem(QString(), counts[u] - 1 + k);
  }
}

}  // namespace

void ShowHandResult(Client& c) {
  HandState& d = c.hand;
  ScoreBoard& score = ScoreWindow(c);
  MainForm* form = c.display.form;

  HeroWindow(c).Num->AddItem(PadLeft(QString::number(d.HandsPlayed), 12));
  // Checked before settling, because ApplySettlement replaces WinnerSide. A negative value passes
  // without a warning, and SettleHand then looks for the winner in the scores.
  if (c.results.WinnerSide >= 0 && !IsSide(c.results.WinnerSide))
    qWarning("ShowHandResult: winner side %d ignored", c.results.WinnerSide);
  const HandSettlement settled = SettleHand(c);
  ApplySettlement(c, settled);
  std::array<int, 4> counts{};
  AddColumns(c, settled, counts);
  AddTotals(c, settled, counts);

  ShowBoardPlayers(c);
  // With the form minimised the board is not shown, yet its lists are filled and still archived
  // below.
  if (form && !form->isMinimized()) {
    CentreOverTable(c, score);
    score.show();
  }

  ShowContinuePrompts(c);
  d.HandInProgress = 0;
  c.loop.DeferPlayerLeft = 0;
  StartReadyCountdown(c, c.loop.QuickMode ? 3 : 15);
  SaveHandResult(c, d.HandsPlayed);
  SettleResultShowState(c);
}
