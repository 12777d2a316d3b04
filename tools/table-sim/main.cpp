// A local table server for development: listens on 127.0.0.1, answers the client's login by seating
// it at a table with three scripted players, then plays a game of hands with them, and prints a
// line for every packet the client sends and every step of the game. With --watch it serves a
// spectator instead: four scripted players in a running hand, then the next one.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "chat_script.h"
#include "game_script.h"
#include "restore_script.h"
#include "scripted_server.h"
#include "spectator_script.h"

namespace {

void Print(const QString& line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  // Standard output is block-buffered when it goes to a pipe or a file; the flush makes each line
  // appear at once.
  std::fflush(stdout);
}

// Needs a packet of at least seven bytes, as the seat is read at index 6.
QString Describe(const QByteArray& packet) {
  const int command = static_cast<uint8_t>(packet[3]);
  QString line = QStringLiteral("packet command %1 seat %2").arg(command).arg(static_cast<uint8_t>(packet[6]));
  if (command == 18) {
    // The account only: the password that follows it is never printed.
    line += QStringLiteral(" login account ") + QString::fromLatin1(packet.mid(16, 16).constData());
  }
  // The text is cut at its first zero byte and shown in hex, so whatever bytes the client sends
  // stay on one printable line. A packet that ends before byte 16 gives an empty text, as split
  // still returns one part.
  if (command == 19) line += QStringLiteral(" text ") + QString::fromLatin1(packet.mid(16).split('\0').first().toHex());
  return line;
}

}  // namespace

