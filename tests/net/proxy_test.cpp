/*
 * Tests the client's SOCKS5 login against a scripted proxy and, near the end, against a real
 * microsocks process. A test builds a ProxyClient, starts ConnectViaProxy, then alternates
 * ExpectWrite for the client's next request with Give for the proxy's answer: greeting, an
 * optional user and password step, CONNECT, and finally the login packet. The exchange has to be
 * scripted in that order, because each request is sent in response to the reply before it.
 * Failures surface as message box texts, successes as lobby messages, a system line and the
 * main-loop timer, all read from the fakes inside ProxyClient.
 */
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "lobby/lobby_window.h"
#include "net/login_packet.h"
#include "net/packet_codec.h"
#include "net/socks5_proxy.h"
#include "packet_builder.h"
#include "scripted_proxy.h"
#include "scripted_server.h"
#include "session/packet_intake.h"
#include "state/client.h"
#include "table/main_form.h"
#include "wait_until.h"

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using testing_support::FakePlatform;
using testing_support::PacketBuilder;
using testing_support::ProxyBytes;
using testing_support::ScriptedProxy;
using testing_support::ScriptedServer;
using testing_support::WaitUntil;

// One text per handshake step, so a box tells which step failed. The greeting text also covers a
// proxy that refuses the connection or never completes it.
const QString kGreetingFailed = QStringLiteral("请求代理失败！");
const QString kAuthFailed = QStringLiteral("代理服务器用户验证失败！");
const QString kConnectFailed = QStringLiteral("通过代理连接主站失败！");

// Both methods are offered whatever the credentials are; even a client with an empty user name and
// password sends these same four bytes.
const ProxyBytes kGreeting = {
    {0x05, "version"},
    {0x02, "number of methods"},
    {0x00, "method: no authentication"},
    {0x02, "method: user name and password"},
};

// Takes int rather than char so that values above 127, such as 0xFF, can stand in the braces
// without a narrowing error.
QByteArray Raw(std::initializer_list<int> bytes) {
  QByteArray raw;
  for (int b : bytes) raw.append(static_cast<char>(b));
  return raw;
}

// The second byte is the method the proxy picks from the greeting's list: 0 leads straight to
// CONNECT, 2 asks for the user name and password first.
const QByteArray kChooseNone = Raw({0x05, 0x00});
const QByteArray kChooseUserPassword = Raw({0x05, 0x02});
const QByteArray kAuthAccepted = Raw({0x01, 0x00});
// version, succeeded, reserved, IPv4, bound address 127.0.0.1, bound port 4321
const QByteArray kConnectedIpv4 = Raw({0x05, 0x00, 0x00, 0x01, 127, 0, 0, 1, 0x10, 0xE1});

// The CONNECT request to 10.1.2.3:8080.
const ProxyBytes kConnectRequest = {
    {0x05, "version"},  {0x01, "command: CONNECT"}, {0x00, "reserved"},
    {0x01, "address type: IPv4"},
    {10, "address part 1"},  {1, "address part 2"},  {2, "address part 3"},  {3, "address part 4"},
    {31, "port, high byte"}, {144, "port, low byte"},
};

// Each text follows a length byte of its own, so "alice" and "pw" give ten bytes: 1, 5, the five
// letters, 2, the two letters. The arguments are the bytes as sent, so a caller with characters
// outside the single-byte range has to pass their replacements.
ProxyBytes AuthRequest(const QByteArray& user, const QByteArray& password) {
  return ProxyBytes{{0x01, "sub-negotiation version"}, {static_cast<quint8>(user.size()), "user name length"}} +
         ProxyBytes::Field(user, "user name") +
         ProxyBytes{{static_cast<quint8>(password.size()), "password length"}} +
         ProxyBytes::Field(password, "password");
}

