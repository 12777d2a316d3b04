// A bare Qt window showing the table picture: what a table costs when it does nothing at all.
//   bare-window [--connect PORT]   with a port, it also connects to 127.0.0.1:PORT once shown

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTcpSocket>
#include <QTimer>

#include "platform/resources.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--connect"));
  const quint16 port = at > 0 && at + 1 < args.size() ? args[at + 1].toUShort() : 0;
  QPixmap table;
  table.loadFromData(platform::ResourceFile(QStringLiteral("table_1024.gif")), "GIF");
  QLabel window;
  window.setPixmap(table);
  window.show();
  QTcpSocket socket;
  if (port) QTimer::singleShot(0, &socket, [&] { socket.connectToHost(QStringLiteral("127.0.0.1"), port); });
  QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { socket.readAll(); });
  return app.exec();
}
