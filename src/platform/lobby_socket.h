#pragma once
// The lobby link on a Unix stream socket: where the lobby's socket lives, the frame format, the peer
// credential check, and the client side of the link. The lobby side is in lobby_server.h.

#include <sys/types.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>

#include "platform/lobby_link.h"

class QLocalSocket;

namespace platform {

struct LobbyFrame {
  quint32 msg = 0;
  quint32 wparam = 0;
  quint32 lparam = 0;
  friend bool operator==(const LobbyFrame&, const LobbyFrame&) = default;
};

inline constexpr int kLobbyFrameBytes = 12;

// Three 32-bit little-endian numbers: message, wParam, lParam.
QByteArray EncodeLobbyFrame(const LobbyFrame& frame);

// Collects bytes as they arrive and hands out whole frames; a frame may come split over reads.
class LobbyFrameReader {
 public:
  void Append(QByteArrayView bytes) { buffer_.append(bytes); }
  // Takes the oldest whole frame; false while less than a frame is buffered.
  bool Next(LobbyFrame* frame);
  void Clear() { buffer_.clear(); }
  qsizetype Pending() const { return buffer_.size(); }

 private:
  QByteArray buffer_;
};

// The lobby sockets' directory: "<xdgRuntimeDir>/mahjong-lobby", or "/tmp/mahjong-lobby-<uid>" when
// xdgRuntimeDir is empty or not an absolute path (the base directory rules ignore relative ones).
QString LobbySocketDir(const QString& xdgRuntimeDir, uid_t uid);
// The same from XDG_RUNTIME_DIR and our effective uid.
QString LobbySocketDir();
// Lower-case hex SHA-1 of the UTF-8 title: any title gives a short, safe file name.
QString LobbySocketName(const QString& title);
QString LobbySocketPath(const QString& title);

// True when path is a real directory (not a symlink) owned by uid with mode 0700, so no other user can
// have put or replaced a socket in it.
bool LobbyDirIsSafe(const QString& path, uid_t uid);

// True when the peer of the connected Unix socket fd runs as expected (SO_PEERCRED); false on any
// error, so a socket whose peer cannot be checked is never trusted.
bool PeerUidMatches(int fd, uid_t expected);

// The table client's end of the link: Find() opens it when it is not open (or has closed), and frames
// from the lobby go to onFrame as they arrive, from the event loop.
class LocalLobbyLink final : public LobbyLink {
 public:
  LocalLobbyLink();
  ~LocalLobbyLink() override;
  LocalLobbyLink(const LocalLobbyLink&) = delete;
  LocalLobbyLink& operator=(const LocalLobbyLink&) = delete;

  bool Find(const QString& title) override;
  bool Send(quint32 msg, quint32 wparam, quint32 lparam) override;
  bool IsOpen() const;

 private:
  bool Open(const QString& title);
  void Drop();
  bool PeerHungUp() const;
  void ReadFrames(QLocalSocket* socket);

  QObject owner_;  // parent of every socket, so a dropped one is freed with the link at the latest
  QLocalSocket* socket_ = nullptr;
  QString title_;
  LobbyFrameReader reader_;
  bool warnedUnsafeDir_ = false;
};

}  // namespace platform
