#include "windows/window_frame.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QWindow>

#include "forms/window_move.h"

#include "social/chat_window.h"
#include "social/quick_phrases.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/table_view.h"
#include "windows/exit_dialogs.h"

using forms::Image;
using forms::TwipsToPixels;

namespace {

const char* const kWatcherName = "frameWatcher";
const char* const kIconName = "ImgIcon";
const char* const kMoveName = "frameMove";
constexpr int kTitleBarHeight = 20;  // the skin's top bar

// The table window follows the pointer while the drag strip is held.
forms::WindowMove& TableMove(MainForm& f) {
  if (auto* m = f.findChild<forms::WindowMove*>(QString::fromLatin1(kMoveName), Qt::FindDirectChildrenOnly)) return *m;
  auto* m = new forms::WindowMove(f, kTitleBarHeight);
  m->setObjectName(QString::fromLatin1(kMoveName));
  return *m;
}

// Element 1 normal, 2 pointer over, 3 pressed.
enum FramePicture { FrameNormal = 1, FrameHover = 2, FramePressed = 3 };

void ShowFramePicture(forms::ControlArray<Image>& button, int element) {
  if (const forms::LazyPicture* picture = button(element).PictureData())
    button(0).SetPicture(*picture, button(element).PictureId());
}

void ShowNormalButtons(Client& c) {
  if (c.windows.FrameButtonsNormal != 0) return;
  MainForm& f = *c.display.form;
  ShowFramePicture(f.ImgClose, FrameNormal);
  ShowFramePicture(f.ImgMin, FrameNormal);
  c.windows.FrameButtonsNormal = -1;
}

// The control button's own click (the input handlers give it); without one the frame does what
// the button is for.
void ClickTableButton(Client& c, int index, void (*fallback)(Client&)) {
  MainForm& f = *c.display.form;
  if (Image* b = f.AnNiu.Find(index); b && b->Click)
    b->Click();
  else
    fallback(c);
}

void ImgClose_Click(Client& c) { ClickTableButton(c, 8, ToggleExitDialog); }

void ImgMin_Click(Client& c) {
  ClickTableButton(c, 4, MinimizeTableWindow);
  MinimizeTableWindow(c);
}

void LbMove_MouseDown(Client& c, int button) {
  if (button != forms::ButtonLeft) return;
  HideChatWindow(c);
  HidePhraseWindow(c);
  MainForm& f = *c.display.form;
  f.LbMove->SetMousePointer(forms::PointerSizeAll);
  TableMove(f).Start();
}

void PaintFrame(QPainter& p, const QImage& skin, int w, int h);

// Holds the painted frame and paints it beneath the controls on every repaint of the window; the
// pointer over the bare window puts the frame buttons back to normal.
class FrameSurface final : public QObject {
 public:
  FrameSurface(Client& c, MainForm& form) : QObject(&form), client_(c), form_(form) {
    setObjectName(QString::fromLatin1(kWatcherName));
    form.setMouseTracking(true);
    form.installEventFilter(this);
  }
  // The frame is drawn from the skin on each repaint: a window-sized copy of it would hold megabytes
  // for a window that is seldom repainted, and the skin is decoded only when first drawn.
  void SetSkin(const forms::LazyPicture& skin, QSize size) {
    skin_ = skin;
    size_ = size;
    form_.update();
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != &form_) return false;
    if (e->type() == QEvent::Paint && !skin_.isNull() && !skin_.Image().isNull()) {
      QPainter p(&form_);
      PaintFrame(p, skin_.Image(), size_.width(), size_.height());
    } else if (e->type() == QEvent::MouseMove) {
      ShowNormalButtons(client_);
    }
    return false;
  }

 private:
  Client& client_;
  MainForm& form_;
  forms::LazyPicture skin_;
  QSize size_;
};

