// The control buttons through QTest clicks and hovers on the shown table window.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "core/ini_file.h"
#include "core/product_address.h"
#include "input/control_buttons.h"
#include "net/packet_codec.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "table/table_fixture.h"
#include "windows/exit_dialogs.h"
#include "windows/vos_set.h"

namespace {

// Stands in for the platform's way of opening an address: it keeps each address in call order and
// opens nothing. It returns true, so the caller takes the opening as done.
class RecordingShell final : public platform::ShellOpen {
 public:
  bool OpenAddress(const QString& address) override {
    opened.append(address);
    return true;
  }
  QStringList opened;
};

// Kept apart from the gtest fixture below so that a test can also build a second table of its own,
// as the game-over test does with its lobby absent.
struct ButtonsTable : LaidOutTable {
  // The folder and shell members are built before this body runs, so the path is already valid
  // here. The seat bit of 4 is the value the start test looks for in byte 6 of the packet.
  explicit ButtonsTable(float scale = 1.0f) : LaidOutTable(scale) {
    client.connection.ProgramFolder = folder.path();
    client.connection.LobbyTitle = "lobby";
    fake.platform.shell = &shell;
    InstallControlButtons(client);
    form.resize(1024, 768);
    form.show();
    client.table.SeatTable[0].SeatBit = 4;
    client.input.ButtonLatch[2] = 0;  // between hands, as the results boards leave it
  }
  void Click(int k) { QTest::mouseClick(&form.AnNiu(k).widget(), Qt::LeftButton, {}, QPoint(3, 3)); }
  // Two moves, because QTest drops a move to the place of the last one: a repeated hover that went
  // straight to (4, 4) would send nothing.
  void Hover(int k) {
    QTest::mouseMove(&form.AnNiu(k).widget(), QPoint(1, 1));
    QTest::mouseMove(&form.AnNiu(k).widget(), QPoint(4, 4));
  }
  // Empties the send queue, so a second call returns just what was queued since the first.
  QList<Packet> Sent() {
    QList<Packet> out;
    Packet p{};
    while (TakeSendPacket(client, p)) out.append(p);
    return out;
  }
  QTemporaryDir folder;
  RecordingShell shell;
};
struct Buttons : ButtonsTable, ::testing::Test {};

TEST_F(Buttons, StartTwiceSendsOneTableReady) {
  // Set beforehand so that the false expected below proves the click stopped the countdown.
  client.loop.ReadyCountdownActive = true;
  Click(2);
  Click(2);
  const QList<Packet> sent = Sent();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0][3], 16);
  EXPECT_EQ(sent[0][6], 4);
  EXPECT_EQ(sent[0][15], 1);
  EXPECT_EQ(client.input.ButtonLatch[2], -1);
  EXPECT_EQ(client.input.NotYetStarted, 0);
  EXPECT_FALSE(client.loop.ReadyCountdownActive);
  EXPECT_TRUE(form.OK(0).Visible());
  EXPECT_EQ(client.loop.TablePrepared, -1);
  EXPECT_EQ(form.AnNiu(2).PictureId(), 107);
}

TEST_F(Buttons, StartWithASeatChangeClearsTheSeatsAndCyclesTheCaptions) {
  // Flags here use -1 for set and 0 for clear. The start click must use up the pending seat
  // change, so it reads 0 at the end.
  client.seating.SeatChangePending = -1;
  client.seating.SeatChangeOnReady = -1;
  client.seating.SeatChangePage = "http://127.0.0.1/change";
  client.loop.ShuffleCaptions = {"a", "b", "c", "d"};
  Click(2);
  EXPECT_EQ(Sent().size(), 1);
  for (const SeatRecord& s : client.table.SeatTable) EXPECT_EQ(s.SeatBit, 0);
  EXPECT_TRUE(form.ImgShuffle->Visible());
  EXPECT_EQ(form.LblShuffle->Caption(), "a");
  EXPECT_EQ(client.loop.TimerShuffle.Interval(), 300);
  EXPECT_TRUE(client.loop.TimerShuffle.Enabled());
  ASSERT_FALSE(fake.web.visits.isEmpty());
  EXPECT_EQ(fake.web.visits.last().address, QUrl("http://127.0.0.1/change"));
  EXPECT_EQ(client.seating.SeatChangePending, 0);
}

TEST_F(Buttons, StartAfterTheGameEndsGoesBackToTheLobbyOrEnds) {
  client.hand.GameOver = -1;
  Click(2);
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_TRUE(form.isMinimized());
  ASSERT_FALSE(fake.lobby.frames.isEmpty());
  EXPECT_EQ(fake.lobby.frames.last().wparam, 0xF120u);

  // A fresh table, as the first one is already minimised. With no lobby to go back to, the same
  // click ends the program.
  ButtonsTable gone;
  gone.client.hand.GameOver = -1;
  gone.fake.lobby.present = false;
  gone.Click(2);
  EXPECT_TRUE(gone.fake.exit.ended);
}

TEST_F(Buttons, HoverBeforeTheFirstHandShowsTheStartPictureAndTheTooltip) {
  Hover(2);
  EXPECT_EQ(form.AnNiu(2).PictureId(), 106);
  EXPECT_EQ(form.AnNiu(2).widget().toolTip(), QStringLiteral("点击开始新一局游戏"));
  Hover(8);
  EXPECT_EQ(form.AnNiu(8).PictureId(), 120);
  EXPECT_EQ(form.AnNiu(8).widget().toolTip(), QStringLiteral("退出游戏"));
}