// Reads and checks the options, then wires the server's callbacks to either the game or the
// spectator script and hands over to the event loop. A bad option value exits with 2, and a port
// that cannot be opened with 1.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Local table server for the table client: a game of hands with three bots. A hand is won with four "
      "sets and a pair, the wild tile standing for any tile; the rules and the scoring are in "
      "tools/table-sim/README.md."));
  parser.addHelpOption();
  QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (below 32768)."),
                                QStringLiteral("port"), QStringLiteral("27015"));
  parser.addOption(portOption);
  QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the walls, the dice, the first dealer and the bots; the same seed plays the same game."),
                                QStringLiteral("seed"), QStringLiteral("1"));
  parser.addOption(seedOption);
  QCommandLineOption seatOnlyOption(QStringLiteral("seat-only"),
                                    QStringLiteral("Seat the client and play no hand: the table stays quiet."));
  parser.addOption(seatOnlyOption);
  QCommandLineOption watchOption(QStringLiteral("watch"),
                                 QStringLiteral("Serve a spectator: the user id that ends the spectator's command line."),
                                 QStringLiteral("user id"));
  parser.addOption(watchOption);
  QCommandLineOption handsOption(QStringLiteral("hands"), QStringLiteral("Hands in a game; the table breaks up after them."),
                                 QStringLiteral("count"), QStringLiteral("8"));
  parser.addOption(handsOption);
  QCommandLineOption idleOption(QStringLiteral("idle-limit"),
                                QStringLiteral("Turn time-outs in a row after which the client hides itself; 0 never."),
                                QStringLiteral("count"), QStringLiteral("0"));
  parser.addOption(idleOption);
  QCommandLineOption winDemoOption(QStringLiteral("win-demo"),
                                   QStringLiteral("Deal the first hand so that the player wins it by discarding what it draws."));
  parser.addOption(winDemoOption);
  parser.process(app);
  const bool seatOnly = parser.isSet(seatOnlyOption);
  bool ok = false;
  // Each conversion overwrites ok, so it has to be tested before the next option is read.
  const int port = parser.value(portOption).toInt(&ok);
  if (!ok || port <= 0 || port > 32767) {
    std::fputs("table-sim: the port must be 1 to 32767\n", stderr);
    return 2;
  }
  // An unsigned conversion, so a negative seed is refused as well as text.
  const quint32 seed = parser.value(seedOption).toUInt(&ok);
  if (!ok) {
    std::fputs("table-sim: the seed must be a number\n", stderr);
    return 2;
  }

  const int hands = parser.value(handsOption).toInt(&ok);
  if (!ok || hands < 1) {
    std::fputs("table-sim: the hands must be a number from 1\n", stderr);
    return 2;
  }
  const int idleLimit = parser.value(idleOption).toInt(&ok);
  if (!ok || idleLimit < 0 || idleLimit > 255) {
    std::fputs("table-sim: the idle limit must be 0 to 255\n", stderr);
    return 2;
  }

  const bool watch = parser.isSet(watchOption);
  // Without --watch the value is empty and the conversion fails, which is why ok counts below only
  // when watch is set.
  const quint64 watchedId = parser.value(watchOption).toULongLong(&ok);
  if (watch && !ok) {
    std::fputs("table-sim: the watched user id must be a number\n", stderr);
    return 2;
  }

  testing_support::ScriptedServer server(static_cast<quint16>(port));
  if (!server.Listening()) {
    std::fprintf(stderr, "table-sim: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  Print(QStringLiteral("listening %1").arg(server.Port()));
  // How many of the server's packets have been printed and passed on; a hand keeps its own index
  // into the same list.
  qsizetype shown = 0;
  table_sim::GameScript::Options options;
  options.seed = seed;
  options.hands = hands;
  options.idleLimit = idleLimit;
  options.winDemo = parser.isSet(winDemoOption);
  options.seatOnly = seatOnly;
  table_sim::GameScript game(server, options);
  game.log = Print;
  // The action runs later from the event loop and not inside the call that asked for it.
  game.later = [](int ms, std::function<void()> action) { QTimer::singleShot(ms, std::move(action)); };
  constexpr int kHandStartDelayMs = 3000;
  // A spectator's login is answered, the table entered and the running hand sent; then one step of
  // the table at a time, spaced so that the client's one-second discard and two-second claim pauses
  // keep up.
  std::unique_ptr<table_sim::SpectatorScript> watched;
  QTimer steps;
  steps.setSingleShot(true);
  // Plays one step and starts the single-shot timer again, so steps cannot overlap. Leaving
  // without a restart, when the client is gone or both hands are played, stops the sequence for
  // good. watched is set by then, because the timer is first started right after the script is
  // made.
  QObject::connect(&steps, &QTimer::timeout, [&] {
    if (!server.Connected()) {
      Print(QStringLiteral("spectator: the client left"));
      return;
    }
    // Read before and after NextStep, so the difference is the number of claims that this step
    // made.
    const int claims = watched->OthersClaims();
    const QByteArray step = watched->NextStep();
    // An empty step sends nothing, but the timer still goes on to the next one.
    if (!step.isEmpty()) server.Send(step);
    if (watched->Finished()) {
      Print(QStringLiteral("spectator: both hands played"));
      return;
    }
    // A step without a claim waits 1300 ms and one with a single claim 1300 + 2000 = 3300 ms.
    steps.start(1300 + 2000 * (watched->OthersClaims() - claims));
  });
  // Handles every packet not yet shown, oldest first, and then tells the game once that the batch
  // is read. With --watch the game object exists but is given no packets.
  server.onPacket = [&] {
    while (shown < server.Packets().size()) {
      // The index moves on before the packet is handled, so a nested call would not handle it
      // twice.
      const QByteArray& packet = server.Packets()[shown++];
      Print(Describe(packet));
      if (watch) {
        // Only the first login makes a script; a second one would otherwise replace the running
        // hand and start it anew.
        if (packet[3] == 18 && !watched) {
          watched = std::make_unique<table_sim::SpectatorScript>(watchedId, seed);
          watched->log = Print;
          server.Send(watched->LoginAnswer());
          steps.start(kHandStartDelayMs);
        }
        continue;
      }
      table_sim::OnChatPacket(server, packet);
      game.OnPacket(packet);
    }
    if (!watch) game.OnPacketsRead();
  };
  server.onConnection = [&] { Print(QStringLiteral("client connected")); };
  // The callbacks hold references to locals of main, which stay alive because the event loop runs
  // inside it.
  return app.exec();
}