// A client in proxy mode, with its table window, a lobby and a login packet.
struct ProxyClient {
  // The refusal and split tests expect AuthRequest("alice", "pw"), so these defaults and those
  // expectations have to change together.
  explicit ProxyClient(quint16 proxyPort, const QString& user = "alice", const QString& password = "pw") {
    ConnectionState& c = client.connection;
    c.LobbyTitle = "lobby";
    c.ConnectMode = ConnectSocks5;
    c.ProxyHost = ScriptedProxy::Host();
    // The field is a signed 16-bit number: a port such as 50000 is stored as -15536 with the same
    // bits, and has to be read back as unsigned to be the port again.
    c.ProxyPort = static_cast<int16_t>(proxyPort);
    c.ProxyUser = user;
    // Counts QString characters, not encoded bytes: "a中" has length 2, which agrees with the two
    // bytes the request carries for it.
    c.ProxyUserLength = static_cast<uint8_t>(user.size());
    c.ProxyPassword = password;
    c.ProxyPasswordLength = static_cast<uint8_t>(password.size());
    // kConnectRequest spells out this address and port: 8080 is 31 * 256 + 144. Changing either
    // here breaks the tests that compare with it.
    c.ServerHost = "10.1.2.3";
    c.ServerPort = 8080;
    // An ASSERT cannot be used in a constructor, so a failure here is recorded and the test
    // carries on.
    EXPECT_TRUE(BuildLoginPacket("player7", "secret", client.loop.LoginPacket));
    client.display.form = &form;
  }
  QByteArray Login() const { return testing_support::ToBytes(client.loop.LoginPacket); }
  // Each piece of a reply reaches the client as an arrival of its own.
  std::function<bool(qint64)> InProxyRing() {
    // The predicate compares the ring's write index with the number of bytes given so far, which
    // keeps two pieces from merging into one arrival. It can come true only while the ring still
    // holds the reply; once the ring is emptied the index no longer matches the count. The lambda
    // keeps this, so the ProxyClient must outlive it.
    return [this](qint64 sent) { return client.connection.ProxyWriteIndex >= sent; };
  }
  bool Entered() const { return fake.lobby.Messages().contains(0x303u); }

  QStringList SystemLine0() const {
    QStringList items;
    for (int i = 0; i < form.Sysmsg(0).ListCount(); ++i) items.append(form.Sysmsg(0).List(i));
    return items;
  }

  // Declared first because client is built from fake.platform and form from fake.clock; members
  // are constructed in declaration order and destroyed in reverse.
  FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
};

// Checks the client's state at once, so the caller first has to wait until the box has appeared.
// The proxy notices the closed socket later, hence the wait for it, and the last check makes sure
// no further request followed the refusal.
void ExpectFailedHandshake(ProxyClient& p, ScriptedProxy& proxy, const QString& text) {
  EXPECT_EQ(p.fake.boxes.texts, QStringList{text});
  EXPECT_EQ(p.client.connection.Winsock1.State(), platform::sckClosed);
  EXPECT_EQ(p.client.connection.ProxyHandshakeDone, 0);
  EXPECT_FALSE(p.client.loop.TimerBong.Enabled());
  EXPECT_FALSE(p.Entered());
  EXPECT_TRUE(WaitUntil([&] { return !proxy.Connected(); }));
  proxy.ExpectNoWrite();
}

// The login packet comes first because waiting for it lets the client process the CONNECT reply;
// the checks after it do not wait. The lobby and system line lists are compared whole, so a second
// "entered" message or an extra line fails too. -1 is the true value of these integer flags.
void ExpectSucceeded(ProxyClient& p, ScriptedProxy& proxy) {
  EXPECT_TRUE(proxy.ExpectWrite(ProxyBytes::Field(p.Login(), "login packet"), "login packet"));
  EXPECT_EQ(p.client.connection.ProxyHandshakeDone, -1);
  EXPECT_TRUE(p.client.loop.TimerBong.Enabled());
  EXPECT_EQ(p.client.loop.LoginPending, -1);
  EXPECT_TRUE(p.client.loop.WatchConnection);
  EXPECT_EQ(p.fake.lobby.Messages(), QList<quint32>{0x303u});
  EXPECT_EQ(p.SystemLine0(), QStringList{QStringLiteral("连接代理服务器成功！")});
  EXPECT_TRUE(p.fake.boxes.texts.isEmpty());
}

TEST(Socks5Handshake, NoAuthenticationGoesStraightToConnect) {
  ScriptedProxy proxy;
  ProxyClient p(proxy.Port());
  ConnectViaProxy(p.client);
  // Holds as soon as ConnectViaProxy returns: the wait for the connection and the sending of the
  // greeting both happen inside that call.
  EXPECT_EQ(p.client.connection.SocksStep, kSocksGreetingSent);
  ASSERT_TRUE(proxy.ExpectWrite(kGreeting, "greeting"));
  ASSERT_TRUE(proxy.Give(kChooseNone));
  ASSERT_TRUE(proxy.ExpectWrite(kConnectRequest, "CONNECT"));
  // The main-loop timer must stay off until the CONNECT reply is accepted; ExpectSucceeded then
  // finds it on.
  EXPECT_FALSE(p.client.loop.TimerBong.Enabled());
  ASSERT_TRUE(proxy.Give(kConnectedIpv4));
  ExpectSucceeded(p, proxy);
}

