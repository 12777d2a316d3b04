#pragma once
// A small HTTP/1.0 server on 127.0.0.1 for the web panel tests: answers each path from its table
// (404 for the rest), records the paths asked for, and closes each connection after the answer.

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTcpServer>

namespace testing_support {

class HttpServer final : public QTcpServer {
 public:
  HttpServer();
  quint16 Port() const { return serverPort(); }
  QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path); }
  // The body and content type served for a path.
  void Serve(const QString& path, const QByteArray& body, const QByteArray& type = "text/html; charset=utf-8");
  QStringList requests;

 private:
  void Answer(QTcpSocket* socket);
  struct Page {
    QByteArray body, type;
  };
  QMap<QString, Page> pages_;
};

}  // namespace testing_support
