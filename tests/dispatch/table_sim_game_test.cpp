// The table simulator's game against the real client over loopback TCP, on the manual clock: a won
// hand's board and coins, a bot's win, and a whole game played with no input to the table's
// break-up.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/ini_file.h"
#include "support/board_names.h"
#include "game_script.h"
#include "input/claim_choices.h"
#include "input/control_buttons.h"
#include "input/hand_input.h"
#include "loopback_table.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "results/zhahu_notice.h"
#include "windows/exit_dialogs.h"

namespace {

using table_sim::GameScript;

// The pattern texts of the codes the simulator gives.
QString PatternLine(int code) {
  switch (code) {
    case 1: return QStringLiteral("   屁胡：   ");
    case 2: return QStringLiteral("   碰碰胡： ");
    case 3: return QStringLiteral("   清一色： ");
    case 6: return QStringLiteral("   清一色碰碰胡： ");
    case 17: return QStringLiteral("   杠开：   ");
    case 18: return QStringLiteral("   杠开碰碰胡： ");
    case 19: return QStringLiteral("   杠开清一色： ");
    case 22: return QStringLiteral("   杠开清一色碰碰胡：");
    default: return QString();
  }
}

struct TableSimGame : LoopbackTable, ::testing::Test {
  TableSimGame() {
    client.connection.ProgramFolder = folder.path();
    // The table's input as the window's load installs it.
    InstallHandInput(client);
    InstallControlButtons(client);
    form.show();
  }

