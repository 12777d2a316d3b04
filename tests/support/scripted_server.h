#pragma once
// A game server for tests: listens on 127.0.0.1 at an ephemeral port, records every packet the
// client sends (reassembled into 272-byte packets, over all connections in order), and sends
// what the test gives it, whole or in chosen pieces. One client connection at a time: a new one
// replaces the one before.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
struct Client;

namespace testing_support {

// A random port below 32768: the command line carries ports as signed 16-bit numbers, and Linux
// hands out ephemeral ports above that.
quint16 RandomPortBelow32768();
// Listens on 127.0.0.1 at a free random port below 32768.
bool ListenBelow32768(QTcpServer& server);

// The newest connection replaces the one before: the old peer is cut off (its signals dropped) and
// deleted once its events are done.
void ReplacePeer(QTcpSocket*& peer, QTcpSocket* next);

class ScriptedServer {
 public:
  ScriptedServer();
  // Listens on the given port of 127.0.0.1 (for the table simulator); see Listening().
  explicit ScriptedServer(quint16 port);
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  bool Listening() const;
  // Called after a connection is accepted and after whole packets have arrived.
  std::function<void()> onConnection;
  std::function<void()> onPacket;

  static QString Host() { return QStringLiteral("127.0.0.1"); }
  quint16 Port() const;

  // A client connection is open (accepted and not closed by either side).
  bool Connected() const;
  // Connections accepted so far.
  int Connections() const { return connections_; }
  bool WaitForClient(int timeoutMs = 5000);

  // Sends the bytes on the open connection in one write.
  void Send(const QByteArray& bytes);
  // Sends the bytes in pieces of the given sizes, in order, the last size repeating until all are
  // sent. With delivered, waits after each piece until delivered(bytes sent so far) holds, so the
  // client sees each piece as its own arrival; false when a wait timed out.
  bool SendSplit(const QByteArray& bytes, const QList<int>& sizes,
                 const std::function<bool(qint64 sentSoFar)>& delivered = {}, int timeoutMs = 5000);

  // Ends the connection with an orderly close, or with a reset.
  void Close();
  void Abort();

  // Every whole packet received, over all connections, in order.
  const QList<QByteArray>& Packets() const { return packets_; }
  // Bytes of a packet still incomplete on the open connection.
  qsizetype PartialBytes() const { return partial_.size(); }
  bool WaitForPackets(qsizetype count, int timeoutMs = 5000);
  void ClearPackets() { packets_.clear(); }

 private:
  void Accept();
  void Read();
  std::unique_ptr<QTcpServer> server_;
  QTcpSocket* peer_ = nullptr;  // owned by server_
  int connections_ = 0;
  QByteArray partial_;
  QList<QByteArray> packets_;
};

// Points the client's Winsock1 at the server, connects and waits until both ends are connected.
bool ConnectClient(Client& client, ScriptedServer& server, int timeoutMs = 5000);

}  // namespace testing_support
