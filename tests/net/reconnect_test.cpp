#include <gtest/gtest.h>

#include "fake_platform.h"
#include "lobby/lobby_window.h"
#include "net/login_packet.h"
#include "net/packet_codec.h"
#include "net/reconnect.h"
#include "net/reconnect_window.h"
#include "net/socks5_proxy.h"
#include "packet_builder.h"
#include "scripted_proxy.h"
#include "scripted_server.h"
#include "session/main_loop.h"
#include "session/packet_intake.h"
#include "state/client.h"
#include "table/main_form.h"
#include "wait_until.h"

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using testing_support::FakePlatform;
using testing_support::PacketBuilder;
using testing_support::ScriptedServer;
using testing_support::WaitUntil;

const QString kReconnecting = QStringLiteral("正在重新连接服务器...");
const QString kGiveUp = QStringLiteral("重连失败，请检查您的网络！");

// A logged-in client with its table window. Its main-loop timer runs the loop's connect step
// alone, which sends the reconnect packet once a direct connection is made again; the connection
// watch is what each test does itself once the socket reports the loss (LossSeen).
struct ReconnectClient {
  ReconnectClient() {
    client.connection.LobbyTitle = "lobby";
    EXPECT_TRUE(BuildLoginPacket("player7", "secret", client.loop.LoginPacket));
    client.display.form = &form;
    client.loop.TimerBong.SetTick([this] {
      ++client.loop.ConnectTicks;
      ConnectStep(client);
    });
  }
  // What the main loop's connection watch does once it sees the loss while logged in.
  void LossSeen() {
    ASSERT_NE(client.connection.Winsock1.State(), platform::sckConnected);
    client.hand.TableInputEnabled = 0;
    client.loop.WatchConnection = false;
    client.loop.WatchTicks = 0;
    LoadReconnectForm(client);
    loadedAt = fake.clock.NowMs();
  }
  int Tries() const { return client.reconnect.form ? client.reconnect.form->ReconnectTries : 0; }
  // Advances the clock to ms after the load.
  void RunTo(qint64 ms) { fake.clock.Advance(loadedAt + ms - fake.clock.NowMs()); }
  QStringList SystemLine(int line) const {
    QStringList items;
    for (int i = 0; i < form.Sysmsg(line).ListCount(); ++i) items.append(form.Sysmsg(line).List(i));
    return items;
  }
  bool RestoredLobby() const {
    for (const auto& f : fake.lobby.frames)
      if (f.msg == WM_SYSCOMMAND_MSG && f.wparam == SC_RESTORE_CMD) return true;
    return false;
  }

  FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
  qint64 loadedAt = 0;
};

// The login packet turned into the reconnect packet.
QByteArray ExpectedReconnectPacket(std::array<uint8_t, 2> session, qint32 tableId) {
  return PacketBuilder(28)
      .Byte(14, 1)
      .Payload(16, "player7")
      .Payload(32, "secret")
      .Session(session[0], session[1])
      .TableId(tableId)
      .Bytes();
}

TEST(ReconnectPacket, CarriesTheSessionBytesAndTheTableIdLittleEndian) {
  struct Row {
    qint32 tableId;
    std::array<uint8_t, 4> bytes;
  };
  const Row rows[] = {
      {511, {0xFF, 0x01, 0x00, 0x00}},
      {0, {0, 0, 0, 0}},
      {static_cast<qint32>(0x80A0B0C0u), {0xC0, 0xB0, 0xA0, 0x80}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tableId);
    ReconnectClient r;
    r.client.connection.ConnectMode = 7;  // no connection is made
    r.client.connection.SessionBytes = {0x12, 0x34};
    r.client.connection.TableId = row.tableId;
    r.client.loop.LoginPacket[261] = 0x99;  // written over
    r.form.Sysmsg(0).AddItem("old");
    r.form.Sysmsg(1).AddItem("old");
    Reconnect(r.client, r.client.loop.LoginPacket);
    const auto& p = r.client.loop.LoginPacket;
    EXPECT_EQ(p[2], 0);
    EXPECT_EQ(p[3], 28);
    EXPECT_EQ(p[14], 1);
    EXPECT_EQ(p[16], 'p');
    EXPECT_EQ(p[32], 's');
    EXPECT_EQ(p[260], 0x12);
    EXPECT_EQ(p[261], 0x34);
    EXPECT_EQ((std::array<uint8_t, 4>{p[268], p[269], p[270], p[271]}), row.bytes);
    EXPECT_EQ(r.SystemLine(0), QStringList{kReconnecting});
    EXPECT_TRUE(r.SystemLine(1).isEmpty());
    EXPECT_EQ(r.client.connection.ProxyHandshakeDone, -1);
    EXPECT_FALSE(r.client.loop.ConnectPending);
  }
}

