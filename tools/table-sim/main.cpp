// A local table server for development: listens on 127.0.0.1, answers the client's login by seating
// it at a table with three scripted players, then plays a hand with them, and prints a line for
// every packet the client sends and every step of the hand. With --watch it serves a spectator
// instead: four scripted players in a running hand, then the next one.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "chat_script.h"
#include "hand_script.h"
#include "restore_script.h"
#include "scripted_server.h"
#include "seating_script.h"
#include "spectator_script.h"

namespace {

void Print(const QString& line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  std::fflush(stdout);
}

QString Describe(const QByteArray& packet) {
  const int command = static_cast<uint8_t>(packet[3]);
  QString line = QStringLiteral("packet command %1 seat %2").arg(command).arg(static_cast<uint8_t>(packet[6]));
  if (command == 18) {
    // The account only: the password that follows it is never printed.
    line += QStringLiteral(" login account ") + QString::fromLatin1(packet.mid(16, 16).constData());
  }
  if (command == 19) line += QStringLiteral(" text ") + QString::fromLatin1(packet.mid(16).split('\0').first().toHex());
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Local table server for the table client."));
  parser.addHelpOption();
  QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (below 32768)."),
                                QStringLiteral("port"), QStringLiteral("27015"));
  parser.addOption(portOption);
  QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed of the wall, the dice and the dealer; the same seed plays the same hand."),
                                QStringLiteral("seed"), QStringLiteral("1"));
  parser.addOption(seedOption);
  QCommandLineOption seatOnlyOption(QStringLiteral("seat-only"),
                                    QStringLiteral("Seat the client and play no hand: the table stays quiet."));
  parser.addOption(seatOnlyOption);
  QCommandLineOption watchOption(QStringLiteral("watch"),
                                 QStringLiteral("Serve a spectator: the user id that ends the spectator's command line."),
                                 QStringLiteral("user id"));
  parser.addOption(watchOption);
  parser.process(app);
  const bool seatOnly = parser.isSet(seatOnlyOption);
  bool ok = false;
  const int port = parser.value(portOption).toInt(&ok);
  if (!ok || port <= 0 || port > 32767) {
    std::fputs("table-sim: the port must be 1 to 32767\n", stderr);
    return 2;
  }
  const quint32 seed = parser.value(seedOption).toUInt(&ok);
  if (!ok) {
    std::fputs("table-sim: the seed must be a number\n", stderr);
    return 2;
  }

  const bool watch = parser.isSet(watchOption);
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
  qsizetype shown = 0;
  std::unique_ptr<table_sim::HandScript> hand;
  quint32 handsDealt = 0;
  // The seating puts the local account at server seat 2 (seat bit 4); the hand starts once the
  // client has had time to lay out the seated table.
  constexpr uint8_t kPlayerBit = 4;
  constexpr int kHandStartDelayMs = 3000;
  // A spectator's login gets the running hand, then one step of the table at a time, spaced so
  // that the client's one-second discard and two-second claim pauses keep up.
  std::unique_ptr<table_sim::SpectatorScript> watched;
  QTimer steps;
  steps.setSingleShot(true);
  QObject::connect(&steps, &QTimer::timeout, [&] {
    if (!server.Connected()) {
      Print(QStringLiteral("spectator: the client left"));
      return;
    }
    const int claims = watched->OthersClaims();
    const QByteArray step = watched->NextStep();
    if (!step.isEmpty()) server.Send(step);
    if (watched->Finished()) {
      Print(QStringLiteral("spectator: both hands played"));
      return;
    }
    steps.start(1300 + 2000 * (watched->OthersClaims() - claims));
  });
  server.onPacket = [&] {
    while (shown < server.Packets().size()) {
      const QByteArray& packet = server.Packets()[shown++];
      Print(Describe(packet));
      if (watch) {
        if (packet[3] == 18 && !watched) {
          watched = std::make_unique<table_sim::SpectatorScript>(watchedId, seed);
          watched->log = Print;
          server.Send(watched->Snapshot());
          steps.start(kHandStartDelayMs);
        }
        continue;
      }
      table_sim::OnChatPacket(server, packet);
      if (packet[3] == 18 && !hand) {
        server.Send(SeatingPackets(QString::fromLatin1(packet.mid(16, 16).constData())));
        hand = std::make_unique<table_sim::HandScript>(server, kPlayerBit, seed);
        hand->log = Print;
        if (!seatOnly) QTimer::singleShot(kHandStartDelayMs, [&] { hand->Start(); });
      }
      if (hand && !seatOnly && table_sim::IsReconnect(packet)) server.Send(table_sim::RestorePackets(*hand, kPlayerBit));
      // The player's ready after a finished hand deals the next one from the following seed.
      if (hand && hand->Finished() && packet[3] == 16 && packet[15] == 1) {
        hand = std::make_unique<table_sim::HandScript>(server, kPlayerBit, seed + ++handsDealt);
        hand->log = Print;
        QTimer::singleShot(kHandStartDelayMs, [&] { hand->Start(); });
      }
    }
    if (hand && !seatOnly) hand->OnClientPackets();
  };
  server.onConnection = [&] { Print(QStringLiteral("client connected")); };
  return app.exec();
}
