#include "results/zhahu_notice.h"

#include <QColor>
#include <QMouseEvent>
#include <cmath>

#include "state/client.h"
#include "table/main_form.h"

void ZhahuNoticeDeleter::operator()(ZhahuNotice* notice) const { delete notice; }

namespace {

forms::Label* NoticeLabel(ZhahuNotice* on, double l, double t, double w, double h, const QString& text) {
  auto* label = new forms::Label(on);
  label->Move(l, t, w, h);
  label->SetBackStyle(forms::BackTransparent);
  label->SetForeColor(QColor(255, 255, 0));
  label->SetFontName(QStringLiteral("宋体"));
  label->SetFontSize(12);
  label->SetFontBold(true);
  label->SetCaption(text);
  return label;
}

}  // namespace

ZhahuNotice::ZhahuNotice(Client& client) : client_(client) {
  SetBorderless(true);
  setWindowFlag(Qt::Tool, true);  // not in the task bar
  setFixedSize(kZhahuWidth, kZhahuHeight);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(96, 32, 16));
  setPalette(pal);
  SetAlpha(200);
  Label1 = NoticeLabel(this, 0, 22, kZhahuWidth, 20, QStringLiteral("当前番数不够！不能胡牌！"));
  Label1->SetAlignment(forms::AlignCenter);
  imgClose = NoticeLabel(this, kZhahuWidth - 18, 2, 16, 16, QStringLiteral("×"));
  Label1->Click = [this] { ZhahuNotice_Click(client_); };
  imgClose->Click = [this] { ZhahuNotice_Click(client_); };
}

void ZhahuNotice::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) ZhahuNotice_Click(client_);
}

void ShowZhahuNotice(Client& c) {
  auto& notice = c.results.frmZhahu;
  if (!notice) notice.reset(new ZhahuNotice(c));
  notice->SetTopmost(true);
  int left = 0, top = 0;
  double tableW = 1024, tableH = 768;
  if (MainForm* f = c.display.form) {
    left = f->x();
    top = f->y();
    tableW = f->Pic1->Width();
    tableH = f->Pic1->Height();
  }
  notice->move(static_cast<int>(std::nearbyint(left + (tableW - notice->width()) / 2)),
               static_cast<int>(std::nearbyint(top + (tableH - notice->height()) / 2 - 50)));
  notice->show();
  notice->raise();
}

void HideZhahuNotice(Client& c) {
  if (c.results.frmZhahu) c.results.frmZhahu->hide();
}

void ZhahuNotice_Click(Client& c) {
  HideZhahuNotice(c);
  c.dispatch.ZhahuNoticeArmed = 0;
}
