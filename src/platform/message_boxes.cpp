/*
 * Shows a box that blocks its caller until closed; markup in the text stays literal.
 */
#include "platform/message_boxes.h"

#include <QMessageBox>

namespace platform {

void RealMessageBoxes::Show(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace platform
