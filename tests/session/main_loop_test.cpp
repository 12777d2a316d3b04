#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "fake_platform.h"
#include "lobby/lobby_window.h"
#include "lobby/table_reset.h"
#include "packet_builder.h"
#include "scripted_server.h"
#include "session/main_loop.h"
#include "state/client.h"
#include "wait_until.h"

namespace {

using testing_support::PacketBuilder;
using testing_support::ScriptedServer;
using testing_support::WaitUntil;

// A client on the manual clock with its loop installed, set up to connect directly to the server.
struct MainLoopTest : ::testing::Test {
  MainLoopTest() {
    InstallMainLoopTimers(client);
    SubclassTableWindow(client);
    client.connection.LobbyTitle = "lobby";
    client.connection.ServerHost = ScriptedServer::Host();
    client.connection.ServerPort = static_cast<int16_t>(server.Port());
    client.connection.ConnectMode = ConnectDirect;
    client.loop.LoginPacket[3] = 18;
    client.loop.LoginPacket[16] = 'z';
  }
  // Runs ticks until the condition holds, handling socket events between them.
  bool RunUntil(const std::function<bool()>& done, int maxMs = 5000) {
    for (int t = 0; t < maxMs; t += 10) {
      if (done()) return true;
      fake.clock.Run(10, 10);
      WaitUntil([] { return false; }, 1);
    }
    return done();
  }
  void ConnectAndLogIn() {
    ConnectToServer(client);
    ASSERT_TRUE(RunUntil([&] { return server.Packets().size() == 1; }));
    server.ClearPackets();
    client.loop.LoginPending = 0;
  }

