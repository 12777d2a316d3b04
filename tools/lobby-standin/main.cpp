// lobby-standin: a small lobby for development and tests. It listens on the lobby socket of a title,
// starts the table client, prints the frames the client sends and sends the message numbers it is
// given on standard input.

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "platform/lobby_server.h"

namespace {

constexpr char kUsage[] =
    "Usage: lobby-standin --title TITLE [--client PATH] [--] [CLIENT-ARGUMENT...]\n"
    "\n"
    "A development lobby. It listens on the lobby socket of TITLE, then starts the table client with\n"
    "the CLIENT-ARGUMENTs as its arguments (put them after \"--\" when one starts with '-').\n"
    "\n"
    "Options:\n"
    "  --title TITLE   the lobby's title, as the client's command line names it (required)\n"
    "  --client PATH   the client program (default: table-client in this program's directory)\n"
    "  -h, --help      this text\n"
    "\n"
    "Standard output, one line per event, flushed at once:\n"
    "  listening PATH            the socket is ready (printed before the client starts)\n"
    "  client started            the client program runs\n"
    "  connected / disconnected  the client opened / closed the link\n"
    "  recv 0xMSG 0xW 0xL        a frame from the client, numbers in hex; restoring the lobby is\n"
    "                            \"recv 0x112 0xf120 0x0\", minimising it \"recv 0x112 0xf020 0x0\"\n"
    "  sent 0xMSG / unsent 0xMSG a number from standard input was sent / no client was connected\n"
    "  client exited CODE        the client ended by itself (\"client crashed\" on a signal)\n"
    "  client stopped            standard input ended (or SIGTERM or SIGINT came) and the client\n"
    "                            was stopped\n"
    "\n"
    "Standard input: one message number a line, in hex (\"400\" or \"0x400\"); each is sent to the\n"
    "client as the frame (number, 0, 0). Other lines are ignored with a warning.\n"
    "\n"
    "It ends when the client exits (with the client's exit code, 1 when it crashed), or when standard\n"
    "input reaches its end: it then stops the client (SIGTERM, SIGKILL after 3 s) and ends with 0.\n"
    "A SIGTERM or SIGINT to it goes on to the client (SIGKILL after 3 s); it then ends with 128 plus\n"
    "the signal's number.\n"
    "So keep standard input open (a terminal or a pipe) while the client should run.\n"
    "The client's standard output and standard error go to standard error. The client's arguments\n"
    "may hold a password: they are never printed.\n";

// The usage text names this time as 3 s, so the two have to change together.
constexpr int kStopTimeoutMs = 3000;

// SIGTERM and SIGINT reach the event loop through this pipe: a handler may only write.
int signalPipe[2] = {-1, -1};

// Runs between any two steps of the program, so it does no more than write the signal's number as
// one byte. errno is put back because the interrupted code may be about to read it.
void OnSignal(int sig) {
  const int saved = errno;
  const unsigned char n = static_cast<unsigned char>(sig);
  (void)!::write(signalPipe[1], &n, 1);
  errno = saved;
}

bool CatchStopSignals() {
  // Close-on-exec keeps the pipe out of the client. Non-blocking mode keeps the handler from
  // hanging on a full pipe and lets PassSignalOn read until the pipe is empty.
  if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // System calls that a signal interrupts are resumed where the system can do so, instead of
  // failing with EINTR.
  action.sa_flags = SA_RESTART;
  return sigaction(SIGTERM, &action, nullptr) == 0 && sigaction(SIGINT, &action, nullptr) == 0;
}

// Flushed line by line because standard output is buffered in blocks when it is a pipe, and a
// program waiting for an event would not see it in time.
void Say(const QString& line) {
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void Complain(const QString& line) {
  std::fputs(("lobby-standin: " + line + '\n').toUtf8().constData(), stderr);
  std::fflush(stderr);
}

QString Hex(quint32 n) { return QStringLiteral("0x") + QString::number(n, 16); }

struct Options {
  QString title;
  QString client;
  QStringList clientArgs;
};

// Exit code 2 on a usage error. Nothing from the arguments is echoed: a mistyped client argument
// could be the password.
int ParseArguments(const QStringList& args, Options* options, bool* help) {
  *help = false;
  bool haveTitle = false;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--")) {
      // Everything after the "--" belongs to the client as it stands, even a second "--title".
      options->clientArgs += args.mid(i + 1);
      break;
    }
    // Help wins at once: a missing title or a bad option further on is no longer looked at.
    if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
      *help = true;
      return 0;
    }
    if (a == QLatin1String("--title") || a == QLatin1String("--client")) {
      // The next argument is taken as the value whatever it looks like, even when it starts with
      // '-'.
      if (i + 1 >= args.size()) {
        Complain(a + QStringLiteral(" needs a value; see --help"));
        return 2;
      }
      (a == QLatin1String("--title") ? options->title : options->client) = args[++i];
      haveTitle = haveTitle || a == QLatin1String("--title");
      continue;
    }
    if (a.startsWith(QLatin1Char('-'))) {
      Complain(QStringLiteral("unknown option; put the client's arguments after \"--\"; see --help"));
      return 2;
    }
    // A bare word before "--" is the client's too and keeps its place in the order.
    options->clientArgs.append(a);
  }
  if (!haveTitle || options->title.isEmpty()) {
    Complain(QStringLiteral("--title TITLE is required; see --help"));
    return 2;
  }
  return 0;
}

