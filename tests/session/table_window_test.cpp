#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>

#include "fake_platform.h"
#include "lobby/lobby_window.h"
#include "results/zhahu_notice.h"
#include "scripted_server.h"
#include "session/table_window.h"
#include "sound/disk_audio.h"
#include "sound/sound_device.h"
#include "state/client.h"
#include "table/main_form.h"
#include "wait_until.h"

namespace {

using testing_support::WaitUntil;

const char* kLine = "alice$pw$127.0.0.1$1$东风厅$7$$0$$$0$$$0$0$";

struct TableWindowTest : ::testing::Test {
  TableWindowTest() { client.display.form = &form; }
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
};

bool SdlMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libSDL2");
}

// First in the file: SDL stays loaded once a test has opened the audio device. The program does
// not link SDL; the start-up loads it after the connect is on its way, and the music plays.
TEST_F(TableWindowTest, SdlIsLoadedWhenTheStartUpOpensTheAudioDeviceAfterItsConnect) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("bin"));
  client.connection.ProgramFolder = dir.path() + "/bin";
  testing_support::WriteWave(dir.path() + "/common/music/majiang.wav", kMixRate, 2,
                             testing_support::Signal(2000, 1, 5000));
  QTcpServer server;
  ASSERT_TRUE(testing_support::ListenBelow32768(server));
  ASSERT_FALSE(SdlMapped()) << "nothing before the start-up loads the sound library";

  Form_Load(client, QStringLiteral("alice$pw$127.0.0.1$%1$r$0$$0$$$0$$$0$0$").arg(server.serverPort()));
  ASSERT_FALSE(fake.exit.ended);
  EXPECT_TRUE(client.loop.ConnectPending) << "the connect was started";
  EXPECT_TRUE(SdlMapped());
  ASSERT_TRUE(client.sound.Device);
  EXPECT_EQ(client.sound.FunctionSoundsOn, -1);
  EXPECT_TRUE(client.sound.Device->Playing(SoundDevice::kEffectChannel)) << "the music loops from the start";
  EXPECT_TRUE(server.waitForNewConnection(5000));
}

// Threads of Qt's pool, which splits a large fill or picture conversion over up to one per core.
int PooledThreads() {
  int n = 0;
  for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)") ++n;
  }
  return n;
}

// A whole repaint of the table (its picture under the controls) leaves at most one idle helper
// thread behind, not one per core holding its stack and malloc arena for half a minute.
TEST_F(TableWindowTest, ARepaintOfTheWholeTableUsesOneHelperThreadAtMost) {
  Form_Load(client, QString::fromUtf8(kLine));
  ASSERT_FALSE(fake.exit.ended);
  form.setWindowState(Qt::WindowNoState);
  const QImage shown = form.grab().toImage();
  ASSERT_EQ(shown.size(), form.size());
  const QPoint table = form.Pic2->widget().mapTo(&form, QPoint(400, 300));
  EXPECT_EQ(shown.pixel(table), form.Pic2->Picture()->pixel(400, 300)) << "the table picture is drawn";
  EXPECT_LE(PooledThreads(), 1);
}

TEST_F(TableWindowTest, StartsMinimisedWithoutConnectingInAnOtherMode) {
  Form_Load(client, QString::fromUtf8(kLine));
  EXPECT_FALSE(fake.exit.ended);
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(form.Caption(), "qarvo") << "the design caption stays outside the custom lobby mode";
  EXPECT_EQ(client.connection.LobbyTitle, "Selvarin") << "the default lobby title after start-up";
  EXPECT_EQ(client.connection.Winsock1.State(), platform::sckClosed);
  EXPECT_FALSE(client.loop.TimerBong.Enabled()) << "no main loop without a connection";
  EXPECT_EQ(client.table.SeatTable[0].AccountName, "alice");
  EXPECT_EQ(client.loop.LoginPacket[3], 18);
  EXPECT_EQ(form.Location->Caption(), QString::fromUtf8("东风厅"));
  EXPECT_EQ(form.Sysmsg(0).List(0), QString::fromUtf8("正在连接服务器..."));
}