// The frame controls' design settings and events, given once.
FrameSurface& WireFrame(Client& c, MainForm& f) {
  if (auto* s = f.findChild<FrameSurface*>(QString::fromLatin1(kWatcherName), Qt::FindDirectChildrenOnly)) return *s;
  auto* surface = new FrameSurface(c, f);
  TableMove(f);  // before the first press, which it must see

  const char* closePictures[] = {"frame_close_1.gif", "frame_close_2.gif", "frame_close_3.gif"};
  const char* minPictures[] = {"frame_min_1.gif", "frame_min_2.gif", "frame_min_3.gif"};
  for (int i = 1; i <= 3; ++i) {
    f.ImgClose(i).SetPicture(DesignArt(closePictures[i - 1]), -1);
    f.ImgMin(i).SetPicture(DesignArt(minPictures[i - 1]), -1);
  }
  f.ImgClose(0).SetToolTipText(QStringLiteral("关闭"));
  f.ImgMin(0).SetToolTipText(QStringLiteral("最小化"));
  for (forms::ControlArray<Image>* button : {&f.ImgClose, &f.ImgMin}) {
    (*button)(0).SetMousePointer(forms::PointerCustom);
    button->OnMouseMove([&c, button](int i, int, int, double, double) {
      if (i != 0 || c.windows.FrameButtonsNormal == 0) return;
      ShowFramePicture(*button, FrameHover);
      c.windows.FrameButtonsNormal = 0;
    });
    button->OnMouseDown([button](int i, int, int, double, double) {
      if (i == 0) ShowFramePicture(*button, FramePressed);
    });
    button->OnMouseUp([button](int i, int, int, double, double) {
      if (i == 0) ShowFramePicture(*button, FrameHover);
    });
  }
  f.ImgClose.OnClick([&c](int i) {
    if (i == 0) ImgClose_Click(c);
  });
  f.ImgMin.OnClick([&c](int i) {
    if (i == 0) ImgMin_Click(c);
  });

  f.LbMove->SetCaption(QString());
  f.LbMove->MouseMove = [&c](int, int, double, double) {
    c.display.form->LbMove->SetMousePointer(forms::PointerArrow);
    ShowNormalButtons(c);
  };
  f.LbMove->MouseDown = [&c](int button, int, double, double) { LbMove_MouseDown(c, button); };

  f.lcaption->SetCaption(QStringLiteral("Morvane"));
  f.lcaption->SetFontName(QStringLiteral("宋体"));
  f.lcaption->SetFontSize(10.5);
  f.lcaption->SetFontBold(true);
  f.lcaption->SetAutoSize(true);

  auto* icon = new Image(&f);
  icon->widget().setObjectName(QString::fromLatin1(kIconName));
  icon->SetStretch(true);
  icon->SetVisible(false);
  return *surface;
}

// The eight pieces of the skin's 3 x 3 grid around a window of w x h pixels (8-pixel sides and
// bottom, a 20-pixel top bar), the edges stretched, over black.
void PaintFrame(QPainter& p, const QImage& skin, int w, int h) {
  p.fillRect(0, 0, w, h, Qt::black);
  auto piece = [&](int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
    if (dw > 0 && dh > 0) p.drawImage(QRect(dx, dy, dw, dh), skin, QRect(sx, sy, sw, sh));
  };
  piece(0, 0, 8, 20, 0, 0, 8, 20);
  piece(8, 0, 8, 20, 8, 0, w - 16, 20);
  piece(38, 0, 8, 20, w - 8, 0, 8, 20);
  piece(0, 20, 8, 192, 0, 20, 8, h - 28);
  piece(38, 20, 8, 192, w - 8, 20, 8, h - 28);
  piece(0, 212, 8, 8, 0, h - 8, 8, 8);
  piece(8, 212, 8, 8, 8, h - 8, w - 16, 8);
  piece(38, 212, 8, 8, w - 8, h - 8, 8, 8);
}

}  // namespace

forms::Image* FrameIcon(MainForm& form) {
  auto* w = form.findChild<QWidget*>(QString::fromLatin1(kIconName), Qt::FindDirectChildrenOnly);
  return dynamic_cast<Image*>(w);
}

void PaintWindowFrame(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  FrameSurface& surface = WireFrame(c, *f);
  if (const forms::LazyPicture* skin = f->Skin->PictureData(); skin && !skin->isNull())
    surface.SetSkin(*skin, f->size());

  if (!f->windowIcon().isNull()) {
    if (Image* icon = FrameIcon(*f)) {
      icon->SetPicture(f->windowIcon().pixmap(48, 48).toImage(), -1);
      icon->Move(TwipsToPixels(50), TwipsToPixels(50), TwipsToPixels(240), TwipsToPixels(240));
      icon->SetVisible(true);
    }
  }

  const double inner = f->WidthTwips();
  Image& close = f->ImgClose(0);
  close.Move(TwipsToPixels(inner - forms::PixelsToTwips(close.Width()) - 70), TwipsToPixels(25));
  ShowFramePicture(f->ImgClose, FrameNormal);
  close.ZOrder(forms::BringToFront);
  close.SetVisible(true);

  Image& min = f->ImgMin(0);
  min.Move(close.Left() - min.Width() - TwipsToPixels(30), TwipsToPixels(25));
  ShowFramePicture(f->ImgMin, FrameNormal);
  min.ZOrder(forms::BringToFront);
  min.SetVisible(true);

  f->LbMove->Move(TwipsToPixels(290), 0, min.Left() - TwipsToPixels(290), close.Height() + TwipsToPixels(50));
  f->LbMove->SetVisible(true);
  f->lcaption->Move(TwipsToPixels(300), TwipsToPixels(25));
  f->lcaption->SetForeColor(QColor(255, 255, 255));
  f->lcaption->SetVisible(true);
}