TEST_F(Buttons, HoverAfterAHandShowsTheContinuePicture) {
  // One finished hand is enough: the hover picture of button 2 goes from 106 to 108.
  client.hand.HandsPlayed = 1;
  Hover(2);
  EXPECT_EQ(form.AnNiu(2).PictureId(), 108);
}

TEST_F(Buttons, HoverAfterAPressShowsTheContinuePicture) {
  Click(2);
  QTest::mouseMove(&form.Pic1->widget(), QPoint(5, 5));  // the normal pictures come back
  Hover(2);
  // HandsPlayed was not touched here, so the press alone moves the button on to its continue
  // pictures.
  EXPECT_EQ(form.AnNiu(2).PictureId(), 108);
}

struct SmallButtons : ButtonsTable, ::testing::Test {
  // 0.78125 is 800 / 1024. The small pictures have their own ids: button 8 lights with 120 at full
  // size and with 398 here.
  SmallButtons() : ButtonsTable(0.78125f) {}
};

TEST_F(SmallButtons, HoversUseTheSmallPictures) {
  Hover(3);
  EXPECT_EQ(form.AnNiu(3).PictureId(), 388);
  Hover(8);
  EXPECT_EQ(form.AnNiu(8).PictureId(), 398);
}

TEST_F(Buttons, TheRulesPageOpensItsAddress) {
  // The first click comes before the key exists and falls back to the product address. The second
  // finds the key, which shows that the setting is read at the click and not once at start.
  Click(7);
  classIniFile settings;
  settings.INIFileName(folder.path() + "/client.ini");
  settings.WriteIniKey("settings", "RulesPage", "http://rules.example/gameinfo/mj/index.php");
  Click(7);
  EXPECT_EQ(shell.opened, QStringList({ProductAddress() + "/gameinfo/mj/index.php",
                                       "http://rules.example/gameinfo/mj/index.php"}));
}

TEST_F(Buttons, TheBoardsAndTheExitDialogToggle) {
  Click(5);
  EXPECT_TRUE(ScoreWindow(client).isVisible());
  Click(5);
  EXPECT_FALSE(ScoreWindow(client).isVisible());
  Click(6);
  EXPECT_TRUE(HeroWindow(client).isVisible());
  // Opening the exit dialog also has to close the hero board that the click before left open.
  Click(8);
  ASSERT_TRUE(client.windows.frmExit);
  EXPECT_TRUE(client.windows.frmExit->isVisible());
  EXPECT_TRUE(client.windows.frmExit->Topmost());
  EXPECT_FALSE(HeroWindow(client).isVisible());
  Click(8);
  EXPECT_FALSE(client.windows.frmExit->isVisible());
}

TEST_F(Buttons, TheSoundSettingsOpenAtTheTablesLowerRightAndToggle) {
  // Moved off the screen's origin, so that a position computed without the window's own place
  // would fail.
  form.move(40, 30);
  Click(3);
  VosSetWindow& w = VosSet(client);
  ASSERT_TRUE(w.isVisible());
  const double tableLeft = 40 + form.Pic1->Left(), tableTop = 30 + form.Pic1->Top();
  // The offset counts from the table's right edge to the window's left edge: a window 200 wide
  // starts 220 before the edge and leaves a gap of 20. In height, 1.35 leaves a gap of 0.35 window
  // heights.
  EXPECT_EQ(w.x(), int(tableLeft + form.Pic1->Width() - 1.1 * w.width()));
  EXPECT_EQ(w.y(), int(tableTop + form.Pic1->Height() - 1.35 * w.height()));
  Click(3);
  EXPECT_FALSE(w.isVisible());
}

// Whatever way the pointer leaves a button (to its neighbour, out of the window), its hover
// picture goes; only the button under the pointer is lit.
TEST_F(Buttons, AButtonLeftByThePointerShowsItsNormalPictureAgain) {
  // One event on the stack serves both sends, since sendEvent does not take ownership. It is sent
  // by hand so that the button is left without the pointer ever crossing the table, whose own move
  // handler also restores pictures.
  QEvent leave(QEvent::Leave);
  Hover(1);
  QCoreApplication::sendEvent(&form.AnNiu(1).widget(), &leave);  // straight to its neighbour
  Hover(3);
  QCoreApplication::sendEvent(&form.AnNiu(3).widget(), &leave);  // out of the window
  Hover(5);
  EXPECT_EQ(form.AnNiu(1).PictureId(), 103);
  EXPECT_EQ(form.AnNiu(3).PictureId(), 109);
  EXPECT_EQ(form.AnNiu(5).PictureId(), 114) << "the button under the pointer stays lit";
  Hover(1);
  EXPECT_EQ(form.AnNiu(1).PictureId(), 104) << "and lights again when the pointer comes back";
}

TEST_F(Buttons, HideMinimisesTheTableAsTheBossKey) {
  // Shown first, so that the check below proves the click hid it along with the table.
  ScoreWindow(client).show();
  Click(4);
  EXPECT_TRUE(form.isMinimized());
  EXPECT_FALSE(ScoreWindow(client).isVisible());
  EXPECT_EQ(client.input.BossKeyActive, -1);
}

}  // namespace
