/*
 * Plays the server end of a TCP connection on Qt's event loop, so a client is accepted and its
 * bytes are read only while a wait such as WaitUntil handles events. Accept makes the newest
 * socket the peer, and that socket's readyRead leads to Read, which cuts the byte stream into
 * packets of kPacketSize. Send needs a connected peer and ends the process without one, so tests
 * wait for the client first.
 */
#include "scripted_server.h"

#include <QRandomGenerator>

#include <QTcpServer>
#include <QTcpSocket>
#include <QtDebug>
#include <algorithm>
#include <sys/socket.h>

#include "net/packet_codec.h"
#include "state/client.h"
#include "wait_until.h"

namespace testing_support {

void ReplacePeer(QTcpSocket*& peer, QTcpSocket* next) {
  if (peer) {
    // Dropped before abort(), which can itself emit signals; deleteLater() keeps the socket valid
    // if one of its slots is still running.
    peer->disconnect();
    peer->abort();
    peer->deleteLater();
  }
  peer = next;
}

// bounded() excludes its limit, so the result runs from 20000 to 32767.
quint16 RandomPortBelow32768() { return static_cast<quint16>(20000 + QRandomGenerator::global()->bounded(12768)); }

bool ListenBelow32768(QTcpServer& server) {
  for (int attempt = 0; attempt < 500; ++attempt)
    if (server.listen(QHostAddress::LocalHost, RandomPortBelow32768())) return true;
  return false;
}

ScriptedServer::ScriptedServer() : server_(std::make_unique<QTcpServer>()) {
  QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { Accept(); });
  if (!ListenBelow32768(*server_)) qFatal("ScriptedServer: cannot listen on 127.0.0.1");
}

ScriptedServer::ScriptedServer(quint16 port) : server_(std::make_unique<QTcpServer>()) {
  QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { Accept(); });
  server_->listen(QHostAddress::LocalHost, port);
}

bool ScriptedServer::Listening() const { return server_->isListening(); }

ScriptedServer::~ScriptedServer() {
  // server_ is destroyed after partial_ and packets_ and deletes the socket with it, so the
  // handlers that use them must be cut off here.
  if (peer_) {
    peer_->disconnect();
    peer_->abort();
  }
}

quint16 ScriptedServer::Port() const { return server_->serverPort(); }

bool ScriptedServer::Connected() const {
  return peer_ && peer_->state() == QAbstractSocket::ConnectedState;
}

bool ScriptedServer::WaitForClient(int timeoutMs) {
  return WaitUntil([this] { return Connected(); }, timeoutMs);
}

void ScriptedServer::Accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    ReplacePeer(peer_, socket);
    ++connections_;
    // The old connection's leftover bytes would shift every packet boundary of the new one.
    partial_.clear();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      if (socket == peer_) Read();
    });
    if (onConnection) onConnection();
  }
}

void ScriptedServer::Read() {
  partial_.append(peer_->readAll());
  // A read may end anywhere in a packet: 600 bytes give two packets of 272 and leave 56 for the
  // next read.
  while (partial_.size() >= kPacketSize) {
    packets_.append(partial_.left(kPacketSize));
    partial_.remove(0, kPacketSize);
  }
  if (onPacket) onPacket();
}

void ScriptedServer::Send(const QByteArray& bytes) {
  if (!Connected()) qFatal("ScriptedServer: Send without an open connection");
  peer_->write(bytes);
  peer_->flush();
}

bool ScriptedServer::SendSplit(const QByteArray& bytes, const QList<int>& sizes,
                               const std::function<bool(qint64)>& delivered, int timeoutMs) {
  // A zero size would never advance sent, and an empty list has no last size to repeat.
  if (sizes.isEmpty() || std::any_of(sizes.begin(), sizes.end(), [](int n) { return n <= 0; }))
    qFatal("ScriptedServer: piece sizes must be positive");
  qint64 sent = 0;
  for (int k = 0; sent < bytes.size(); ++k) {
    // Sizes {100, 50} split 272 bytes into 100, 50, 50, 50 and 22.
    const qint64 n = std::min<qint64>(sizes[std::min<qsizetype>(k, sizes.size() - 1)], bytes.size() - sent);
    Send(bytes.mid(sent, n));
    sent += n;
    if (delivered && !WaitUntil([&] { return delivered(sent); }, timeoutMs)) return false;
  }
  return true;
}

void ScriptedServer::Close() {
  if (peer_) peer_->disconnectFromHost();
}

// SO_LINGER with a zero time makes the close send a reset instead of an orderly end.
void ScriptedServer::Abort() {
  if (!peer_) return;
  const linger hard{1, 0};
  ::setsockopt(static_cast<int>(peer_->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  peer_->abort();
}

bool ScriptedServer::WaitForPackets(qsizetype count, int timeoutMs) {
  return WaitUntil([&] { return packets_.size() >= count; }, timeoutMs);
}

bool ConnectClient(Client& client, ScriptedServer& server, int timeoutMs) {
  platform::WinsockControl& socket = client.connection.Winsock1;
  socket.Connect(ScriptedServer::Host(), server.Port());
  // The client can report connected before Accept has run here, so both ends are checked.
  return WaitUntil([&] { return socket.State() == platform::sckConnected && server.Connected(); }, timeoutMs);
}

}  // namespace testing_support
