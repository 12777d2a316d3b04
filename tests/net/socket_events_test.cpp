/*
 * Tests the socket control against a scripted server, first alone and then inside a Client. The
 * other end acts in its own time, so the tests wait with WaitUntil on a state, a counter or a ring
 * index before they check what follows from it. The client's tests watch arrivals land in the
 * receive ring or the proxy ring, as the handshake flag decides.
 */
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "net/socket_events.h"
#include "packet_builder.h"
#include "platform/winsock_control.h"
#include "scripted_proxy.h"
#include "scripted_server.h"
#include "state/client.h"
#include "wait_until.h"

namespace {

using platform::WinsockControl;
using testing_support::PacketBuilder;
using testing_support::ScriptedServer;
using testing_support::WaitUntil;

TEST(WinsockControl, ReportsTheStatesOfAConnectionTheServerCloses) {
  ScriptedServer server;
  WinsockControl socket;
  int closeEvents = 0;
  socket.onClose = [&] { ++closeEvents; };
  EXPECT_EQ(socket.State(), platform::sckClosed);
  EXPECT_FALSE(socket.SendData(QByteArray("x")));

  socket.RemoteHost = ScriptedServer::Host();
  socket.RemotePort = server.Port();
  socket.Connect();
  EXPECT_TRUE(socket.State() == platform::sckConnecting || socket.State() == platform::sckResolvingHost);
  ASSERT_TRUE(WaitUntil([&] { return socket.State() == platform::sckConnected && server.Connected(); }));

  ASSERT_TRUE(socket.SendData(PacketBuilder(18).Bytes()));
  ASSERT_TRUE(server.WaitForPackets(1));
  EXPECT_EQ(server.Packets()[0][3], 18);

  server.Close();
  ASSERT_TRUE(WaitUntil([&] { return closeEvents == 1; }));
  EXPECT_EQ(socket.State(), platform::sckClosing);  // until the control is closed
  socket.Close();
  EXPECT_EQ(socket.State(), platform::sckClosed);
  // Close() on a connection the server has already ended adds no second event, so the count stays
  // at 1.
  EXPECT_EQ(closeEvents, 1);
}

TEST(WinsockControl, OwnCloseRaisesNoEventAndAReconnectKeepsHostAndPort) {
  ScriptedServer server;
  WinsockControl socket;
  int closeEvents = 0;
  QByteArray arrived;
  socket.onClose = [&] { ++closeEvents; };
  socket.onDataArrival = [&](qint64 total) {
    // The argument is the whole unread count, so it must be compared before GetData empties the
    // buffer.
    EXPECT_EQ(total, socket.BytesReceived());
    arrived += socket.GetData();
  };
  socket.Connect(ScriptedServer::Host(), server.Port());
  ASSERT_TRUE(WaitUntil([&] { return server.Connected(); }));
  socket.Close();
  EXPECT_EQ(socket.State(), platform::sckClosed);

  socket.Connect();
  // The count of 2 tells the new connection from the first, whose end the server may not have
  // noticed yet.
  ASSERT_TRUE(WaitUntil([&] { return server.Connections() == 2 && server.Connected(); }));
  ASSERT_TRUE(WaitUntil([&] { return socket.State() == platform::sckConnected; }));
  server.Send("hello");
  // TCP may deliver the five bytes in pieces, which is why the handler appends and the wait
  // compares the whole text.
  ASSERT_TRUE(WaitUntil([&] { return arrived == "hello"; }));
  EXPECT_EQ(closeEvents, 0);
}

// What the server sent before its close stays readable after the control is closed, until the
// next connect: a client that reads as its ring empties loses none of it.
TEST(WinsockControl, BytesUnreadAtThePeersCloseStayReadable) {
  ScriptedServer server;
  WinsockControl socket;
  // Closing inside the handler takes the control on to sckClosed while the 1000 bytes are still
  // unread.
  socket.onClose = [&] { socket.Close(); };
  socket.Connect(ScriptedServer::Host(), server.Port());
  ASSERT_TRUE(WaitUntil([&] { return socket.Connected() && server.Connected(); }));
  QByteArray sent;
  for (int i = 0; i < 1000; ++i) sent += static_cast<char>(i % 251);
  server.Send(sent);
  server.Close();
  ASSERT_TRUE(WaitUntil([&] { return socket.State() == platform::sckClosed; }));
  EXPECT_EQ(socket.BytesReceived(), sent.size());
  // The first read takes 600 bytes and leaves 400; the second must start with the value 600 % 251
  // = 98, so a lost piece shows up in the comparison.
  QByteArray read = socket.GetData(600);
  read += socket.GetData();
  EXPECT_EQ(read, sent);
  EXPECT_EQ(socket.BytesReceived(), 0);
}

TEST(WinsockControl, AConnectNobodyAnswersEndsInTheErrorState) {
  const testing_support::RefusingPort refusing;
  WinsockControl socket;
  socket.Connect(ScriptedServer::Host(), refusing.Port());
  ASSERT_TRUE(WaitUntil([&] { return socket.State() == platform::sckError; }));
  socket.Close();
  EXPECT_EQ(socket.State(), platform::sckClosed);
}

// The client's own socket: arrivals reach the receive ring, the server's close or reset closes it.
TEST(SocketEvents, ArrivalsFillTheRingAndTheServersCloseClosesTheSocket) {
  for (bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "orderly close");
    testing_support::FakePlatform fake;
    Client client{fake.platform};
    ScriptedServer server;
    ASSERT_TRUE(testing_support::ConnectClient(client, server));

    server.Send(PacketBuilder(3).Seat(1).Payload(16, "me"));
    ASSERT_TRUE(WaitUntil([&] { return client.connection.ReceiveWriteIndex == kPacketSize; }));
    // Nothing in this test consumes the ring, so the flag is still set after one full packet.
    EXPECT_TRUE(client.connection.ReceivePending);

    reset ? server.Abort() : server.Close();
    ASSERT_TRUE(WaitUntil([&] { return client.connection.Winsock1.State() == platform::sckClosed; }));
    EXPECT_FALSE(fake.exit.ended);
  }
}

TEST(SocketEvents, DuringTheProxyHandshakeBytesGoToTheProxyRing) {
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  ScriptedServer server;
  ASSERT_TRUE(testing_support::ConnectClient(client, server));
  ConnectionState& c = client.connection;
  // Set by hand after a normal connect: 0 sends arrivals to the proxy ring, and -1 further down
  // sends them to the receive ring.
  c.ProxyHandshakeDone = 0;
  server.Send(QByteArray::fromHex("0502"));
  ASSERT_TRUE(WaitUntil([&] { return c.ProxyWriteIndex == 2; }));
  EXPECT_EQ(c.ProxyRing[0], 5);
  EXPECT_EQ(c.ProxyRing[1], 2);
  EXPECT_EQ(c.ReceiveWriteIndex, 0);
  EXPECT_FALSE(c.ReceivePending);

  c.ProxyHandshakeDone = -1;
  server.Send(QByteArray(3, 'p'));
  ASSERT_TRUE(WaitUntil([&] { return c.ReceiveWriteIndex == 3; }));
  EXPECT_EQ(c.ProxyWriteIndex, 2);
}

}  // namespace