  testing_support::FakePlatform fake;
  Client client{fake.platform};
  ScriptedServer server;
};

TEST_F(MainLoopTest, ConnectingPostsConnectEvery200msThenEnteredThenSendsTheLogin) {
  ConnectToServer(client);
  // No event is handled while the clock only advances, so the socket still reports connecting.
  fake.clock.Advance(600);
  EXPECT_EQ(fake.lobby.Messages(), (QList<quint32>{LobbyMsgConnect, LobbyMsgConnect, LobbyMsgConnect}));
  ASSERT_TRUE(RunUntil([&] { return server.Packets().size() == 1; }));
  const QList<quint32> msgs = fake.lobby.Messages();
  ASSERT_GE(msgs.size(), 5);
  EXPECT_EQ(msgs.last(), LobbyMsgEntered);
  EXPECT_EQ(msgs[msgs.size() - 2], LobbyMsgConnect) << "once more just before entered";
  const QByteArray login = server.Packets()[0];
  EXPECT_EQ(login[3], 18);
  EXPECT_EQ(login[16], 'z');
  EXPECT_EQ(client.loop.LoginPending, -1);
  EXPECT_TRUE(client.loop.WatchConnection);
  EXPECT_FALSE(client.loop.ConnectPending);
}

TEST_F(MainLoopTest, PacketsQueuedBeforeTheConnectionWaitThenLeaveOnePerTick) {
  ConnectToServer(client);
  CommandRecord ready;
  ready.Command = 16;
  for (int i = 0; i < 3; ++i) {
    ready.Params[3] = static_cast<int16_t>(i);
    SendCommand(client, ready);
  }
  fake.clock.Advance(50);  // the socket still connects
  EXPECT_FALSE(client.connection.SendPending) << "not connected: the flag drops, the ring keeps them";
  EXPECT_EQ(SendQueuedBytes(client), 3 * kPacketSize);

  ASSERT_TRUE(RunUntil([&] { return server.Packets().size() == 1; }));  // the login
  server.ClearPackets();
  fake.clock.Run(200);
  EXPECT_TRUE(server.Packets().isEmpty()) << "nothing goes out until another packet is queued";
  ready.Params[3] = 3;
  SendCommand(client, ready);
  fake.clock.Advance(50);
  ASSERT_TRUE(server.WaitForPackets(1));
  EXPECT_EQ(server.Packets().size(), 1) << "at most one packet per tick";
  ASSERT_TRUE(RunUntil([&] { return server.Packets().size() == 4; }));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(server.Packets()[i][15], i);
}

TEST_F(MainLoopTest, PluginPacketsAreParkedOnlyWhileTheirHoldIsArmed) {
  ConnectAndLogIn();
  auto plugin = [](int params0) {
    Packet p = PacketBuilder(45).Param(0, params0).ToPacket();
    return p;
  };
  client.loop.Hold129Armed = -1;
  client.loop.Hold386Armed = -1;
  client.dispatch.HandInProgress = -1;
  Packet a = plugin(129 * 8 + 7), b = plugin(386 * 8), c = plugin(0x8000 | (129 * 8));
  QueueRawPacket(client, a);
  QueueRawPacket(client, b);
  QueueRawPacket(client, c);
  ASSERT_TRUE(RunUntil([&] { return server.Packets().size() == 2; }));
  EXPECT_EQ(client.loop.Hold129Armed, 0);
  EXPECT_EQ(client.loop.HeldOutgoing129[9], a[9]);
  EXPECT_EQ(client.loop.Hold386Armed, -1) << "386 is not parked during a hand";
  EXPECT_EQ(static_cast<uint8_t>(server.Packets()[1][8]), 0x84) << "byte 8 at 0x80 or above is sent";
}

TEST_F(MainLoopTest, DeferredDeparturesWaitAsideWhileLaterPacketsAreDispatched) {
  ConnectAndLogIn();
  client.table.SeatTable[0].SeatBit = 4;
  client.loop.DeferPlayerLeft = -1;
  server.Send(PacketBuilder(21).Seat(2).Bytes() + PacketBuilder(21).Seat(8).Bytes() + PacketBuilder(9).Bytes());
  ASSERT_TRUE(RunUntil([&] { return ReceiveQueuedBytes(client) == 0 && client.connection.CurrentCommand.Command == 9; }));
  EXPECT_EQ(client.loop.HeldDepartures.size(), 2) << "the results behind the departures were dispatched";
  EXPECT_TRUE(client.loop.TimerKeepAlive.Enabled());

  client.loop.DeferPlayerLeft = 0;
  ASSERT_TRUE(RunUntil([&] { return client.loop.HeldDepartures.size() == 1; }));
  EXPECT_EQ(client.connection.CurrentCommand.Command, 21);
  EXPECT_EQ(client.connection.CurrentCommand.Seat, 2) << "in arrival order";
  ASSERT_TRUE(RunUntil([&] { return client.loop.HeldDepartures.isEmpty(); }));
  EXPECT_EQ(client.connection.CurrentCommand.Seat, 8);
}

TEST_F(MainLoopTest, KeepAliveEveryFiveSecondsWithTheSeatBit) {
  ConnectAndLogIn();
  client.table.SeatTable[0].SeatBit = 2;
  client.connection.SessionBytes = {0x12, 0x34};
  client.loop.TimerKeepAlive.SetEnabled(true);
  fake.clock.Run(4990);
  EXPECT_TRUE(server.Packets().isEmpty());
  ASSERT_TRUE(RunUntil([&] { return server.Packets().size() == 1; }));
  fake.clock.Run(4900);
  EXPECT_EQ(server.Packets().size(), 1);
  ASSERT_TRUE(RunUntil([&] { return server.Packets().size() == 2; }));
  const QByteArray k = server.Packets()[1];
  EXPECT_EQ(k[3], 24);
  EXPECT_EQ(k[6], 2);
  EXPECT_EQ(static_cast<uint8_t>(k[260]), 0x12);
}

TEST_F(MainLoopTest, LobbyQueriesAreAnsweredByTheHandState) {
  client.dispatch.HandInProgress = -1;
  fake.lobby.onFrame(LobbyMsgBusy, 0, 0);
  client.dispatch.HandInProgress = 0;
  fake.lobby.onFrame(LobbyMsgBusy, 0, 0);
  client.loop.LoginPending = -1;
  fake.lobby.onFrame(LobbyMsgEntered, 0, 0);
  client.loop.LoginPending = 0;
  client.dispatch.HandInProgress = -1;
  fake.lobby.onFrame(LobbyMsgEntered, 0, 0);
  EXPECT_EQ(fake.lobby.Messages(),
            (QList<quint32>{LobbyMsgBusy, LobbyMsgFree, LobbyMsgLoggingIn, LobbyMsgBusy}));
  fake.lobby.present = false;
  fake.lobby.frames.clear();
  fake.lobby.onFrame(LobbyMsgBusy, 0, 0);
  EXPECT_TRUE(fake.lobby.frames.isEmpty());
  EXPECT_FALSE(fake.exit.ended);
  EXPECT_EQ(LobbyWindowProc(client, LobbyMsgHandStarted, 0, 0), -1) << "passed on unhandled";
}

TEST_F(MainLoopTest, EnteredBetweenHandsLeavesWithTheBarePacketAndResets) {
  ConnectAndLogIn();
  client.table.SeatTable[0].SeatBit = 8;
  client.connection.SessionBytes = {0x55, 0x66};
  client.dispatch.SeatInfo[0].Nickname = "n";
  client.dispatch.SeatInfo[0].UserId = 42;
  fake.lobby.frames.clear();
  fake.lobby.onFrame(LobbyMsgEntered, 0, 0);
  ASSERT_TRUE(server.WaitForPackets(1));
  QByteArray expected(272, '\0');
  expected[3] = 16;
  expected[6] = 8;
  EXPECT_EQ(server.Packets()[0], expected) << "no session bytes in the leave packet";
  EXPECT_EQ(fake.lobby.Messages().last(), LobbyMsgFree);
  EXPECT_EQ(client.connection.Winsock1.State(), platform::sckClosed);
  EXPECT_FALSE(client.loop.TimerBong.Enabled());
  EXPECT_EQ(client.input.ButtonLatch[2], -1);
  EXPECT_TRUE(client.dispatch.SeatInfo[0].Nickname.isEmpty());
  EXPECT_EQ(client.dispatch.SeatInfo[0].UserId, 42) << "the user id survives the reset";
  EXPECT_EQ(client.table.SeatTable[0].SeatBit, 0);
}

TEST_F(MainLoopTest, FreeWhileNotConnectedSendsNothingAndStillResets) {
  client.loop.TablePrepared = -1;
  fake.lobby.onFrame(LobbyMsgFree, 0, 0);
  fake.clock.Run(100);
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_EQ(client.loop.TablePrepared, 0);
  EXPECT_EQ(fake.lobby.Messages(), QList<quint32>{LobbyMsgFree});
}

TEST_F(MainLoopTest, ConnectMessageDropsTheOldConnectionAndLogsInAfresh) {
  ConnectAndLogIn();
  client.loop.LoginPacket[3] = 28;  // as a reconnect left it
  client.connection.SendWriteIndex = kPacketSize;
  fake.lobby.onFrame(LobbyMsgConnect, 0, 0);
  EXPECT_EQ(client.connection.SendWriteIndex, 0) << "both rings reset";
  ASSERT_TRUE(RunUntil([&] { return server.Connections() == 2 && server.Packets().size() == 1; }));
  EXPECT_EQ(server.Packets()[0][3], 18);
  EXPECT_EQ(client.input.ButtonLatch[2], 0);

  client.connection.ConnectMode = 7;
  fake.lobby.onFrame(LobbyMsgConnect, 0, 0);
  fake.clock.Run(100);
  EXPECT_EQ(server.Connections(), 2) << "any other mode makes no connection";
}

TEST_F(MainLoopTest, LeaveTableWaitsLongerAfterAReconnect) {
  const qint64 t0 = fake.clock.NowMs();
  LeaveTable(client);
  EXPECT_GT(fake.clock.NowMs() - t0, 400);
  EXPECT_LT(fake.clock.NowMs() - t0, 420);
  client.dispatch.Reconnected = -1;
  const qint64 t1 = fake.clock.NowMs();
  LeaveTable(client);
  EXPECT_GT(fake.clock.NowMs() - t1, 800);
}

}  // namespace

