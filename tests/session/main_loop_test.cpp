/*
 * Runs the client's main loop against a scripted server on a loopback connection, with a manual
 * clock and a fake lobby. Data moves in two halves: socket events fill the receive ring while a
 * test waits, and the loop's ticks take packets out or send queued ones as the clock advances. A
 * test therefore waits for an arrival before it ticks. The fake lobby records the messages posted
 * to it and also delivers messages to the client. Many tests start from a connected client whose
 * login counts as answered, then set its fields directly and check packets, rings and timers.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "fake_platform.h"
#include "lobby/lobby_window.h"
#include "lobby/table_reset.h"
#include "net/reconnect.h"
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
// Time moves only with the manual clock; what crosses the loopback connection is awaited with a
// bounded wait on the condition that shows it has arrived.
struct MainLoopTest : ::testing::Test {
  // The members are built by now, so the server's port is known. Byte 3 of a packet is its
  // command, 18 for a login; the 'z' at byte 16 is a mark by which a test recognises this login at
  // the server.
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
  // Runs the loop on the manual clock until the condition holds, handling the socket events that
  // have come in between its 10 ms steps.
  bool TickUntil(const std::function<bool()>& done, int maxMs = 5000) {
    // The limit counts manual milliseconds, not real ones. The condition is evaluated before each
    // step and once more for the result, so it must be repeatable and free of side effects.
    for (int t = 0; t < maxMs && !done(); t += 10) fake.clock.Run(10, 10);
    return done();
  }
  bool BothConnected() const { return client.connection.Winsock1.Connected() && server.Connected(); }
  // The connection is made, the connect step sends the login, the server has it.
  void ConnectAndLogIn() {
    // A failed ASSERT in here leaves this helper only; the calling test goes on.
    ConnectToServer(client);
    ASSERT_TRUE(WaitUntil([&] { return BothConnected(); }));
    // The connect step runs every 200 ms, so this is long enough for one of them to find the
    // connection made.
    fake.clock.Run(200);
    ASSERT_TRUE(server.WaitForPackets(1));
    // Tests count the server's packets from zero after this. LoginPending is then cleared by hand
    // in place of a server's answer, while LoggedIn keeps its value.
    server.ClearPackets();
    client.loop.LoginPending = 0;
  }
  // Params(0) of the packet the receive step took last, as its two bytes were sent.
  int TakenNumber() const {
    const Packet& p = client.connection.CurrentPacket;
    // The high byte comes first: number 599 is sent as 2 and 87, and 2 x 256 + 87 gives 599 again.
    return p[8] << 8 | p[9];
  }
  // The server sends the bytes; true once all of them are in the receive ring.
  bool Deliver(const QByteArray& bytes) {
    // The target index is worked out before sending, modulo the ring size because the write index
    // wraps. Nothing else may be on its way from the server, or the index would pass the target.
    // No tick is needed, since the socket's events fill the ring.
    const auto end = static_cast<int32_t>((client.connection.ReceiveWriteIndex + bytes.size()) % kRingSize);
    server.Send(bytes);
    return WaitUntil([&] { return client.connection.ReceiveWriteIndex == end; });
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
  EXPECT_TRUE(server.Packets().isEmpty());
  ASSERT_TRUE(WaitUntil([&] { return BothConnected(); }));
  // One step does it all: it posts connect a last time, posts entered, sends the login and hands
  // over from ConnectPending to WatchConnection.
  fake.clock.Advance(200);
  ASSERT_TRUE(server.WaitForPackets(1));
  EXPECT_EQ(fake.lobby.Messages(),
            (QList<quint32>{LobbyMsgConnect, LobbyMsgConnect, LobbyMsgConnect, LobbyMsgConnect, LobbyMsgEntered}))
      << "once more just before entered";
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
  ready.Command = CmdTableState;
  for (int i = 0; i < 3; ++i) {
    ready.Params[3] = static_cast<int16_t>(i);
    SendCommand(client, ready);
  }
  // The send step clears SendPending when it finds no connection but leaves the three packets
  // queued, so later ticks have no reason to look at the ring.
  fake.clock.Advance(50);  // the socket still connects
  EXPECT_FALSE(client.connection.SendPending) << "not connected: the flag drops, the ring keeps them";
  EXPECT_EQ(SendQueuedBytes(client), 3 * kPacketSize);

  ASSERT_TRUE(WaitUntil([&] { return BothConnected(); }));
  // Completes the 200 ms of the connect step, 50 of them having passed above. The login arrives
  // although three packets are queued ahead of it, so it does not go through the send ring.
  fake.clock.Advance(150);
  ASSERT_TRUE(server.WaitForPackets(1));  // the login
  server.ClearPackets();
  fake.clock.Run(200);
  EXPECT_TRUE(server.Packets().isEmpty()) << "nothing goes out until another packet is queued";
  ready.Params[3] = 3;
  // Queuing a fourth packet raises the flag again, and the older three leave before it. Byte 15 is
  // the low byte of Params[3], which numbers them 0 to 3.
  SendCommand(client, ready);
  fake.clock.Advance(50);
  ASSERT_TRUE(server.WaitForPackets(1));
  EXPECT_EQ(server.Packets().size(), 1) << "at most one packet per tick";
  fake.clock.Advance(150);
  ASSERT_TRUE(server.WaitForPackets(4));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(server.Packets()[i][15], i);
}

TEST_F(MainLoopTest, PluginPacketsAreParkedOnlyWhileTheirHoldIsArmed) {
  ConnectAndLogIn();
  auto plugin = [](int params0) {
    Packet p = PacketBuilder(CmdPluginMessage).Param(0, params0).ToPacket();
    return p;
  };
  client.loop.Hold129Armed = -1;
  client.loop.Hold386Armed = -1;
  client.hand.HandInProgress = -1;
  // The plugin number sits above the three lowest bits of Params(0): 129 x 8 + 7 = 1039 is still
  // number 129. The third value is 0x8408, whose high byte 0x84 travels as byte 8.
  Packet a = plugin(129 * 8 + 7), b = plugin(386 * 8), c = plugin(0x8000 | (129 * 8));
  QueueRawPacket(client, a);
  QueueRawPacket(client, b);
  QueueRawPacket(client, c);
  // Three ticks, one for each queued packet. The first is parked and disarms its hold, so the
  // server gets the other two.
  fake.clock.Advance(150);
  ASSERT_TRUE(server.WaitForPackets(2));
  EXPECT_EQ(client.loop.Hold129Armed, 0);
  EXPECT_EQ(client.loop.HeldOutgoing129[9], a[9]);
  EXPECT_EQ(client.loop.Hold386Armed, -1) << "386 is not parked during a hand";
  EXPECT_EQ(static_cast<uint8_t>(server.Packets()[1][8]), 0x84) << "byte 8 at 0x80 or above is sent";
}

TEST_F(MainLoopTest, DeferredDeparturesWaitAsideWhileLaterPacketsAreDispatched) {
  ConnectAndLogIn();
  client.table.SeatTable[0].SeatBit = 4;
  client.loop.DeferPlayerLeft = -1;
  // Three packets in one piece: the score can be dispatched only if the two departures ahead of it
  // are moved out of the ring. Seats 2 and 8 are both different from the client's own bit 4.
  ASSERT_TRUE(Deliver(PacketBuilder(CmdPlayerLeft).Seat(2).Bytes() + PacketBuilder(CmdPlayerLeft).Seat(8).Bytes() +
                      PacketBuilder(CmdHandScore).Bytes()));
  ASSERT_TRUE(TickUntil(
      [&] { return ReceiveQueuedBytes(client) == 0 && client.connection.CurrentCommand.Command == CmdHandScore; }));
  EXPECT_EQ(client.loop.HeldDepartures.size(), 2) << "the results behind the departures were dispatched";
  EXPECT_TRUE(client.loop.TimerKeepAlive.Enabled());

  client.loop.DeferPlayerLeft = 0;
  // Held departures come back one at a time. The clock moves in 10 ms steps against a tick of 50
  // ms, so the moment with one left can be observed.
  ASSERT_TRUE(TickUntil([&] { return client.loop.HeldDepartures.size() == 1; }));
  EXPECT_EQ(client.connection.CurrentCommand.Command, 21);
  EXPECT_EQ(client.connection.CurrentCommand.Seat, 2) << "in arrival order";
  ASSERT_TRUE(TickUntil([&] { return client.loop.HeldDepartures.isEmpty(); }));
  EXPECT_EQ(client.connection.CurrentCommand.Seat, 8);
}

TEST_F(MainLoopTest, HeldDeparturesEndWithTheTable) {
  ConnectAndLogIn();
  client.table.SeatTable[0].SeatBit = 4;
  client.loop.DeferPlayerLeft = -1;
  ASSERT_TRUE(Deliver(PacketBuilder(CmdPlayerLeft).Seat(2).Bytes() + PacketBuilder(CmdHandScore).Bytes()));
  ASSERT_TRUE(TickUntil([&] { return client.connection.CurrentCommand.Command == CmdHandScore; }));
  ASSERT_EQ(client.loop.HeldDepartures.size(), 1);

  // The lobby takes the player from this table to the next one.
  fake.lobby.onFrame(LobbyMsgFree, 0, 0);
  fake.lobby.onFrame(LobbyMsgConnect, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return BothConnected() && server.Connections() == 2; }));
  fake.clock.Run(200);
  ASSERT_TRUE(server.WaitForPackets(2));  // the leave packet and the new login
  client.loop.LoginPending = 0;

  ASSERT_TRUE(Deliver(PacketBuilder(CmdAction).Seat(8).Bytes()));
  QList<int> dispatched;
  for (int tick = 0; tick < 10; ++tick) {
    // A copy, because the tick overwrites the record. A dispatch is recognised by a changed
    // command or seat, so a departure held over from the old table would show up here as an extra
    // entry.
    const CommandRecord before = client.connection.CurrentCommand;
    fake.clock.Advance(50);
    const CommandRecord& now = client.connection.CurrentCommand;
    if (now.Command != before.Command || now.Seat != before.Seat) dispatched.append(now.Command);
  }
  EXPECT_EQ(dispatched, QList<int>{CmdAction}) << "no departure of the old table at the new one";
}

// One packet arrives before every tick, 20 a second for 30 s: the quiet ticks never come, yet every
// packet is taken, in order, with only a few waiting at any time.
TEST_F(MainLoopTest, ASteadyStreamIsTakenInOrderWithoutFillingTheRing) {
  ConnectAndLogIn();
  constexpr int kPackets = 20 * 30;
  QList<int> taken;
  int mostWaiting = 0;
  auto tick = [&] {
    const int32_t read = client.connection.ReceiveReadIndex;
    fake.clock.Advance(50);
    // A moved read index means that the tick took a packet. One number is noted per tick, so two
    // packets taken in one tick would leave a gap in the list.
    if (client.connection.ReceiveReadIndex != read) taken.append(TakenNumber());
    // The division drops a packet that has arrived in part, so complete ones are counted.
    mostWaiting = std::max(mostWaiting, ReceiveQueuedBytes(client) / kPacketSize);
  };
  for (int i = 0; i < kPackets && !fake.exit.ended; ++i) {
    ASSERT_TRUE(Deliver(PacketBuilder(CmdAction).Param(0, i).Bytes()));
    tick();
  }
  // The stream has ended; these ticks let the loop take what is still waiting.
  for (int i = 0; i < 2 * kReceiveWaitLimit && !fake.exit.ended; ++i) tick();
  EXPECT_FALSE(fake.exit.ended) << "the client is alive";
  ASSERT_EQ(taken.size(), kPackets);
  for (int i = 0; i < kPackets; ++i) ASSERT_EQ(taken[i], i) << "taken in arrival order";
  EXPECT_LE(mostWaiting, kReceiveWaitLimit);
}

// One byte a millisecond: 50 bytes before every tick. A packet is taken within a few ticks of its
// last byte although the bytes never stop.
TEST_F(MainLoopTest, AByteTrickleIsTakenAsItsPacketsComplete) {
  ConnectAndLogIn();
  constexpr int kPackets = 10;
  QByteArray bytes;
  for (int i = 0; i < kPackets; ++i) bytes += PacketBuilder(CmdAction).Param(0, 100 + i).Bytes();
  QList<int> taken;
  auto tick = [&] {
    const int32_t read = client.connection.ReceiveReadIndex;
    fake.clock.Advance(50);
    if (client.connection.ReceiveReadIndex != read) taken.append(TakenNumber());
  };
  // Ten packets of 272 bytes are 2720 bytes, or 55 pieces with 20 bytes in the last. The ninth
  // packet is complete at byte 2448, in piece 49, and so has six more ticks to be taken; the tenth
  // is complete only with piece 55.
  for (qsizetype at = 0; at < bytes.size(); at += 50) {
    ASSERT_TRUE(Deliver(bytes.mid(at, 50)));
    tick();
  }
  EXPECT_EQ(taken.size(), kPackets - 1) << "all but the packet that the last piece completed";
  for (int i = 0; i < 2 * kReceiveWaitLimit; ++i) tick();
  ASSERT_EQ(taken.size(), kPackets);
  for (int i = 0; i < kPackets; ++i) EXPECT_EQ(taken[i], 100 + i);
  EXPECT_FALSE(fake.exit.ended);
}

TEST_F(MainLoopTest, KeepAliveEveryFiveSecondsWithTheSeatBit) {
  ConnectAndLogIn();
  client.table.SeatTable[0].SeatBit = 2;
  client.connection.SessionBytes = {0x12, 0x34};
  client.loop.TimerKeepAlive.SetEnabled(true);
  // The timer is due at 5000 and 10000 ms; the checks stand at 4990, 5050, 9950 and 10050 ms.
  fake.clock.Run(4990);
  EXPECT_TRUE(server.Packets().isEmpty());
  fake.clock.Run(60);
  ASSERT_TRUE(server.WaitForPackets(1));
  fake.clock.Run(4900);
  EXPECT_EQ(server.Packets().size(), 1);
  fake.clock.Run(100);
  ASSERT_TRUE(server.WaitForPackets(2));
  const QByteArray k = server.Packets()[1];
  EXPECT_EQ(k[3], 24);
  EXPECT_EQ(k[6], 2);
  EXPECT_EQ(static_cast<uint8_t>(k[260]), 0x12);
}

TEST_F(MainLoopTest, LobbyQueriesAreAnsweredByTheHandState) {
  // A busy query is answered by the hand alone. For entered, a pending login is reported as such,
  // and a hand in progress gives busy; with neither, the client would leave the table.
  client.hand.HandInProgress = -1;
  fake.lobby.onFrame(LobbyMsgBusy, 0, 0);
  client.hand.HandInProgress = 0;
  fake.lobby.onFrame(LobbyMsgBusy, 0, 0);
  client.loop.LoginPending = -1;
  fake.lobby.onFrame(LobbyMsgEntered, 0, 0);
  client.loop.LoginPending = 0;
  client.hand.HandInProgress = -1;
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
  // These fields are given values that the reset has to clear or restore, besides the user id,
  // which it must keep.
  client.table.SeatTable[0].SeatBit = 8;
  client.connection.SessionBytes = {0x55, 0x66};
  client.seating.SeatInfo[0].Nickname = "n";
  client.seating.SeatInfo[0].UserId = 42;
  client.table.SeatTable[2].HandX = 0;
  client.outcome.ResultShowState = 1;
  fake.lobby.frames.clear();
  fake.lobby.onFrame(LobbyMsgEntered, 0, 0);
  ASSERT_TRUE(server.WaitForPackets(1));
  // The whole packet is compared, so a session byte at 260 or 261 would fail it. The seat bit 8 in
  // it also shows that it was built before the reset cleared the seat.
  QByteArray expected(272, '\0');
  expected[3] = 16;
  expected[6] = 8;
  EXPECT_EQ(server.Packets()[0], expected) << "no session bytes in the leave packet";
  EXPECT_EQ(fake.lobby.Messages().last(), LobbyMsgFree);
  EXPECT_EQ(client.connection.Winsock1.State(), platform::sckClosed);
  EXPECT_FALSE(client.loop.TimerBong.Enabled());
  EXPECT_EQ(client.input.ButtonLatch[2], -1);
  EXPECT_TRUE(client.seating.SeatInfo[0].Nickname.isEmpty());
  EXPECT_EQ(client.seating.SeatInfo[0].UserId, 42) << "the user id survives the reset";
  EXPECT_EQ(client.table.SeatTable[0].SeatBit, 0);
  EXPECT_EQ(client.table.SeatTable[2].HandX, 842) << "the table's layout is reset with it";
  EXPECT_EQ(client.outcome.ResultShowState, 0);
}

TEST_F(MainLoopTest, FreeWhileNotConnectedSendsNothingAndStillResets) {
  // Both values differ from their reset state, which separates what this message resets from what
  // it leaves.
  client.loop.TablePrepared = -1;
  client.outcome.ResultShowState = 1;
  fake.lobby.onFrame(LobbyMsgFree, 0, 0);
  fake.clock.Run(100);
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_EQ(client.loop.TablePrepared, 0);
  EXPECT_EQ(client.outcome.ResultShowState, 1) << "the layout is not reset on this message";
  EXPECT_EQ(fake.lobby.Messages(), QList<quint32>{LobbyMsgFree});
}

TEST_F(MainLoopTest, ConnectMessageDropsTheOldConnectionAndLogsInAfresh) {
  ConnectAndLogIn();
  client.loop.LoginPacket[3] = 28;  // as a reconnect left it
  // Stands for a packet still queued for the old connection, which must not reach the new one.
  client.connection.SendWriteIndex = kPacketSize;
  client.input.ButtonLatch[2] = -1;  // the player was ready at the table before
  fake.lobby.onFrame(LobbyMsgConnect, 0, 0);
  EXPECT_EQ(client.connection.SendWriteIndex, 0) << "both rings reset";
  EXPECT_EQ(client.input.ButtonLatch[2], 0) << "the start button reacts again";
  ASSERT_TRUE(WaitUntil([&] { return BothConnected() && server.Connections() == 2; }));
  fake.clock.Run(200);
  ASSERT_TRUE(server.WaitForPackets(1));
  // The login is the first packet to arrive, so this message, unlike free, drops the old
  // connection without a leave packet. Its command is 18 again in place of the 28 set above.
  EXPECT_EQ(server.Packets()[0][3], 18);

  client.connection.ConnectMode = 7;
  client.input.ButtonLatch[2] = -1;
  fake.lobby.onFrame(LobbyMsgConnect, 0, 0);
  fake.clock.Run(100);
  EXPECT_EQ(server.Connections(), 2) << "any other mode makes no connection";
  EXPECT_EQ(client.input.ButtonLatch[2], 0) << "but re-arms the start button";
}

TEST_F(MainLoopTest, LeaveTableWaitsLongerAfterAReconnect) {
  const qint64 t0 = fake.clock.NowMs();
  LeaveTable(client);
  // The wait runs on the manual clock, so no real time passes; after a reconnect it is at least
  // twice as long.
  EXPECT_GT(fake.clock.NowMs() - t0, 400);
  EXPECT_LT(fake.clock.NowMs() - t0, 420);
  client.hand.Reconnected = -1;
  const qint64 t1 = fake.clock.NowMs();
  LeaveTable(client);
  EXPECT_GT(fake.clock.NowMs() - t1, 800);
}

}  // namespace

namespace {

TEST_F(MainLoopTest, ADropAfterTheLoginReconnectsFromTheWatchStep) {
  ConnectAndLogIn();
  // Set by hand to stand for an accepted login; the watch step reconnects only then, as the next
  // test shows.
  client.loop.LoggedIn = -1;
  client.hand.TableInputEnabled = -1;
  client.connection.SessionBytes = {0xAB, 0xCD};
  client.connection.TableId = 511;
  server.Close();
  ASSERT_TRUE(WaitUntil([&] { return !client.connection.Winsock1.Connected(); }));
  // One tick is enough for the watch step to see the drop, turn input off and load the reconnect
  // form.
  fake.clock.Run(50);
  EXPECT_EQ(client.hand.TableInputEnabled, 0) << "input is off while the connection is down";
  EXPECT_TRUE(ReconnectFormLoaded(client));
  ASSERT_TRUE(TickUntil([&] { return client.loop.ConnectPending; }, 10000)) << "the reconnect's attempt";
  ASSERT_TRUE(WaitUntil([&] { return BothConnected() && server.Connections() == 2; }));
  fake.clock.Run(200);
  ASSERT_TRUE(server.WaitForPackets(1));
  const QByteArray again = server.Packets()[0];
  EXPECT_EQ(again[3], 28);
  EXPECT_EQ(static_cast<uint8_t>(again[260]), 0xAB);
  EXPECT_EQ(static_cast<uint8_t>(again[261]), 0xCD);
  // The table id goes out low byte first, unlike the parameters: 511 is 0x01FF, sent as FF 01 00
  // 00. The length is passed because the literal contains zero bytes.
  EXPECT_EQ(again.mid(268, 4), QByteArray("\xFF\x01\x00\x00", 4));
}

TEST_F(MainLoopTest, ADropBeforeTheLoginIsAcceptedIsOnlyWatched) {
  ConnectAndLogIn();  // the login is sent, the server has not accepted it: LoggedIn stays 0
  client.hand.TableInputEnabled = -1;
  server.Close();
  ASSERT_TRUE(WaitUntil([&] { return !client.connection.Winsock1.Connected(); }));
  // 100 ticks, ample for a reconnect to show itself if one were started.
  fake.clock.Run(5000);
  EXPECT_FALSE(ReconnectFormLoaded(client)) << "no automatic reconnect";
  EXPECT_TRUE(client.loop.WatchConnection) << "the watch goes on, tick after tick";
  EXPECT_EQ(client.hand.TableInputEnabled, -1);
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_FALSE(fake.exit.ended);
}

// A hand in progress and the server silent: after kSilenceLimit receive steps (one every second
// tick) without a dispatched command the table is given up, or the program ends without a lobby.
struct SilenceTest : MainLoopTest, ::testing::WithParamInterface<bool> {
  // The parameter must differ from the one dispatched last, or the condition would hold before the
  // packet is taken.
  bool DispatchDuringTheHand(int param) {
    return Deliver(PacketBuilder(CmdAction).Param(0, param).Bytes()) &&
           TickUntil([&] { return client.connection.CurrentCommand.Params[0] == param; });
  }
};

TEST_P(SilenceTest, AHandWithoutCommandsIsGivenUp) {
  const bool lobbyThere = GetParam();
  ConnectAndLogIn();
  client.hand.HandInProgress = -1;
  // A receive step every second tick of 50 ms makes 100 ms per counted step.
  constexpr qint64 kSilentMs = kSilenceLimit * 100;
  ASSERT_TRUE(DispatchDuringTheHand(1));
  fake.clock.Advance(kSilentMs / 2);
  ASSERT_TRUE(DispatchDuringTheHand(2)) << "a dispatched command starts the count again";
  // Stops 60 ms short of the limit. Had the second command not restarted the count, one and a half
  // times the limit would have passed by now.
  fake.clock.Advance(kSilentMs - 60);
  EXPECT_TRUE(client.connection.Winsock1.Connected());
  EXPECT_EQ(client.hand.HandInProgress, -1);
  EXPECT_FALSE(fake.exit.ended);
  // The lobby is switched just before the limit is reached, and its record emptied, so that the
  // first frame found is the one sent on giving up.
  fake.lobby.present = lobbyThere;
  fake.lobby.frames.clear();
  // Carries the silence 40 ms past the limit.
  fake.clock.Advance(100);
  if (lobbyThere) {
    EXPECT_FALSE(fake.exit.ended);
    EXPECT_EQ(client.connection.Winsock1.State(), platform::sckClosed) << "the table is reset";
    EXPECT_EQ(client.hand.HandInProgress, 0);
    ASSERT_FALSE(fake.lobby.frames.isEmpty());
    EXPECT_EQ(fake.lobby.frames[0].wparam, 0xF120u) << "the lobby window is restored";
  } else {
    EXPECT_TRUE(fake.exit.ended);
  }
}

// Bool() runs the test with false and true, named Gone and There in the output.
INSTANTIATE_TEST_SUITE_P(Lobby, SilenceTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "There" : "Gone";
});

}  // namespace

namespace {

TEST(TableReset, DeletesTheResultsArchiveBesideTheProgramOnly) {
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  QTemporaryDir folder;
  client.connection.ProgramFolder = folder.path();
  // The archive and the copy a save killed before its replace left beside it.
  for (const char* name : {"/info.vqx", "/info.vqx.Kq3zTb"}) {
    // The file object closes at the end of each pass, before the reset deletes the file. The
    // second name has a suffix, so deleting the exact archive name alone would leave it behind.
    QFile archive(folder.path() + name);
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
  }
  ResetTable(client);
  EXPECT_FALSE(QFile::exists(folder.path() + "/info.vqx"));
  EXPECT_FALSE(QFile::exists(folder.path() + "/info.vqx.Kq3zTb"));
  ResetTable(client);  // no archive: nothing happens
  EXPECT_FALSE(fake.exit.ended);
}

}  // namespace
