/*
 * Fills in the state a finished hand leaves, calls ShowHandResult and compares what it wrote: the
 * score columns, the seat counters, the all-hands board, the table's messages and countdown, and
 * the archive. A test starts from a ResultsTable, whose Win call takes the winning side, the
 * pattern, the paying side and the score, and then changes single fields before the result is
 * shown. Lines(0) to Lines(3) read the columns by side, Lines(4) to Lines(7) the final-score boxes
 * of the same sides.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "core/general_helpers.h"
#include "results_fixture.h"
#include "table/main_form.h"

namespace {

const QString kRule = QStringLiteral("====================");
const QString kSection = QStringLiteral("--------------------");

QStringList Blanks(int n) {
  QStringList out;
  for (int k = 0; k < n; ++k) out << QString();
  return out;
}

// Side 1 wins 40 by 碰碰胡 with an exposed kong, self-drawn; side 3 discarded and has two open melds.
struct OrdinaryWin : ResultsTable {
  // Items 3 and 10 of the winner become the 明杠 and 自摸 lines; items 6 and 7 of side 3 become 点炮 and
  // 开口. Setting a self-draw and a discarder together puts both kinds of line on one board.
  OrdinaryWin() {
    Win(1, 2, 3, 40);
    OutcomeState& d = client.outcome;
    d.ResultItems[1][3] = 1;
    d.ResultItems[1][10] = 1;
    d.ResultItems[3][6] = 1;
    d.ResultItems[3][7] = 2;
    // A payer's column shows the winner's pattern with the payer's own count: 2 for side 0, 1 for
    // side 2 and 3 for side 3. The winner's 5 appears in no column.
    client.results.FanCounts = {2, 5, 1, 3};
    client.results.HandText = QStringLiteral("hand");
  }
};

TEST(HandResult, OrdinaryWinColumnsCountersAndAllHandsBoard) {
  OrdinaryWin t;
  ShowHandResult(t.client);
  const QStringList winnerSection = {kSection, "[b1]p1", "   碰碰胡： %1", "", "   明杠：   1 番", "   自摸：   1 番"};
  // Builds a payer's column: two opening lines, the winner's six, the payer's heading of two, its
  // own items and the padding, then the rule. With no items that is 2 + 6 + 2 + 0 + 3 = 13 lines,
  // with side 3's two items 2 + 6 + 2 + 2 + 1 = 13, so the rule sits at index 13 either way.
  auto payerColumn = [&](int side, int fan, const QStringList& own, int lineUp, const QString& subtotal,
                         const QString& total) {
    QStringList col = {"初始：1000", "   房间条数： 0"};
    for (const QString& l : winnerSection) col << QString(l).replace("%1", QString::number(fan));
    col << kSection << QStringLiteral("[b%1]p%1").arg(side) << own << Blanks(lineUp) << kRule;
    col << "小计:" + subtotal << "总分：" + total + "金币" << "" << "" << "" << "最终分：" + total + "金币";
    return col;
  };
  EXPECT_EQ(t.Lines(0), payerColumn(0, 2, {}, 3, "0", "0"));
  EXPECT_EQ(t.Lines(2), payerColumn(2, 1, {}, 3, "0", "0"));
  EXPECT_EQ(t.Lines(3), payerColumn(3, 3, {"   点炮", "   开口：   2 番"}, 1, "-20", "-40"));
  QStringList winner = {"初始：1000", "   房间条数： 0"};
  // The winner's column has no sections, so eleven blanks after the two opening lines bring its
  // rule to index 13 too. The hand text stands just above the final score, where the payers have
  // an empty line.
  winner << Blanks(11) << kRule << "小计:20" << "总分：40金币" << "" << "" << "hand" << "最终分：40金币";
  EXPECT_EQ(t.Lines(1), winner);
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(t.Lines(s).indexOf(kRule), 13) << "the rule lines stand on one line";
    EXPECT_EQ(t.Score().State(s).ForeColor(), QColor(0, 0, 0));
  }
  EXPECT_EQ(t.Lines(5), QStringList{"最终分：40金币"});
  EXPECT_EQ(t.Lines(7), QStringList{"最终分：-40金币"});

  const auto& info = t.client.seating.SeatInfo;
  // The seats opened with 1000, as the 初始 line shows, so 40 won gives 1040 and 40 lost 960; the
  // call that draws the board also books the hand.
  EXPECT_EQ(info[1].Coins, 1040);
  EXPECT_EQ(info[1].Points, 90);
  EXPECT_EQ(info[1].Wins, 1);
  EXPECT_EQ(info[3].Coins, 960);
  EXPECT_EQ(info[3].Losses, 1);
  EXPECT_EQ(info[0].Losses, 1) << "a zero score with a zero coin result is a loss";
  EXPECT_EQ(t.form.Cash(1).Caption(), "1040金币");
  EXPECT_EQ(t.client.outcome.HandSubtotals[3], -20) << "the subtotal keeps its sign";

  HeroBoard& hero = t.Hero();
  EXPECT_EQ(t.HeroLines(*hero.Num), QStringList{"           1"});
  EXPECT_EQ(t.HeroLines(hero.Grade(1)), QStringList{"       40金币"});
  EXPECT_EQ(t.HeroLines(hero.Grade(3)), QStringList{"      -40金币"});
  EXPECT_EQ(hero.sumScore(3).Caption(), "-40金币");
  EXPECT_EQ(t.client.results.RunningTotals[1], 40);

  for (int h = 0; h < 4; ++h) EXPECT_EQ(t.Score().ID(h).Caption(), QStringLiteral("p%1").arg(h));
  EXPECT_EQ(t.Score().Tou(2).PictureId(), t.client.display.FacePictures[2]);
  EXPECT_TRUE(t.Score().isVisible());
  const QRect table = t.form.geometry();
  EXPECT_EQ(t.Score().x(), table.x() + qRound(t.form.Pic1->Left() + (t.form.Pic1->Width() - t.Score().width()) / 2));
  EXPECT_EQ(t.Score().y(), table.y() + qRound(t.form.Pic1->Top() + (t.form.Pic1->Height() - t.Score().height()) / 2));
  EXPECT_EQ(t.Score().Alpha(), 200);

  EXPECT_EQ(t.form.Sysmsg(0).List(0), "请点击【继续】按钮继续游戏！");
  EXPECT_EQ(t.form.Sysmsg(1).List(0), "游戏将在15秒内开始");
  EXPECT_EQ(t.client.input.ButtonLatch[2], 0);
  EXPECT_TRUE(t.client.loop.ReadyCountdownActive);
  EXPECT_EQ(t.client.loop.Countdown, 15);
  EXPECT_TRUE(t.form.Number->Visible());
  EXPECT_EQ(t.form.Number->ForeColor(), QColor(0, 255, 0));
  EXPECT_EQ(t.client.outcome.ResultShowState, 2);
  EXPECT_TRUE(QFile::exists(t.ArchivePath()));
}

int Count(const QStringList& lines, const QString& text) { return int(lines.count(text)); }

// The set function runs before ShowHandResult and check after it. Both get the table itself, so a
// check may change the state and show the result again.
struct EdgeCase {
  const char* name;
  std::function<void(ResultsTable&)> set;
  std::function<void(ResultsTable&)> check;
};

const EdgeCase kEdgeCases[] = {
    {"robbed kong: sections by the first payer, each kong line twice",
     [](ResultsTable& t) { t.Win(2, 65, 1, 30); },
     [](ResultsTable& t) {
       EXPECT_EQ(Count(t.Lines(1), kSection), 0) << "the first payer's column has no sections";
       for (int s : {0, 2, 3}) {
         SCOPED_TRACE(s);
         EXPECT_EQ(t.Lines(s).mid(2, 2), (QStringList{kSection, "[b1]p1"}));
       }
       const QStringList winner = t.Lines(2);
       EXPECT_EQ(Count(winner, "   杠进"), 2);
       EXPECT_LT(winner.indexOf("   杠进"), winner.indexOf(kRule)) << "step 5.5 before the rule";
       EXPECT_EQ(winner.lastIndexOf("   杠进"), winner.indexOf("最终分：30金币") - 2) << "the repeat after the cap";
       const QStringList payer = t.Lines(1);
       EXPECT_EQ(Count(payer, "   杠出"), 2);
       EXPECT_GT(payer.indexOf("   杠出"), payer.indexOf(kRule)) << "side 1 was passed already: at its end";
     }},
    {"robbed kong: the payer's kong line after its opening when not yet reached",
     [](ResultsTable& t) { t.Win(1, 64, 3, 30); },
     [](ResultsTable& t) {
       // Columns are filled in side order. Here winner 1 comes before payer 3, so the payer's line
       // goes in early, after the opening line; in the case above payer 1 was already finished
       // when winner 2 was reached, so its line went to the end.
       EXPECT_EQ(t.Lines(3).indexOf("   杠出"), 1);
       EXPECT_EQ(t.Lines(1).indexOf("   杠进"), 8) << "after the payer's section and its own";
     }},
    {"pattern 8: the hand text in every column but the winner's",
     [](ResultsTable& t) {
       t.Win(0, 8, 2, 10);
       t.client.results.PatternText = QStringLiteral("   自创：");
       t.client.results.HandText = QStringLiteral("ht");
     },
     [](ResultsTable& t) {
       EXPECT_EQ(Count(t.Lines(0), "ht"), 0);
       for (int s = 1; s < 4; ++s) EXPECT_EQ(Count(t.Lines(s), "ht"), 1);
       EXPECT_EQ(Count(t.Lines(1), "   自创："), 1);
       const QStringList w = t.Lines(0);
       EXPECT_EQ(w[w.size() - 2], "") << "cap line, then the final score directly";
     }},
    {"all scores 0: no subtotal, the total, empty and cap lines still",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 0);
       // Both doublings are switched on, yet a hand with no score writes neither of them, nor a
       // subtotal, so the total follows the rule directly.
       t.client.hand.DiceDoubling = 1;
       t.client.outcome.WealthValue = 5;
     },
     [](ResultsTable& t) {
       for (int s = 0; s < 4; ++s) {
         const QStringList l = t.Lines(s);
         EXPECT_EQ(l[l.indexOf(kRule) + 1], "总分：0金币");
         for (const QString& line : l) EXPECT_FALSE(line.startsWith("小计") || line.contains("加倍"));
       }
     }},
    {"dice and wealth doubling lines",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 8);
       t.client.hand.DiceDoubling = 1;
       // The dice factor is read from the label's caption and the wealth factor from
       // WealthCaption, so the lines say ×6 and ×2, and the 5 in WealthValue is not shown.
       t.form.lblDifen->SetCaption("6");
       t.client.outcome.WealthValue = 5;
       t.client.outcome.WealthCaption = "2";
       t.client.outcome.ResultItems[1][13] = 2;
     },
     [](ResultsTable& t) {
       const QStringList l = t.Lines(1);
       const int rule = int(l.indexOf(kRule));
       EXPECT_EQ(l.mid(rule + 1, 4), (QStringList{"小计:-4", "骰子加倍 ×6", "财富加倍 ×2", "总分： -8金条"}));
       EXPECT_EQ(t.Lines(5), QStringList{"最终分：-8金条"});
     }},
    {"wild run 3 and 15",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 8);
       // The factor is two to the power of the count: 3 gives 8, and 15 gives 32768, one more than
       // a signed 16-bit number holds.
       t.client.hand.WildRunCount = 3;
     },
     [](ResultsTable& t) {
       EXPECT_EQ(t.Lines(2)[2], "   连Wex  ×8");
       t.client.hand.WildRunCount = 15;
       ShowHandResult(t.client);
       EXPECT_TRUE(t.Lines(2).contains("   连Wex  ×32768")) << "no 16-bit overflow";
     }},
    {"cap codes 3 and 0, the five caps",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 8);
       t.client.outcome.CapCodes = {3, 0, 16, 4};
       t.client.results.HandText = "ht";
     },
     [](ResultsTable& t) {
       auto afterTotal = [&](int s) {
         const QStringList l = t.Lines(s);
         // Rule + 1 is the subtotal, + 2 the total, + 3 an empty line and + 4 the cap line. Where
         // no cap line is written, the hand text moves up into + 4.
         return l.mid(l.indexOf(kRule) + 4, 2);
       };
       EXPECT_EQ(afterTotal(0), (QStringList{"ht", "最终分：8金币"})) << "3 writes no cap line";
       EXPECT_EQ(afterTotal(1), (QStringList{"", ""}));
       EXPECT_EQ(afterTotal(2)[0], "金币封顶");
       EXPECT_EQ(afterTotal(3)[0], "光明顶");
       EXPECT_EQ(*CapKind(1), "封顶");
       EXPECT_EQ(*CapKind(2), "金顶");
       EXPECT_EQ(*CapKind(8), "哈顶");
       EXPECT_EQ(*CapKind(-2), "");
     }},
    {"score 0 with a positive and a zero coin result; the floors",
     [](ResultsTable& t) {
       // Side 1 loses 2000 of its 1000 coins, which would leave -1000. Sides 2 and 3 both score 0,
       // so their coin results, 5 and 0, decide between win and loss.
       t.Win(0, 1, 1, 2000);
       t.client.table.SeatTable[2].CoinResult = 5;
     },
     [](ResultsTable& t) {
       const auto& info = t.client.seating.SeatInfo;
       EXPECT_EQ(info[2].Wins, 1);
       EXPECT_EQ(info[3].Losses, 1);
       EXPECT_EQ(info[1].Coins, 0) << "coins floor at 0";
       EXPECT_EQ(info[1].Points, 1) << "points floor at 1";
     }},
    {"reward pieces: an eight-digit colour, a long text, a short one",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 8);
       // The text is split at the bars, and eight digits at the end of a piece are taken off as a
       // colour. 00065280 is 0x00FF00, green, and leaves an empty line; 12 is too short and stays;
       // 16777216 is 0x1000000, one above the largest colour, so it is cut off without being used.
       t.client.results.ScoreInfoTexts[0] = QStringLiteral("宝箱奖励00000255|reward sixteen!|00065280||12|金条16777216");
       t.client.results.ScoreInfoAmounts[0] = 100;
       t.client.results.ScoreInfoNames[2] = "x";
     },
     [](ResultsTable& t) {
       const QStringList l = t.Lines(0);
       const int at = int(l.indexOf("最终分：8金币"));
       EXPECT_EQ(l.mid(at + 1), (QStringList{"", "宝箱奖励", "reward sixteen!", "", "", "12", "金条", ""}))
           << "eight digits above 0xFFFFFF are cut off too";
       EXPECT_EQ(t.Score().State(0).ForeColor(), QColor(0, 0xFF, 0)) << "the later colour wins; no colour above 0xFFFFFF";
       EXPECT_EQ(t.Lines(4), QStringList{"最终分：108金币"});
       EXPECT_EQ(t.client.seating.SeatInfo[0].Coins, 1108);
       EXPECT_EQ(t.client.results.RunningTotals[0], 108);
       EXPECT_EQ(t.client.results.ScoreInfoAmounts[0], 0);
       EXPECT_TRUE(t.client.results.ScoreInfoNames[2].isEmpty());
     }},
    {"an amount with an empty reward text is neither shown nor added",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 8);
       t.client.results.ScoreInfoAmounts[1] = 50;
     },
     [](ResultsTable& t) {
       EXPECT_EQ(t.Lines(5), QStringList{"最终分：-8金币"});
       EXPECT_EQ(t.client.results.ScoreInfoAmounts[1], 50);
       EXPECT_EQ(t.client.results.RunningTotals[1], -8);
     }},
    {"quick mode: countdown 3, the text says 15",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 8);
       t.client.loop.QuickMode = -1;
     },
     [](ResultsTable& t) {
       EXPECT_EQ(t.client.loop.Countdown, 3);
       EXPECT_EQ(t.form.Number->ForeColor(), QColor(0, 255, 0));
       EXPECT_EQ(t.form.Sysmsg(1).List(0), "游戏将在15秒内开始");
     }},
    {"watch mode: no countdown, archived",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 8);
       t.client.connection.WatchMode = -1;
     },
     [](ResultsTable& t) {
       EXPECT_FALSE(t.client.loop.ReadyCountdownActive);
       EXPECT_TRUE(QFile::exists(t.ArchivePath()));
     }},
    {"minimised: built, archived, not shown",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 8);
       t.form.setWindowState(Qt::WindowMinimized);
     },
     [](ResultsTable& t) {
       EXPECT_FALSE(t.Score().isVisible());
       EXPECT_EQ(t.Lines(4), QStringList{"最终分：8金币"});
       EXPECT_TRUE(QFile::exists(t.ArchivePath()));
     }},
    {"no winner: no sections, an empty hand-text line everywhere",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 0);
       t.client.results.WinnerSide = -1;
       t.client.outcome.HandScores = {0, -3, 0, 0};
       t.client.results.HandText = "ht";
     },
     [](ResultsTable& t) {
       EXPECT_EQ(t.client.results.WinnerSide, -1);
       for (int s = 0; s < 4; ++s) {
         const QStringList l = t.Lines(s);
         EXPECT_EQ(Count(l, kSection), 0);
         EXPECT_EQ(Count(l, "ht"), 0);
         EXPECT_EQ(l[l.size() - 2], "");
       }
     }},
    {"winner fallback: the last side with a positive score",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 5);
       t.client.results.WinnerSide = -1;
       // Sides 0 and 3 both have 5; the search keeps the last, so 3 becomes the winner and is
       // written back to WinnerSide. Its pattern comes from its own item 0.
       t.client.outcome.HandScores = {5, -10, 0, 5};
       t.client.outcome.ResultItems[3][0] = 1;
     },
     [](ResultsTable& t) {
       EXPECT_EQ(t.client.results.WinnerSide, 3);
       EXPECT_EQ(Count(t.Lines(3), kSection), 0);
     }},
    {"plug-in shut-down pending",
     [](ResultsTable& t) {
       t.Win(0, 1, 1, 5);
       t.client.outcome.PluginShutdownPending = -1;
     },
     [](ResultsTable& t) { EXPECT_EQ(t.client.outcome.ResultShowState, 0); }},
};

TEST(HandResult, EdgeCases) {
  for (const EdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(c.name);
    ResultsTable t;
    c.set(t);
    ShowHandResult(t.client);
    c.check(t);
  }
}

TEST(HandResult, BoardNumbers) {
  EXPECT_EQ(BoardNumber(-0.0), "0");
  EXPECT_EQ(BoardNumber(-12), "-12");
  EXPECT_EQ(BoardNumber(2.5), "2.5");
  EXPECT_EQ(BoardNumber(123456789012.0), "123456789012");
  EXPECT_EQ(BoardNumber(0.1), "0.1");
  // The sum is stored as 0.30000000000000004; rounding to 15 digits removes the tail, and 2.0 / 3
  // ends in a rounded 7.
  EXPECT_EQ(BoardNumber(0.1 + 0.2), "0.3") << "at most 15 significant digits";
  EXPECT_EQ(BoardNumber(2.0 / 3), "0.666666666666667");
  EXPECT_EQ(BoardNumber(10000000), "10000000");
  EXPECT_EQ(BoardNumber(999999999999999.0), "999999999999999");
  EXPECT_EQ(CoinsText(1234567), "1234567金币");
  EXPECT_EQ(CoinsText(-40, "金条"), "-40金条");
}

}  // namespace
