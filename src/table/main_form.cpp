/*
 * Builds the table window with its controls at their design places, and keeps the design art they
 * show. The constructor makes hidden picture stores on the window first, then Pic1 as the table,
 * then the controls on Pic1, where a later graphic control lies above an earlier one. Pictures
 * come by name through DesignArt or by number through ResourcePicture, and both are shared between
 * controls. Some pieces are left for later: the small table's picture waits for
 * LoadSmallTablePicture, and the chat line for its first use.
 */
#include "table/main_form.h"

#include <QIconEngine>
#include <QPainter>
#include <string>
#include <unordered_map>

#include "platform/resources.h"
#include "table/picture_ids.h"
#include "table/resource_pictures.h"

using namespace forms;

namespace {

// The window's icon, decoded only when the window system asks for it.
class DesignIconEngine final : public QIconEngine {
 public:
  explicit DesignIconEngine(const char* name) : name_(name) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  // Keeps the proportions, so the result can be smaller than asked: square art requested at 48 by
  // 24 comes back as 24 by 24. Art of the right size, or a null image, is passed on unscaled.
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const QImage& img = DesignArt(name_).Image();
    return QPixmap::fromImage(img.size() == size || img.isNull() ? img : img.scaled(size, Qt::KeepAspectRatio,
                                                                                    Qt::SmoothTransformation));
  }
  // Fits the art into the requested size, then caps it at the art's own size, so an enlarged icon
  // is not promised.
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    return DesignArt(name_).size().scaled(size, Qt::KeepAspectRatio).boundedTo(DesignArt(name_).size());
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {DesignArt(name_).size()}; }
  bool isNull() override { return DesignArt(name_).isNull(); }
  // The caller owns the new engine; Qt clones it when a shared QIcon has to detach.
  QIconEngine* clone() const override { return new DesignIconEngine(name_); }

 private:
  // Holds the pointer, not a copy of the text, so the name has to outlive the engine and its
  // clones. A string literal does.
  const char* name_;
};

Image* NewImage(Container* on, double l, double t, double w, double h, bool stretch, bool visible = true) {
  auto* img = new Image(on);
  img->SetStretch(stretch);
  img->Move(l, t, w, h);
  img->SetVisible(visible);
  return img;
}

Label* NewLabel(Container* on, double l, double t, double w, double h, QColor fore, double points,
                bool bold = false, bool visible = true) {
  auto* lbl = new Label(on);
  lbl->Move(l, t, w, h);
  lbl->SetBackStyle(BackTransparent);
  lbl->SetForeColor(fore);
  lbl->SetFontSize(points);
  lbl->SetFontBold(bold);
  lbl->SetVisible(visible);
  return lbl;
}

// Gives a control a design picture by name; a missing one leaves the control's design size.
void Design(Control* c, const char* name) {
  // Passes -1 where DesignGif passes the resource number, since named art has none.
  const LazyPicture& picture = DesignArt(name);
  if (!picture.isNull()) c->SetPicture(picture, -1);
}

void DesignGif(Control* c, int16_t id) {
  // The resource loader's pictures, shared by every control that shows them.
  const LazyPicture& picture = ResourcePicture(id);
  if (!picture.isNull()) c->SetPicture(picture, id);
}

}  // namespace

const LazyPicture& DesignArt(const char* name) {
  // The design art is compiled in and never changes: each picture is read once for the process and
  // decoded when first drawn, and every window made again (a dialog, a board) shares it. Only the
  // GUI thread makes windows.
  static std::unordered_map<std::string, LazyPicture> pictures;
  // The key is a std::string, so equal names match by content even when their pointers differ.
  if (auto it = pictures.find(name); it != pictures.end()) return it->second;
  // The returned reference stays valid as the map grows, because an unordered_map does not move
  // its elements on a rehash. The result is stored even if the picture is null, so a name is not
  // looked up in the resources twice.
  return pictures.emplace(name, LazyPicture::FromGif(platform::ResourceFile(QString::fromLatin1(name)))).first->second;
}

QImage DesignPicture(const char* name) { return DesignArt(name).Image(); }

