#include "net/socks5_proxy.h"

#include <QByteArray>
#include <QStringList>
#include <QtDebug>

#include "core/general_helpers.h"
#include "net/lobby_calls.h"
#include "net/packet_codec.h"
#include "net/socket_events.h"
#include "state/client.h"

namespace {

constexpr uint8_t kSocksVersion = 5;
constexpr uint8_t kAuthVersion = 1;
constexpr uint8_t kMethodNone = 0;
constexpr uint8_t kMethodUserPassword = 2;
constexpr uint8_t kCommandConnect = 1;
constexpr uint8_t kAddressIpv4 = 1;
constexpr uint8_t kAddressDomain = 3;
constexpr uint8_t kAddressIpv6 = 4;

const QString kGreetingFailed = QStringLiteral("请求代理失败！");
const QString kAuthFailed = QStringLiteral("代理服务器用户验证失败！");
const QString kConnectFailed = QStringLiteral("通过代理连接主站失败！");
const QString kProxyConnected = QStringLiteral("连接代理服务器成功！");

int ProxyQueuedBytes(const ConnectionState& c) {
  return (c.ProxyWriteIndex - c.ProxyReadIndex + kProxyRingSize) % kProxyRingSize;
}

uint8_t ProxyByte(const ConnectionState& c, int offset) {
  return c.ProxyRing[static_cast<size_t>((c.ProxyReadIndex + offset) % kProxyRingSize)];
}

// The byte of a character in the code page; a character with no single-byte code is sent as 0.
uint8_t SingleByte(const QString& text, int i) {
  if (i >= text.size()) return 0;
  const char16_t ch = text.at(i).unicode();
  return ch < 0x80 ? static_cast<uint8_t>(ch) : 0;
}

// One part of the dotted address as a byte; a part that is missing or is no number from 0 to 255
// leaves 0.
uint8_t AddressPart(const QStringList& parts, int i) {
  if (i >= parts.size()) return 0;
  int16_t value = 0;
  if (!ToInt16(parts[i], value) || value < 0 || value > 255) return 0;
  return static_cast<uint8_t>(value);
}

QByteArray Greeting() {
  return QByteArray::fromRawData("\x05\x02\x00\x02", 4);
}

QByteArray UserPasswordRequest(const ConnectionState& c) {
  QByteArray r;
  r.append(static_cast<char>(kAuthVersion));
  r.append(static_cast<char>(c.ProxyUserLength));
  for (int i = 0; i < c.ProxyUserLength; ++i) r.append(static_cast<char>(SingleByte(c.ProxyUser, i)));
  r.append(static_cast<char>(c.ProxyPasswordLength));
  for (int i = 0; i < c.ProxyPasswordLength; ++i) r.append(static_cast<char>(SingleByte(c.ProxyPassword, i)));
  return r;
}

QByteArray ConnectRequest(const ConnectionState& c) {
  const QStringList parts = c.ServerHost.split(QLatin1Char('.'));
  const auto port = static_cast<uint16_t>(c.ServerPort);
  QByteArray r;
  r.append(static_cast<char>(kSocksVersion));
  r.append(static_cast<char>(kCommandConnect));
  r.append('\0');
  r.append(static_cast<char>(kAddressIpv4));
  for (int i = 0; i < 4; ++i) r.append(static_cast<char>(AddressPart(parts, i)));
  r.append(static_cast<char>(port >> 8));
  r.append(static_cast<char>(port & 0xFF));
  return r;
}

void FailHandshake(Client& client, const QString& text) {
  client.platform.boxes->Show(text);
  client.connection.Winsock1.Close();
}

// The length of a whole CONNECT reply from its address type, 0 while the bytes that tell it have
// not all arrived, -1 for an address type that no SOCKS5 reply carries.
int ConnectReplyLength(const ConnectionState& c) {
  const int have = ProxyQueuedBytes(c);
  if (have < 4) return 0;
  switch (ProxyByte(c, 3)) {
    case kAddressIpv4:
      return 10;
    case kAddressIpv6:
      return 22;
    case kAddressDomain:
      return have < 5 ? 0 : 7 + ProxyByte(c, 4);
    default:
      return -1;
  }
}

void ProxySucceeded(Client& client, int replyLength) {
  ConnectionState& c = client.connection;
  // Bytes behind the reply in the same arrival are the start of the packet stream.
  const int extra = ProxyQueuedBytes(c) - replyLength;
  QByteArray following;
  for (int i = 0; i < extra; ++i) following.append(static_cast<char>(ProxyByte(c, replyLength + i)));

  c.ProxyHandshakeDone = -1;
  PostToLobby(client, LobbyMsgEntered);
  client.up.ShowSystemLine(kProxyConnected);
  c.Winsock1.SendData(client.loop.LoginPacket.data(), kPacketSize);
  client.loop.TimerBong.SetEnabled(true);
  if (!following.isEmpty()) ReceiveBytes(client, following.constData(), following.size());
}

}  // namespace

