// The laid-out table window grabbed from the offscreen platform at both table sizes: the pixels
// where the layout puts a control must be that control's, and the picture is kept as a PNG beside
// the test binary (docs/ holds a copy of each).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "forms/fonts.h"
#include "table_fixture.h"

namespace {

// A few things a table shows once a hand runs, so the picture reads as a game: faces, names,
// a local hand and the wild-tile panel.
void StageHand(LaidOutTable& t) {
  MainForm& f = t.form;
  TableDisplay& d = t.client.display;
  const double sx = d.ScaleX, sy = d.ScaleY;
  const char* names[] = {"东方不败", "西门吹雪", "南宫燕", "北冥有鱼"};
  for (int side = 0; side < 4; ++side) {
    LoadResourcePicture(t.client, d.FacePictures[side * 3], "GIF", &f.Tou(side));
    f.Nid(side).SetCaption(QString::fromUtf8(names[side]));
    f.Cash(side).SetCaption(QStringLiteral("金币：%1").arg(12000 + 350 * side));
  }
  f.Sysmsg(0).AddItem(QStringLiteral("正在连接服务器..."));
  f.Sysmsg(1).AddItem(QStringLiteral("欢迎来到麻将桌"));
  const TileCode hand[] = {0x21, 0x22, 0x23, 0x45, 0x45, 0x45, 0x87, 0x88, 0x89, 0x11, 0x11, 0x15, 0x15, 0x16};
  for (int k = 0; k < 14; ++k) {
    const int image = 100 + k;
    f.MJ_Image(image).Move((19 + (4 + k) * 48) * sx, 564 * sy, 48 * sx, 78 * sy);
    ShowTilePicture(t.client, image, PictureIndex(4, hand[k]));
  }
  f.WeXal->SetVisible(true);
  LoadResourcePicture(t.client, d.TilePictures[PictureIndex(4, 0x25)], "GIF", f.VQX_Image);
  f.VQX_Image->Move(f.WeXal->Left() + 19, f.WeXal->Top() + 50);
  f.VQX_Image->SetVisible(true);
}

QRect Shown(const forms::Control& c) { return c.widget().geometry(); }

}  // namespace

TEST(TableScreenshot, ControlsShowWhereTheLayoutPutsThem) {
  forms::InstallFontSubstitutions();
  struct Size {
    float scale;
    int width, height;
    const char* file;
  } sizes[] = {{1.0f, 1024, 768, "table-1024x768.png"}, {0.78125f, 800, 600, "table-800x600.png"}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.file);
    LaidOutTable t(s.scale);
    MainForm& f = t.form;
    f.resize(s.width, s.height);
    f.show();
    // Start-up hides the seat-change notice before the table is shown.
    f.ImgShuffle->SetVisible(false);
    f.LblShuffle->SetVisible(false);
    f.WebBrowser2->SetVisible(false);
    StageHand(t);
    QCoreApplication::processEvents();  // the list boxes lay their lines out on the event loop
    const QImage shot = f.Pic1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(s.width, s.height));
    const QImage table = f.Pic1->Picture()->convertToFormat(QImage::Format_RGB32);

    // Buttons, bank, notice backdrop: the shot shows the control's own picture there, not the table.
    std::vector<forms::Image*> pictures = {f.Bank, f.Bird, &f.Tou(0), &f.Tou(2)};
    for (int i = 0; i <= 8; ++i) pictures.push_back(&f.AnNiu(i));
    for (forms::Image* c : pictures) {
      SCOPED_TRACE(c->Index());
      const QRect r = Shown(*c);
      ASSERT_TRUE(QRect(QPoint(0, 0), shot.size()).contains(r)) << r.x() << "," << r.y();
      const QImage own = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
      int differs_from_table = 0;
      for (QPoint p : {r.center(), r.topLeft() + QPoint(r.width() / 4, r.height() / 4),
                       r.topLeft() + QPoint(3 * r.width() / 4, 3 * r.height() / 4)}) {
        EXPECT_EQ(shot.pixel(p), own.pixel(p - r.topLeft())) << p.x() << "," << p.y();
        differs_from_table += shot.pixel(p) != table.pixel(p);
      }
      EXPECT_GT(differs_from_table, 0);
    }
    // The system lines and the chat box are black.
    for (const forms::Control* c : std::initializer_list<const forms::Control*>{&f.Sysmsg(0), &f.Sysmsg(1), f.Chat}) {
      const QRect r = Shown(*c);
      EXPECT_EQ(shot.pixel(r.right() - 3, r.center().y()) & 0xFFFFFF, 0u);
    }
    // Hidden controls leave the table picture: the claim buttons' row shows the table.
    const QRect claims = Shown(f.Operation(2));
    EXPECT_EQ(shot.pixel(claims.center()), table.pixel(claims.center()));
    // A staged hand tile shows its face picture.
    const QRect tile = Shown(f.MJ_Image(105));
    EXPECT_NE(shot.pixel(tile.center()), table.pixel(tile.center()));

    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(s.file);
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
  }
}
