// A bare Qt window showing the table picture: what a table costs when it does nothing at all.

#include <QApplication>
#include <QLabel>
#include <QPixmap>

#include "platform/resources.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QPixmap table;
  table.loadFromData(platform::ResourceFile(QStringLiteral("table_1024.gif")), "GIF");
  QLabel window;
  window.setPixmap(table);
  window.show();
  return app.exec();
}
