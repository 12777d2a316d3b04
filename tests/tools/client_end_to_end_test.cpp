// The real programs on loopback: the lobby stand-in starts the real table client, which connects to
// a scripted game server in this process.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "scripted_server.h"
#include "wait_until.h"

namespace {

using testing_support::ScriptedServer;
using testing_support::WaitUntil;

struct ClientEndToEnd : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("SDL_AUDIODRIVER", "dummy");
    lobby.setProcessEnvironment(env);
    QObject::connect(&lobby, &QProcess::readyReadStandardOutput, [this] { out += lobby.readAllStandardOutput(); });
    const QString line = QStringLiteral("player1$secret-pw$127.0.0.1$%1$东风厅$0$$0$$$0$Selvarin$$0$0$").arg(server.Port());
    lobby.start(LOBBY_STANDIN_PATH, {"--title", "Selvarin", "--client", TABLE_CLIENT_PATH, "--", line});
    ASSERT_TRUE(lobby.waitForStarted());
  }
  void TearDown() override {
    lobby.closeWriteChannel();  // the stand-in stops the client and ends
    if (!lobby.waitForFinished(5000)) lobby.kill();
  }
  // The newline is part of the search, so a line still being received does not count, nor does one
  // that merely starts with the text. The count is over everything printed since the start; a
  // repeated message therefore needs times raised.
  bool Saw(const QByteArray& line, int times = 1) { return out.count(line + '\n') >= times; }
  void Tell(const char* hex) { lobby.write(QByteArray(hex) + '\n'); }

  qint64 ClientPid() {
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
      QFile stat("/proc/" + entry + "/stat");
      if (!stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray s = stat.readAll();
      // The process name stands in brackets and may itself hold spaces, so the split begins after
      // the last bracket. From "812 (table-client) S 800 ..." it leaves "S", "800" and so on,
      // which puts the parent's id at index 1.
      const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
      if (s.contains("(table-client)") && fields.size() > 1 && fields[1].toLongLong() == lobby.processId())
        return entry.toLongLong();
    }
    return 0;
  }

  QTemporaryDir runtime;
  ScriptedServer server;
  QProcess lobby;
  QByteArray out;
};

TEST_F(ClientEndToEnd, ConnectsLogsInAndAnswersTheLobby) {
  ASSERT_TRUE(WaitUntil([&] { return server.Packets().size() == 1; }, 20000)) << out.constData();
  // The stand-in prints what it received in its own time.
  ASSERT_TRUE(WaitUntil([&] { return Saw("recv 0x303 0x0 0x0"); }));
  ASSERT_TRUE(Saw("recv 0x16 0x0 0x0")) << "connect posted while connecting";
  EXPECT_LT(out.indexOf("recv 0x16"), out.indexOf("recv 0x303"));
  const QByteArray login = server.Packets()[0];
  ASSERT_EQ(login.size(), 272);
  // The explicit length keeps the leading NUL bytes, which would otherwise end the literal at
  // once. 0x12 is the 18 checked on the second login below.
  EXPECT_EQ(login.mid(0, 4), QByteArray("\0\0\0\x12", 4));
  EXPECT_EQ(login[14], 1);
  EXPECT_EQ(login.mid(16, 8), QByteArray("player1\0", 8));
  EXPECT_EQ(login.mid(32, 10), QByteArray("secret-pw\0", 10));

  const qint64 pid = ClientPid();
  ASSERT_GT(pid, 0);
  QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
  ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
  EXPECT_FALSE(cmdline.readAll().contains("secret-pw")) << "the password left in the process list";

  Tell("465");  // no hand in progress
  ASSERT_TRUE(WaitUntil([&] { return Saw("recv 0x400 0x0 0x0"); }));
  Tell("303");  // the login is not answered yet
  ASSERT_TRUE(WaitUntil([&] { return Saw("recv 0x466 0x0 0x0"); }));

  Tell("400");  // leave the table
  // The answer to 465 already printed this line once, so only a second copy shows that the client
  // answered the leave.
  ASSERT_TRUE(WaitUntil([&] { return server.Packets().size() == 2 && Saw("recv 0x400 0x0 0x0", 2); }));
  QByteArray leave(272, '\0');
  leave[3] = 16;
  EXPECT_EQ(server.Packets()[1], leave);
  ASSERT_TRUE(WaitUntil([&] { return !server.Connected(); }));

  Tell("16");  // connect again with a fresh login
  // The server keeps its packets across connections: the first login and the leave come before
  // this one, so the new login is at index 2.
  ASSERT_TRUE(WaitUntil([&] { return server.Connections() == 2 && server.Packets().size() == 3; }, 20000));
  EXPECT_EQ(server.Packets()[2][3], 18);
}

}  // namespace
