#include "platform/lobby_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QtEndian>

namespace platform {

namespace {

// A local socket connects at once or not at all; the bound only covers a full listen backlog.
constexpr int kConnectTimeoutMs = 250;

}  // namespace

QByteArray EncodeLobbyFrame(const LobbyFrame& frame) {
  QByteArray bytes(kLobbyFrameBytes, '\0');
  qToLittleEndian<quint32>(frame.msg, bytes.data());
  qToLittleEndian<quint32>(frame.wparam, bytes.data() + 4);
  qToLittleEndian<quint32>(frame.lparam, bytes.data() + 8);
  return bytes;
}

bool LobbyFrameReader::Next(LobbyFrame* frame) {
  if (buffer_.size() < kLobbyFrameBytes) return false;
  const char* p = buffer_.constData();
  frame->msg = qFromLittleEndian<quint32>(p);
  frame->wparam = qFromLittleEndian<quint32>(p + 4);
  frame->lparam = qFromLittleEndian<quint32>(p + 8);
  buffer_.remove(0, kLobbyFrameBytes);
  return true;
}

QString LobbySocketDir(const QString& xdgRuntimeDir, uid_t uid) {
  if (!xdgRuntimeDir.isEmpty() && QDir::isAbsolutePath(xdgRuntimeDir))
    return QDir::cleanPath(xdgRuntimeDir + QStringLiteral("/mahjong-lobby"));
  return QStringLiteral("/tmp/mahjong-lobby-%1").arg(uid);
}

QString LobbySocketDir() {
  return LobbySocketDir(qEnvironmentVariable("XDG_RUNTIME_DIR"), geteuid());
}

QString LobbySocketName(const QString& title) {
  return QString::fromLatin1(
      QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString LobbySocketPath(const QString& title) {
  return LobbySocketDir() + QLatin1Char('/') + LobbySocketName(title);
}

bool LobbyDirIsSafe(const QString& path, uid_t uid) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 0777) == 0700;
}

bool PeerUidMatches(int fd, uid_t expected) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
  return cred.uid == expected;
}

LocalLobbyLink::LocalLobbyLink() = default;

LocalLobbyLink::~LocalLobbyLink() {
  // owner_ drops its connections before it frees the sockets, so no callback reaches a dying link.
  Drop();
}

bool LocalLobbyLink::IsOpen() const {
  return socket_ != nullptr && socket_->state() == QLocalSocket::ConnectedState;
}

bool LocalLobbyLink::Find(const QString& title) {
  if (socket_ != nullptr && (title != title_ || !IsOpen() || PeerHungUp())) Drop();
  if (socket_ != nullptr) return true;
  return Open(title);
}

bool LocalLobbyLink::Send(quint32 msg, quint32 wparam, quint32 lparam) {
  if (!IsOpen()) return false;
  const QByteArray bytes = EncodeLobbyFrame({msg, wparam, lparam});
  if (socket_->write(bytes) != bytes.size()) {
    Drop();
    return false;
  }
  socket_->flush();  // a failed write closes the socket, and the disconnected handler drops it
  if (!IsOpen()) {
    Drop();
    return false;
  }
  return true;
}

bool LocalLobbyLink::Open(const QString& title) {
  const QString dir = LobbySocketDir();
  const uid_t me = ::geteuid();
  struct stat st {};
  if (::lstat(QFile::encodeName(dir).constData(), &st) != 0) return false;  // no lobby has run
  if (!LobbyDirIsSafe(dir, me)) {
    // Said once: the lobby is looked for every few ticks while connecting.
    if (!warnedUnsafeDir_)
      qWarning("lobby link: %s is not a directory of mode 0700 owned by us; not trusted",
               qPrintable(dir));
    warnedUnsafeDir_ = true;
    return false;
  }
  const QString path = dir + QLatin1Char('/') + LobbySocketName(title);
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;

  auto* socket = new QLocalSocket(&owner_);
  socket->connectToServer(path);
  if (!socket->waitForConnected(kConnectTimeoutMs)) {
    delete socket;
    return false;
  }
  if (!PeerUidMatches(int(socket->socketDescriptor()), me)) {
    qWarning("lobby link: the lobby socket's peer runs as another user; refused");
    socket->abort();
    delete socket;
    return false;
  }
  socket_ = socket;
  title_ = title;
  reader_.Clear();
  QObject::connect(socket, &QLocalSocket::readyRead, &owner_, [this, socket] { ReadFrames(socket); });
  QObject::connect(socket, &QLocalSocket::disconnected, &owner_, [this, socket] {
    if (socket == socket_) Drop();
  });
  return true;
}

void LocalLobbyLink::Drop() {
  if (socket_ == nullptr) return;
  QLocalSocket* socket = socket_;
  socket_ = nullptr;
  title_.clear();
  reader_.Clear();
  QObject::disconnect(socket, nullptr, &owner_, nullptr);
  socket->abort();
  // It may be the sender of the signal being handled.
  socket->deleteLater();
}

bool LocalLobbyLink::PeerHungUp() const {
  // Frames still unread from a lobby that has gone are dropped with it.
  pollfd p{int(socket_->socketDescriptor()), POLLIN | POLLRDHUP, 0};
  if (::poll(&p, 1, 0) < 0) return true;
  return (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
}

void LocalLobbyLink::ReadFrames(QLocalSocket* socket) {
  // onFrame may process events, drop the link or open another; stop as soon as this socket is not
  // the link any more. Bytes that arrive while onFrame runs raise no second readyRead, so read again
  // before returning.
  for (;;) {
    if (socket != socket_) return;
    LobbyFrame frame;
    if (reader_.Next(&frame)) {
      if (onFrame) onFrame(frame.msg, frame.wparam, frame.lparam);
      continue;
    }
    const QByteArray more = socket->readAll();
    if (more.isEmpty()) return;
    reader_.Append(more);
  }
}

}  // namespace platform
