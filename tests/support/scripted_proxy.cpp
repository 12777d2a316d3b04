#include "scripted_proxy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtDebug>
#include <algorithm>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "scripted_server.h"
#include "wait_until.h"

namespace testing_support {

namespace {

// Binds fd to 127.0.0.1 at a random port below 32768; the port, or 0 when none could be bound.
quint16 BindBelow32768(int fd) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int attempt = 0; fd >= 0 && attempt < 500; ++attempt) {
    a.sin_port = htons(RandomPortBelow32768());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return ntohs(a.sin_port);
  }
  return 0;
}

// The kernel's accept queue of the listening socket fd holds more than its backlog allows, so it
// answers no further connect.
bool AcceptQueueFull(int fd) {
  tcp_info info{};
  socklen_t size = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return false;
  // On a listening socket these two count the connections waiting for accept() and the backlog.
  return info.tcpi_unacked > info.tcpi_sacked;
}

// The process holds the socket that listens on 127.0.0.1:port (read from /proc, so that no connect
// reaches whatever else might listen there).
bool ListensOn(qint64 pid, quint16 port) {
  QFile table(QStringLiteral("/proc/net/tcp"));
  if (!table.open(QIODevice::ReadOnly)) return false;
  // The kernel writes the address as the 32-bit word in memory, then the port, both in hex.
  const QByteArray local =
      QByteArray::number(htonl(INADDR_LOOPBACK), 16).toUpper().rightJustified(8, '0') + ':' +
      QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
  QByteArray inode;
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    // sl, local address, remote address, state (0A: listening), queues, timer, retransmits, uid,
    // timeout, inode
    if (fields.size() > 9 && fields[1] == local && fields[3] == "0A") inode = fields[9];
  }
  if (inode.isEmpty()) return false;
  const QByteArray target = "socket:[" + inode + "]";
  const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
  for (const QString& name : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    char link[64];
    const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(name)).constData(), link, sizeof link);
    if (n > 0 && QByteArray(link, n) == target) return true;
  }
  return false;
}

}  // namespace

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

qint64 ScriptedProxy::UnreadBytes() const {
  if (!peer_) return 0;
  int queued = 0;
  const qintptr fd = peer_->socketDescriptor();
  if (fd < 0 || ::ioctl(static_cast<int>(fd), FIONREAD, &queued) != 0) queued = 0;
  return queued + peer_->bytesAvailable();
}

void ScriptedProxy::ExpectNoWrite() {
  // The client flushes each write and loopback delivers it within the send, so whatever the client
  // has written by now is in the peer's socket: it is read to the end, then checked.
  if (!WaitUntil([this] { return UnreadBytes() == 0; }))
    ADD_FAILURE() << "proxy: " << UnreadBytes() << " byte(s) written and never read";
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

RefusingPort::RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
  if (fd_ < 0 || (port_ = BindBelow32768(fd_)) == 0) qFatal("RefusingPort: cannot bind on 127.0.0.1");
}

RefusingPort::~RefusingPort() {
  if (fd_ >= 0) ::close(fd_);
}

HangingListener::HangingListener() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
  // Bound straight away, so no other test can take the port between a probe and the bind.
  const quint16 port = BindBelow32768(fd_);
  if (port == 0 || ::listen(fd_, 0) != 0) return;
  // Connections nobody accepts fill the queue; the kernel drops every later connect's request.
  for (int i = 0; i < 3; ++i) {
    auto& s = fillers_.emplace_back(std::make_unique<QTcpSocket>());
    s->connectToHost(QHostAddress::LocalHost, port);
  }
  if (WaitUntil([this] { return AcceptQueueFull(fd_); })) port_ = port;
}

HangingListener::~HangingListener() {
  fillers_.clear();
  if (fd_ >= 0) ::close(fd_);
}

Microsocks::Microsocks(const QString& user, const QString& password, quint16 firstPort) {
  // Where another program holds the port, microsocks ends at once and the next try takes another.
  for (int attempt = 0; attempt < 20 && !started_; ++attempt) {
    Stop();
    port_ = attempt == 0 && firstPort != 0 ? firstPort : RandomPortBelow32768();
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(QStringLiteral("microsocks"), {QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                                                   QStringLiteral("-p"), QString::number(port_),
                                                   QStringLiteral("-u"), user, QStringLiteral("-P"), password});
    if (!process_->waitForStarted(5000)) return;
    const qint64 pid = process_->processId();
    started_ = WaitUntil([&] { return process_->state() != QProcess::Running || ListensOn(pid, port_); }) &&
               process_->state() == QProcess::Running;
  }
}

void Microsocks::Stop() {
  if (!process_ || process_->state() == QProcess::NotRunning) return;
  process_->terminate();
  if (!process_->waitForFinished(3000)) {
    process_->kill();
    process_->waitForFinished(3000);
  }
}

Microsocks::~Microsocks() { Stop(); }

}  // namespace testing_support
