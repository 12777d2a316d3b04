// The client started as scripts/run.sh starts it (table-sim, then lobby-standin with the client's
// command line) on a display of its own, with the audio driver left to SDL: a machine without a
// sound card or a GPU gets a few lines on standard error, not pages of library noise.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "wait_until.h"

namespace {

using testing_support::WaitUntil;

// What one start may print before the table window shows: no audio device, the engine's sandbox
// off when run as root, and room for one or two more of the kind.
constexpr int kMostLinesBeforeTheTable = 5;

struct Program {
  QProcess process;
  QByteArray out, err;

  explicit Program(const QProcessEnvironment& env) {
    process.setProcessEnvironment(env);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] { out += process.readAllStandardOutput(); });
    QObject::connect(&process, &QProcess::readyReadStandardError, [this] { err += process.readAllStandardError(); });
  }
  ~Program() {
    process.closeWriteChannel();
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(10000)) process.kill();
    process.waitForFinished(2000);
  }
};

// table-sim on a free port: a taken one makes it end at once, and another is tried.
int StartTableSim(Program& sim) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int port = 20000 + QRandomGenerator::global()->bounded(12000);
    sim.out.clear();
    sim.process.start(TABLE_SIM_PATH, {"--port", QString::number(port)});
    if (!sim.process.waitForStarted()) return 0;
    if (WaitUntil([&] { return sim.out.contains("listening") || sim.process.state() == QProcess::NotRunning; }, 10000) &&
        sim.out.contains("listening"))
      return port;
    sim.process.waitForFinished(2000);
  }
  return 0;
}

TEST(QuietStart, AtMostAFewLinesOnStandardErrorBeforeTheTableShows) {
  const QString xvfbRun = QStandardPaths::findExecutable("xvfb-run");
  if (xvfbRun.isEmpty()) GTEST_SKIP() << "no xvfb-run";
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // As a user's terminal has it: a real display, SDL's own choice of audio driver, Qt's own logging.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "SDL_AUDIODRIVER", "QT_LOGGING_RULES", "DISPLAY", "WAYLAND_DISPLAY"})
    env.remove(name);
  env.insert("XDG_RUNTIME_DIR", runtime.path());

  Program sim(env);
  const int port = StartTableSim(sim);
  ASSERT_GT(port, 0) << "table-sim found no free port";
  Program lobby(env);
  const QString line = QStringLiteral("player1$secret$127.0.0.1$%1$东风厅$0$$0$$$0$Selvarin$$0$0$").arg(port);
  lobby.process.start(xvfbRun, {"-a", LOBBY_STANDIN_PATH, "--title", "Selvarin", "--client", TABLE_CLIENT_PATH, "--", line});
  ASSERT_TRUE(lobby.process.waitForStarted());

  // The table window is restored once the server has seated the player; the client then minimises
  // the lobby, which the stand-in prints.
  ASSERT_TRUE(WaitUntil([&] { return lobby.out.contains("recv 0x112 0xf020"); }, 120000))
      << lobby.out.constData() << lobby.err.constData();
  // The client writes its standard error straight into our pipe, so every line written before the
  // minimise frame is in the pipe now: one pass of the event loop reads it.
  QCoreApplication::processEvents();
  EXPECT_LE(lobby.err.count('\n'), kMostLinesBeforeTheTable) << lobby.err.constData();
  if (!QFile::exists("/dev/snd")) { EXPECT_TRUE(lobby.err.contains("sound: no audio device")) << "said once"; }
}

}  // namespace
