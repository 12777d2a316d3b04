// A hand played on the real table window: the deal to four seats, the wild tile, draws and
// discards around the table with a local peng and a concealed kong, then the table grabbed to a
// PNG (docs/ keeps a copy).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "forms/fonts.h"
#include "hand_fixture.h"
#include "table/own_melds.h"

namespace {

struct PlayedTable : HandTable {
  PlayedTable() : HandTable(1.0f, 2 * (17 * 1 + 7)) {
    const char* names[] = {"东方不败", "西门吹雪", "南宫燕", "北冥有鱼"};
    for (int side = 0; side < 4; ++side) {
      LoadResourcePicture(client, client.display.FacePictures[side * 3], "GIF", &form.Tou(side));
      form.Nid(side).SetCaption(QString::fromUtf8(names[side]));
      form.Cash(side).SetCaption(QStringLiteral("金币：%1").arg(12000 + 350 * side));
    }
  }
  int FirstSlotOf(TileCode tile) {
    const SeatRecord& me = Seat(0);
    for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount; ++i)
      if (me.Slots[i].Tile == tile) return i;
    return -1;
  }
  void DiscardLocal(TileCode tile) {
    const int slot = FirstSlotOf(tile);
    ASSERT_GE(slot, 0) << tile;
    LocalDiscard(slot);
  }
  // The claim display's part for the local seat, with the claim input's slot copies before it.
  void LocalPeng(TileCode tile) {
    SeatRecord& me = Seat(0);
    const int i = FirstSlotOf(tile);
    ASSERT_EQ(me.Slots[i + 1].Tile, tile);
    me.Slots[me.LastMeldSlot - 2] = {SlotPeng, tile, me.Slots[i].Image};
    me.Slots[me.LastMeldSlot - 1] = {SlotPeng, tile, me.Slots[i + 1].Image};
    me.Slots[me.LastMeldSlot] = {SlotPeng, tile, client.table.LastTileImage};
    ShowOwnPeng(client, {tile, tile, tile});
    me.ConcealedCount -= 2;
    me.FirstConcealed += 3;
    me.LastMeldSlot += 3;
  }
  void LocalConcealedKong(TileCode tile) {
    SeatRecord& me = Seat(0);
    const int slot = FirstSlotOf(tile);
    for (int k = 0; k < 3; ++k) me.Slots[me.LastMeldSlot - 2 + k] = {SlotConcealedKong, tile, me.Slots[slot + k].Image};
    client.table.DrawFromFront = 0;
    client.table.SkipRiverPlacement = -1;
    ShowOwnConcealedKong(client, static_cast<int16_t>(slot), {tile, tile, tile});
    me.ConcealedCount -= 4;
    me.FirstConcealed += 3;
    me.LastMeldSlot += 3;
  }
  void OtherTurn(int side, TileCode discard) {
    Draw(side);
    OtherDiscard(side, discard);
  }
};

}  // namespace

TEST(TableInPlay, AHandAroundTheTable) {
  forms::InstallFontSubstitutions();
  PlayedTable t;
  MainForm& f = t.form;
  f.resize(1024, 768);
  f.show();
  f.ImgShuffle->SetVisible(false);
  f.LblShuffle->SetVisible(false);
  f.WebBrowser2->SetVisible(false);

  t.DealHand(0, {0x21, 0x22, 0x23, 0x45, 0x45, 0x87, 0x87, 0x87, 0x87, 0x11, 0x13, 0x16, 0x82, 0x84});
  t.NameWildTile(0x29, 0x28);
  f.WeXal->SetVisible(true);
  LoadResourcePicture(t.client, t.TilePicture(PictureIndex(4, 0x29)), "GIF", f.VQX_Image);
  f.VQX_Image->Move(f.WeXal->Left() + 19, f.WeXal->Top() + 50);
  f.VQX_Image->SetVisible(true);

  t.DiscardLocal(0x11);
  t.OtherTurn(3, 0x17);
  t.OtherTurn(2, 0x45);
  t.LocalPeng(0x45);
  t.DiscardLocal(0x13);
  t.OtherTurn(3, 0x24);
  t.OtherTurn(2, 0x81);
  t.OtherTurn(1, 0x12);
  t.Draw(0, 0x85);
  t.LocalConcealedKong(0x87);
  t.Draw(0, 0x83);  // the replacement tile from the back
  t.DiscardLocal(0x16);
  const TileCode others[][3] = {{0x14, 0x26, 0x49}, {0x21, 0x88, 0x15}, {0x47, 0x42, 0x27}, {0x89, 0x13, 0x86}};
  const TileCode mine[][2] = {{0x44, 0x44}, {0x12, 0x12}, {0x25, 0x25}, {0x24, 0x21}};
  for (int round = 0; round < 4; ++round) {
    t.OtherTurn(3, others[round][0]);
    t.OtherTurn(2, others[round][1]);
    t.OtherTurn(1, others[round][2]);
    t.Draw(0, mine[round][0]);
    t.DiscardLocal(mine[round][1]);
  }
  t.OtherTurn(3, 0x17);  // the right seat's discard waits in the middle

  // Every tile is somewhere on the table, face showing, and every count is what play left.
  for (int k = 0; k < kTileImages; ++k) {
    ASSERT_TRUE(t.Img(k).Visible()) << k;
    ASSERT_FALSE(t.Img(k).Picture()->isNull()) << k;
    ASSERT_TRUE(QRectF(0, 0, 1024, 768).contains(QRectF(t.Img(k).Left(), t.Img(k).Top(), t.Img(k).Width(), t.Img(k).Height())))
        << k;
  }
  const SeatRecord& me = t.Seat(0);
  EXPECT_EQ(me.FirstConcealed, 10);
  EXPECT_EQ(me.ConcealedCount, 7);
  EXPECT_EQ(t.Seat(1).ConcealedCount, 13);
  EXPECT_EQ(t.Seat(3).ConcealedCount, 13);
  // The local row lies side by side, in its sorted order, right of the two melds.
  for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount; ++i) {
    EXPECT_DOUBLE_EQ(t.Img(me.Slots[i].Image).Left(), me.HandX + i * 48) << i;
    if (i > me.FirstConcealed) {
      EXPECT_GE(me.Slots[i - 1].Tile >> 4, me.Slots[i].Tile >> 4) << i;
    }
  }
  EXPECT_LT(t.Img(me.Slots[9].Image).Left() + 45, t.Img(me.Slots[10].Image).Left());
  EXPECT_EQ(t.client.table.RightRiverCount, 6);

  QCoreApplication::processEvents();
  const QImage shot = f.Pic1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(1024, 768));
  // The waiting discard shows its own face where it lies.
  const forms::Image& waiting = t.Img(t.client.table.LastTileImage);
  const QImage own = waiting.widget().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect r = waiting.widget().geometry();
  EXPECT_EQ(shot.pixel(r.center()), own.pixel(r.center() - r.topLeft()));
  const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("table-in-play.png");
  EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
}
