#pragma once
// The table client with its laid-out window on the manual clock, its main loop running against the
// scripted game server over loopback, minimised as start-up leaves it.

#include <QTime>
#include <functional>

#include "dispatch_fixture.h"
#include "lobby/lobby_window.h"
#include "net/login_packet.h"
#include "scripted_server.h"
#include "session/main_loop.h"
#include "wait_until.h"

using testing_support::PacketBuilder;

struct LoopbackTable : DispatchTable {
  LoopbackTable() {
    InstallMainLoopTimers(client);
    SubclassTableWindow(client);
    ConnectionState& cs = client.connection;
    cs.LoginAccount = "player1";
    cs.ServerHost = testing_support::ScriptedServer::Host();
    cs.ServerPort = static_cast<int16_t>(server.Port());
    cs.ConnectMode = ConnectDirect;
    client.table.SeatTable[0].AccountName = cs.LoginAccount;
    BuildLoginPacket(cs.LoginAccount, "pw", client.loop.LoginPacket);
    form.setWindowState(Qt::WindowMinimized);
    fake.clock.SetTimeOfDay(QTime(9, 5, 7));
  }

  // Runs main-loop ticks until the condition holds, handling socket events between them.
  bool RunUntil(const std::function<bool()>& done, int maxMs = 20000) {
    for (int t = 0; t < maxMs; t += 50) {
      if (done()) return true;
      fake.clock.Run(50, 10);
      testing_support::WaitUntil([] { return false; }, 1);
    }
    return done();
  }
  bool Connect() {
    ConnectToServer(client);
    return RunUntil([&] { return server.Packets().size() == 1; });
  }
  // The server sends the packets and the client dispatches all of them.
  bool Serve(const QByteArray& bytes) {
    const int32_t target = (client.connection.ReceiveWriteIndex + static_cast<int32_t>(bytes.size())) % kRingSize;
    server.Send(bytes);
    return RunUntil([&] {
      const ConnectionState& c = client.connection;
      return c.ReceiveWriteIndex == target && c.ReceiveReadIndex == target;
    });
  }
  int SentOf(int command) const {
    int n = 0;
    for (const QByteArray& p : server.Packets()) n += p[3] == command;
    return n;
  }

  static QByteArray LoginAnswer() {
    return PacketBuilder(18).Param(0, 3).Param(1, 0x1A).Param(3, 1).Payload(16, "http://127.0.0.1/t");
  }
  static QByteArray SeatName(quint8 seat, const QByteArray& name) { return PacketBuilder(3).Seat(seat).Payload(16, name); }
  static QByteArray TableEnteredPacket() {
    return PacketBuilder(16).Seat(8).Param(3, 2).Payload(268, QByteArray("\x78\x56\x34\x12", 4));
  }
  static QByteArray TableInfoPacket() { return PacketBuilder(16).Param(1, 1).Param(2, 0).Param(3, 0).Byte(16, 5); }

  // Players by server seat 0..3; the local player "player1" sits at server seat 2 (seat bit 4).
  struct Player {
    const char* account;
    const char* nickname;
    const char* face;
    quint8 sex;
    quint64 coins;
    const char* level;
  };
  static constexpr Player kPlayers[4] = {{"alice", "爱丽丝", "w10", 0, 300, "新手"},
                                         {"bob", "鲍勃", "m5", 1, 12000, "高手"},
                                         {"player1", "玩家一", "m1", 1, 800, "雀圣"},
                                         {"dave", "大卫", "w2", 0, 0, "入门"}};
  static QByteArray InfoOf(int serverSeat, quint8 seatNibble) {
    const Player& p = kPlayers[serverSeat];
    return UserInfo{.seat = seatNibble, .nickname = p.nickname, .face = p.face, .sex = p.sex, .coins = p.coins,
                    .account = p.account, .level = p.level, .bracket = "VIP"}
        .Bytes();
  }

  // Login through the four records by seat bit: the whole seating of a table.
  bool SeatAtTable() {
    if (!Connect()) return false;
    if (!Serve(LoginAnswer())) return false;
    if (!Serve(InfoOf(2, 15) + InfoOf(0, 0) + InfoOf(1, 0) + InfoOf(3, 0))) return false;
    if (!Serve(TableEnteredPacket()) || !Serve(TableInfoPacket())) return false;
    QByteArray names;
    for (int i = 0; i < 4; ++i) names += SeatName(static_cast<quint8>(1 << i), kPlayers[i].account);
    if (!Serve(names)) return false;
    return Serve(InfoOf(2, 4) + InfoOf(1, 2) + InfoOf(0, 1) + InfoOf(3, 8));
  }

  testing_support::ScriptedServer server;
};
