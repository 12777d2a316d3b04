// Other seats' discards laid in the middle, the local seat's echo, the indicator tile on the back
// of the wall, and the discard voice's file name.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>

#include "hand_fixture.h"
#include "sound/disk_audio.h"
#include "sound/sound_engine.h"
#include "sound/voice_names.h"
#include "support/warning_capture.h"

namespace {

// A hand dealt with the local seat dealing, so every other seat holds 13 face-down tiles.
struct DealtTable : HandTable {
  explicit DealtTable(float scale) : HandTable(scale, 40) { DealHand(0, {}); }
};

// The largest stacking place among the tile images other than `image` and the indicator's, which
// every discard brings to the front last.
int TopOtherTile(const HandTable& t, int image) {
  int top = -1;
  for (int k = 0; k < kTileImages; ++k)
    if (k != image && k != t.client.hand.IndicatorWallPos) top = std::max(top, t.Z(k));
  return top;
}

}  // namespace

TEST(DiscardDisplay, OtherSeatsDiscardLiesInTheMiddleFaceUp) {
  struct Case {
    float scale;
    int side;
    double width, height, left, top;
  } cases[] = {
      {1.0f, 1, 48, 35, (1024 - 35) / 2.0, (768 - 66) / 2.0},
      {1.0f, 2, 30, 36, (1024 - 36) / 2.0, (768 - 50) / 2.0},
      {1.0f, 3, 48, 35, (1024 - 35) / 2.0, (768 - 66) / 2.0},
      {0.78125f, 1, 38, 27, -27, -52},  // centred in the small table picture: below
      {0.78125f, 2, 23, 28, -28, -39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " side " << c.side);
    DealtTable t(c.scale);
    SeatRecord& s = t.Seat(c.side);
    const int last = s.Slots[s.FirstConcealed + s.ConcealedCount - 1].Image;
    t.OtherDiscard(c.side, 0x43);
    const forms::Image& img = t.Img(last);
    EXPECT_EQ(t.client.table.LastTileImage, last);
    EXPECT_EQ(t.client.table.LastDiscardSide, c.side);
    EXPECT_EQ(t.client.table.LastDiscardTile, 0x43);
    EXPECT_EQ(s.ConcealedCount, 12);
    EXPECT_DOUBLE_EQ(img.Width(), c.width);
    EXPECT_DOUBLE_EQ(img.Height(), c.height);
    // Centred by the size it had in the hand.
    const double left = c.left >= 0 ? c.left : (t.form.Pic1->Width() + c.left) / 2;
    const double top = c.top >= 0 ? c.top : (t.form.Pic1->Height() + c.top) / 2;
    EXPECT_DOUBLE_EQ(img.Left(), left);
    EXPECT_DOUBLE_EQ(img.Top(), top);
    EXPECT_TRUE(img.Visible());
    EXPECT_EQ(t.PictureOf(last), t.TilePicture(36 * c.side + 9 * 2 + 2));
    if (c.side == 3)
      EXPECT_EQ(t.Z(last), 0);
    else
      EXPECT_GT(t.Z(last), TopOtherTile(t, last));
    EXPECT_GT(t.Z(t.client.hand.IndicatorWallPos), t.Z(last));
  }
}

TEST(DiscardDisplay, TheLocalEchoAndTheLastTileOfARow) {
  DealtTable t(1.0f);
  t.NameWildTile(0x29, 0x28);
  const int indicator = t.client.hand.IndicatorWallPos;
  // The echo of the local discard: remembered and spoken, nothing moves.
  t.client.table.LastTileImage = 7;
  t.Img(20).ZOrder(forms::BringToFront);
  const double left = t.Img(t.Seat(0).Slots[17].Image).Left();
  t.OtherDiscard(0, 0x81);
  EXPECT_EQ(t.client.table.LastDiscardTile, 0x81);
  EXPECT_EQ(t.client.table.LastDiscardSide, 0);
  EXPECT_EQ(t.client.table.LastTileImage, 7);
  EXPECT_EQ(t.Seat(0).ConcealedCount, 14);
  EXPECT_DOUBLE_EQ(t.Img(t.Seat(0).Slots[17].Image).Left(), left);
  EXPECT_GT(t.Z(indicator), t.Z(20));

  // A row of one tile gives its first slot and ends empty.
  SeatRecord& top = t.Seat(2);
  top.ConcealedCount = 1;
  t.OtherDiscard(2, 0x16);
  EXPECT_EQ(t.client.table.LastTileImage, top.Slots[top.FirstConcealed].Image);
  EXPECT_EQ(top.ConcealedCount, 0);
}

