// Picture id tables, the resource loader and the tile pictures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "forms/controls.h"
#include "forms/lazy_picture.h"
#include "platform/resources.h"
#include "table_fixture.h"

TEST(PictureTables, ButtonSetFollowsTheScale) {
  struct Row {
    float scale;
    int entry, id;
  } rows[] = {
      {0.78125f, 0, 101}, {0.78125f, 1, 102}, {0.78125f, 2, 381}, {0.78125f, 19, 398},
      {1.0f, 0, 101}, {1.0f, 2, 103}, {1.0f, 19, 120},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.scale << " entry " << r.entry);
    LaidOutTable t(r.scale, false);
    EXPECT_EQ(t.client.display.ButtonPictures[r.entry], r.id);
  }
  LaidOutTable t(1.0f, false);
  const TableDisplay& d = t.client.display;
  EXPECT_EQ(d.TilePictures[0], 201);
  EXPECT_EQ(d.TilePictures[179], 380);
  EXPECT_EQ(d.ActionButtonPictures[17], 158);
  EXPECT_EQ(d.DicePictures[15], 176);
  EXPECT_EQ(d.ClaimWordPictures[0], 183);
  EXPECT_EQ(d.FacePictures[9], 200);
  EXPECT_EQ(d.FacePictures[10], 401);
  EXPECT_EQ(d.FacePictures[19], 410);
  EXPECT_EQ(d.DialogButtonPictures[7], 137);
  EXPECT_EQ(d.CompassPictures[3], 129);
  EXPECT_EQ(d.SmallDicePictures[5], 605);
}

TEST(PictureTables, PictureIndexByViewSuitAndRank) {
  struct Row {
    int view;
    TileCode tile;
    int index;
  } rows[] = {
      {2, 0x15, 76},  {4, 0x89, 179}, {1, 0x18, 43}, {0, 0x11, 0}, {3, 0x19, 116}, {0, 0x21, 9},
      {0, 0x41, 18},  {4, 0x18, 151},
      // no picture: no tile, a suit that is not one bit, rank 0 or above 9, a view outside 0-4
      {1, 0x00, -1},  {0, 0x31, -1},  {0, 0x20, -1}, {0, 0x1A, -1}, {5, 0x11, -1}, {-1, 0x11, -1},
      {0, 0x111, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "view " << r.view << " tile " << r.tile);
    EXPECT_EQ(PictureIndex(r.view, r.tile), r.index);
  }
}

TEST(ResourcePictures, LoaderSetsPicturesFromMemoryAndKeepsTheOldOneOnFailure) {
  const QDir folder(QCoreApplication::applicationDirPath());
  const QStringList before = folder.entryList(QDir::Files);
  testing_support::FakePlatform fake;
  Client client(fake.platform);
  forms::Window w;
  forms::Image img(&w);
  img.Move(5, 5, 10, 10);

  EXPECT_EQ(LoadResourcePicture(client, 201, "GIF", &img), 1);
  EXPECT_EQ(img.PictureId(), 201);
  EXPECT_EQ(img.Width(), 50);  // a picture control that does not stretch takes the picture's size
  EXPECT_EQ(img.Height(), 58);
  const QImage first = *img.Picture();

  struct Fail {
    int16_t id;
    const char* type;
  } fails[] = {{450, "GIF"}, {501, "GIF"}, {-1, "GIF"}, {0, "GIF"}, {32767, "GIF"}, {202, "BMP"}};
  for (int pass = 0; pass < 2; ++pass) {  // the second time from the decoded pictures
    for (const Fail& f : fails) {
      SCOPED_TRACE(testing::Message() << f.id << " pass " << pass);
      EXPECT_EQ(LoadResourcePicture(client, f.id, f.type, &img), 0);
      EXPECT_EQ(img.PictureId(), 201);
      EXPECT_EQ(*img.Picture(), first);
      EXPECT_EQ(img.Width(), 50);
    }
  }
  forms::Label label(&w);
  EXPECT_EQ(LoadResourcePicture(client, 202, "GIF", &label), 0);  // no picture property
  EXPECT_EQ(LoadResourcePicture(client, 202, "GIF", nullptr), 0);
  EXPECT_EQ(folder.entryList(QDir::Files), before);  // nothing written beside the program
}