TEST(Reconnect, ADirectConnectionComesBackAndSendsTheReconnectPacket) {
  ScriptedServer server;
  ReconnectClient r;
  Client& c = r.client;
  c.connection.ConnectMode = ConnectDirect;
  ASSERT_TRUE(testing_support::ConnectClient(c, server));
  c.loop.LoggedIn = -1;
  c.loop.TimerBong.SetEnabled(true);
  server.Send(PacketBuilder(16).Session(0x12, 0x34));
  ASSERT_TRUE(WaitUntil([&] { return ReceiveQueuedBytes(c) == kPacketSize; }));
  TakePacket(c);
  c.connection.TableId = 511;
  // The loss cuts a packet in two.
  server.Send(PacketBuilder(5).Bytes().left(100));
  ASSERT_TRUE(WaitUntil([&] { return ReceiveQueuedBytes(c) == 100; }));
  CommandRecord queued;
  queued.Command = 24;
  SendCommand(c, queued);

  server.Close();
  ASSERT_TRUE(WaitUntil([&] { return c.connection.Winsock1.State() != platform::sckConnected; }));
  r.LossSeen();
  EXPECT_TRUE(ReconnectFormLoaded(c));

  r.RunTo(3999);
  EXPECT_EQ(r.Tries(), 0);
  EXPECT_TRUE(r.SystemLine(0).isEmpty());
  r.RunTo(4000);
  EXPECT_EQ(r.Tries(), 1);
  EXPECT_EQ(r.SystemLine(0), QStringList{kReconnecting});
  EXPECT_EQ(ReceiveQueuedBytes(c), 0);  // the cut packet is gone
  EXPECT_EQ(SendQueuedBytes(c), kPacketSize);  // what was queued meanwhile stays
  ASSERT_TRUE(WaitUntil([&] {
    return server.Connections() == 2 && c.connection.Winsock1.State() == platform::sckConnected;
  }));
  r.fake.clock.Advance(200);  // the connect step
  ASSERT_TRUE(server.WaitForPackets(1));
  EXPECT_EQ(server.Packets()[0], ExpectedReconnectPacket({0x12, 0x34}, 511));
  EXPECT_EQ(server.Packets()[0].mid(268, 4), QByteArray("\xFF\x01\x00\x00", 4));
  EXPECT_TRUE(c.loop.WatchConnection);

  // Packets of the new connection are taken whole.
  server.Send(PacketBuilder(29).Byte(15, 1).Session(0x56, 0x78));
  ASSERT_TRUE(WaitUntil([&] { return ReceiveQueuedBytes(c) == kPacketSize; }));
  TakePacket(c);
  EXPECT_EQ(c.connection.CurrentCommand.Command, 29);
  EXPECT_EQ(c.connection.SessionBytes, (std::array<uint8_t, 2>{0x56, 0x78}));

  // The next tick of the attempt timer finds the socket connected and ends the reconnect.
  r.RunTo(6999);
  EXPECT_TRUE(ReconnectFormLoaded(c));
  r.RunTo(7000);
  EXPECT_FALSE(ReconnectFormLoaded(c));
  r.RunTo(40000);
  EXPECT_EQ(r.Tries(), 1);
  EXPECT_TRUE(r.fake.boxes.texts.isEmpty());
  EXPECT_FALSE(r.fake.exit.ended);
}