TEST(Socks5Handshake, UserAndPasswordRequestBytes) {
  struct Row {
    QString user, password;
    ProxyBytes request;
  };
  const Row rows[] = {
      {"alice", "pw", AuthRequest("alice", "pw")},
      {"", "", AuthRequest("", "")},  // the three bytes 1, 0, 0
      // A character without a single-byte code goes as 0 and still counts.
      {QStringLiteral("a中"), QStringLiteral("é"), AuthRequest(QByteArray("a\0", 2), QByteArray("\0", 1))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.user.toStdString());
    ScriptedProxy proxy;
    ProxyClient p(proxy.Port(), row.user, row.password);
    ConnectViaProxy(p.client);
    ASSERT_TRUE(proxy.ExpectWrite(kGreeting, "greeting"));
    ASSERT_TRUE(proxy.Give(kChooseUserPassword));
    ASSERT_TRUE(proxy.ExpectWrite(row.request, "user and password"));
    ASSERT_TRUE(proxy.Give(kAuthAccepted));
    ASSERT_TRUE(proxy.ExpectWrite(kConnectRequest, "CONNECT"));
    ASSERT_TRUE(proxy.Give(kConnectedIpv4));
    ExpectSucceeded(p, proxy);
  }
}

TEST(Socks5Handshake, ConnectRequestAddressAndPort) {
  struct Row {
    QString host;
    int16_t port;
    std::array<quint8, 6> bytes;  // address parts, port high, port low
  };
  // The port goes high byte first: 443 is 1 * 256 + 187, and 32767, the largest value of the
  // signed field, gives 0x7F, 0xFF. A name without numeric parts leaves the address at 0.0.0.0.
  const Row rows[] = {
      {"192.168.7.254", 1, {192, 168, 7, 254, 0, 1}},
      {"10.0.0.300", 8080, {10, 0, 0, 0, 31, 144}},  // a part above 255 stays 0
      {"gameserver", 32767, {0, 0, 0, 0, 0x7F, 0xFF}},
      {"1.2", 443, {1, 2, 0, 0, 1, 187}},  // missing parts stay 0
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.host.toStdString());
    ScriptedProxy proxy;
    ProxyClient p(proxy.Port());
    p.client.connection.ServerHost = row.host;
    p.client.connection.ServerPort = row.port;
    ConnectViaProxy(p.client);
    ASSERT_TRUE(proxy.ExpectWrite(kGreeting, "greeting"));
    ASSERT_TRUE(proxy.Give(kChooseNone));
    const ProxyBytes expected = {
        {0x05, "version"},        {0x01, "command: CONNECT"}, {0x00, "reserved"},
        {0x01, "address type"},   {row.bytes[0], "part 1"},   {row.bytes[1], "part 2"},
        {row.bytes[2], "part 3"}, {row.bytes[3], "part 4"},   {row.bytes[4], "port high"},
        {row.bytes[5], "port low"},
    };
    // The row ends here with CONNECT unanswered, since just the request's bytes matter.
    ASSERT_TRUE(proxy.ExpectWrite(expected, "CONNECT"));
  }
}

