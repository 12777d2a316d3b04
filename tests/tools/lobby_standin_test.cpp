#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/lobby_socket.h"
#include "scoped_runtime_dir.h"
#include "wait_until.h"

using platform::LobbyFrame;
using testing_support::WaitUntil;

namespace {

const QString kTitle = QStringLiteral("测试大厅 1");
// Characters outside ASCII show that arguments survive the conversion to and from UTF-8, and the
// text is distinctive enough to search for in all output.
const QString kPassword = QStringLiteral("s3cret-密码");

// The stand-in as a real process with its own runtime directory, which this test process shares so
// that a LocalLobbyLink here finds it.
class LobbyStandinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_.isValid());
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("MJ_FAKE_CLIENT_ARGS", ArgsFile());
    QObject::connect(&standin_, &QProcess::readyReadStandardOutput,
                     [this] { out_ += QString::fromUtf8(standin_.readAllStandardOutput()); });
    QObject::connect(&standin_, &QProcess::readyReadStandardError,
                     [this] { err_ += QString::fromUtf8(standin_.readAllStandardError()); });
  }
  void TearDown() override {
    if (standin_.state() != QProcess::NotRunning) {
      standin_.kill();
      standin_.waitForFinished();
    }
  }

  QString ArgsFile() const { return runtime_.path() + "/client-args"; }

  // The environment is applied here and not in SetUp, so a test can still add variables to env_
  // before calling it. Everything in clientArgs goes after "--".
  void Start(const QStringList& clientArgs) {
    standin_.setProcessEnvironment(env_);
    standin_.start(LOBBY_STANDIN_PATH, QStringList{"--title", kTitle, "--client", FAKE_TABLE_CLIENT_PATH,
                                                   "--"} + clientArgs);
    ASSERT_TRUE(standin_.waitForStarted());
  }
  bool OutHas(const QString& text) const { return out_.contains(text); }
  bool Ended() const { return standin_.state() == QProcess::NotRunning; }

  testing_support::ScopedRuntimeDir runtime_;
  QProcessEnvironment env_;
  QProcess standin_;
  QString out_, err_;
};