TEST(Reconnect, GivesUpAfterTwentyOneAttemptsWhenTheServerNeverComesBack) {
  ReconnectClient r;
  Client& c = r.client;
  {
    ScriptedServer server;
    ASSERT_TRUE(testing_support::ConnectClient(c, server));
    c.loop.LoggedIn = -1;
  }
  ASSERT_TRUE(WaitUntil([&] { return c.connection.Winsock1.State() != platform::sckConnected; }));
  r.LossSeen();

  // The attempts come 4 s after the loss and then every 3 s.
  for (int k = 0; k < kReconnectMaxTries; ++k) {
    SCOPED_TRACE(k);
    r.RunTo(3999 + 3000 * k);
    ASSERT_EQ(r.Tries(), k);
    r.RunTo(4000 + 3000 * k);
    ASSERT_EQ(r.Tries(), k + 1);
  }
  r.RunTo(66999);
  EXPECT_TRUE(r.fake.boxes.texts.isEmpty());
  EXPECT_FALSE(r.fake.exit.ended);

  // The main loop runs on while the give-up box waits for OK: no lobby message, no attempt.
  c.loop.TimerBong.SetEnabled(true);
  qsizetype framesBefore = -1;
  QList<quint32> postedWhileShown;
  r.fake.boxes.whileShown = [&] {
    framesBefore = r.fake.lobby.frames.size();
    r.fake.clock.Advance(10000);
    postedWhileShown = r.fake.lobby.Messages().mid(framesBefore);
    EXPECT_EQ(c.connection.Winsock1.State(), platform::sckClosed) << "no connect in flight";
    EXPECT_EQ(r.Tries(), kReconnectMaxTries);
  };
  r.RunTo(67000);
  ASSERT_GE(framesBefore, 0);
  EXPECT_TRUE(postedWhileShown.isEmpty()) << postedWhileShown.size() << " lobby messages";
  EXPECT_EQ(r.fake.boxes.texts, QStringList{kGiveUp});
  EXPECT_TRUE(r.RestoredLobby());
  EXPECT_TRUE(r.fake.exit.ended);
  EXPECT_FALSE(ReconnectFormLoaded(c));
  r.RunTo(80000);
  EXPECT_EQ(r.Tries(), kReconnectMaxTries);
  EXPECT_EQ(r.fake.boxes.texts.size(), 1);
}

TEST(Reconnect, UnloadingTheWindowStopsTheAttempts) {
  ReconnectClient r;
  r.LossSeen();
  r.RunTo(7000);
  EXPECT_EQ(r.Tries(), 2);
  UnloadReconnectForm(r.client);
  r.RunTo(80000);
  EXPECT_EQ(r.Tries(), 2);
  EXPECT_TRUE(r.fake.boxes.texts.isEmpty());
  // A later loss starts again from the first countdown.
  r.LossSeen();
  r.RunTo(3999);
  EXPECT_EQ(r.Tries(), 0);
  r.RunTo(4000);
  EXPECT_EQ(r.Tries(), 1);
}

// Through a real SOCKS5 server.
struct ProxyReconnect {
  ProxyReconnect() : socks("mjuser", "mjpass"), server(std::make_unique<ScriptedServer>()) {
    ConnectionState& c = r.client.connection;
    c.ConnectMode = ConnectSocks5;
    c.ProxyHost = "127.0.0.1";
    c.ProxyPort = static_cast<int16_t>(socks.Port());
    c.ProxyUser = "mjuser";
    c.ProxyUserLength = 6;
    c.ProxyPassword = "mjpass";
    c.ProxyPasswordLength = 6;
    c.ServerHost = ScriptedServer::Host();
    c.ServerPort = static_cast<int16_t>(server->Port());
  }
  // Logs in through the proxy, takes one packet with session bytes and loses the connection.
  void LogInAndDrop(std::array<uint8_t, 2> session) {
    Client& c = r.client;
    ConnectViaProxy(c);
    ASSERT_TRUE(server->WaitForPackets(1));
    ASSERT_EQ(server->Packets()[0][3], 18);
    c.loop.LoggedIn = -1;
    server->Send(PacketBuilder(16).Session(session[0], session[1]));
    ASSERT_TRUE(WaitUntil([&] { return ReceiveQueuedBytes(c) == kPacketSize; }));
    TakePacket(c);
    server->Close();
    ASSERT_TRUE(WaitUntil([&] { return c.connection.Winsock1.State() != platform::sckConnected; }));
    r.LossSeen();
  }
  testing_support::Microsocks socks;
  std::unique_ptr<ScriptedServer> server;
  ReconnectClient r;
};

