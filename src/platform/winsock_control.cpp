/*
 * Wraps a QTcpSocket, made at the first connect, behind a state number and callbacks.
 * closeRequested_ silences the handlers during a local close, while peerClosed_ and failed_ tell
 * apart the reasons for an unconnected socket. Received bytes stay in the socket until GetData
 * takes them, or move to unread_ when Close follows a close by the peer.
 */
#include "platform/winsock_control.h"

#include <QTcpSocket>
#include <QtDebug>

namespace platform {

WinsockControl::WinsockControl() = default;

WinsockControl::~WinsockControl() {
  if (socket_) {
    // The handlers capture this and abort() can emit disconnected, so they are cut off first.
    socket_->disconnect();
    socket_->abort();
  }
}

// Made on first use, so that a client that never connects needs no network stack.
void WinsockControl::EnsureSocket() {
  if (socket_) return;
  socket_ = std::make_unique<QTcpSocket>();
  QTcpSocket* s = socket_.get();
  s->setReadBufferSize(kReadBufferBytes);
  QObject::connect(s, &QTcpSocket::readyRead, s, [this] {
    if (onDataArrival && socket_->bytesAvailable() > 0) onDataArrival(socket_->bytesAvailable());
  });
  QObject::connect(s, &QTcpSocket::disconnected, s, [this] {
    if (closeRequested_) return;
    peerClosed_ = true;
    if (onClose) onClose();
  });
  QObject::connect(s, &QTcpSocket::errorOccurred, s, [this](QAbstractSocket::SocketError error) {
    // Qt reports the peer's close as an error too; the disconnected handler covers that case.
    if (closeRequested_ || error == QAbstractSocket::RemoteHostClosedError) return;
    failed_ = true;
  });
}

void WinsockControl::Connect(const QString& host, int port) {
  RemoteHost = host;
  RemotePort = port;
  Connect();
}

void WinsockControl::Connect() {
  EnsureSocket();
  // Aborting a live connection emits disconnected at once, which must not count as a close by the
  // peer.
  closeRequested_ = true;
  socket_->abort();
  closeRequested_ = false;
  peerClosed_ = false;
  failed_ = false;
  unread_.clear();
  if (RemotePort < 0 || RemotePort > 65535) {
    qWarning("socket: remote port %d out of range", RemotePort);
    failed_ = true;
    return;
  }
  socket_->connectToHost(RemoteHost, static_cast<quint16>(RemotePort));
}

int WinsockControl::State() const {
  if (!socket_) return sckClosed;
  switch (socket_->state()) {
    case QAbstractSocket::UnconnectedState:
      // Tested before failed_: a close by the peer reads as sckClosing until Close or Connect
      // clears it.
      if (peerClosed_) return sckClosing;
      return failed_ ? sckError : sckClosed;
    case QAbstractSocket::HostLookupState:
      return sckResolvingHost;
    case QAbstractSocket::ConnectingState:
      return sckConnecting;
    case QAbstractSocket::ConnectedState:
      return sckConnected;
    case QAbstractSocket::BoundState:
      return sckOpen;
    case QAbstractSocket::ListeningState:
      return sckListening;
    case QAbstractSocket::ClosingState:
      return sckClosing;
  }
  return sckError;
}

bool WinsockControl::SendData(const QByteArray& data) {
  return SendData(reinterpret_cast<const uint8_t*>(data.constData()), data.size());
}

bool WinsockControl::SendData(const uint8_t* data, qsizetype size) {
  if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return false;
  if (socket_->write(reinterpret_cast<const char*>(data), size) != size) return false;
  // Writes what the system accepts now; the rest stays in Qt's buffer, so true means queued, not
  // delivered.
  socket_->flush();
  return true;
}

QByteArray WinsockControl::GetData() { return GetData(BytesReceived()); }

QByteArray WinsockControl::GetData(qint64 maxBytes) {
  if (maxBytes <= 0) return {};
  // With 10 bytes saved and maxBytes 4, this returns 4 and keeps 6.
  if (!unread_.isEmpty()) {
    QByteArray data = unread_.left(maxBytes);
    unread_.remove(0, data.size());
    return data;
  }
  return socket_ ? socket_->read(maxBytes) : QByteArray();
}

qint64 WinsockControl::BytesReceived() const {
  return unread_.size() + (socket_ && socket_->isOpen() ? socket_->bytesAvailable() : 0);
}

// Data still waiting to be written goes out before the connection closes (state 8 meanwhile). A
// connection still being made has nothing to send: it is dropped at once, so the state is 0 as
// soon as Close returns.
void WinsockControl::Close() {
  if (!socket_) return;
  // Stays set until the next Connect, because a close that waits for writes emits disconnected
  // later.
  closeRequested_ = true;
  // Must precede close(), which discards the read buffer; GetData can still return these bytes
  // afterwards.
  if (peerClosed_) unread_ += socket_->readAll();
  const auto state = socket_->state();
  if (state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState)
    socket_->abort();
  else
    socket_->close();
  peerClosed_ = false;
  failed_ = false;
}

}  // namespace platform
