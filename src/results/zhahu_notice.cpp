/*
 * Builds the refused-hu notice and runs its show, hide and click steps. The window is made on the
 * first ShowZhahuNotice, kept in results.frmZhahu and afterwards only hidden, so later calls show
 * the same object again. Clicks on the panel and on the close box both end in ZhahuNotice_Click,
 * which also clears ZhahuNoticeArmed; HideZhahuNotice alone leaves that flag to its caller.
 */
#include "results/zhahu_notice.h"

#include <QColor>
#include <QMouseEvent>
#include <cmath>

#include "state/client.h"
#include "table/main_form.h"

// Defined where ZhahuNotice is a complete type, so that delete runs its destructor.
void ZhahuNoticeDeleter::operator()(ZhahuNotice* notice) const { delete notice; }

ZhahuNotice::ZhahuNotice(Client& client) : client_(client) {
  SetBorderless(true);
  setWindowFlag(Qt::Tool, true);  // not in the task bar
  setFixedSize(kZhahuWidth, kZhahuHeight);
  SetPicture(DesignPicture("zhahu.gif"));
  SetAlpha(200);
  Label1 = new forms::Label(this);
  Label1->Move(76, 24, 204, 16);
  Label1->SetBackStyle(forms::BackTransparent);
  Label1->SetForeColor(QColor(255, 255, 0));
  Label1->SetFontName(QStringLiteral("楷体_GB2312"));
  Label1->SetFontSize(12);
  Label1->SetFontBold(true);
  Label1->SetAlignment(forms::AlignCenter);
  Label1->SetAutoSize(true);
  // The text has no Click: a click on it is taken by the label and leaves the notice up.
  Label1->SetCaption(QStringLiteral("当前番数不够！不能胡牌！"));
  Image1 = new forms::Image(this);
  Image1->SetStretch(true);
  Image1->Move(332, 0, 16, 16);
  Image1->SetPicture(DesignPicture("zhahu_close.gif"), -1);
  Image1->Click = [this] { ZhahuNotice_Click(client_); };
}

void ZhahuNotice::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) ZhahuNotice_Click(client_);
}

void ShowZhahuNotice(Client& c) {
  auto& notice = c.results.frmZhahu;
  if (!notice) notice.reset(new ZhahuNotice(c));
  notice->SetTopmost(true);
  int left = 0, top = 0;
  // Used when there is no table form: left = (1024 - 348) / 2 = 338, top = (768 - 63) / 2 - 50 =
  // 302.5, which nearbyint takes to the even 302.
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
  c.hand.ZhahuNoticeArmed = 0;
}
