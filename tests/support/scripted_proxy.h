#pragma once
// A SOCKS5 proxy for tests, scripted byte by byte: it listens on 127.0.0.1 at a free port below 32768,
// checks every byte the client writes against the expected bytes, each annotated with its field,
// and sends the replies the test gives it, whole or in chosen pieces. A byte that differs, or one
// the script does not expect, fails the test. After the CONNECT reply it stands in for the game
// server as well, so the packets that follow are checked the same way.
// Also here: a real SOCKS5 server (microsocks) started and stopped by the test.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QProcess;
class QTcpServer;
class QTcpSocket;

namespace testing_support {

struct FieldByte {
  quint8 value;
  const char* field;
};

// Bytes with the name of the field each belongs to.
class ProxyBytes {
 public:
  ProxyBytes() = default;
  ProxyBytes(std::initializer_list<FieldByte> bytes) : bytes_(bytes) {}
  // Every byte of raw as one field (a login packet, a text).
  static ProxyBytes Field(const QByteArray& raw, const char* field);
  ProxyBytes& operator+=(const ProxyBytes& more);
  ProxyBytes operator+(const ProxyBytes& more) const;
  QByteArray Bytes() const;
  qsizetype size() const { return static_cast<qsizetype>(bytes_.size()); }
  const FieldByte& operator[](qsizetype i) const { return bytes_[static_cast<size_t>(i)]; }

 private:
  std::vector<FieldByte> bytes_;
};

class ScriptedProxy {
 public:
  ScriptedProxy();
  ~ScriptedProxy();  // bytes written and never expected fail the test
  ScriptedProxy(const ScriptedProxy&) = delete;
  ScriptedProxy& operator=(const ScriptedProxy&) = delete;

  static QString Host() { return QStringLiteral("127.0.0.1"); }
  quint16 Port() const;
  bool Connected() const;
  int Connections() const { return connections_; }

  // Waits until the client has written as many bytes as expected and checks them byte by byte,
  // failing the test at every difference; false when they did not all come in time.
  bool ExpectWrite(const ProxyBytes& expected, const char* what, int timeoutMs = 5000);
  // Every byte the client has written so far has been checked: one more fails the test.
  void ExpectNoWrite();

  // Sends the bytes in pieces of the given sizes (the last size repeating; empty: in one write).
  // With delivered, waits after each piece until delivered(bytes sent so far) holds, so that each
  // piece reaches the client as its own arrival; false when a wait timed out.
  bool Give(const QByteArray& bytes, const QList<int>& pieces = {},
            const std::function<bool(qint64 sentSoFar)>& delivered = {}, int timeoutMs = 5000);

  void Close();
  // Bytes written by the client and not yet checked.
  qsizetype Unchecked() const { return written_.size(); }

 private:
  void Accept();
  // Bytes that have reached the peer's socket and are not yet in written_.
  qint64 UnreadBytes() const;
  std::unique_ptr<QTcpServer> server_;
  QTcpSocket* peer_ = nullptr;  // owned by server_
  int connections_ = 0;
  QByteArray written_;
};

// A loopback port below 32768 held bound and not listening: a connect to it is refused, and no
// other test can take the port while this lives.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  quint16 Port() const { return port_; }

 private:
  int fd_ = -1;
  quint16 port_ = 0;
};

// A listening socket on 127.0.0.1 whose accept queue is full, so that a connect to it is never
// answered (the way a dead host behaves).
class HangingListener {
 public:
  HangingListener();
  ~HangingListener();
  HangingListener(const HangingListener&) = delete;
  HangingListener& operator=(const HangingListener&) = delete;
  quint16 Port() const { return port_; }  // 0 when it could not be set up

 private:
  int fd_ = -1;
  quint16 port_ = 0;
  std::vector<std::unique_ptr<QTcpSocket>> fillers_;
};

// microsocks on 127.0.0.1 at a port of its own below 32768, with a user name and password; stopped
// on destruction. It tries firstPort first (0: a random port), then random ports until one is free.
class Microsocks {
 public:
  Microsocks(const QString& user, const QString& password, quint16 firstPort = 0);
  ~Microsocks();
  Microsocks(const Microsocks&) = delete;
  Microsocks& operator=(const Microsocks&) = delete;

  // True once it listens at Port() (bounded wait).
  bool Started() const { return started_; }
  quint16 Port() const { return port_; }

 private:
  void Stop();
  std::unique_ptr<QProcess> process_;
  quint16 port_ = 0;
  bool started_ = false;
};

}  // namespace testing_support
