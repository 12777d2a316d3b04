#pragma once
// The socket control of the table window on a QTcpSocket, with the states and calls the forms use.
// The peer's close leaves the control in state 8 (closing) until Close() is called; a failed
// connect leaves it in state 9 (error). The events come as callbacks on the UI thread.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QTcpSocket;

namespace platform {

enum WinsockState : int {
  sckClosed = 0,
  sckOpen = 1,
  sckListening = 2,
  sckConnectionPending = 3,
  sckResolvingHost = 4,
  sckHostResolved = 5,
  sckConnecting = 6,
  sckConnected = 7,
  sckClosing = 8,
  sckError = 9,
};

class WinsockControl {
 public:
  WinsockControl();
  ~WinsockControl();
  WinsockControl(const WinsockControl&) = delete;
  WinsockControl& operator=(const WinsockControl&) = delete;

  QString RemoteHost;
  int RemotePort = 0;

  // Starts connecting to RemoteHost:RemotePort; a connection still open is dropped first, without
  // a Close event.
  void Connect();
  void Connect(const QString& host, int port);
  int State() const;
  bool Connected() const { return State() == sckConnected; }
  // Hands the bytes to the connection; false (nothing sent) when it is not connected.
  bool SendData(const QByteArray& data);
  bool SendData(const uint8_t* data, qsizetype size);
  // Every byte that has arrived and not been read yet, or the first maxBytes of them.
  QByteArray GetData();
  QByteArray GetData(qint64 maxBytes);
  // Bytes that have arrived and not been read yet; after the peer's close, those it sent before.
  qint64 BytesReceived() const;

  // The most the control holds unread: beyond it, it takes no more from the connection, and TCP
  // holds the peer back until the client reads.
  static constexpr qint64 kReadBufferBytes = 32 * 1024;
  // Closes the connection; no Close event. After the peer's close, the bytes not read yet stay
  // readable until the next Connect.
  void Close();

  // DataArrival(bytesTotal) when bytes have arrived; Close when the peer closed the connection.
  std::function<void(qint64 bytesTotal)> onDataArrival;
  std::function<void()> onClose;

 private:
  void EnsureSocket();
  std::unique_ptr<QTcpSocket> socket_;
  bool closeRequested_ = false;  // closed by us since the last Connect: no Close event
  bool peerClosed_ = false;
  bool failed_ = false;
  // What the peer sent before its close and the client had not read when the control was closed.
  QByteArray unread_;
};

}  // namespace platform
