/*
 * Tests the two dialogs that end a game: the exit dialog a player opens and the notice shown when
 * the game is over. Each test sets fields of the client state directly, opens a dialog, clicks its
 * picture buttons with synthetic mouse events and then reads back the state, the window and the
 * fakes for lobby, clock and program exit. Where the network matters, a scripted server on
 * loopback records what was really sent. The longest test drives a login, a drop and a reconnect
 * on the fake clock, so more than a minute of retries passes without real waiting.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "fake_platform.h"
#include "lobby/lobby_window.h"
#include "net/login_packet.h"
#include "net/reconnect.h"
#include "net/reconnect_window.h"
#include "scripted_proxy.h"
#include "scripted_server.h"
#include "session/main_loop.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "wait_until.h"
#include "windows/exit_dialogs.h"

namespace {

using testing_support::ScriptedServer;
using testing_support::WaitUntil;

// Presses and releases at the centre of the widget. sendEvent delivers at once, so the button's
// handler has finished when this returns. Nothing touches w after the release, because that may
// unload the dialog it belongs to.
void Click(QWidget& w) {
  const QPointF at(w.width() / 2.0, w.height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &release);
}

// The fake platform comes first because the client and the form are built from it. The picture
// tables are filled before any dialog opens, and the form has a fixed size and place so that
// centring can be checked.
struct ExitDialogTest : ::testing::Test {
  ExitDialogTest() {
    client.display.form = &form;
    BuildPictureTables(client);
    form.setGeometry(0, 0, 1024, 768);
    form.show();
    client.connection.LobbyTitle = QStringLiteral("Selvarin");
  }
  // Null once the dialog is unloaded. A hidden dialog is still returned, which is how the tests
  // tell the two apart.
  ExitDialog* Exit() { return client.windows.frmExit.get(); }
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
};

// The rows show which condition comes first: a hand in progress gives its own warning even when
// hands have been played, and watching removes it. Without a hand, the round warning needs at
// least one hand played and the penalty not switched off. The flags use -1 for true.
TEST_F(ExitDialogTest, TheWarningLineFollowsTheHandAndTheRound) {
  struct Row {
    int16_t handInProgress, watchMode, handsPlayed, penaltyOff;
    const char* warning;  // null: no warning line
  } rows[] = {
      {-1, 0, 0, 0, "游戏正在进行，逃跑会扣分！"},
      {-1, 0, 3, 0, "游戏正在进行，逃跑会扣分！"},
      {-1, -1, 0, 0, nullptr},  // a spectator during a hand
      {0, 0, 1, 0, "您未打完一圈，逃跑会扣分！"},
      {0, 0, 1, -1, nullptr},  // the round penalty off
      {0, 0, 0, 0, nullptr},   // before the first hand
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.warning ? row.warning : "none");
    client.hand.HandInProgress = row.handInProgress;
    client.connection.WatchMode = row.watchMode;
    client.hand.HandsPlayed = row.handsPlayed;
    client.hand.RoundPenaltyOff = row.penaltyOff;
    ToggleExitDialog(client);
    ASSERT_NE(Exit(), nullptr);
    EXPECT_TRUE(Exit()->isVisible());
    EXPECT_EQ(Exit()->Label2->Visible(), row.warning != nullptr);
    if (row.warning) {
      EXPECT_EQ(Exit()->Label2->Caption(), QString::fromUtf8(row.warning));
    }
    ToggleExitDialog(client);  // hides it; the next opening sets the line again
    EXPECT_FALSE(Exit()->isVisible());
  }
}

TEST_F(ExitDialogTest, OpensCentredOverTheTableTranslucentAndNotTopmost) {
  ToggleExitDialog(client);
  ExitDialog* d = Exit();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->size(), QSize(320, 180));
  // With the table at 0,0 and 1024 by 768, a dialog of 320 by 180 placed at 352,294 has the same
  // centre, 511,383, in Qt's whole-number arithmetic.
  EXPECT_EQ(d->geometry().center(), form.geometry().center());
  EXPECT_FALSE(d->Topmost()) << "only the exit button makes it topmost";
  EXPECT_TRUE(d->Borderless());
  EXPECT_EQ(d->Alpha(), 200);
  EXPECT_EQ(d->Caption(), QString::fromUtf8("退出"));
  EXPECT_EQ(d->Label1->Caption(), QString::fromUtf8("您真的要退出吗？"));
  EXPECT_FALSE(d->Picture().isNull());
  EXPECT_EQ(d->pbCloseMe->PictureId(), client.display.DialogButtonPictures[0]);
  EXPECT_EQ(d->pbCancel->PictureId(), client.display.DialogButtonPictures[2]);
  EXPECT_EQ(QSizeF(d->pbCloseMe->Width(), d->pbCloseMe->Height()), QSizeF(65, 30));

  // Two toggles hide and show it again. The pointer staying the same proves that no new dialog was
  // made, whereas cancel really removes it.
  ToggleExitDialog(client);
  ToggleExitDialog(client);
  EXPECT_EQ(Exit(), d) << "hiding keeps the dialog loaded";
  Click(*d->pbCancel);
  EXPECT_EQ(Exit(), nullptr) << "cancel unloads it";
  EXPECT_FALSE(fake.exit.ended);
}

TEST_F(ExitDialogTest, ADialogLoadedDuringTheSeatChangeHasNoBackground) {
  // The background is chosen when the dialog is loaded, not each time it is shown. So a dialog
  // loaded before the flag was set keeps its picture, and one loaded during it stays without even
  // after the flag is cleared.
  ToggleExitDialog(client);
  ToggleExitDialog(client);
  client.loop.ShuffleShown = -1;
  ToggleExitDialog(client);
  EXPECT_FALSE(Exit()->Picture().isNull()) << "loaded earlier and only hidden: it keeps its picture";
  // Toggling would only hide and show the existing dialog, so it has to be unloaded for the next
  // toggle to load a new one.
  UnloadExitDialog(client);
  ToggleExitDialog(client);
  EXPECT_TRUE(Exit()->Picture().isNull());
  client.loop.ShuffleShown = 0;
  ToggleExitDialog(client);
  ToggleExitDialog(client);
  EXPECT_TRUE(Exit()->Picture().isNull()) << "for as long as it stays loaded";
}

TEST_F(ExitDialogTest, LeavingSendsTheLeavePacketAndRestoresTheLobby) {
  ScriptedServer server;
  ASSERT_TRUE(testing_support::ConnectClient(client, server));
  // Every field set here has a value that leaving must change or must not send, so an unchanged
  // default cannot pass for a correct result. The seat bit 4 must appear in byte 6 of the packet,
  // and the session bytes must not appear at all.
  client.table.SeatTable[0].SeatBit = 4;
  client.connection.SessionBytes = {0x12, 0x34};
  client.loop.WatchConnection = true;
  client.loop.TablePrepared = -1;
  client.loop.TimerBong.SetEnabled(true);
  client.hand.HandInProgress = -1;
  ToggleExitDialog(client);
  Click(*Exit()->pbCloseMe);

  ASSERT_TRUE(server.WaitForPackets(1));
  QByteArray leave(272, '\0');
  // All 272 bytes are compared, so apart from the command 16 and the seat bit the whole packet has
  // to be zero.
  leave[3] = 16;
  leave[6] = 4;
  EXPECT_EQ(server.Packets().first(), leave) << "no session bytes on the leave packet";
  EXPECT_EQ(server.Packets().size(), 1);
  EXPECT_NE(client.connection.Winsock1.State(), platform::sckConnected);
  EXPECT_FALSE(client.loop.WatchConnection) << "a closed link after leaving is no drop to reconnect after";
  EXPECT_FALSE(client.loop.TimerBong.Enabled());
  EXPECT_EQ(client.loop.TablePrepared, 0);
  EXPECT_EQ(client.hand.HandInProgress, 0);
  // The bit is cleared only after the packet was built, as the 4 in the packet above shows.
  EXPECT_EQ(client.table.SeatTable[0].SeatBit, 0);
  EXPECT_EQ(Exit(), nullptr);
  EXPECT_TRUE(form.isMinimized());
  ASSERT_FALSE(fake.lobby.frames.isEmpty());
  // Restoring the lobby is sent as a Windows system command message, with the restore command as
  // its first parameter.
  EXPECT_EQ(fake.lobby.frames.last().msg, WM_SYSCOMMAND_MSG);
  EXPECT_EQ(fake.lobby.frames.last().wparam, SC_RESTORE_CMD);
  EXPECT_FALSE(fake.exit.ended);
}

// There is no connection in this test, so leaving must also work without a server. With no lobby
// to return to, the program ends instead of minimising to nothing.
TEST_F(ExitDialogTest, LeavingEndsTheProgramWhenTheLobbyIsGone) {
  fake.lobby.present = false;
  ToggleExitDialog(client);
  Click(*Exit()->pbCloseMe);
  EXPECT_TRUE(fake.exit.ended);
}

// A real drop after the login starts the automatic reconnect from the main loop's connection
// watch; leaving through the dialog then ends it for good. The leave comes just before an attempt
// is due (the leave's own waits would make that attempt) or after several failed ones.
TEST(ExitDialogLeave, DuringTheAutomaticReconnectEndsTheAttempts) {
  // The leave time runs on the fake clock. At 3900 ms no attempt has been made yet, and at 10500
  // ms three have failed; the count is checked before the click, so a change in the retry timing
  // shows up as a setup failure.
  struct Row {
    const char* name;
    int16_t mode;
    bool serverStays;
    qint64 leaveAtMs;  // after the reconnect window is loaded
    int triesBefore;
  } rows[] = {
      {"direct, the server still there", ConnectDirect, true, 3900, 0},
      {"direct, the server gone, after three attempts", ConnectDirect, false, 10500, 3},
      {"through the proxy, the server still there", ConnectSocks5, true, 3900, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing_support::FakePlatform f;
    Client c{f.platform};
    MainForm table{f.clock};
    c.display.form = &table;
    BuildPictureTables(c);
    table.show();
    // The connection watch and the retries run from these timers, so without them the drop would
    // never be noticed.
    InstallMainLoopTimers(c);
    // Held by pointer so that a row can destroy it midway, which leaves nothing listening on the
    // port for the retries to reach.
    auto server = std::make_unique<ScriptedServer>();
    std::unique_ptr<testing_support::Microsocks> socks;
    ConnectionState& cs = c.connection;
    cs.LobbyTitle = QStringLiteral("Selvarin");
    cs.ConnectMode = row.mode;
    cs.ServerHost = ScriptedServer::Host();
    // A port above 32767 turns negative here while keeping the same sixteen bits: 40000 is stored
    // as -25536.
    cs.ServerPort = static_cast<int16_t>(server->Port());
    cs.TableId = 42;
    // Built before connecting, because the connect step takes the finished packet from here.
    ASSERT_TRUE(BuildLoginPacket("player7", "secret", c.loop.LoginPacket));
    if (row.mode == ConnectSocks5) {
      socks = std::make_unique<testing_support::Microsocks>("mjuser", "mjpass");
      ASSERT_TRUE(socks->Started());
      cs.ProxyHost = QStringLiteral("127.0.0.1");
      cs.ProxyPort = static_cast<int16_t>(socks->Port());
      cs.ProxyUser = QStringLiteral("mjuser");
      // The lengths are kept apart from the texts and must agree with them: both "mjuser" and
      // "mjpass" have six characters.
      cs.ProxyUserLength = 6;
      cs.ProxyPassword = QStringLiteral("mjpass");
      cs.ProxyPasswordLength = 6;
    }

    // The lobby's connect, the login and a drop seen by the connection watch.
    ConnectToServer(c);
    // A direct connection sends its login on a later timer step, so the socket must be up before
    // the clock moves. Through the proxy, waiting for the packet is enough.
    if (row.mode == ConnectDirect) {
      ASSERT_TRUE(WaitUntil([&] { return cs.Winsock1.Connected() && server->Connected(); }));
      f.clock.Advance(200);  // the connect step sends the login
    }
    ASSERT_TRUE(server->WaitForPackets(1));
    ASSERT_EQ(server->Packets()[0][3], 18);
    // Set by hand, because the test sends no login answer from the server. It has to be set before
    // the close for the drop to count as one after the login.
    c.loop.LoggedIn = -1;
    server->Close();
    // The socket closes in real time, but the watch runs on the fake clock. Waiting for the first
    // and then advancing makes sure the watch finds the connection already down.
    ASSERT_TRUE(WaitUntil([&] { return !cs.Winsock1.Connected(); }));
    f.clock.Advance(50);
    ASSERT_TRUE(ReconnectFormLoaded(c));
    const qint64 loadedAt = f.clock.NowMs();
    if (!row.serverStays) server.reset();
    f.clock.Run(row.leaveAtMs);
    ASSERT_EQ(c.reconnect.form->ReconnectTries, row.triesBefore);
    // Taken just before the leave, so that the later comparison shows only connections made after
    // it. The row without a server has nothing to count.
    const int connections = server ? server->Connections() : 0;

    ToggleExitDialog(c);
    Click(*c.windows.frmExit->pbCloseMe);
    EXPECT_FALSE(ReconnectFormLoaded(c));
    // Well past the give-up, 67 s after the load, with socket events handled all the way.
    f.clock.Run(loadedAt + 80000 - f.clock.NowMs(), 50);

    // Unloading hides the window from ReconnectFormLoaded, but its counter can still be read here.
    EXPECT_EQ(c.reconnect.form->ReconnectTries, row.triesBefore) << "no attempt after the leave";
    EXPECT_EQ(cs.Winsock1.State(), platform::sckClosed);
    EXPECT_EQ(table.Sysmsg(0).ListCount(), 0) << "no attempt announced";
    EXPECT_TRUE(f.boxes.texts.isEmpty()) << f.boxes.texts.join(' ').toStdString();
    EXPECT_FALSE(f.exit.ended);
    ASSERT_FALSE(f.lobby.frames.isEmpty());
    EXPECT_EQ(f.lobby.frames.last().wparam, SC_RESTORE_CMD) << "back in the lobby";
    if (server) {
      EXPECT_EQ(server->Connections(), connections) << "the table left is not reached again";
      EXPECT_EQ(server->Packets().size(), 1) << "no reconnect packet";
    }
  }
}

// Both buttons remove the notice and reset the count of hands played. OK goes on to leave, either
// to the lobby or out of the program, while cancel keeps the table open and only marks the game as
// over.
TEST_F(ExitDialogTest, GameOverNoticeGoesBackToTheLobbyOrStays) {
  const QString text = QString::fromUtf8("您的金币不够，请更换房间或充值后继续游戏！");
  struct Row {
    bool ok, lobbyThere;
  } rows[] = {{true, true}, {true, false}, {false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ok ? (row.lobbyThere ? "ok" : "ok, lobby gone") : "cancel");
    // Each row has its own platform and client, so frames or an exit recorded in one row cannot
    // satisfy the next.
    testing_support::FakePlatform f;
    Client c{f.platform};
    MainForm table{f.clock};
    c.display.form = &table;
    table.setGeometry(100, 50, 1024, 768);
    table.show();
    c.connection.LobbyTitle = QStringLiteral("Selvarin");
    f.lobby.present = row.lobbyThere;
    c.hand.HandsPlayed = 4;
    ShowOtherExitDialog(c, text);
    OtherExitDialog* d = c.windows.frmOtherExit.get();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->Topmost());
    EXPECT_EQ(d->Alpha(), 200);
    EXPECT_EQ(d->Label1->Caption(), text);
    EXPECT_EQ(d->geometry().center(), table.geometry().center());
    Click(row.ok ? *d->imgOK : *d->imgCancel);
    EXPECT_EQ(c.windows.frmOtherExit, nullptr);
    EXPECT_EQ(c.hand.HandsPlayed, 0);
    if (row.ok) {
      // The two outcomes exclude each other: the program ends exactly when the lobby is gone, and
      // otherwise the lobby is asked to restore itself. The table is minimised in both cases.
      EXPECT_EQ(f.exit.ended, !row.lobbyThere);
      if (row.lobbyThere) {
        EXPECT_EQ(f.lobby.frames.last().wparam, SC_RESTORE_CMD);
      }
      EXPECT_TRUE(table.isMinimized());
    } else {
      EXPECT_EQ(c.hand.GameOver, -1) << "the start button then returns to the lobby";
      EXPECT_FALSE(table.isMinimized());
      EXPECT_TRUE(f.lobby.frames.isEmpty());
      EXPECT_FALSE(f.exit.ended);
    }
  }
}

}  // namespace