TEST(Socks5Handshake, RefusalsShowTheirStepsMessageAndCloseTheSocket) {
  struct Row {
    const char* name;
    QByteArray greetingReply;
    QByteArray authReply;     // empty: not reached
    QByteArray connectReply;  // empty: not reached
    QString text;
  };
  // The rows with a wrong version carry an otherwise successful reply, for example 0x05, 0x00 in
  // the user and password step, so nothing but the version check can reject them. Likewise the
  // unknown address type 7 comes with reply code 0.
  const Row rows[] = {
      {"no acceptable method", Raw({0x05, 0xFF}), {}, {}, kGreetingFailed},
      {"greeting answered by version 4", Raw({0x04, 0x00}), {}, {}, kGreetingFailed},
      {"user and password refused", kChooseUserPassword, Raw({0x01, 0x01}), {}, kAuthFailed},
      {"wrong sub-negotiation version", kChooseUserPassword, Raw({0x05, 0x00}), {}, kAuthFailed},
      {"CONNECT refused", kChooseNone, {}, Raw({0x05, 0x01, 0x00, 0x01, 0, 0, 0, 0, 0, 0}), kConnectFailed},
      {"CONNECT answered by version 4", kChooseNone, {}, Raw({0x04, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0}),
       kConnectFailed},
      {"CONNECT reply of unknown address type", kChooseNone, {}, Raw({0x05, 0x00, 0x00, 0x07, 0, 0, 0, 0, 0, 0}),
       kConnectFailed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedProxy proxy;
    ProxyClient p(proxy.Port());
    ConnectViaProxy(p.client);
    ASSERT_TRUE(proxy.ExpectWrite(kGreeting, "greeting"));
    ASSERT_TRUE(proxy.Give(row.greetingReply));
    // An empty reply skips its step: "CONNECT refused" chooses no authentication and goes straight
    // on, while a refused greeting skips both blocks.
    if (!row.authReply.isEmpty()) {
      ASSERT_TRUE(proxy.ExpectWrite(AuthRequest("alice", "pw"), "user and password"));
      ASSERT_TRUE(proxy.Give(row.authReply));
    }
    if (!row.connectReply.isEmpty()) {
      ASSERT_TRUE(proxy.ExpectWrite(kConnectRequest, "CONNECT"));
      ASSERT_TRUE(proxy.Give(row.connectReply));
    }
    ASSERT_TRUE(WaitUntil([&] { return !p.fake.boxes.texts.isEmpty(); }));
    ExpectFailedHandshake(p, proxy, row.text);
  }
}

// Every reply split at every point: nothing is decided, and nothing sent, before the reply is whole.
TEST(Socks5Handshake, RepliesSplitAtEveryPointAreCollectedWhole) {
  struct Reply {
    const char* name;
    int which;  // 0 greeting, 1 user and password, 2 CONNECT
    QByteArray bytes;
  };
  // The domain form has a length byte, here 11 for "example.org", so the reply is 4 + 1 + 11 + 2 =
  // 18 bytes long.
  QByteArray domain = Raw({0x05, 0x00, 0x00, 0x03, 11});
  domain += "example.org";
  domain += Raw({0x1F, 0x90});
  // Sixteen address bytes, fifteen zeros and a 1, make this reply 4 + 16 + 2 = 22 bytes long. The
  // client has to work out the length from the address type before it can tell that a reply is
  // whole.
  QByteArray ipv6 = Raw({0x05, 0x00, 0x00, 0x04});
  ipv6 += QByteArray(15, '\0') + Raw({1, 0x1F, 0x90});
  const Reply replies[] = {
      {"method choice", 0, kChooseUserPassword},
      {"user and password accepted", 1, kAuthAccepted},
      {"CONNECT, IPv4", 2, kConnectedIpv4},
      {"CONNECT, IPv6", 2, ipv6},
      {"CONNECT, domain name", 2, domain},
  };
  for (const Reply& reply : replies) {
    // Runs from 1 to size - 1 so that neither part is empty: a two-byte reply has one split, the
    // ten-byte IPv4 reply has nine.
    for (int split = 1; split < reply.bytes.size(); ++split) {
      SCOPED_TRACE(::testing::Message() << reply.name << ", split after byte " << split);
      ScriptedProxy proxy;
      ProxyClient p(proxy.Port());
      // The usual answers for the two steps that are not under test; the step named by which gets
      // the reply from the table, in two parts.
      const QByteArray replies3[] = {kChooseUserPassword, kAuthAccepted, kConnectedIpv4};
      const ProxyBytes requests[] = {kGreeting, AuthRequest("alice", "pw"), kConnectRequest};
      ConnectViaProxy(p.client);
      for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(proxy.ExpectWrite(requests[step], "request"));
        if (step != reply.which) {
          ASSERT_TRUE(proxy.Give(replies3[step]));
          continue;
        }
        ASSERT_TRUE(proxy.Give(reply.bytes.left(split), {}, p.InProxyRing()));
        proxy.ExpectNoWrite();
        EXPECT_EQ(p.client.connection.ProxyHandshakeDone, 0);
        ASSERT_TRUE(proxy.Give(reply.bytes.mid(split)));
      }
      ExpectSucceeded(p, proxy);
      // Bytes of the longer replies must not leak into the packet stream: taking the 22-byte IPv6
      // reply for a 10-byte one would leave 12 bytes here.
      EXPECT_EQ(ReceiveQueuedBytes(p.client), 0);
    }
  }
  // And every reply one byte per arrival.
  ScriptedProxy proxy;
  ProxyClient p(proxy.Port());
  ConnectViaProxy(p.client);
  ASSERT_TRUE(proxy.ExpectWrite(kGreeting, "greeting"));
  // The last byte of a reply is not awaited in the ring: the next request empties it at once.
  const auto byteByByte = [&](const QByteArray& reply) {
    // A failed ASSERT in here leaves the lambda alone, not the test.
    ASSERT_TRUE(proxy.Give(reply.chopped(1), {1}, p.InProxyRing()));
    proxy.ExpectNoWrite();
    ASSERT_TRUE(proxy.Give(reply.right(1)));
  };
  byteByByte(kChooseUserPassword);
  ASSERT_TRUE(proxy.ExpectWrite(AuthRequest("alice", "pw"), "user and password"));
  byteByByte(kAuthAccepted);
  ASSERT_TRUE(proxy.ExpectWrite(kConnectRequest, "CONNECT"));
  byteByByte(kConnectedIpv4);
  ExpectSucceeded(p, proxy);
}