TEST(ReconnectThroughProxy, TheHandshakeSendsTheReconnectPacket) {
  ProxyReconnect p;
  ASSERT_TRUE(p.socks.Started());
  Client& c = p.r.client;
  c.connection.TableId = static_cast<qint32>(0x8000002Au);
  ASSERT_NO_FATAL_FAILURE(p.LogInAndDrop({0xBE, 0xEF}));

  p.r.RunTo(4000);
  EXPECT_EQ(p.r.Tries(), 1);
  EXPECT_EQ(p.r.SystemLine(0), QStringList{kReconnecting});
  ASSERT_TRUE(p.server->WaitForPackets(2));
  EXPECT_EQ(p.r.SystemLine(0), QStringList{QStringLiteral("连接代理服务器成功！")});
  EXPECT_EQ(p.server->Packets()[1], ExpectedReconnectPacket({0xBE, 0xEF}, static_cast<qint32>(0x8000002Au)));
  EXPECT_EQ(c.connection.ProxyHandshakeDone, -1);
  EXPECT_FALSE(c.loop.ConnectPending);

  p.r.RunTo(7000);
  EXPECT_FALSE(ReconnectFormLoaded(c));
  EXPECT_EQ(p.r.Tries(), 1);
  EXPECT_TRUE(p.r.fake.boxes.texts.isEmpty());
}

TEST(ReconnectThroughProxy, EveryRefusedAttemptCountsUntilTheGiveUp) {
  ProxyReconnect p;
  ASSERT_TRUE(p.socks.Started());
  ASSERT_NO_FATAL_FAILURE(p.LogInAndDrop({1, 2}));
  p.server.reset();  // the game server never comes back; the proxy refuses each CONNECT

  for (int k = 1; k <= kReconnectMaxTries; ++k) {
    p.r.RunTo(1000 + 3000 * k);
    ASSERT_EQ(p.r.Tries(), k);
    ASSERT_TRUE(WaitUntil([&] { return p.r.fake.boxes.texts.size() == k; }));
    EXPECT_EQ(p.r.fake.boxes.texts.last(), QStringLiteral("通过代理连接主站失败！"));
  }
  EXPECT_FALSE(p.r.fake.exit.ended);
  p.r.RunTo(67000);
  EXPECT_EQ(p.r.fake.boxes.texts.last(), kGiveUp);
  EXPECT_TRUE(p.r.RestoredLobby());
  EXPECT_TRUE(p.r.fake.exit.ended);
}

TEST(ReconnectThroughProxy, AnAttemptWhoseProxyNeverAnswersEndsAfterTenSecondsAndCounts) {
  testing_support::HangingListener hanging;
  ASSERT_NE(hanging.Port(), 0);
  ReconnectClient r;
  Client& c = r.client;
  c.connection.ConnectMode = ConnectSocks5;
  c.connection.ProxyHost = "127.0.0.1";
  c.connection.ProxyPort = static_cast<int16_t>(hanging.Port());
  r.LossSeen();
  r.RunTo(4000);
  EXPECT_EQ(r.fake.boxes.texts, QStringList{QStringLiteral("请求代理失败！")});
  EXPECT_GE(r.fake.clock.NowMs() - r.loadedAt, 4000 + kProxyConnectTimeoutMs);
  EXPECT_EQ(r.Tries(), 1);
  // No attempt started inside the wait (whose ticks at 7, 10 and 13 s passed); the next comes with
  // the first tick after it.
  r.RunTo(15999);
  EXPECT_EQ(r.Tries(), 1);
  r.RunTo(16000);
  EXPECT_EQ(r.Tries(), 2);
}

}  // namespace