class StandIn {
 public:
  // Both arguments are kept by reference and must outlive this object; main declares them before
  // it.
  StandIn(QCoreApplication& app, const Options& options) : app_(app), options_(options) {}

  // Sets up the socket, standard input and the signals before it starts the client, so the client
  // finds a listening lobby. The result is the exit code: 2 when the socket fails, 127 when the
  // client cannot start, otherwise what the event loop is told to exit with.
  int Run() {
    QString error;
    if (!lobby_.Listen(options_.title, &error)) {
      Complain(error);
      return 2;
    }
    QObject::connect(&lobby_, &platform::LobbyServer::frameReceived, &lobby_,
                     [](quint32 msg, quint32 w, quint32 l) {
                       Say(QStringLiteral("recv %1 %2 %3").arg(Hex(msg), Hex(w), Hex(l)));
                     });
    QObject::connect(&lobby_, &platform::LobbyServer::clientConnected, &lobby_,
                     [] { Say(QStringLiteral("connected")); });
    QObject::connect(&lobby_, &platform::LobbyServer::clientDisconnected, &lobby_,
                     [] { Say(QStringLiteral("disconnected")); });
    Say(QStringLiteral("listening ") + lobby_.SocketPath());

    stdin_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &lobby_);
    QObject::connect(stdin_, &QSocketNotifier::activated, &lobby_, [this] { ReadStdin(); });
    if (CatchStopSignals()) {
      // The notifier turns the handler's byte into an ordinary call from the event loop, where
      // printing and process calls are allowed.
      auto* caught = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &lobby_);
      QObject::connect(caught, &QSocketNotifier::activated, &lobby_, [this] { PassSignalOn(); });
    } else {
      Complain(QStringLiteral("cannot catch SIGTERM and SIGINT; they will not reach the client"));
    }

    const QString program = options_.client.isEmpty()
                                ? QCoreApplication::applicationDirPath() + QStringLiteral("/table-client")
                                : options_.client;
    client_.setProgram(program);
    client_.setArguments(options_.clientArgs);
    client_.setStandardInputFile(QProcess::nullDevice());  // the numbers on our stdin are for us
    // The client's standard error passes straight through, while its standard output is captured
    // for ForwardOutput.
    client_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Our standard output carries the event lines; the client's goes to standard error.
    QObject::connect(&client_, &QProcess::readyReadStandardOutput, &lobby_, [this] { ForwardOutput(); });
    QObject::connect(&client_, &QProcess::finished, &lobby_,
                     [this](int code, QProcess::ExitStatus status) { ClientFinished(code, status); });
    client_.start();
    // Waits without a time limit until the program runs or has failed to start. 127 is also the
    // shell's code for a command it cannot find.
    if (!client_.waitForStarted(-1)) {
      Complain(QStringLiteral("cannot start %1: %2").arg(program, client_.errorString()));
      return 127;
    }
    Say(QStringLiteral("client started"));
    return app_.exec();
  }

 private:
  void ForwardOutput() {
    const QByteArray out = client_.readAllStandardOutput();
    std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
    std::fflush(stderr);
  }

  void ClientFinished(int code, QProcess::ExitStatus status) {
    // Picks up output that arrived after the last readyRead signal.
    ForwardOutput();
    lobby_.Drain();  // what the client sent just before it ended
    // Asked first, because QProcess reports a client ended by a signal as crashed, even when the
    // signal came from here. A stop by SIGTERM (15) gives 143, by SIGINT (2) 130, and by the end
    // of standard input 0.
    if (stopping_) {
      Say(QStringLiteral("client stopped"));
      app_.exit(signal_ != 0 ? 128 + signal_ : 0);
    } else if (status == QProcess::CrashExit) {
      Say(QStringLiteral("client crashed"));
      app_.exit(1);
    } else {
      Say(QStringLiteral("client exited %1").arg(code));
      app_.exit(code);
    }
  }

  // A read may end in the middle of a line, so the bytes gather in pending_ and complete lines are
  // cut off its front. "40" followed by "0\n" is the one number 400.
  void ReadStdin() {
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
      // At its end standard input stays readable, so an enabled notifier would fire without pause.
      // A last line without a newline still counts and is sent before the client is stopped.
      stdin_->setEnabled(false);
      if (!pending_.isEmpty()) HandleLine(pending_);
      pending_.clear();
      StopClient();
      return;
    }
    pending_.append(chunk, n);
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
      HandleLine(pending_.left(end));
      pending_.remove(0, end + 1);
    }
  }

  void HandleLine(const QByteArray& raw) {
    // Trimming also removes the carriage return of a line that ends in "\r\n".
    QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty()) return;
    if (line.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) line = line.mid(2);
    // Eight hex digits are the most a quint32 can hold, so the conversion below cannot overflow. A
    // bare "0x" is empty by now and is refused.
    const bool hex = !line.isEmpty() && line.size() <= 8 &&
                     std::all_of(line.begin(), line.end(), [](QChar c) {
                       const char16_t u = c.unicode();
                       return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
                     });
    if (!hex) {
      Complain(QStringLiteral("ignored a line that is not a hex number of up to 8 digits"));
      return;
    }
    const quint32 msg = line.toUInt(nullptr, 16);
    // Prints the number as it was understood, so the input "0400" shows as "sent 0x400".
    Say((lobby_.Send(msg, 0, 0) ? QStringLiteral("sent ") : QStringLiteral("unsent ")) + Hex(msg));
  }

  // The client gets the signal the stand-in got, so a stopped stand-in leaves no client behind.
  void PassSignalOn() {
    unsigned char n = 0;
    while (::read(signalPipe[0], &n, 1) == 1) signal_ = n;
    // The pipe is emptied before this check, or its notifier would keep firing. A second signal is
    // not passed on, but its number is already in signal_ and so decides the exit code.
    if (stopping_) return;
    stopping_ = true;
    // No finished signal will come from a client that is not running, so the loop has to be ended
    // here.
    if (client_.state() == QProcess::NotRunning) {
      app_.exit(128 + signal_);
      return;
    }
    ::kill(static_cast<pid_t>(client_.processId()), signal_);
    // A timer instead of a wait keeps the event loop running, so frames the client sends while it
    // closes are still printed. The client may have ended by then, hence the check.
    QTimer::singleShot(kStopTimeoutMs, &lobby_, [this] {
      if (client_.state() != QProcess::NotRunning) client_.kill();
    });
  }

  void StopClient() {
    // Set before the client is told to end: finished is emitted from inside the waits below, and
    // ClientFinished must already see that the stop was intended.
    stopping_ = true;
    if (client_.state() == QProcess::NotRunning) {
      app_.exit(0);
      return;
    }
    client_.terminate();
    // Blocks the event loop for up to 3 s. The exit code is set by ClientFinished, not here.
    if (!client_.waitForFinished(kStopTimeoutMs)) {
      client_.kill();
      client_.waitForFinished(-1);
    }
  }

  QCoreApplication& app_;
  const Options& options_;
  platform::LobbyServer lobby_;
  QProcess client_;
  // Owned by lobby_, its parent; kept so that ReadStdin can switch it off.
  QSocketNotifier* stdin_ = nullptr;
  // The start of a line whose newline has not been read yet.
  QByteArray pending_;
  // Never goes back to false: once a stop has begun, the client's end counts as wanted.
  bool stopping_ = false;
  int signal_ = 0;  // the SIGTERM or SIGINT passed on to the client
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Options options;
  bool help = false;
  // An error has already been reported by ParseArguments, so the code is simply passed on. Help
  // comes back as 0 with the flag set and must be checked before the options are used, since the
  // title may be missing.
  if (const int code = ParseArguments(QCoreApplication::arguments(), &options, &help); code != 0)
    return code;
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  StandIn standIn(app, options);
  return standIn.Run();
}
