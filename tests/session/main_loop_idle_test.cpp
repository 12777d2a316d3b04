// The 50 ms tick asleep while it has nothing to do, and bursts the receive ring cannot hold: over
// loopback TCP, on the manual clock (one case on real time, bounded).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "fake_platform.h"
#include "lobby/lobby_window.h"
#include "net/packet_codec.h"
#include "packet_builder.h"
#include "platform/real_clock.h"
#include "scripted_server.h"
#include "session/main_loop.h"
#include "state/client.h"
#include "wait_until.h"

namespace {

using testing_support::PacketBuilder;
using testing_support::ScriptedServer;
using testing_support::WaitUntil;

// Command 44 goes to the item plug-in, and without one it changes nothing: a packet to count.
QByteArray Numbered(int n) { return PacketBuilder(44).Param(0, n).Bytes(); }

// A client seated at a table on the loopback server, its loop running; `sleeps` false gives its tick
// the plain 50 ms timer, as the reference the sleeping tick must match.
struct SeatedTable {
  explicit SeatedTable(bool sleeps = true, platform::Clock* clock = nullptr) {
    if (clock) fake.platform.clock = clock;
    client = std::make_unique<Client>(fake.platform);
    InstallMainLoopTimers(*client);
    if (!sleeps) client->loop.TimerBong.SetSleep({}, {});
    client->connection.LobbyTitle = "lobby";
    client->connection.ServerHost = ScriptedServer::Host();
    client->connection.ServerPort = static_cast<int16_t>(server.Port());
    client->connection.ConnectMode = ConnectDirect;
    client->loop.LoginPacket[3] = 18;
  }
  Client& c() { return *client; }
  bool LogIn() {
    ConnectToServer(c());
    if (!WaitUntil([&] { return c().connection.Winsock1.Connected() && server.Connected(); })) return false;
    fake.clock.Run(200);
    if (!server.WaitForPackets(1)) return false;
    server.ClearPackets();
    c().table.SeatTable[0].SeatBit = 2;
    // A first packet from the server: from now on the receive step runs.
    server.Send(Numbered(0));
    if (!WaitUntil([&] { return c().connection.ReceivePending; })) return false;
    fake.clock.Run(100);
    return ReceiveQueuedBytes(c()) == 0;
  }
  // Params(0) of the packet the receive step took last.
  int Taken() { return c().connection.CurrentPacket[8] << 8 | c().connection.CurrentPacket[9]; }