void LoadSmallTablePicture(MainForm& f) {
  // Pic2 starts hidden and without a picture. The null test makes a repeated call harmless and
  // leaves a picture that is already there.
  if (f.Pic2->PictureData()->isNull()) Design(f.Pic2, "table_800.gif");
}

MainForm::MainForm(platform::Clock& clock) : Window(nullptr) {
  SetOwnerWindow(this);  // every other form stands over the table
  SetBorderless(true);
  SetCaption(QStringLiteral("qarvo"));
  setWindowIcon(QIcon(new DesignIconEngine("icon.gif")));
  resize(1024, 768);

  // Stores on the window, behind the table.
  SZ_Image.Design(0, NewImage(this, 0, 0, 50, 56, false, false));
  DesignGif(&SZ_Image(0), picture_ids::kDice);
  wexalImg = NewImage(this, 0, 0, 73, 130, false, false);
  Design(wexalImg, "wild_panel.gif");
  lianwexImg = NewImage(this, 0, 0, 73, 130, false, false);
  Design(lianwexImg, "wild_panel_run.gif");
  pzwexalImg = NewImage(this, 0, 0, 144, 130, false, false);
  Design(pzwexalImg, "pizi_panel.gif");
  pzlianwexImg = NewImage(this, 0, 0, 144, 130, false, false);
  Design(pzlianwexImg, "pizi_panel_run.gif");

  Pic1 = new PictureBox(this);
  Pic1->SetBackColor(QColor(0, 128, 0));
  Pic1->Move(0, 0, 1024, 768);
  Pic1->SetAutoSize(true);
  Design(Pic1, "table_1024.gif");

  // The frame (placed by the frame painter).
  Skin = NewImage(this, 0, 0, 46, 220, false, false);
  Design(Skin, "frame_skin.gif");
  for (int i = 0; i < 4; ++i) {
    ImgClose.Design(i, NewImage(this, 0, 0, 16, 16, false, false));
    ImgMin.Design(i, NewImage(this, 0, 0, 16, 16, false, false));
  }
  LbMove = NewLabel(this, 0, 0, 1000, 20, QColor(255, 255, 255), 9, false, false);
  lcaption = NewLabel(this, 0, 0, 300, 20, QColor(255, 255, 255), 9, false, false);

  // ---- Pic1, graphic controls from the bottom up ----
  Pic2 = new PictureBox(Pic1);
  Pic2->Move(0, 0, 804, 604);
  Pic2->SetVisible(false);

  ImgShuffle = NewImage(Pic1, 168, 512, 185, 35, false);
  Design(ImgShuffle, "shuffle.gif");
  LblShuffle = NewLabel(Pic1, 192, 544, 185, 25, QColor(192, 0, 0), 14.25);
  LblShuffle->SetCaption(QStringLiteral("正在进入游戏......."));
  LblShuffle->SetAlignment(AlignCenter);

  imgLocation = NewImage(Pic1, 632, 654, 394, 39, true);
  Design(imgLocation, "location.gif");
  // The size of 0 by 0 is only a start: AutoSize fits the label to its text.
  Location = NewLabel(Pic1, 760, 668, 0, 0, QColor(0, 255, 0), 12);
  Location->SetAutoSize(true);
  imgword1 = NewImage(Pic1, 640, 659, 57, 13, true);
  imgword2 = NewImage(Pic1, 640, 675, 57, 13, true);

  const QColor seat_text(128, 255, 255);
  Nid.Design(0, NewLabel(Pic1, 181, 700, 161, 25, seat_text, 9));
  Cash.Design(0, NewLabel(Pic1, 181, 724, 161, 17, seat_text, 9));
  Level.Design(0, NewLabel(Pic1, 181, 744, 161, 17, seat_text, 10.5));

  // This member has the same name as the class forms::Host, which is why the web panels below
  // spell out the namespace despite the using directive.
  Host = NewImage(Pic1, 6, 198, 71, 25, false, false);
  Design(Host, "dealer.gif");
  Zhuang = NewLabel(Pic1, 48, 198, 25, 25, QColor(192, 192, 0), 18, true, false);
  Zhuang->SetCaption(QStringLiteral("东"));

  Tou.Design(0, NewImage(Pic1, 10, 668, 85, 90, true));
  OK.Design(0, NewImage(Pic1, 460, 630, 41, 49, true, false));
  Design(&OK(0), "ready.gif");

  Sai_Image.Design(0, NewImage(Pic1, 48, 272, 20, 20, false, false));
  Sai_Image.Design(1, NewImage(Pic1, 96, 272, 20, 20, false, false));
  // Three rows of two: i % 2 picks the column and i / 2 the row, so image 5 lies at 528, 304.
  for (int i = 0; i < 6; ++i) Chi.Design(i, NewImage(Pic1, i % 2 ? 528 : 504, 256 + 24 * (i / 2), 25, 25, true, false));
  // Stacked upwards, from Top 328 for image 0 to Top 232 for image 4.
  for (int i = 0; i < 5; ++i) Gang.Design(i, NewImage(Pic1, 600, 328 - 24 * i, 33, 25, true, false));
  ImgProp.Design(0, NewImage(Pic1, 248, 240, 105, 65, false, false));
  LbProp = NewLabel(Pic1, 338, 190, 177, 33, QColor(0, 0, 192), 15, true, false);
  // The compass's design place: the middle of the table.
  ZhiNan = NewImage(Pic1, 473, 345, 77, 77, false, false);

  WeXal = NewImage(Pic1, 932, 108, 74, 130, true, false);
  // The same art as in wexalImg; DesignArt hands out the one stored picture, so it is not read
  // again.
  Design(WeXal, "wild_panel.gif");
  WeXalPiZi = NewImage(Pic1, 904, 98, 116, 125, true, false);
  Design(WeXalPiZi, "pizi_panel.gif");
  VQX_Image = NewImage(Pic1, 919, 153, 36, 56, true, false);
  PZ_Image = NewImage(Pic1, 969, 153, 36, 56, true, false);
  Time_Img = NewImage(Pic1, 922, 258, 81, 38, true, false);
  Design(Time_Img, "countdown.gif");
  // Made after Time_Img, whose area it lies in; in the reverse order the picture would cover the
  // digit.
  Number = NewLabel(Pic1, 970, 263, 24, 24, QColor(0, 255, 0), 18, false, false);
  Number->SetCaption(QStringLiteral("9"));
  Number->SetAlignment(AlignCenter);

  AnNiu.Design(0, NewImage(Pic1, 573, 730, 48, 30, false));
  AnNiu(0).SetMousePointer(PointerCustom);
  Operation.Design(0, NewImage(Pic1, 358, 461, 50, 71, false, false));
  Operation(0).SetMousePointer(PointerCustom);

  // Only element 0 of the tile images is made here. Code that uses another index has to ask Exists
  // first, as PlaceDiscardAndDeal does.
  MJ_Image.Design(0, NewImage(Pic1, 0, 0, 36, 50, true, false));
  DesignGif(&MJ_Image(0), picture_ids::kTiles + 7);  // the back of a standing tile

  Speak.Design(0, NewImage(Pic1, 344, 40, 81, 81, true, false));
  Speak.Design(1, NewImage(Pic1, 432, 40, 81, 81, true, false));
  Speak.Design(2, NewImage(Pic1, 520, 40, 81, 81, true, false));
  Design(&Speak(0), "bubble_1.gif");
  Design(&Speak(1), "bubble_2.gif");
  Design(&Speak(2), "bubble_3.gif");
  // Centred on Speak(0): both have their middle at 384.5, 80.5. It has to be made after the
  // bubbles to lie above them.
  Words = NewImage(Pic1, 360, 56, 49, 49, true);

  Bank = NewImage(Pic1, 699, 658, 54, 31, true);
  Design(Bank, "bank.gif");
  Bank->SetMousePointer(PointerCustom);
  Bank->SetToolTipText(QStringLiteral("单击打开您的道具仓库"));

  Bird = NewImage(Pic1, 936, 680, 82, 80, true);
  Design(Bird, "notice.gif");
  // Has the same rectangle as uc_lianWex below, so it forms the background of the animation shown
  // there.
  img_lianWexBack = NewImage(Pic1, 420, 270, 150, 150, true, false);

  imgBeishu = NewImage(Pic1, 0, 272, 80, 29, false, false);
  Design(imgBeishu, "badge_dice.gif");
  lblDifen = NewLabel(Pic1, 52, 276, 36, 28, QColor(0, 255, 0), 18, false, false);
  lblDifen->SetCaption(QStringLiteral("1"));
  Imgwealth = NewImage(Pic1, 0, 304, 80, 29, false, false);
  Design(Imgwealth, "badge_wealth.gif");
  // Wider than its badge on purpose of layout: it starts at 52 inside the 80 pixel picture and
  // runs on to 232, which leaves room for long amounts.
  lbwealth = NewLabel(Pic1, 52, 308, 180, 28, QColor(0, 255, 0), 18, false, false);
  lbwealth->SetCaption(QStringLiteral("131072"));
  imgsezi.Design(0, NewImage(Pic1, 14, 242, 24, 24, false, false));
  imgsezi.Design(1, NewImage(Pic1, 48, 242, 24, 24, false, false));
  DesignGif(&imgsezi(0), picture_ids::kSmallDice);
  DesignGif(&imgsezi(1), picture_ids::kSmallDice);
  const char* rules[] = {"骰子点数加倍", "最少金币定倍数", "个人金币数封顶"};
  for (int i = 0; i < 3; ++i) {
    // The three lines stand 32 pixels apart, at Top 280, 312 and 344, and stay hidden until they
    // are needed.
    Label* l = NewLabel(Pic1, 424, 280 + 32 * i, 179, 27, QColor(255, 255, 0), 14.25, true, false);
    l->SetFontName(QStringLiteral("楷体_GB2312"));
    l->SetAlignment(AlignCenter);
    l->SetCaption(QString::fromUtf8(rules[i]));
    l->SetToolTipText(QString::fromUtf8(rules[i]));
    lbfont.Design(i, l);
  }

  Lbchat = NewLabel(Pic1, 594, 694, 25, 33, QColor(0, 0, 0), 9);
  Lbchat->SetMousePointer(PointerCustom);
  Proponeself = NewLabel(Pic1, 0, 658, 100, 118, QColor(0, 0, 0), 9);

  // ---- Pic1, windowed controls ----
  WebBrowser2 = new forms::Host(Pic1);
  WebBrowser2->Move(408, 542, 196, 45);
  for (int i = 0; i < 2; ++i) {
    auto* line = new ListBox(Pic1);
    // Two one-line boxes of 13 pixels at Top 696 and 709 look like a single box of two lines; they
    // end at 722, above the chat line at 732.
    line->Move(312, 696 + 13 * i, 281, 13);
    line->SetBackColor(QColor(0, 0, 0));
    line->SetForeColor(QColor(128, 255, 128));
    Sysmsg.Design(i, line);
  }
  // Built at its first use (the play area's layout, after the connect): a line edit's construction
  // sets up the fonts, which the connect need not wait for.
  Chat.Prepare(Pic1, [](TextBox& box) {
    // Runs when the text box is built, not here, so it must not rely on the constructor's local
    // variables; it captures none.
    box.SetBackColor(QColor(0, 0, 0));
    box.SetForeColor(QColor(128, 255, 255));
    box.SetFontSize(15.75);
    box.SetMaxLength(100);
  });
  // Places the slot and not the box, which does not exist yet.
  Chat.Slot().Move(312, 732, 250, 33);
  WebBrowser1 = new forms::Host(Pic1);
  // Lies over Bird, two pixels in from its left and top edges, and hides most of that picture once
  // it is shown.
  WebBrowser1->Move(938, 682, 82, 80);
  WebBrowser1->SetVisible(false);
  uc_lianWex = new forms::Host(Pic1);
  uc_lianWex->Move(420, 270, 150, 150);
  uc_lianWex->SetVisible(false);
  // The animation is the only user of the constructor's clock.
  uc_lianWexGif = new anigif::ucAniGIF(clock);
  uc_lianWex->SetContent(uc_lianWexGif);

}

MainForm::~MainForm() = default;