TEST_F(TableWindowTest, FailuresRestoreTheLobbyAndEnd) {
  struct Row {
    const char* line;
    bool restored;
  } rows[] = {
      {"alice$pw$h$notaport$r$0$$0$$$0$Lobby$$0$0$", false},           // title not read yet
      {"abcdefghijklmnopq$pw$h$1$r$7$$0$$$0$Lobby$$0$0$", true},      // account of 17 characters
      {"a$p$h$1$r$5$ph$1$u$p$0$Lobby$$0$xx$", true},                    // bad field 15
      {"alice$pw$127.0.0.1$-1$r$0$$0$$$0$Lobby$$0$0$", true},          // a port the socket refuses
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    testing_support::FakePlatform f;
    Client c{f.platform};
    Form_Load(c, QString::fromUtf8(row.line));
    EXPECT_TRUE(f.exit.ended);
    EXPECT_EQ(!f.lobby.frames.isEmpty(), row.restored);
    if (row.restored) {
      EXPECT_EQ(f.lobby.frames[0].wparam, 0xF120u);
    }
    EXPECT_TRUE(f.boxes.texts.isEmpty());
  }
}

// A direct connection whose socket reports an error after start-up has returned (nothing listens
// on the port) fails the start-up too, at the next connect step and without asking the lobby again.
TEST_F(TableWindowTest, AConnectionTheServerRefusesFailsTheStartUp) {
  QTcpServer probe;
  ASSERT_TRUE(testing_support::ListenBelow32768(probe));
  const quint16 port = probe.serverPort();
  probe.close();
  Form_Load(client, QStringLiteral("alice$pw$127.0.0.1$%1$r$0$$0$$$0$$$0$0$").arg(port));
  ASSERT_FALSE(fake.exit.ended) << "the socket reports the refusal later";
  EXPECT_TRUE(client.loop.TimerBong.Enabled());
  ASSERT_TRUE(WaitUntil([&] { return client.connection.Winsock1.State() == platform::sckError; }));
  fake.lobby.frames.clear();
  fake.clock.Advance(1000);
  EXPECT_TRUE(fake.exit.ended);
  EXPECT_EQ(fake.exit.codes, QList<int>{0});
  ASSERT_FALSE(fake.lobby.frames.isEmpty());
  EXPECT_EQ(fake.lobby.frames[0].msg, 0x112u);
  EXPECT_EQ(fake.lobby.frames[0].wparam, 0xF120u) << "the lobby window is restored";
  EXPECT_FALSE(fake.lobby.Messages().contains(LobbyMsgConnect));
  EXPECT_FALSE(client.loop.TimerBong.Enabled()) << "the loop stops with the program";
}

TEST_F(TableWindowTest, AnEmptyLineSaysWhereToStartAndLeavesTheLobbyAlone) {
  Form_Load(client, "   ");
  EXPECT_TRUE(fake.exit.ended);
  EXPECT_EQ(fake.boxes.texts, QStringList{QString::fromUtf8("本游戏需从游戏大厅中启动！")});
  EXPECT_TRUE(fake.lobby.frames.isEmpty());
}

TEST_F(TableWindowTest, ASecondInstanceIsRefused) {
  // A name of this process's own, so test runs side by side do not hold each other's lock.
  const QString name = QStringLiteral("mj-test-instance-%1").arg(QCoreApplication::applicationPid());
  platform::SingleInstance first(name);
  ASSERT_TRUE(first.Acquire());
  platform::SingleInstance second(name);
  fake.platform.instance = &second;
  Form_Load(client, QString::fromUtf8(kLine));
  EXPECT_TRUE(fake.exit.ended);
  EXPECT_EQ(fake.boxes.texts, QStringList{QString::fromUtf8("Brantove游戏已经运行！")});
}

TEST_F(TableWindowTest, CustomLobbyModeKeepsItsTitleAndCaption) {
  Form_Load(client, QString::fromUtf8("a$p$h$1$r$7$$0$$$1$MyLobby$我的桌$0$0$"));
  EXPECT_EQ(client.connection.LobbyTitle, "MyLobby");
  EXPECT_EQ(form.Caption(), QString::fromUtf8("我的桌"));
  EXPECT_EQ(client.loop.TurnTimeout, 2);
  EXPECT_EQ(client.loop.QuickMode, -1);
}