// Game packets that come behind the CONNECT reply, in its arrival or split across arrivals, start
// the packet stream at a packet boundary.
TEST(Socks5Handshake, PacketsBehindTheConnectReplyGoToTheReceiveRing) {
  const QByteArray first = PacketBuilder(16).Param(3, 2).Session(0xAB, 0xCD).TableId(511);
  const QByteArray second = PacketBuilder(24).Session(0x01, 0x02);
  // The first row sends everything without a prescribed split. A cut after byte 7 falls inside the
  // ten-byte CONNECT reply; a cut after byte 11 brings one byte of the first packet along with it.
  const QList<int> pieceRows[] = {{}, {7, 300}, {11, 150}};
  for (const QList<int>& pieces : pieceRows) {
    SCOPED_TRACE(pieces.isEmpty() ? 0 : pieces[0]);
    ScriptedProxy proxy;
    ProxyClient p(proxy.Port());
    ConnectViaProxy(p.client);
    ASSERT_TRUE(proxy.ExpectWrite(kGreeting, "greeting"));
    ASSERT_TRUE(proxy.Give(kChooseNone));
    ASSERT_TRUE(proxy.ExpectWrite(kConnectRequest, "CONNECT"));
    const QByteArray stream = kConnectedIpv4 + first + second;
    ASSERT_TRUE(proxy.Give(stream, pieces));
    // Both packets must be queued before they are taken, and the count is exact: a leftover or a
    // lost byte of the CONNECT reply would shift the packet boundary.
    ASSERT_TRUE(WaitUntil([&] { return ReceiveQueuedBytes(p.client) == 2 * kPacketSize; }));
    ExpectSucceeded(p, proxy);
    EXPECT_TRUE(p.client.connection.ReceivePending);
    TakePacket(p.client);
    EXPECT_EQ(p.client.connection.CurrentCommand.Command, 16);
    EXPECT_EQ(p.client.connection.CurrentCommand.Params[3], 2);
    EXPECT_EQ(p.client.connection.SessionBytes, (std::array<uint8_t, 2>{0xAB, 0xCD}));
    TakePacket(p.client);
    EXPECT_EQ(p.client.connection.CurrentCommand.Command, 24);
  }
}

TEST(Socks5Handshake, AProxyThatRefusesTheConnectionIsReported) {
  const testing_support::RefusingPort refusing;
  ProxyClient p(refusing.Port());
  ConnectViaProxy(p.client);
  // The box is expected without a wait, because the refusal is handled before ConnectViaProxy
  // returns.
  EXPECT_EQ(p.fake.boxes.texts, QStringList{kGreetingFailed});
  EXPECT_EQ(p.client.connection.Winsock1.State(), platform::sckClosed);
  EXPECT_FALSE(p.client.loop.WatchConnection);
  EXPECT_EQ(p.client.loop.LoginPending, 0);
}

