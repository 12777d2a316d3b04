/*
 * Answers each loopback connection once from a table keyed by the request path, query string
 * included. Serve fills the table, and Answer looks the path up when the request line arrives.
 */
#include "http_server.h"

#include <QTcpSocket>

namespace testing_support {

HttpServer::HttpServer() {
  listen(QHostAddress::LocalHost, 0);
  connect(this, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

void HttpServer::Serve(const QString& path, const QByteArray& body, const QByteArray& type) {
  pages_[path] = {body, type};
}

void HttpServer::Answer(QTcpSocket* socket) {
  // readyRead can come before a whole line is there, and again for the headers after it; the
  // property keeps those from getting a second answer.
  if (!socket->canReadLine() || socket->property("answered").toBool()) return;
  const QList<QByteArray> line = socket->readLine().trimmed().split(' ');
  // "GET /a HTTP/1.0" gives "/a"; a line without a space gives an empty path, which is recorded
  // too.
  const QString path = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
  requests.append(path);
  socket->setProperty("answered", true);
  const auto it = pages_.constFind(path);
  const bool found = it != pages_.constEnd();
  const QByteArray body = found ? it->body : QByteArray("<html><body>missing</body></html>");
  const QByteArray type = found ? it->type : QByteArray("text/html");
  socket->write((found ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n") + QByteArray("Content-Type: ") + type +
                "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  // Closes only after the pending bytes are written.
  socket->disconnectFromHost();
}

}  // namespace testing_support