TEST_F(TableWindowTest, RestoreUndoesTheBossKeyAndMinimisesTheLobby) {
  Form_Load(client, QString::fromUtf8(kLine));
  client.input.BossKeyActive = -1;
  client.loop.TurnTimeout = 0;
  client.loop.QuickMode = -1;
  client.loop.IdleTimeouts = 3;
  fake.lobby.frames.clear();
  form.setWindowState(Qt::WindowNoState);
  Form_Resize(client);
  EXPECT_EQ(client.loop.TurnTimeout, 8);
  EXPECT_EQ(client.loop.QuickMode, 0);
  EXPECT_EQ(client.input.BossKeyActive, 0);
  EXPECT_EQ(client.loop.IdleTimeouts, 0);
  ASSERT_FALSE(fake.lobby.frames.isEmpty());
  EXPECT_EQ(fake.lobby.frames.last().wparam, 0xF020u);
  client.loop.TurnTimeout = 2;
  Form_Resize(client);
  EXPECT_EQ(client.loop.TurnTimeout, 2) << "a second restore leaves the timeout alone";
}

TEST_F(TableWindowTest, MinimisingHidesTheNoticeAndDisarmsIt) {
  Form_Load(client, QString::fromUtf8(kLine));
  form.setWindowState(Qt::WindowNoState);
  form.show();
  client.hand.ZhahuNoticeArmed = -1;
  ShowZhahuNotice(client);
  ASSERT_TRUE(client.results.frmZhahu->isVisible());
  form.setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(client.results.frmZhahu->isVisible());
  EXPECT_EQ(client.hand.ZhahuNoticeArmed, 0);
}

// The screen of this process comes from the offscreen platform's configfile (see CMakeLists): the
// same test runs once per screen size.
TEST(TableWindowScreen, GeometryAndScaleFollowTheScreen) {
  const QSize screen = QGuiApplication::primaryScreen()->size();
  struct Row {
    QSize screen;
    QRect window;
    QRect table;
    float scale;
  } rows[] = {
      {{1024, 768}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, 1.0f},
      {{1280, 1024}, {0, 0, 1040, 796}, {8, 20, 1024, 768}, 1.0f},
      {{800, 600}, {0, 0, 800, 600}, {0, 0, 800, 600}, 0.78125f},
      {{1280, 720}, {0, 0, 1040, 720}, {8, 0, 800, 600}, 0.78125f},  // Pic1 takes the small picture's size
  };
  const Row* row = nullptr;
  for (const Row& r : rows)
    if (r.screen == screen) row = &r;
  if (!row) GTEST_SKIP() << "screen " << screen.width() << "x" << screen.height() << " is not one of the table's";
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
  client.display.form = &form;
  const QString line = QStringLiteral("a$p$h$1$%1$7$$0$$$0$$$0$0$").arg(QString(11, QChar(0x4E1C)));
  Form_Load(client, line);
  EXPECT_EQ(form.geometry().size(), row->window.size());
  EXPECT_EQ(form.Pic1->Left(), row->table.left());
  EXPECT_EQ(form.Pic1->Top(), row->table.top());
  EXPECT_EQ(form.Pic1->Width(), row->table.width());
  EXPECT_EQ(form.Pic1->Height(), row->table.height());
  EXPECT_EQ(client.display.ScaleX, row->scale);
  EXPECT_EQ(client.display.ScaleY, row->scale);
  // An 11-character room name: 10 points at scale 1.0, 8 at the small scale.
  EXPECT_EQ(form.Location->FontSize(), row->scale < 1.0f ? 8 : 10);
  if (row->scale < 1.0f) {
    EXPECT_EQ(form.Pic1->PictureId(), form.Pic2->PictureId()) << "the 800 x 600 table picture";
    EXPECT_EQ(form.Pic1->Picture()->size(), QSize(800, 600));
    EXPECT_EQ(form.Host->Left(), 6);
    EXPECT_EQ(form.Host->Top(), 192);
  }
}

}  // namespace