TEST(Socks5Handshake, TheWaitForTheProxyEndsAfterTenSeconds) {
  testing_support::HangingListener hanging;
  ASSERT_NE(hanging.Port(), 0);
  ProxyClient p(hanging.Port());
  const qint64 start = p.fake.clock.NowMs();
  ConnectViaProxy(p.client);
  // Time is read from the fake clock, which ConnectViaProxy itself moves on while it waits; the
  // attempt may overrun the limit by at most 10 ms.
  EXPECT_GE(p.fake.clock.NowMs() - start, kProxyConnectTimeoutMs);
  EXPECT_LE(p.fake.clock.NowMs() - start, kProxyConnectTimeoutMs + 10);
  EXPECT_EQ(p.fake.boxes.texts, QStringList{kGreetingFailed});
  // The socket control closes a connection still being made only once it is made.
  EXPECT_NE(p.client.connection.Winsock1.State(), platform::sckConnected);
  EXPECT_FALSE(p.client.loop.WatchConnection);
}

TEST(Socks5Handshake, ASocketClosedDuringTheWaitEndsItWithoutAFailure) {
  testing_support::HangingListener hanging;
  ASSERT_NE(hanging.Port(), 0);
  ProxyClient p(hanging.Port());
  // The leave closes the socket while the attempt waits for the proxy.
  platform::TimerControl leave(p.fake.clock, [&p] { p.client.connection.Winsock1.Close(); });
  // The timer runs on the clock the wait advances, so it fires 2 s into the 10 s wait. The bound
  // of 2100 below shows that the wait notices the close soon and does not run to its limit.
  leave.SetInterval(2000);
  leave.SetEnabled(true);
  const qint64 start = p.fake.clock.NowMs();
  ConnectViaProxy(p.client);
  leave.SetEnabled(false);
  EXPECT_LT(p.fake.clock.NowMs() - start, 2100);
  EXPECT_TRUE(p.fake.boxes.texts.isEmpty()) << p.fake.boxes.texts.join(" ").toStdString();
  EXPECT_FALSE(p.client.loop.WatchConnection);
}

// Lobby frames that come while the attempt waits for the proxy wait for it to end, then run in the
// order they came: the lobby's "entered" sees the login the attempt has started.
TEST(Socks5Handshake, LobbyFramesDuringTheConnectWaitRunAfterItInOrder) {
  ScriptedProxy proxy;
  ProxyClient p(proxy.Port());
  SubclassTableWindow(p.client);
  int passes = 0;
  bool ranInside = false;
  // Called while the connect wait processes events. The first pass delivers two frames in the
  // middle of the wait, and each pass looks for an answer to the lobby, which would mean a frame
  // was handled too early.
  p.fake.clock.onEvents = [&] {
    if (++passes == 1) {
      p.fake.lobby.onFrame(LobbyMsgEntered, 0, 0);
      p.fake.lobby.onFrame(LobbyMsgBusy, 0, 0);
    }
    ranInside = ranInside || !p.fake.lobby.frames.isEmpty();
  };
  ConnectViaProxy(p.client);
  // Removed before the waits below, where answers are expected; the hook also refers to local
  // variables of this test.
  p.fake.clock.onEvents = {};
  ASSERT_GE(passes, 1);
  EXPECT_FALSE(ranInside) << "a frame ran inside the wait";
  EXPECT_EQ(p.client.connection.SocksStep, kSocksGreetingSent) << "the wait ended on the connection";
  ASSERT_TRUE(WaitUntil([&] { return p.fake.lobby.frames.size() >= 2; }));
  // "Entered" is answered with "logging in" because the login is under way by the time the frame
  // runs. Handling the frames in the other order would swap the two answers.
  EXPECT_EQ(p.fake.lobby.Messages(), (QList<quint32>{LobbyMsgLoggingIn, LobbyMsgFree}));
  ASSERT_TRUE(proxy.ExpectWrite(kGreeting, "greeting"));
  ASSERT_TRUE(proxy.Give(kChooseNone));
  ASSERT_TRUE(proxy.ExpectWrite(kConnectRequest, "CONNECT"));
  ASSERT_TRUE(proxy.Give(kConnectedIpv4));
  // ExpectSucceeded does not fit here: it wants a single lobby message, and the two answers above
  // are already in the list.
  EXPECT_TRUE(proxy.ExpectWrite(ProxyBytes::Field(p.Login(), "login packet"), "login packet"));
  EXPECT_EQ(p.fake.lobby.Messages(), (QList<quint32>{LobbyMsgLoggingIn, LobbyMsgFree, LobbyMsgEntered}));
}