  testing_support::FakePlatform fake;
  ScriptedServer server;
  std::unique_ptr<Client> client;
};

// What a seated table did over a minute with nothing arriving and then one packet.
struct QuietMinute {
  QList<qint64> sentAt;  // when the send step took each packet (the keep-alives)
  int32_t silence = 0;
  QList<int> counters;
  qint64 takenAfter = -1;  // from the packet's arrival to the tick that took it
  int ticks = 0;
};

QuietMinute RunQuietMinute(bool sleeps) {
  QuietMinute r;
  SeatedTable t(sleeps);
  Client& c = t.c();
  EXPECT_TRUE(t.LogIn());
  c.hand.HandInProgress = -1;
  c.loop.TimerKeepAlive.SetEnabled(true);
  auto& clock = t.fake.clock;
  const int firesBefore = clock.Fires(&c.loop.TimerBong);
  for (int ms = 0; ms < 60'000; ms += 10) {
    const int32_t read = c.connection.SendReadIndex;
    clock.Run(10, 10);
    if (c.connection.SendReadIndex != read) r.sentAt.append(clock.NowMs());
  }
  r.ticks = clock.Fires(&c.loop.TimerBong) - firesBefore;
  r.silence = c.loop.SilenceCount;
  const ConnectionState& cs = c.connection;
  const MainLoopState& l = c.loop;
  r.counters = {cs.SendTicks, cs.ReceiveTicks, l.ConnectTicks, l.BlinkTicks, l.WatchTicks,
                l.TurnTicks,  l.ReadyTicks,    l.BubbleTicks,  l.ReceiveWaitTicks};

  const int32_t write = cs.ReceiveWriteIndex, read = cs.ReceiveReadIndex;
  t.server.Send(Numbered(7));
  EXPECT_TRUE(WaitUntil([&] { return cs.ReceiveWriteIndex != write; }));
  const qint64 arrived = clock.NowMs();
  while (cs.ReceiveReadIndex == read && clock.NowMs() - arrived < 1000) clock.Advance(1);
  r.takenAfter = clock.NowMs() - arrived;
  EXPECT_EQ(t.Taken(), 7);
  EXPECT_EQ(t.server.Packets().size(), r.sentAt.size());
  for (const QByteArray& p : t.server.Packets()) EXPECT_EQ(p[3], CmdKeepAlive);
  return r;
}

TEST(SleepingTick, AQuietMinuteEndsAsWithATickEvery50msButWithoutTheTicks) {
  const QuietMinute plain = RunQuietMinute(false);
  const QuietMinute asleep = RunQuietMinute(true);
  EXPECT_GE(plain.ticks, 1200);
  EXPECT_EQ(plain.silence, 600) << "a receive step every second tick";
  EXPECT_EQ(plain.sentAt.size(), 12) << "a keep-alive every 5 s";

  EXPECT_EQ(asleep.silence, plain.silence) << "counted as if every tick had run";
  EXPECT_EQ(asleep.counters, plain.counters);
  EXPECT_EQ(asleep.sentAt, plain.sentAt) << "each keep-alive leaves at the tick it left before";
  EXPECT_EQ(asleep.takenAfter, plain.takenAfter) << "the packet is taken at the same tick";
  EXPECT_LE(asleep.takenAfter, 100);
  EXPECT_LE(asleep.ticks, 2 * 12 + 2) << "awake only for each keep-alive";
}

// The silence reset of a hand comes at the tick it came at before, with the tick asleep up to it.
TEST(SleepingTick, WakesForTheSilenceResetOfAHand) {
  QList<qint64> resetAfter;
  for (bool sleeps : {false, true}) {
    SCOPED_TRACE(sleeps ? "asleep" : "plain");
    SeatedTable t(sleeps);
    Client& c = t.c();
    ASSERT_TRUE(t.LogIn());
    c.hand.HandInProgress = -1;
    c.loop.SilenceCount = kSilenceLimit - 10;
    const qint64 start = t.fake.clock.NowMs();
    while (c.hand.HandInProgress && t.fake.clock.NowMs() - start < 5000) t.fake.clock.Advance(1);
    resetAfter.append(t.fake.clock.NowMs() - start);
    EXPECT_EQ(c.loop.SilenceCount, 0);
    EXPECT_FALSE(t.fake.exit.ended) << "the lobby is there: the table is reset";
  }
  EXPECT_EQ(resetAfter[1], resetAfter[0]);
  EXPECT_GE(resetAfter[0], 19 * 50 - 50);
  EXPECT_LE(resetAfter[0], 20 * 50);
}

// A burst at ten times and at fifty times the loop's pace: the ring fills, the rest waits in the
// socket and TCP holds the server back; every packet is taken in order and the client's buffers
// stay bounded.
TEST(ReceiveBurst, EveryPacketIsTakenInOrderAndTheClientLives) {
  struct Row {
    int packets;
    int perSecond;
  };
  for (const Row row : {Row{600, 100}, Row{2000, 1000}}) {
    SCOPED_TRACE(row.perSecond);
    SeatedTable t;
    Client& c = t.c();
    ASSERT_TRUE(t.LogIn());
    const QList<quint32> lobbyBefore = t.fake.lobby.Messages();
    const ConnectionState& cs = c.connection;
    QList<int> taken;
    qint64 mostInSocket = 0;
    int mostInRing = 0;
    int sent = 0;
    const int perStep = row.perSecond / 100;
    for (int step = 0; taken.size() < row.packets && step < 20 * row.packets; ++step) {
      QByteArray burst;
      for (int k = 0; k < perStep && sent < row.packets; ++k) burst += Numbered(sent++);
      if (!burst.isEmpty()) t.server.Send(burst);
      const int32_t read = cs.ReceiveReadIndex;
      t.fake.clock.Run(10, 10);
      if (cs.ReceiveReadIndex != read) taken.append(t.Taken());
      mostInSocket = std::max(mostInSocket, cs.Winsock1.BytesReceived());
      mostInRing = std::max(mostInRing, ReceiveQueuedBytes(c));
      ASSERT_FALSE(t.fake.exit.ended);
    }
    ASSERT_EQ(taken.size(), row.packets);
    for (int i = 0; i < row.packets; ++i) ASSERT_EQ(taken[i], i) << "taken in order";
    EXPECT_EQ(t.fake.lobby.Messages(), lobbyBefore) << "the lobby is not restored";
    EXPECT_GT(mostInRing, kRingSize - kPacketSize) << "the ring was full";
    EXPECT_LE(mostInSocket, platform::WinsockControl::kReadBufferBytes);
  }
}

// Counts the timer events of the whole program.
class TimerEvents : public QObject {
 public:
  TimerEvents() { qApp->installEventFilter(this); }
  ~TimerEvents() override { qApp->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Timer) ++count;
    return false;
  }
};

// On real time, bounded: 2 s seated with nothing arriving wake the program no more than a few times
// (a tick every 50 ms made 40), and a packet that then arrives is taken within a few ticks.
TEST(SleepingTick, OnRealTimeTwoQuietSecondsWakeTheProgramOnlyAFewTimes) {
  platform::RealClock clock;
  SeatedTable t(true, &clock);
  Client& c = t.c();
  ConnectToServer(c);
  ASSERT_TRUE(WaitUntil([&] { return !c.loop.ConnectPending && t.server.Connected(); }));
  ASSERT_TRUE(t.server.WaitForPackets(1));
  WaitUntil([&] { return false; }, 200);  // the last ticks of the connect

  TimerEvents timers;
  QEventLoop quiet;
  QTimer::singleShot(2000, &quiet, &QEventLoop::quit);
  quiet.exec();
  EXPECT_LE(timers.count, 3) << "the quit timer's and hardly any other";

  t.server.Send(Numbered(5));
  QElapsedTimer taking;
  taking.start();
  ASSERT_TRUE(WaitUntil([&] { return ReceiveQueuedBytes(c) == 0 && c.connection.ReceivePending; }, 2000));
  EXPECT_EQ(t.Taken(), 5);
  EXPECT_LT(taking.elapsed(), 500);
}

}  // namespace
