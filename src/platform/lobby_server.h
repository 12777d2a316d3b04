#pragma once
// The lobby's end of the lobby link, for the development lobby and the tests: listens on the socket
// of a title, talks to one table client at a time (a newer connection replaces the older one).

#include <QObject>
#include <QString>

#include "platform/lobby_socket.h"

class QLocalServer;
class QLocalSocket;

namespace platform {

class LobbyServer final : public QObject {
  Q_OBJECT

 public:
  explicit LobbyServer(QObject* parent = nullptr);
  ~LobbyServer() override;

  // Creates the socket directory when missing (mode 0700), refuses one that is not safe, removes a
  // socket file nobody listens on, and listens. False with a reason when that fails.
  bool Listen(const QString& title, QString* error);
  QString SocketPath() const { return path_; }

  bool HasClient() const;
  // One frame to the connected client; false when there is none.
  bool Send(quint32 msg, quint32 wparam, quint32 lparam);
  // Accepts connections already waiting and reads every byte already sent, without waiting: after the
  // client process has ended, all it sent is then reported.
  void Drain();

 signals:
  void frameReceived(quint32 msg, quint32 wparam, quint32 lparam);
  void clientConnected();
  void clientDisconnected();

 private:
  void Accept();
  void ReadFrames(QLocalSocket* socket);
  void DropClient();

  QLocalServer* server_ = nullptr;
  QLocalSocket* client_ = nullptr;
  LobbyFrameReader reader_;
  QString path_;
};

// Makes sure dir exists as a directory of mode 0700 owned by us; its parent must exist.
bool EnsureLobbyDir(const QString& dir, QString* error);

}  // namespace platform