TEST(ResourcePictures, EveryControlShowingAPictureSharesItsOneDecoding) {
  testing_support::FakePlatform fake;
  Client client(fake.platform);
  forms::Window w;
  forms::Image a(&w), b(&w), c(&w);
  ASSERT_EQ(LoadResourcePicture(client, 201, "GIF", &a), 1);
  ASSERT_EQ(LoadResourcePicture(client, 202, "GIF", &c), 1);
  ASSERT_EQ(LoadResourcePicture(client, 201, "GIF", &b), 1);
  EXPECT_EQ(a.Picture()->constBits(), b.Picture()->constBits());
  EXPECT_NE(a.Picture()->constBits(), c.Picture()->constBits());
  EXPECT_EQ(b.Width(), 50);
  EXPECT_EQ(b.PictureId(), 201);
}

TEST(ResourcePictures, ShowTilePictureIgnoresNumbersOutsideItsTables) {
  LaidOutTable t(1.0f);
  MainForm& f = t.form;
  struct Row {
    int16_t image, picture;
  } ignored[] = {{136, 0}, {0, 180}, {-1, 0}, {0, -1}, {-32768, 5}, {5, 32767}};
  for (const Row& r : ignored) {
    SCOPED_TRACE(testing::Message() << r.image << ", " << r.picture);
    ShowTilePicture(t.client, r.image, r.picture);
    for (int i : {0, 5, 135}) {
      EXPECT_FALSE(f.MJ_Image(i).Visible());
      EXPECT_EQ(f.MJ_Image(i).PictureId(), 208);  // element 0's design picture
    }
  }
  ShowTilePicture(t.client, 135, 179);
  EXPECT_TRUE(f.MJ_Image(135).Visible());
  EXPECT_EQ(f.MJ_Image(135).PictureId(), 380);
  ShowTilePicture(t.client, 0, 0);
  EXPECT_EQ(f.MJ_Image(0).PictureId(), 201);

  // A picture that fails to load still shows the image, with the picture it had.
  t.client.display.TilePictures[3] = 450;
  ShowTilePicture(t.client, 7, 3);
  EXPECT_TRUE(f.MJ_Image(7).Visible());
  EXPECT_EQ(f.MJ_Image(7).PictureId(), 208);
  // Tile images stretch, so their size stays whatever the picture's size.
  EXPECT_EQ(f.MJ_Image(135).Width(), f.MJ_Image(1).Width());
}

// A control takes a picture's size from its header, long before the picture is decoded: the two
// must agree for every picture compiled in.
TEST(ResourcePictures, HeaderSizeIsTheDecodedSizeOfEveryPicture) {
  QStringList names = QDir(QStringLiteral(":/art")).entryList();
  for (const QString& gif : QDir(QStringLiteral(":/gif")).entryList()) names << QStringLiteral("#") + gif;
  ASSERT_GT(names.size(), 300);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = name.startsWith(u'#') ? platform::ResourceGif(name.mid(1).chopped(4).toInt())
                                                   : platform::ResourceFile(name);
    const forms::LazyPicture lazy = forms::LazyPicture::FromGif(bytes);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(bytes, "GIF"));
    EXPECT_EQ(lazy.size(), decoded.size());
    EXPECT_EQ(lazy.Image(), decoded);
  }
}

TEST(ResourcePictures, LazyPictureRefusesWhatIsNoGif) {
  for (const QByteArray& bytes : {QByteArray(), QByteArray("GIF89a\x10"), QByteArray("PNG89a\x10\0\x10\0", 10),
                                  QByteArray("GIF89a\0\0\x10\0", 10)}) {
    SCOPED_TRACE(bytes.toHex().toStdString());
    EXPECT_TRUE(forms::LazyPicture::FromGif(bytes).isNull());
  }
  // A header that promises a picture whose data does not decode: the size stays, the pixels are none.
  const forms::LazyPicture broken = forms::LazyPicture::FromGif(QByteArray("GIF89a\x10\0\x08\0garbage", 17));
  EXPECT_EQ(broken.size(), QSize(16, 8));
  EXPECT_TRUE(broken.Image().isNull());
}