TEST(DiscardDisplay, DiscardsOutsideTheModelAreIgnored) {
  testing_support::WarningCapture warnings;
  DealtTable t(1.0f);
  auto& m = t.client.table;
  m.LastTileImage = 9;
  // A seat with no concealed tiles: warned, nothing moves.
  t.Seat(1).ConcealedCount = 0;
  t.OtherDiscard(1, 0x43);
  EXPECT_EQ(m.LastTileImage, 9);
  EXPECT_EQ(t.Seat(1).ConcealedCount, 0);
  EXPECT_TRUE(warnings.Contains("no concealed tile"));
  // A row that runs past the last slot, and a slot whose image is none.
  t.Seat(1).FirstConcealed = 10;
  t.Seat(1).ConcealedCount = 9;
  t.OtherDiscard(1, 0x43);
  EXPECT_EQ(t.Seat(1).ConcealedCount, 9);
  t.Seat(2).Slots[16].Image = 500;
  t.OtherDiscard(2, 0x43);
  EXPECT_EQ(t.Seat(2).ConcealedCount, 13);
  EXPECT_EQ(m.LastTileImage, 9);
  // No tile, no seat.
  const int16_t before = m.LastDiscardTile;
  t.OtherDiscard(3, 0x33);
  t.OtherDiscard(3, 0x18);
  ShowOtherDiscard(t.client, 0, 0x43, 0);
  ShowOtherDiscard(t.client, 6, 0x43, 0);
  EXPECT_EQ(m.LastDiscardTile, before);
  EXPECT_EQ(t.Seat(3).ConcealedCount, 13);
}

TEST(DiscardDisplay, IndicatorRidesOnTheBackOfTheWall) {
  struct Case {
    float scale;
    int16_t back;
    TileCode indicator;
    double width, height, raise;
    int picture;
  } cases[] = {
      {1.0f, 67, 0x43, 48, 35, 20, 36 + 18 + 2},
      {1.0f, 102, 0x43, 48, 35, 20, 108 + 18 + 2},
      {1.0f, 80, 0x16, 30, 36, 16, 77},
      {1.0f, 4, 0x81, 36, 50, 22, 27},
      {0.78125f, 80, 0x16, 30 * 0.78125, 36 * 0.78125, 16 * 0.78125, 77},
      {0.78125f, 3, 0x81, 36 * 0.78125, 50 * 0.78125, 22 * 0.78125, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scale << " back " << c.back);
    HandTable t(c.scale, 40);
    t.client.hand.IndicatorWallPos = 40;
    t.client.table.WallBack = c.back;
    t.client.table.IndicatorTile = c.indicator;
    t.Img(c.back + 1).ZOrder(forms::BringToFront);
    ShowIndicatorTile(t.client);
    const forms::Image& ind = t.Img(40);
    EXPECT_DOUBLE_EQ(ind.Left(), t.Img(c.back).Left());
    EXPECT_DOUBLE_EQ(ind.Top(), t.Img(c.back).Top() - c.raise);
    EXPECT_DOUBLE_EQ(ind.Width(), c.width);
    EXPECT_DOUBLE_EQ(ind.Height(), c.height);
    EXPECT_TRUE(ind.Visible());
    EXPECT_EQ(t.PictureOf(40), t.TilePicture(c.picture));
    EXPECT_GT(t.Z(40), t.Z(c.back + 1));
  }
}