  // The game answers the client's packets; its timers run on the manual clock.
  void StartGame(const GameScript::Options& options) {
    game = std::make_unique<GameScript>(server, options);
    game->later = [this](int ms, std::function<void()> action) {
      timers.push_back({fake.clock.NowMs() + ms, std::move(action)});
    };
    server.onPacket = [this] {
      while (read < server.Packets().size()) game->OnPacket(server.Packets()[read++]);
      game->OnPacketsRead();
    };
    ASSERT_TRUE(Connect());
  }
  // Runs the client's clock with the game's timers on it; between steps a pass of the event loop
  // that waits at most a millisecond for the sockets.
  bool Play(const std::function<bool()>& done, int maxMs) {
    for (int t = 0; t < maxMs; t += 50) {
      for (size_t i = 0; i < timers.size();) {
        if (timers[i].first > fake.clock.NowMs()) {
          ++i;
          continue;
        }
        auto action = std::move(timers[i].second);
        timers.erase(timers.begin() + static_cast<long>(i));
        action();
      }
      if (done()) return true;
      fake.clock.Run(50, 10);
      QTimer wake;
      wake.start(1);
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
  }
  bool Drained() const { return client.connection.ReceiveReadIndex == client.connection.ReceiveWriteIndex; }
  // The player's prompt has reached the client: its hand is the server's, and the prompt's hu or
  // its discard is armed.
  bool Prompted() {
    table_sim::HandScript* h = game->Hand();
    if (!h || !h->AwaitingPlayer() || client.input.State != InputWaiting || !Drained()) return false;
    if (client.table.SeatTable[0].ConcealedCount != static_cast<int>(h->PlayerHand().size())) return false;
    if (h->LastPlayerMask() & ActionHu) return client.input.ClaimButtonState[3] == 2;
    return client.input.DiscardAllowed == -1;
  }
  bool BoardShown() {
    table_sim::HandScript* h = game->Hand();
    return h && h->Result() && ScoreWindow(client).isVisible() && Drained();
  }
  static int SideOf(uint8_t bit) { return RelativeSide(GameScript::kPlayerBit, bit); }
  QStringList Lines(int list) {
    QStringList lines;
    forms::ListBox& box = ScoreWindow(client).State(list);
    for (int j = 0; j < box.ListCount(); ++j) lines << box.List(j);
    return lines;
  }
  // The winner's section as a payer's column shows it: its name line, then its pattern line with
  // the column's fans.
  void ExpectWinnersSection(const table_sim::HandScript::Outcome& r, uint8_t payer) {
    const size_t w = static_cast<size_t>(table_sim::HandScript::IndexOf(r.win.winner));
    const size_t p = static_cast<size_t>(table_sim::HandScript::IndexOf(payer));
    const PlayerInfo& winner = client.seating.SeatInfo[static_cast<size_t>(SideOf(r.win.winner))];
    const QStringList lines = Lines(SideOf(payer));
    const qsizetype at = lines.indexOf("[" + winner.BracketText + "]" + winner.Nickname);
    ASSERT_GE(at, 0) << lines.join('|').toStdString();
    EXPECT_EQ(lines.value(at + 1), PatternLine(r.scores[w].items[0]) + QString::number(r.scores[p].fans));
    if (r.win.discarder == 0) {
      EXPECT_TRUE(lines.contains("   自摸：   1 番")) << lines.join('|').toStdString();
    }
    if (r.win.hardHu) {
      EXPECT_TRUE(lines.contains("   硬胡：   1 番")) << lines.join('|').toStdString();
    }
  }
  void ExpectCashAsTheGameHasIt() {
    const std::array<qint64, 4> coins = game->Coins();
    for (uint8_t bit : {1, 2, 4, 8})
      EXPECT_EQ(form.Cash(SideOf(bit)).Caption(),
                QString::number(coins[static_cast<size_t>(table_sim::HandScript::IndexOf(bit))]) + "金币")
          << "seat " << int(bit);
  }

  QTemporaryDir folder;
  std::unique_ptr<GameScript> game;
  std::vector<std::pair<qint64, std::function<void()>>> timers;
  qsizetype read = 0;
};

TEST_F(TableSimGame, TheWinDemoIsWonByThePlayerWhoDiscardsWhatItDraws) {
  GameScript::Options options;
  options.winDemo = true;
  StartGame(options);
  bool offered = false;
  for (int prompt = 0; prompt < 6 && !offered; ++prompt) {
    ASSERT_TRUE(Play([&] { return Prompted() || game->Hand()->Finished(); }, 40000)) << "prompt " << prompt;
    ASSERT_FALSE(game->Hand()->Finished()) << "a bot won first";
    if (game->Hand()->LastPlayerMask() & ActionHu) {
      offered = true;
      break;
    }
    const int16_t drawn = game->Hand()->PlayerHand().back();
    const SeatRecord& me = client.table.SeatTable[0];
    int image = -1;
    for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount; ++i)
      if (me.Slots[static_cast<size_t>(i)].Tile == drawn) image = me.Slots[static_cast<size_t>(i)].Image;
    ASSERT_GE(image, 0);
    const int discards = game->Hand()->PlayerDiscards();
    QTest::mouseClick(&form.MJ_Image(image).widget(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(Play([&] { return game->Hand()->PlayerDiscards() > discards; }, 5000));
  }
  ASSERT_TRUE(offered);
  ASSERT_TRUE(form.Operation(3).Enabled()) << "胡";
  QTest::mouseClick(&form.Operation(3).widget(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(Play([&] { return BoardShown(); }, 5000));

  const table_sim::HandScript::Outcome result = *game->Hand()->Result();
  ASSERT_EQ(result.win.winner, GameScript::kPlayerBit);
  ScoreBoard& board = ScoreWindow(client);
  EXPECT_EQ(board.ID(0).Caption(), "player1");
  EXPECT_EQ(client.results.WinnerSide, 0);
  EXPECT_EQ(NameColours(board), WinnerMarked(0)) << "the winner's name in red, the others' in green";
  const int won = result.scores[2].coins;
  EXPECT_GT(won, 0);
  EXPECT_EQ(board.State(4).List(0), QStringLiteral("最终分：%1金币").arg(won));
  for (uint8_t payer : {1, 2, 8})
    if (result.scores[static_cast<size_t>(table_sim::HandScript::IndexOf(payer))].coins < 0)
      ExpectWinnersSection(result, payer);

  EXPECT_FALSE(Lines(1).join('|').contains("骰子加倍")) << "the coins are the stake per fan, no dice doubling";

  classIniFile archive;
  archive.INIFileName(folder.path() + "/info.vqx");
  EXPECT_EQ(archive.GetIniKey("juNum:1", "name( 0 )"), "player1");
  const QStringList column = Lines(1);
  ASSERT_EQ(archive.GetIniKey("juNum:1", "count( 1 )"), QString::number(column.size()));
  for (qsizetype j = 0; j < column.size(); ++j)
    EXPECT_EQ(archive.GetIniKey("juNum:1", QStringLiteral("count( 1 )( %1 )").arg(j)).trimmed(), column[j].trimmed()) << j;

  // The ready countdown, then the next hand: its records carry the coins the win moved.
  ASSERT_TRUE(Play([&] { return game->HandsPlayed() == 1 && client.hand.HandInProgress == -1 && Drained(); }, 25000));
  EXPECT_EQ(game->Coins()[2], 1000 + won);
  EXPECT_EQ(form.Cash(0).Caption(), QStringLiteral("%1金币").arg(1000 + won));
  ExpectCashAsTheGameHasIt();
}

TEST_F(TableSimGame, ABotsWinNamesTheBotOnTheBoard) {
  GameScript::Options options;
  options.seed = 3;  // the first hand: seat 8 wins on a discard, with the client's time-outs playing
  StartGame(options);
  ASSERT_TRUE(Play([&] { return game->Hand() && game->Hand()->Finished() && Drained(); }, 600000));
  ASSERT_TRUE(game->Hand()->Result()) << "the seed's first hand is won";
  const table_sim::HandScript::Outcome result = *game->Hand()->Result();
  ASSERT_NE(result.win.winner, GameScript::kPlayerBit) << "the seed's first hand is won by a bot";
  ASSERT_TRUE(Play([&] { return BoardShown(); }, 5000));
  const int side = SideOf(result.win.winner);
  EXPECT_EQ(client.results.WinnerSide, side);
  EXPECT_EQ(form.Words->PictureId(), client.display.ClaimWordPictures[7]) << "the bot's 胡";
  EXPECT_EQ(ScoreWindow(client).ID(side).Caption(), client.seating.SeatInfo[static_cast<size_t>(side)].Nickname);
  EXPECT_EQ(NameColours(ScoreWindow(client)), WinnerMarked(side)) << "the bot in red";
  for (uint8_t payer : {1, 2, 4, 8})
    if (result.scores[static_cast<size_t>(table_sim::HandScript::IndexOf(payer))].coins < 0)
      ExpectWinnersSection(result, payer);
  for (int s = 1; s < 4; ++s) EXPECT_EQ(client.table.SeatTable[static_cast<size_t>(s)].ConcealedCount, 0) << "revealed " << s;
}

// Three hands with no input: the client's time-outs play the player's turns and its countdown
// readies it; after the third the opponents leave, the all-hands board opens, and the notice's
// button takes the client back to the lobby.
TEST_F(TableSimGame, AGameOfThreeHandsEndsWithTheTablesBreakUp) {
  GameScript::Options options;
  options.seed = 3;
  options.hands = 3;
  StartGame(options);
  // Each hand's dealer and winner (0 for a drawn hand), as the game dealt them.
  std::vector<std::pair<uint8_t, uint8_t>> hands;
  const table_sim::HandScript* seen = nullptr;
  auto note = [&] {
    const table_sim::HandScript* h = game->Hand();
    if (h != seen && h) hands.push_back({h->DealerBit(), 0});
    seen = h;
    if (h && h->Result()) hands.back().second = h->Result()->win.winner;
  };
  ASSERT_TRUE(Play(
      [&] {
        note();
        return client.windows.frmOtherExit && client.windows.frmOtherExit->isVisible();
      },
      3000000))
      << "after " << game->HandsPlayed() << " hands";
  ASSERT_EQ(hands.size(), 3u);
  for (size_t k = 1; k < hands.size(); ++k) {
    const auto [dealer, winner] = hands[k - 1];
    EXPECT_EQ(hands[k].first, winner == dealer ? dealer : table_sim::HandScript::NextSeat(dealer)) << "hand " << k + 1;
  }
  EXPECT_EQ(game->HandsPlayed(), 3);
  EXPECT_TRUE(game->GameOver());
  EXPECT_EQ(client.windows.frmOtherExit->Label1->Caption(), "玩家东风客,南山客,北海客,退出了游戏！游戏结束！");
  EXPECT_TRUE(HeroWindow(client).isVisible());
  EXPECT_EQ(HeroWindow(client).Num->ListCount(), 3);
  EXPECT_EQ(client.hand.GameOver, -1);
  EXPECT_EQ(client.hand.IdleTimeoutLimit, 0);
  EXPECT_EQ(client.input.BossKeyActive, 0) << "no idle limit: the time-outs never hid the table";
  ASSERT_TRUE(Play([&] { return !server.Connected(); }, 2000)) << "the client closed the connection";

  fake.lobby.frames.clear();
  QTest::mouseClick(&client.windows.frmOtherExit->imgOK->widget(), Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(Play([&] { return !client.windows.frmOtherExit; }, 2000));
  bool restored = false;
  for (const auto& f : fake.lobby.frames) restored |= f.msg == 0x112 && f.wparam == 0xF120;
  EXPECT_TRUE(restored) << "the lobby is back";
  EXPECT_TRUE(form.isMinimized());
  EXPECT_FALSE(fake.exit.ended) << "the client waits for the lobby's next table";
}

// A hu the hand does not support (the claim sent without the offer) is refused with the notice,
// and the turn goes on: the time-out discards for the player.
TEST_F(TableSimGame, AHuTheHandDoesNotSupportIsRefusedAndPlayGoesOn) {
  StartGame({});
  ASSERT_TRUE(Play([&] { return Prompted() && client.input.DiscardAllowed == -1; }, 60000));
  ASSERT_FALSE(game->Hand()->LastPlayerMask() & ActionHu) << "the seed's first prompt offers no hu";
  const int discards = game->Hand()->PlayerDiscards();
  DeclareHu(client);
  ASSERT_TRUE(Play([&] { return client.results.frmZhahu && client.results.frmZhahu->isVisible(); }, 3000));
  EXPECT_EQ(client.results.frmZhahu->Label1->Caption(), "当前番数不够！不能胡牌！");
  EXPECT_FALSE(game->Hand()->Finished());
  EXPECT_EQ(client.results.WinnerSide, -1);
  ASSERT_TRUE(Play([&] { return game->Hand()->PlayerDiscards() > discards; }, 20000)) << "the turn goes on";
}

// A client that leaves before the game's timer fires, or while a hand is sent, ends the hand
// quietly: nothing is sent on the closed connection.
TEST_F(TableSimGame, AClientThatLeftEndsTheHandQuietly) {
  StartGame({});
  client.connection.Winsock1.Close();
  ASSERT_TRUE(Play([&] { return !server.Connected(); }, 2000));
  ASSERT_TRUE(Play([&] { return timers.empty(); }, 5000)) << "the hand's start timer fired";
  EXPECT_EQ(game->HandsPlayed(), 0);

  table_sim::HandScript hand(server, GameScript::kPlayerBit, 1);
  hand.Start();
  EXPECT_TRUE(hand.Finished());
  EXPECT_EQ(hand.TilesTaken(), 54) << "the deal went no further than the wild tile";
}

TEST_F(TableSimGame, TheIdleLimitIsTheGamesOption) {
  GameScript::Options options;
  options.idleLimit = 2;
  options.seatOnly = true;
  StartGame(options);
  ASSERT_TRUE(Play([&] { return client.hand.IdleTimeoutLimit == 2; }, 2000));
}

}  // namespace