// Through a real SOCKS5 server.
struct MicrosocksSetup {
  // The proxy expects "mjpass" in every case; the argument is what the client sends, so a test can
  // pass a wrong one.
  MicrosocksSetup(const QString& password) : socks("mjuser", "mjpass"), p(socks.Port(), "mjuser", password) {
    p.client.connection.ServerHost = ScriptedServer::Host();
    p.client.connection.ServerPort = static_cast<int16_t>(server.Port());
  }
  // The order matters: p takes its port from socks, so socks has to be constructed before it.
  ScriptedServer server;
  testing_support::Microsocks socks;
  ProxyClient p;
};

TEST(Socks5Microsocks, LogsInThroughTheProxyAndCarriesPacketsBothWays) {
  MicrosocksSetup s("mjpass");
  ASSERT_TRUE(s.socks.Started());
  Client& client = s.p.client;
  ConnectViaProxy(client);
  ASSERT_TRUE(s.server.WaitForPackets(1));
  EXPECT_EQ(s.server.Packets()[0], s.p.Login());
  EXPECT_EQ(client.connection.ProxyHandshakeDone, -1);
  EXPECT_TRUE(client.loop.TimerBong.Enabled());
  EXPECT_TRUE(s.p.fake.boxes.texts.isEmpty());

  // TakePacket stores the session bytes 0x55, 0x66 of this packet, and the packet sent back below
  // has to carry them, so it must be taken before the reply goes out.
  s.server.Send(PacketBuilder(18).Byte(15, 1).Session(0x55, 0x66));
  ASSERT_TRUE(WaitUntil([&] { return ReceiveQueuedBytes(client) == kPacketSize; }));
  TakePacket(client);
  EXPECT_EQ(client.connection.CurrentCommand.Command, 18);

  CommandRecord keepAlive;
  keepAlive.Command = 24;
  keepAlive.Seat = 4;
  SendCommand(client, keepAlive);
  Packet out{};
  // The test itself moves the packet from the send queue to the socket.
  ASSERT_TRUE(TakeSendPacket(client, out));
  ASSERT_TRUE(client.connection.Winsock1.SendData(out.data(), kPacketSize));
  ASSERT_TRUE(s.server.WaitForPackets(2));
  EXPECT_EQ(s.server.Packets()[1], PacketBuilder(24).Seat(4).Session(0x55, 0x66).Bytes());
}

// Another program holds the port microsocks tries first: it starts on another port, and the holder
// is left alone.
TEST(Socks5Microsocks, MovesToAnotherPortWhenItsFirstIsTaken) {
  ScriptedServer server;  // the port's holder, and the game server behind the proxy
  testing_support::Microsocks socks("mjuser", "mjpass", server.Port());
  ASSERT_TRUE(socks.Started());
  EXPECT_NE(socks.Port(), server.Port());
  // Checked before the client connects, so the count shows that starting microsocks made no
  // connection to the holder of the port.
  EXPECT_EQ(server.Connections(), 0);
  ProxyClient p(socks.Port(), "mjuser", "mjpass");
  p.client.connection.ServerHost = ScriptedServer::Host();
  p.client.connection.ServerPort = static_cast<int16_t>(server.Port());
  ConnectViaProxy(p.client);
  ASSERT_TRUE(server.WaitForPackets(1));
  EXPECT_EQ(server.Packets()[0], p.Login());
}

TEST(Socks5Microsocks, AWrongPasswordIsReportedAndClosesTheSocket) {
  MicrosocksSetup s("wrong");
  ASSERT_TRUE(s.socks.Started());
  ConnectViaProxy(s.p.client);
  ASSERT_TRUE(WaitUntil([&] { return !s.p.fake.boxes.texts.isEmpty(); }));
  EXPECT_EQ(s.p.fake.boxes.texts, QStringList{kAuthFailed});
  EXPECT_EQ(s.p.client.connection.Winsock1.State(), platform::sckClosed);
  // The proxy turns the client away before any CONNECT, so the game server sees no connection at
  // all.
  EXPECT_EQ(s.server.Connections(), 0);
  EXPECT_FALSE(s.p.client.loop.TimerBong.Enabled());
}

}  // namespace