void ResetProxyReceive(Client& client) {
  client.connection.ProxyWriteIndex = 0;
  client.connection.ProxyReadIndex = 0;
}

void SendProxyStep(Client& client, uint8_t& step) {
  ConnectionState& c = client.connection;
  QByteArray request;
  switch (step) {
    case kSocksGreetingToSend:
      request = Greeting();
      step = kSocksGreetingSent;
      break;
    case kSocksAuthToSend:
      request = UserPasswordRequest(c);
      step = kSocksAuthSent;
      break;
    case kSocksConnectToSend:
      request = ConnectRequest(c);
      step = kSocksConnectSent;
      break;
    default:
      return;
  }
  ResetProxyReceive(client);
  c.Winsock1.SendData(request);
}

// Each reply is examined only once it is whole: a reply may come in several arrivals, and the
// ring is not cleared between replies, so a missing byte would be read from the reply before.
void OnProxyReply(Client& client, uint8_t& step) {
  ConnectionState& c = client.connection;
  if (step != kSocksGreetingSent && step != kSocksAuthSent && step != kSocksConnectSent) return;
  if (ProxyQueuedBytes(c) < 2) return;
  const uint8_t version = ProxyByte(c, 0);
  const uint8_t status = ProxyByte(c, 1);

  if (step == kSocksGreetingSent) {
    if (version == kSocksVersion && status == kMethodUserPassword) {
      step = kSocksAuthToSend;
    } else if (version == kSocksVersion && status == kMethodNone) {
      step = kSocksConnectToSend;
    } else {
      return FailHandshake(client, kGreetingFailed);
    }
    return SendProxyStep(client, step);
  }

  if (step == kSocksAuthSent) {
    if (version != kAuthVersion || status != 0) return FailHandshake(client, kAuthFailed);
    step = kSocksConnectToSend;
    return SendProxyStep(client, step);
  }

  if (version != kSocksVersion || status != 0) return FailHandshake(client, kConnectFailed);
  const int length = ConnectReplyLength(c);
  if (length < 0) {
    qWarning("proxy: CONNECT reply with address type %d", ProxyByte(c, 3));
    return FailHandshake(client, kConnectFailed);
  }
  if (length == 0 || ProxyQueuedBytes(c) < length) return;
  ProxySucceeded(client, length);
}

void ConnectViaProxy(Client& client) {
  ConnectionState& c = client.connection;
  platform::Clock& clock = client.clock();
  ResetRings(client);
  c.ProxyHandshakeDone = 0;
  // No reply is examined before the greeting is out.
  c.SocksStep = kSocksGreetingToSend;
  c.Winsock1.RemoteHost = c.ProxyHost;
  c.Winsock1.RemotePort = c.ProxyPort;
  c.Winsock1.Connect();

  // Bounded, so that a dead proxy is reported and an attempt of the reconnect ends.
  const qint64 start = clock.NowMs();
  platform::WaitWhile(clock, [&] {
    const int state = c.Winsock1.State();
    return !c.Winsock1.Connected() && state != platform::sckClosed && state != platform::sckError &&
           clock.NowMs() - start <= kProxyConnectTimeoutMs;
  });
  if (!c.Winsock1.Connected()) {
    // Closed under the wait (the player left the table meanwhile): nothing to report.
    if (c.Winsock1.State() == platform::sckClosed) return;
    return FailHandshake(client, kGreetingFailed);
  }

  client.loop.LoginPending = -1;
  ResetProxyReceive(client);
  c.SocksStep = kSocksGreetingToSend;
  SendProxyStep(client, c.SocksStep);
  client.loop.WatchConnection = true;
  client.loop.WatchTicks = 0;
}