TEST_F(LobbyStandinTest, StartsTheClientAndCarriesFramesBothWays) {
  // The list covers what a careless relay would damage: an argument that looks like an option, one
  // with a space, one outside ASCII and an empty one at the end.
  const QStringList clientArgs{"player", "-x", "two words", kPassword, ""};
  Start(clientArgs);
  ASSERT_TRUE(WaitUntil([&] { return OutHas("client started\n") && err_.contains("fake client ready"); }))
      << out_.toStdString() << err_.toStdString();
  EXPECT_TRUE(out_.startsWith("listening " + platform::LobbySocketPath(kTitle) + "\n")) << out_.toStdString();

  // No link exists yet, so a valid number is reported as unsent, while a line that is not hex is
  // only complained about on standard error.
  standin_.write("400\nnot hex\n");
  ASSERT_TRUE(WaitUntil([&] { return OutHas("unsent 0x400\n") && err_.contains("ignored a line"); }));

  platform::LocalLobbyLink link;
  QList<LobbyFrame> atClient;
  link.onFrame = [&](quint32 m, quint32 w, quint32 l) { atClient.append({m, w, l}); };
  ASSERT_TRUE(link.Find(kTitle));
  ASSERT_TRUE(WaitUntil([&] { return OutHas("connected\n"); }));
  link.Send(0x303, 0, 0);
  link.Send(0x112, 0xF120, 0);
  link.Send(0x112, 0xF020, 0);
  // Waiting for the last of the three frames is enough: the stream keeps their order, so the
  // earlier two must be printed by then.
  ASSERT_TRUE(WaitUntil([&] { return OutHas("recv 0x112 0xf020 0x0\n"); })) << out_.toStdString();
  EXPECT_TRUE(OutHas("recv 0x303 0x0 0x0\nrecv 0x112 0xf120 0x0\nrecv 0x112 0xf020 0x0\n"))
      << out_.toStdString();

  // Three spellings of a number are accepted: with the 0x prefix, without it, and in capitals with
  // spaces around it. The last is also the largest value a 32-bit field can hold.
  standin_.write("0x465\n16\n  FFFFFFFF  \n");
  ASSERT_TRUE(WaitUntil([&] { return atClient.size() == 3 && OutHas("sent 0xffffffff\n"); }));
  EXPECT_EQ(atClient, (QList<LobbyFrame>{{0x465, 0, 0}, {0x16, 0, 0}, {0xFFFFFFFF, 0, 0}}));
  EXPECT_TRUE(OutHas("sent 0x465\nsent 0x16\nsent 0xffffffff\n")) << out_.toStdString();

  // The end of its input stops the client and the stand-in.
  standin_.closeWriteChannel();
  ASSERT_TRUE(WaitUntil([&] { return Ended(); }));
  EXPECT_EQ(standin_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(standin_.exitCode(), 0);
  EXPECT_TRUE(out_.endsWith("client stopped\n")) << out_.toStdString();

  QFile args(ArgsFile());
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  // The fake client ends each argument with a NUL, while join only puts one between them, hence
  // the extra one. The empty last argument makes the file end in two NULs.
  EXPECT_EQ(args.readAll(), clientArgs.join(QChar(0)).toUtf8() + '\0') << "arguments reach the client unchanged";
  EXPECT_FALSE(out_.contains(kPassword) || err_.contains(kPassword)) << "the client's arguments are never printed";
}

TEST_F(LobbyStandinTest, EndsWithTheClientAndReportsWhatItSentLast) {
  // The client sends a frame and exits at once, before the stand-in has even accepted it.
  env_.insert("MJ_FAKE_CLIENT_SOCKET", platform::LobbySocketPath(kTitle));
  env_.insert("MJ_FAKE_CLIENT_EXIT", "3");
  Start({kPassword});
  ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << out_.toStdString();
  EXPECT_EQ(standin_.exitCode(), 3);
  EXPECT_TRUE(out_.endsWith("recv 0x112 0xf120 0x0\nclient exited 3\n") ||
              out_.endsWith("recv 0x112 0xf120 0x0\ndisconnected\nclient exited 3\n"))
      << out_.toStdString();
  EXPECT_FALSE(QFile::exists(platform::LobbySocketPath(kTitle))) << "the socket file goes with it";
}

// A stand-in stopped by a signal takes the client with it: it passes the signal on and ends once
// the client has ended (a stand-in killed by the signal itself would leave the client running).
TEST_F(LobbyStandinTest, PassesSigtermAndSigintOnToTheClient) {
  // Both rounds use the same process object and buffers. Without the clearing, the second round
  // would find "client started" from the first and send its signal too early.
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    out_.clear();
    err_.clear();
    Start({});
    ASSERT_TRUE(WaitUntil([&] { return OutHas("client started\n") && err_.contains("fake client ready"); }));
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(standin_.processId()), sig), 0);
    ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << out_.toStdString();
    EXPECT_LT(took.elapsed(), 2500) << "the client ended by the signal, not by the kill after 3 s";
    EXPECT_EQ(standin_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(standin_.exitCode(), 128 + sig);
    EXPECT_TRUE(out_.endsWith("client stopped\n")) << out_.toStdString();
  }
}

TEST_F(LobbyStandinTest, RefusesBadArgumentsWithoutEchoingThem) {
  // The password appears in two places a complaint could repeat it: after "--" when the title is
  // missing, and as the unknown option itself.
  struct Row {
    QStringList args;
    const char* complaint;
  } rows[] = {
      {{"--", "player", kPassword}, "--title TITLE is required"},
      {{"--title", kTitle, "-" + kPassword}, "unknown option"},
      {{"--title"}, "needs a value"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.complaint);
    QProcess p;
    p.start(LOBBY_STANDIN_PATH, r.args);
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 2);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(r.complaint)) << err.toStdString();
    EXPECT_FALSE(err.contains(kPassword));
  }
}

}  // namespace
