#include "scripted_proxy.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtDebug>
#include <algorithm>
#include <netinet/in.h>
#include <sys/socket.h>

#include "scripted_server.h"
#include <unistd.h>

#include "wait_until.h"

namespace testing_support {

ProxyBytes ProxyBytes::Field(const QByteArray& raw, const char* field) {
  ProxyBytes p;
  for (char c : raw) p.bytes_.push_back({static_cast<quint8>(c), field});
  return p;
}

ProxyBytes& ProxyBytes::operator+=(const ProxyBytes& more) {
  bytes_.insert(bytes_.end(), more.bytes_.begin(), more.bytes_.end());
  return *this;
}

ProxyBytes ProxyBytes::operator+(const ProxyBytes& more) const {
  ProxyBytes p = *this;
  p += more;
  return p;
}

QByteArray ProxyBytes::Bytes() const {
  QByteArray raw;
  for (const FieldByte& b : bytes_) raw.append(static_cast<char>(b.value));
  return raw;
}

ScriptedProxy::ScriptedProxy() : server_(std::make_unique<QTcpServer>()) {
  QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { Accept(); });
  if (!ListenBelow32768(*server_)) qFatal("ScriptedProxy: cannot listen on 127.0.0.1");
}

ScriptedProxy::~ScriptedProxy() {
  if (!written_.isEmpty())
    ADD_FAILURE() << "proxy: " << written_.size() << " byte(s) written that the script does not expect: "
                  << written_.left(32).toHex(' ').toStdString();
  if (peer_) {
    peer_->disconnect();
    peer_->abort();
  }
}

quint16 ScriptedProxy::Port() const { return server_->serverPort(); }

bool ScriptedProxy::Connected() const { return peer_ && peer_->state() == QAbstractSocket::ConnectedState; }

void ScriptedProxy::Accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    ReplacePeer(peer_, socket);
    ++connections_;
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      if (socket == peer_) written_.append(socket->readAll());
    });
  }
}

bool ScriptedProxy::ExpectWrite(const ProxyBytes& expected, const char* what, int timeoutMs) {
  if (!WaitUntil([&] { return written_.size() >= expected.size(); }, timeoutMs)) {
    ADD_FAILURE() << "proxy: " << what << ": " << written_.size() << " of " << expected.size()
                  << " byte(s) written: " << written_.toHex(' ').toStdString();
    return false;
  }
  int differences = 0;
  for (qsizetype i = 0; i < expected.size(); ++i) {
    const auto got = static_cast<quint8>(written_[i]);
    if (got == expected[i].value) continue;
    if (++differences <= 8)
      ADD_FAILURE() << "proxy: " << what << ": byte " << i << " (" << expected[i].field << ") expected "
                    << int{expected[i].value} << ", written " << int{got};
  }
  written_.remove(0, expected.size());
  return differences == 0;
}

void ScriptedProxy::ExpectNoWrite(int settleMs) {
  WaitUntil([] { return false; }, settleMs);
  if (!written_.isEmpty()) {
    ADD_FAILURE() << "proxy: unexpected write of " << written_.size()
                  << " byte(s): " << written_.left(32).toHex(' ').toStdString();
    written_.clear();
  }
}

bool ScriptedProxy::Give(const QByteArray& bytes, const QList<int>& pieces,
                         const std::function<bool(qint64)>& delivered, int timeoutMs) {
  if (!Connected()) {
    ADD_FAILURE() << "proxy: Give without an open connection";
    return false;
  }
  if (std::any_of(pieces.begin(), pieces.end(), [](int n) { return n <= 0; }))
    qFatal("ScriptedProxy: piece sizes must be positive");
  qint64 sent = 0;
  for (int k = 0; sent < bytes.size(); ++k) {
    const qint64 n = pieces.isEmpty() ? bytes.size()
                                      : std::min<qint64>(pieces[std::min<qsizetype>(k, pieces.size() - 1)],
                                                         bytes.size() - sent);
    peer_->write(bytes.mid(sent, n));
    peer_->flush();
    sent += n;
    if (delivered && !WaitUntil([&] { return delivered(sent); }, timeoutMs)) return false;
  }
  return true;
}

void ScriptedProxy::Close() {
  if (peer_) peer_->disconnectFromHost();
}

quint16 FreeLoopbackPort() {
  QTcpServer probe;
  if (!ListenBelow32768(probe)) qFatal("FreeLoopbackPort: cannot listen");
  return probe.serverPort();
}

HangingListener::HangingListener() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // Bound straight away at a random port the command line can carry, so no other test can take the
  // port between a probe and the bind.
  bool bound = false;
  for (int attempt = 0; fd_ >= 0 && !bound && attempt < 500; ++attempt) {
    a.sin_port = htons(static_cast<quint16>(20000 + QRandomGenerator::global()->bounded(12768)));
    bound = ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) == 0;
  }
  if (!bound || ::listen(fd_, 0) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) return;
  // Connections nobody accepts fill the queue; the kernel drops every later connect's request.
  for (int i = 0; i < 3; ++i) {
    auto& s = fillers_.emplace_back(std::make_unique<QTcpSocket>());
    s->connectToHost(QHostAddress::LocalHost, ntohs(a.sin_port));
  }
  WaitUntil([] { return false; }, 50);
  port_ = ntohs(a.sin_port);
}

HangingListener::~HangingListener() {
  fillers_.clear();
  if (fd_ >= 0) ::close(fd_);
}

Microsocks::Microsocks(const QString& user, const QString& password) : process_(std::make_unique<QProcess>()) {
  port_ = FreeLoopbackPort();
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_->start(QStringLiteral("microsocks"), {QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                                                 QStringLiteral("-p"), QString::number(port_),
                                                 QStringLiteral("-u"), user, QStringLiteral("-P"), password});
  if (!process_->waitForStarted(5000)) return;
  // Ready once it accepts a connection.
  started_ = WaitUntil(
      [&] {
        if (process_->state() != QProcess::Running) return true;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        return probe.waitForConnected(200);
      },
      5000) &&
             process_->state() == QProcess::Running;
}

Microsocks::~Microsocks() {
  if (process_->state() != QProcess::NotRunning) {
    process_->terminate();
    if (!process_->waitForFinished(3000)) {
      process_->kill();
      process_->waitForFinished(3000);
    }
  }
}

}  // namespace testing_support