namespace {

TEST_F(MainLoopTest, ADropAfterTheLoginReconnectsFromTheWatchStep) {
  ConnectAndLogIn();
  client.loop.LoggedIn = -1;
  client.dispatch.TableInputEnabled = -1;
  client.connection.SessionBytes = {0xAB, 0xCD};
  client.connection.TableId = 511;
  server.Close();
  ASSERT_TRUE(RunUntil([&] { return server.Connections() == 2 && server.Packets().size() == 1; }, 10000));
  EXPECT_EQ(client.dispatch.TableInputEnabled, 0) << "input is off while the connection is down";
  const QByteArray again = server.Packets()[0];
  EXPECT_EQ(again[3], 28);
  EXPECT_EQ(static_cast<uint8_t>(again[260]), 0xAB);
  EXPECT_EQ(static_cast<uint8_t>(again[261]), 0xCD);
  EXPECT_EQ(again.mid(268, 4), QByteArray("\xFF\x01\x00\x00", 4));
}

}  // namespace

namespace {

TEST(TableReset, DeletesTheResultsArchiveBesideTheProgramOnly) {
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  QTemporaryDir folder;
  client.connection.ProgramFolder = folder.path();
  QFile archive(folder.path() + "/info.vqx");
  ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
  archive.close();
  ResetTable(client);
  EXPECT_FALSE(QFile::exists(folder.path() + "/info.vqx"));
  ResetTable(client);  // no archive: nothing happens
  EXPECT_FALSE(fake.exit.ended);
}

}  // namespace
