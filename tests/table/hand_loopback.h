#pragma once
// The real client with its shown table window on the manual clock, its main loop against the
// scripted game server over loopback TCP: logged in and seated by side as the seating series leaves
// the table (the local seat is server seat 0), ready for a hand.

#include <QCoreApplication>
#include <algorithm>
#include <functional>

#include "input/hand_input.h"
#include "lobby/lobby_window.h"
#include "net/packet_codec.h"
#include "scripted_server.h"
#include "session/main_loop.h"
#include "table/hand_fixture.h"
#include "table/table_clearing.h"
#include "table/table_model.h"
#include "wait_until.h"

struct HandLoopback {
  HandLoopback() {
    Client& c = table.client;
    InstallMainLoopTimers(c);
    InstallHandInput(c);
    table.form.resize(1024, 768);
    table.form.show();
    c.connection.LobbyTitle = "lobby";
    c.connection.ServerHost = testing_support::ScriptedServer::Host();
    c.connection.ServerPort = static_cast<int16_t>(server.Port());
    c.connection.ConnectMode = ConnectDirect;
    c.loop.LoginPacket[3] = CmdLogin;
  }
  // Connects; the login packet reaches the server and is taken off its list.
  bool LogIn() {
    ConnectToServer(table.client);
    if (!RunUntil([&] { return server.Packets().size() == 1; })) return false;
    server.ClearPackets();
    table.client.loop.LoginPending = 0;
    return true;
  }
  // Every side's seat bit, and its account when `accounts` names the four; the start button
  // latched and the table prepared as the ready step leaves it.
  void SeatBySide(const std::array<const char*, 4>* accounts = nullptr) {
    Client& c = table.client;
    for (int side = 0; side < 4; ++side) {
      c.table.SeatTable[side].SeatBit = HandTable::Bit(side);
      if (accounts) c.table.SeatTable[side].AccountName = QString::fromLatin1((*accounts)[size_t(side)]);
    }
    c.input.ButtonLatch[2] = -1;
    PrepareTable();
  }
  // What the ready step does before each hand.
  void PrepareTable() {
    ClearTable(table.client);
    ResetTableLayout(table.client);
    ResetSeats(table.client);
  }
  // Runs main-loop ticks, handling socket events between them; `longest` is the most manual time
  // one step took (a dispatcher that waits inside a tick makes its step long).
  bool RunUntil(const std::function<bool()>& done, int maxSteps = 3000) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      const qint64 before = table.fake.clock.NowMs();
      table.fake.clock.Run(10, 10);
      longest = std::max(longest, table.fake.clock.NowMs() - before);
      // Every tenth step waits in the event loop for bytes on their way through loopback.
      if (i % 10 == 9)
        testing_support::WaitUntil([] { return false; }, 1);
      else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return done();
  }
  bool Drained() { return ReceiveQueuedBytes(table.client) == 0 && !server.PartialBytes(); }

  HandTable table{1.0f};
  testing_support::ScriptedServer server;
  qint64 longest = 0;
};
