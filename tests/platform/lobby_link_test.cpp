/*
 * Tests the link that carries frames of three 32-bit numbers between the client and the lobby over
 * a Unix socket. The fixture points XDG_RUNTIME_DIR at a temporary directory, so LobbySocketPath,
 * LobbyServer and LocalLobbyLink meet at one place there. A server has to listen before a link's
 * Find can open the connection, and frames arrive later, so the tests record them in a FrameLog
 * and wait for a count before comparing. Plain Qt and POSIX sockets stand in for one side where a
 * test must control single writes or leave a dead socket file.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <memory>

#include "fake_platform.h"
#include "lobby/lobby_window.h"
#include "platform/lobby_server.h"
#include "platform/lobby_socket.h"
#include "scoped_runtime_dir.h"
#include "state/client.h"
#include "wait_until.h"

using platform::LobbyFrame;
using testing_support::WaitUntil;

namespace {

// The characters lie outside ASCII, so the digest below also fixes the encoding that is hashed:
// UTF-16 bytes would give another one. Change both constants together.
const QString kChineseTitle = QStringLiteral("麻将大厅·一号");
// sha1sum of the UTF-8 bytes of kChineseTitle.
const QString kChineseTitleSha1 = QStringLiteral("70e5a59cd95ab4cd3f6c6e152cbce7f6e1e6d6ab");

// Every test gets its own runtime directory, so no real lobby is touched.
class LobbyLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(runtime_.isValid()); }
  QString Dir() const { return runtime_.path() + QStringLiteral("/mahjong-lobby"); }

  testing_support::ScopedRuntimeDir runtime_;
};

struct FrameLog {
  QList<LobbyFrame> frames;
  void Add(quint32 m, quint32 w, quint32 l) { frames.append({m, w, l}); }
};

// The log is held by reference and the connection lasts as long as the server, so the log has to
// be there whenever the server emits a frame.
void Record(platform::LobbyServer& server, FrameLog& log) {
  QObject::connect(&server, &platform::LobbyServer::frameReceived, &server,
                   [&log](quint32 m, quint32 w, quint32 l) { log.Add(m, w, l); });
}

void Record(platform::LocalLobbyLink& link, FrameLog& log) {
  link.onFrame = [&log](quint32 m, quint32 w, quint32 l) { log.Add(m, w, l); };
}

TEST(LobbyFrame, IsThreeLittleEndianNumbersAndSurvivesEverySplit) {
  const LobbyFrame a{0x112, 0xF120, 0}, b{0x80000001, 0x12345678, 0xFFFFFFFF};
  // Each number goes low byte first: 0x112 becomes 12 01 00 00 and 0xF120 becomes 20 f1 00 00, 12
  // bytes for a frame.
  EXPECT_EQ(platform::EncodeLobbyFrame(a).toHex(), QByteArray("12010000" "20f10000" "00000000"));

  const QByteArray bytes = platform::EncodeLobbyFrame(a) + platform::EncodeLobbyFrame(b);
  // Two frames are 24 bytes, so the cut takes 25 places, with an empty first part at 0 and an
  // empty second at 24. At 17 the first Append yields frame a and leaves 5 bytes, which the reader
  // must keep until the other 7 arrive.
  for (int cut = 0; cut <= bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    platform::LobbyFrameReader reader;
    QList<LobbyFrame> got;
    LobbyFrame f;
    reader.Append(QByteArrayView(bytes).first(cut));
    while (reader.Next(&f)) got.append(f);
    reader.Append(QByteArrayView(bytes).sliced(cut));
    while (reader.Next(&f)) got.append(f);
    EXPECT_EQ(got, (QList<LobbyFrame>{a, b}));
    EXPECT_EQ(reader.Pending(), 0);
  }
}

// The rule gets its inputs as arguments, so no environment is touched. An absolute directory is
// used whatever the uid, and a trailing slash is not doubled; an empty or relative one falls back
// to a directory in /tmp that carries the uid, which keeps users apart.
TEST(LobbySocketPath, FollowsTheRuntimeDirectoryRule) {
  struct Row {
    const char* xdg;
    uid_t uid;
    const char* dir;
  } rows[] = {
      {"/run/user/1000", 1000, "/run/user/1000/mahjong-lobby"},
      {"/run/user/7/", 7, "/run/user/7/mahjong-lobby"},
      {"", 1000, "/tmp/mahjong-lobby-1000"},
      {"relative/dir", 42, "/tmp/mahjong-lobby-42"},  // not absolute: ignored like an unset one
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.xdg);
    EXPECT_EQ(platform::LobbySocketDir(QString::fromUtf8(r.xdg), r.uid), QString::fromUtf8(r.dir));
  }
  EXPECT_EQ(platform::LobbySocketName(kChineseTitle), kChineseTitleSha1);
}

TEST_F(LobbyLinkTest, SocketPathReadsTheEnvironment) {
  EXPECT_EQ(platform::LobbySocketPath(kChineseTitle), Dir() + '/' + kChineseTitleSha1);
  // The variable is read at each call: once it is gone, the same title leads to the /tmp directory
  // of the effective user.
  qunsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(platform::LobbySocketPath(kChineseTitle),
            QStringLiteral("/tmp/mahjong-lobby-%1/").arg(geteuid()) + kChineseTitleSha1);
}

TEST(PeerUidMatches, ChecksThePeerCredentialsOfASocket) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  EXPECT_TRUE(platform::PeerUidMatches(pair[0], geteuid()));
  EXPECT_FALSE(platform::PeerUidMatches(pair[0], geteuid() + 1));
  close(pair[0]);
  close(pair[1]);

  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  EXPECT_FALSE(platform::PeerUidMatches(pipeFds[0], geteuid())) << "not a socket: never trusted";
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST_F(LobbyLinkTest, OnlyAPrivateDirectoryOfOursIsTrusted) {
  const QString base = runtime_.path();
  ASSERT_TRUE(QDir(base).mkdir("private"));
  ASSERT_TRUE(QDir(base).mkdir("open"));
  chmod(QFile::encodeName(base + "/private").constData(), 0700);
  chmod(QFile::encodeName(base + "/open").constData(), 0755);
  // The target is relative and resolves to the accepted directory beside it, so a refusal can only
  // come from the link itself.
  ASSERT_EQ(symlink("private", QFile::encodeName(base + "/link").constData()), 0);
  QFile file(base + "/file");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const uid_t me = geteuid();
  EXPECT_TRUE(platform::LobbyDirIsSafe(base + "/private", me));
  EXPECT_FALSE(platform::LobbyDirIsSafe(base + "/private", me + 1));
  EXPECT_FALSE(platform::LobbyDirIsSafe(base + "/open", me));
  EXPECT_FALSE(platform::LobbyDirIsSafe(base + "/link", me));
  EXPECT_FALSE(platform::LobbyDirIsSafe(base + "/file", me));
  EXPECT_FALSE(platform::LobbyDirIsSafe(base + "/missing", me));

  // A lobby directory that others may write to is used by neither side.
  ASSERT_TRUE(QDir(base).mkdir("mahjong-lobby"));
  chmod(QFile::encodeName(Dir()).constData(), 0755);
  platform::LobbyServer server;
  QString error;
  // Listen refuses a directory that is already there with mode 0755 instead of tightening it, and
  // the error names the mode it needs.
  EXPECT_FALSE(server.Listen("lobby", &error));
  EXPECT_TRUE(error.contains("0700")) << error.toStdString();
  QLocalServer planted;  // a listener the link must not reach through the open directory
  ASSERT_TRUE(planted.listen(platform::LobbySocketPath("lobby")));
  // The planted listener does accept connections, so Find would succeed if it left out the
  // directory check.
  platform::LocalLobbyLink link;
  EXPECT_FALSE(link.Find("lobby"));
}

TEST_F(LobbyLinkTest, ServerMakesAPrivateDirectoryAndReplacesOnlyStaleSockets) {
  platform::LobbyServer first;
  QString error;
  ASSERT_TRUE(first.Listen("lobby", &error)) << error.toStdString();
  struct stat st {};
  ASSERT_EQ(lstat(QFile::encodeName(Dir()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(first.SocketPath(), platform::LobbySocketPath("lobby"));

  platform::LobbyServer second;
  EXPECT_FALSE(second.Listen("lobby", &error)) << "a live lobby of the same title is kept";

  // A socket file nobody listens on, as a lobby that was killed leaves it.
  const QString stale = platform::LobbySocketPath("killed lobby");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  qstrncpy(addr.sun_path, QFile::encodeName(stale).constData(), sizeof addr.sun_path);
  // bind creates the file and close leaves it behind; as listen is never called on it, a
  // connection is refused. A new bind on an existing path fails with EADDRINUSE, so Listen has to
  // remove the file first, but must not do so for the live lobby above.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(fd);
  EXPECT_TRUE(second.Listen("killed lobby", &error)) << error.toStdString();
  platform::LocalLobbyLink link;
  EXPECT_TRUE(link.Find("killed lobby"));
}

TEST_F(LobbyLinkTest, FramesGoBothWays) {
  platform::LobbyServer server;
  QString error;
  ASSERT_TRUE(server.Listen(kChineseTitle, &error)) << error.toStdString();
  FrameLog atLobby, atClient;
  Record(server, atLobby);
  int connections = 0;
  QObject::connect(&server, &platform::LobbyServer::clientConnected, [&] { ++connections; });

  platform::LocalLobbyLink link;
  Record(link, atClient);
  EXPECT_FALSE(link.Send(0x303, 0, 0)) << "nothing is sent before the link is open";
  ASSERT_TRUE(link.Find(kChineseTitle));
  EXPECT_TRUE(link.Send(0x303, 0, 0));
  EXPECT_TRUE(link.Send(0x112, 0xF120, 0));
  EXPECT_TRUE(link.Find(kChineseTitle));  // the open link is reused
  EXPECT_TRUE(link.Send(0x467, 0xFFFFFFFF, 0x80000000));
  ASSERT_TRUE(WaitUntil([&] { return atLobby.frames.size() == 3; }));
  EXPECT_EQ(atLobby.frames,
            (QList<LobbyFrame>{{0x303, 0, 0}, {0x112, 0xF120, 0}, {0x467, 0xFFFFFFFF, 0x80000000}}));
  EXPECT_EQ(connections, 1);

  EXPECT_TRUE(server.Send(0x465, 0, 0));
  EXPECT_TRUE(server.Send(0x16, 1, 2));
  ASSERT_TRUE(WaitUntil([&] { return atClient.frames.size() == 2; }));
  EXPECT_EQ(atClient.frames, (QList<LobbyFrame>{{0x465, 0, 0}, {0x16, 1, 2}}));
}

TEST_F(LobbyLinkTest, FramesSplitAcrossWritesAreReassembledOnBothSides) {
  const QByteArray bytes = platform::EncodeLobbyFrame({0x400, 0, 0}) +
                           platform::EncodeLobbyFrame({0x112, 0xF020, 0}) +
                           platform::EncodeLobbyFrame({0x465, 7, 8});
  const QList<LobbyFrame> expected{{0x400, 0, 0}, {0x112, 0xF020, 0}, {0x465, 7, 8}};
  // The first write ends inside the second frame; that frame only completes with the second write,
  // which is made after the first frame has been handed out.
  const QByteArray head = bytes.first(17), tail = bytes.sliced(17);

  platform::LobbyServer server;
  QString error;
  ASSERT_TRUE(server.Listen("lobby", &error)) << error.toStdString();
  FrameLog atLobby;
  Record(server, atLobby);
  // A bare socket lets the test choose where each write ends. 17 bytes are the first frame's 12
  // and 5 of the second; the tail brings its other 7 and the third frame.
  QLocalSocket rawClient;
  rawClient.connectToServer(server.SocketPath());
  ASSERT_TRUE(rawClient.waitForConnected(5000));
  rawClient.write(head);
  // Without the flush both parts could wait in Qt's buffer and leave as one write.
  rawClient.flush();
  ASSERT_TRUE(WaitUntil([&] { return atLobby.frames.size() == 1; }));
  rawClient.write(tail);
  rawClient.flush();
  ASSERT_TRUE(WaitUntil([&] { return atLobby.frames.size() == 3; }));
  EXPECT_EQ(atLobby.frames, expected);

  // The other direction, with a bare listener as the lobby.
  QLocalServer rawLobby;
  // QLocalServer makes no directories; this path works because server.Listen above has created it.
  ASSERT_TRUE(rawLobby.listen(platform::LobbySocketPath("other lobby")));
  platform::LocalLobbyLink link;
  FrameLog atClient;
  Record(link, atClient);
  ASSERT_TRUE(link.Find("other lobby"));
  // A Unix connect completes in the listener's backlog, so Find succeeds before the connection is
  // accepted here.
  ASSERT_TRUE(rawLobby.waitForNewConnection(5000));
  // The socket is a child of rawLobby. Declared after it, the pointer deletes the socket first,
  // which also takes it out of the parent, so it is not deleted twice.
  std::unique_ptr<QLocalSocket> peer(rawLobby.nextPendingConnection());
  peer->write(head);
  peer->flush();
  ASSERT_TRUE(WaitUntil([&] { return atClient.frames.size() == 1; }));
  peer->write(tail);
  peer->flush();
  ASSERT_TRUE(WaitUntil([&] { return atClient.frames.size() == 3; }));
  EXPECT_EQ(atClient.frames, expected);
}

TEST_F(LobbyLinkTest, AGoneLobbyIsNotFoundAndRestoringItEndsTheProgram) {
  testing_support::FakePlatform fake;
  platform::LocalLobbyLink link;
  fake.platform.lobby = &link;
  Client client{fake.platform};
  client.connection.LobbyTitle = kChineseTitle;

  PostToLobby(client, 0x303);  // no lobby has run yet: nothing happens
  EXPECT_FALSE(fake.exit.ended);

  auto server = std::make_unique<platform::LobbyServer>();
  QString error;
  ASSERT_TRUE(server->Listen(kChineseTitle, &error)) << error.toStdString();
  FrameLog atLobby;
  Record(*server, atLobby);
  MinimizeLobbyWindow(client);
  ASSERT_TRUE(WaitUntil([&] { return atLobby.frames.size() == 1; }));
  EXPECT_EQ(atLobby.frames[0], (LobbyFrame{0x112, 0xF020, 0}));
  EXPECT_FALSE(fake.exit.ended);

  // The lobby ends; the client has handled no event since, yet does not take the old link for open.
  server.reset();
  EXPECT_FALSE(link.Send(0x400, 0, 0)) << "writing to a closed peer fails, and raises no SIGPIPE";
  EXPECT_FALSE(link.Find(kChineseTitle));
  // With no lobby to restore, the program ends with code 0, once; PostToLobby in the same position
  // did nothing.
  RestoreLobbyWindow(client);
  EXPECT_TRUE(fake.exit.ended);
  EXPECT_EQ(fake.exit.codes, QList<int>{0});

  // A lobby that comes back under the title is found again.
  platform::LobbyServer again;
  ASSERT_TRUE(again.Listen(kChineseTitle, &error)) << error.toStdString();
  EXPECT_TRUE(link.Find(kChineseTitle));
}

TEST_F(LobbyLinkTest, ALobbyClosingTheLinkIsSeenOnTheEventLoopToo) {
  platform::LobbyServer server;
  QString error;
  ASSERT_TRUE(server.Listen("lobby", &error)) << error.toStdString();
  platform::LocalLobbyLink link;
  ASSERT_TRUE(link.Find("lobby"));
  // Find can return before the server has accepted; without this wait Listen might have no client
  // to drop.
  ASSERT_TRUE(WaitUntil([&] { return server.HasClient(); }));
  server.Listen("lobby", &error);  // listening anew drops the client
  // No Send or Find comes in between: the link has to notice the disconnect by itself.
  ASSERT_TRUE(WaitUntil([&] { return !link.IsOpen(); }));
  EXPECT_FALSE(link.Send(0x400, 0, 0));
  EXPECT_TRUE(link.Find("lobby"));
  EXPECT_TRUE(link.Send(0x400, 0, 0));
}

}  // namespace
