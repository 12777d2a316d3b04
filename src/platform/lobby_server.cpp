#include "platform/lobby_server.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

namespace platform {

namespace {

constexpr int kProbeTimeoutMs = 250;

// True when some process listens on the socket file at path.
bool SomeoneListens(const QString& path) {
  QLocalSocket probe;
  probe.connectToServer(path);
  const bool up = probe.waitForConnected(kProbeTimeoutMs);
  probe.abort();
  return up;
}

}  // namespace

bool EnsureLobbyDir(const QString& dir, QString* error) {
  const QByteArray name = QFile::encodeName(dir);
  if (::mkdir(name.constData(), 0700) == 0) {
    // The umask can only have taken bits away; put the owner's back.
    if (::chmod(name.constData(), 0700) != 0) {
      *error = QStringLiteral("cannot set the mode of %1: %2").arg(dir, QString::fromLocal8Bit(strerror(errno)));
      return false;
    }
  } else if (errno != EEXIST) {
    *error = QStringLiteral("cannot create %1: %2").arg(dir, QString::fromLocal8Bit(strerror(errno)));
    return false;
  }
  if (!LobbyDirIsSafe(dir, ::geteuid())) {
    *error = QStringLiteral("%1 is not a directory of mode 0700 owned by you").arg(dir);
    return false;
  }
  return true;
}

LobbyServer::LobbyServer(QObject* parent) : QObject(parent) {}

LobbyServer::~LobbyServer() {
  if (client_ != nullptr) {
    QObject::disconnect(client_, nullptr, this, nullptr);
    client_->abort();
  }
  if (server_ != nullptr) server_->close();  // removes the socket file
}

bool LobbyServer::Listen(const QString& title, QString* error) {
  if (server_ != nullptr) {
    DropClient();
    server_->close();
    delete server_;
    server_ = nullptr;
  }
  const QString dir = LobbySocketDir();
  if (!EnsureLobbyDir(dir, error)) return false;
  const QString path = dir + QLatin1Char('/') + LobbySocketName(title);

  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
    if (!S_ISSOCK(st.st_mode)) {
      *error = QStringLiteral("%1 exists and is not a socket; not removed").arg(path);
      return false;
    }
    if (SomeoneListens(path)) {
      *error = QStringLiteral("a lobby of that title already listens on %1").arg(path);
      return false;
    }
    QLocalServer::removeServer(path);  // stale: left by a lobby that did not close it
  }

  server_ = new QLocalServer(this);
  if (!server_->listen(path)) {
    *error = QStringLiteral("cannot listen on %1: %2").arg(path, server_->errorString());
    delete server_;
    server_ = nullptr;
    return false;
  }
  path_ = path;
  connect(server_, &QLocalServer::newConnection, this, &LobbyServer::Accept);
  return true;
}

bool LobbyServer::HasClient() const {
  return client_ != nullptr && client_->state() == QLocalSocket::ConnectedState;
}

bool LobbyServer::Send(quint32 msg, quint32 wparam, quint32 lparam) {
  if (!HasClient()) return false;
  const QByteArray bytes = EncodeLobbyFrame({msg, wparam, lparam});
  if (client_->write(bytes) != bytes.size()) return false;
  client_->flush();
  return HasClient();
}

void LobbyServer::Drain() {
  if (server_ == nullptr) return;
  // Each round accepts what is waiting (newConnection is handled at once); the bound only guards
  // against a peer that keeps connecting.
  for (int round = 0; round < 64 && server_->waitForNewConnection(0); ++round) {
  }
  while (client_ != nullptr && client_->waitForReadyRead(0)) {
  }
}

void LobbyServer::Accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!PeerUidMatches(int(socket->socketDescriptor()), ::geteuid())) {
      qWarning("lobby server: a peer of another user tried to connect; refused");
      socket->abort();
      socket->deleteLater();
      continue;
    }
    DropClient();
    client_ = socket;
    reader_.Clear();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrames(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
      if (socket == client_) DropClient();
    });
    emit clientConnected();
    ReadFrames(socket);
  }
}

void LobbyServer::ReadFrames(QLocalSocket* socket) {
  // A slot may drop or replace the client; stop reading this socket as soon as it is not the client.
  for (;;) {
    if (socket != client_) return;
    LobbyFrame frame;
    if (reader_.Next(&frame)) {
      emit frameReceived(frame.msg, frame.wparam, frame.lparam);
      continue;
    }
    const QByteArray more = socket->readAll();
    if (more.isEmpty()) return;
    reader_.Append(more);
  }
}

void LobbyServer::DropClient() {
  if (client_ == nullptr) return;
  QLocalSocket* socket = client_;
  client_ = nullptr;
  reader_.Clear();
  QObject::disconnect(socket, nullptr, this, nullptr);
  socket->abort();
  socket->deleteLater();  // it may be the sender of the signal being handled
  emit clientDisconnected();
}

}  // namespace platform