// The discard voice through the real device: the disk driver's output is the file of the
// discarder's voice for that tile, and no neighbour of it.
TEST(DiscardDisplay, TheDiscardersVoiceSpeaksTheTile) {
  struct Case {
    int side;
    QString set, number;
    uint8_t sex, variant;
    TileCode tile;
    QString file;
  } cases[] = {
      {2, "27", "20", 0, 2, 0x85, "v27200245.wav"},
      {1, "27", "30", 1, 3, 0x29, "v27301329.wav"},
      {0, "27", "40", 1, 3, 0x11, "v27401311.wav"},  // the local echo speaks too
  };
  // The cases' files and others one field away from them, each with a sound of its own.
  const QString files[] = {"v27200245.wav", "v27301329.wav", "v27401311.wav", "v27200243.wav",
                           "v27100245.wav", "v27201345.wav", "v27301319.wav", "v27100211.wav"};
  constexpr int kFrames = 3000;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::map<QString, testing_support::Samples> voices;
  int seed = 40;
  for (const QString& name : files) {
    voices[name] = testing_support::Signal(kFrames, seed++, 8000);
    testing_support::WriteWave(dir.path() + "/dorv/" + name, kMixRate, 2, voices[name]);
  }
  testing_support::DiskAudio disk(dir.path() + "/out.pcm");
  DealtTable t(1.0f);
  Client& c = t.client;
  c.sound.VoiceFolder = dir.path() + "/dorv/";
  c.sound.FunctionSoundsOn = -1;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file.toStdString());
    PlayerInfo& info = c.seating.SeatInfo[k.side];
    info.VoiceSet = k.set;
    info.VoiceNumber = k.number;
    info.Sex = k.sex;
    info.VoiceVariant = k.variant;
    InitSound(c);
    ASSERT_TRUE(c.sound.Device);
    t.OtherDiscard(k.side, k.tile);
    EXPECT_EQ(c.table.LastDiscardTile, k.tile);
    const testing_support::Samples written = disk.Drain(c, kFrames + 4096);
    testing_support::ExpectMix(written, {{&voices[k.file], 0, kFrames + 2000, 1.0, false}}, kFrames + 2000);
  }
}

TEST(DiscardDisplay, DiscardVoiceNames) {
  testing_support::FakePlatform fake;
  Client c{fake.platform};
  c.sound.VoiceFolder = QStringLiteral("/voices/");
  struct Case {
    QString set, number;
    uint8_t sex, variant;
    TileCode tile;
    QString name;
  } cases[] = {
      {"27", "10", 0, 2, 0x43, "/voices/v27100283.wav"},
      {"27", "10", 1, 3, 0x43, "/voices/v27101383.wav"},
      {"27", "20", 0, 2, 0x85, "/voices/v27200245.wav"},
      {"27", "40", 1, 3, 0x11, "/voices/v27401311.wav"},
      {"27", "30", 1, 3, 0x29, "/voices/v27301329.wav"},
      // Player-information text that is not digits speaks with the default voice.
      {"../../x", "10", 1, 3, 0x49, "/voices/v27101389.wav"},
      {"27", "1/0", 0, 2, 0x49, "/voices/v27100289.wav"},
      {"", "", 0, 2, 0x49, "/voices/v27100289.wav"},
      {"２７", "10", 0, 2, 0x49, "/voices/v27100289.wav"},
      // A code that is no tile has no voice.
      {"27", "10", 0, 2, 0x33, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name.toStdString());
    PlayerInfo& info = c.seating.SeatInfo[2];
    info.VoiceSet = k.set;
    info.VoiceNumber = k.number;
    info.Sex = k.sex;
    info.VoiceVariant = k.variant;
    EXPECT_EQ(DiscardVoice(c, 2, k.tile), k.name);
  }
  EXPECT_EQ(DiscardVoice(c, 4, 0x11), QString());
}
