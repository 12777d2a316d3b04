// The start-of-hand animations on the laid-out table, with the manual clock and a seeded
// generator: what each pause holds on the screen, the rolling frames, the wall stack by stack.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "lobby/lobby_window.h"
#include "net/lobby_calls.h"
#include "sound/disk_audio.h"
#include "sound/sound_engine.h"
#include "table/start_animations.h"
#include "table/table_hooks.h"
#include "table_fixture.h"
#include "warning_capture.h"

namespace {

// The tests run the start-of-hand animations on a table that is cleared and laid out anew, and
// look in while they run: onSleep reports a pause with its length, onEvents a pass of a shorter
// wait. The hooks copy what the controls show into lists, and the checks follow once the animation
// has returned. Where the animation draws random numbers, a second generator with the same seed
// repeats the draws in the same order, so a draw added, dropped or moved in the animation breaks
// the expected pictures. The remaining tests cover the message to the lobby, missing tile images
// and the sound written by the real device.
struct AnimatedTable : LaidOutTable {
  // The base part is built first, so the reference can bind to the clock inside its fake platform.
  // Passing the scale alone also has the base lay out the table, which creates the tile images the
  // animations need.
  explicit AnimatedTable(float scale) : LaidOutTable(scale), clock(fake.clock) {
    ClearTable(client);
    ResetTableLayout(client);
  }
  int Picture(int entry) const { return client.display.TilePictures[static_cast<size_t>(entry)]; }
  // The hooks look at the test's locals, which are gone before the table is.
  ~AnimatedTable() {
    clock.onSleep = {};
    clock.onEvents = {};
  }
  testing_support::ManualClock& clock;
};

// The stacking order runs from bottom to top, so a larger result lies nearer the viewer. A control
// that is not on Pic1 gives the length of the list, above everything else.
int ZOf(const MainForm& f, const forms::Control* c) {
  const auto order = f.Pic1->StackingOrder();
  return static_cast<int>(std::find(order.begin(), order.end(), c) - order.begin());
}

TEST(StartAnimations, TheWindDrawTurnsUpTheLocalWindOnARandomTile) {
  struct Row {
    float scale;
    uint8_t seatIndex;
    // The entry falls as the seat index rises, 147 - seatIndex: seat 3 gives 144 and seat 0 gives
    // 147.
    int upright;  // PictureIndex of the wind shown
    uint32_t seed;
    // Place and size of the first tile; the others follow a tile's width apart. At full scale they
    // start at 440, 476, 512 and 548 and end at 584, centred on 512; at the small scale they run
    // from 344 to 456, centred on 400.
    double left0, top, width, height;
  } rows[] = {
      {1.0f, 3, 144, 1, 440, 334, 36, 50},  // seat bit 8: East
      {1.0f, 0, 147, 2, 440, 334, 36, 50},  // seat bit 1: North
      {1.0f, 1, 146, 3, 440, 334, 36, 50},
      {0.78125f, 2, 145, 4, 344, 261, 28, 39},
  };
  QList<int> turnedTiles;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.upright);
    AnimatedTable t(row.scale);
    // Seeded after the table is built, so that the first draw from this seed is the animation's
    // choice of tile, as it is for the replay.
    t.fake.platform.random.Seed(row.seed);
    platform::Random replay;
    replay.Seed(row.seed);
    const int turned = replay.Below(4);
    turnedTiles.append(turned);

    struct Pause {
      qint64 ms;
      int pictures[4];
      bool visible[4];
    };
    QList<Pause> pauses;
    // The pictures and visibility have to be copied during the pause, because the animation hides
    // the four tiles again before it returns.
    t.clock.onSleep = [&](qint64 ms) {
      Pause p{ms, {}, {}};
      for (int i = 0; i < 4; ++i) {
        p.pictures[i] = t.form.MJ_Image(i).PictureId();
        p.visible[i] = t.form.MJ_Image(i).Visible();
      }
      pauses.append(p);
    };
    ShowSeatWindDraw(t.client, row.seatIndex);

    ASSERT_EQ(pauses.size(), 2);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pauses[0].ms, 500);
      EXPECT_EQ(pauses[1].ms, 500);
      EXPECT_TRUE(pauses[0].visible[i] && pauses[1].visible[i]);
      EXPECT_EQ(pauses[0].pictures[i], t.Picture(7)) << "four standing backs";
      // In the second pause just the drawn tile shows its wind; the other three still show entry
      // 7, the back.
      EXPECT_EQ(pauses[1].pictures[i], t.Picture(i == turned ? row.upright : 7));
      const forms::Image& tile = t.form.MJ_Image(i);
      EXPECT_FALSE(tile.Visible()) << "hidden at the end, keeping place and picture";
      EXPECT_DOUBLE_EQ(tile.Left(), row.left0 + i * row.width);
      EXPECT_DOUBLE_EQ(tile.Top(), row.top);
      EXPECT_EQ(QSizeF(tile.Width(), tile.Height()), QSizeF(row.width, row.height));
    }
  }
  EXPECT_GT(QSet<int>(turnedTiles.begin(), turnedTiles.end()).size(), 1) << "which tile turns is random";
}

TEST(StartAnimations, TheCompassTurnsToTheLocalSeat) {
  struct Row {
    // The picture's entry is the position of the seat bit: 4 is 1 << 2 and takes entry 2, 8 takes
    // entry 3. A seat bit of 0 is changed to 1 in the table itself, and 0x40 has no entry.
    uint8_t bit, bitAfter;
    int picture;  // entry of CompassPictures, -1 the picture the compass had
  } rows[] = {{0, 1, 0}, {1, 1, 0}, {4, 4, 2}, {8, 8, 3}, {0x40, 0x40, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bit);
    AnimatedTable t(1.0f);
    t.client.table.SeatTable[0].SeatBit = row.bit;
    const int before = t.form.ZhiNan->PictureId();
    testing_support::WarningCapture warnings;
    ShowCompass(t.client);
    // The warning belongs to the 0x40 row alone; replacing 0 by 1 has to stay silent.
    EXPECT_EQ(warnings.Contains("no compass picture"), row.picture < 0);
    EXPECT_EQ(t.client.table.SeatTable[0].SeatBit, row.bitAfter);
    EXPECT_TRUE(t.form.ZhiNan->Visible());
    const auto& pictures = t.client.display.CompassPictures;
    EXPECT_EQ(t.form.ZhiNan->PictureId(), row.picture < 0 ? before : pictures[static_cast<size_t>(row.picture)]);
  }
}

TEST(StartAnimations, TheWallRisesStackByStackThenTheLobbyHearsOfTheHand) {
  for (bool lobbyThere : {true, false}) {
    SCOPED_TRACE(lobbyThere);
    AnimatedTable t(1.0f);
    Client& c = t.client;
    t.fake.lobby.present = lobbyThere;
    c.connection.LobbyTitle = QStringLiteral("Selvarin");
    // These start values differ from what the checks at the end expect, so a field that is not
    // reset shows up. WallRevealTiles[4] lies beyond the count of 2, so clearing just the counted
    // entries would not be enough.
    c.input.HuButtonState = {1, 1, 0};
    c.table.PiziMode = 1;
    c.results.HiddenKongs[3] = {40, 0x13, 2};
    c.results.HiddenKongCount = 4;
    c.hand.WallRevealTiles[4] = 0x21;
    c.hand.WallRevealPositions[0] = 7;
    c.hand.WallRevealCount = 2;
    QList<int> shown;  // tiles shown at each pass of the waits, repeats dropped
    t.clock.onEvents = [&] {
      int n = 0;
      for (int i = 0; i < kTileImages; ++i) n += t.form.MJ_Image(i).Visible();
      // A count is added whenever it differs from the last one, so tiles that vanished for a
      // moment would appear as an extra entry too.
      if (shown.isEmpty() || shown.last() != n) shown.append(n);
    };
    ShowWallBuilding(c);

    QList<int> stacks;
    // The first wait already sees 8 + 8 * 1 = 16 tiles and the sixteenth sees 8 + 8 * 16 = 136,
    // the whole wall.
    for (int s = 1; s <= 16; ++s) stacks.append(8 + 8 * s);
    EXPECT_EQ(shown, stacks) << "eight tiles more at each wait";
    // One back for each run of 34 images, 36 entries apart as the views are in PictureIndex: image
    // 33 still takes entry 8, image 34 takes entry 44.
    const int lyingBack[4] = {8, 44, 80, 116};
    for (int i = 0; i < kTileImages; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(t.form.MJ_Image(i).Visible());
      EXPECT_EQ(t.form.MJ_Image(i).PictureId(), t.Picture(lyingBack[i / 34]));
      EXPECT_LT(ZOf(t.form, &t.form.MJ_Image(i)), ZOf(t.form, &t.form.ImgProp(0))) << "the chests stay above the wall";
    }
    if (lobbyThere) {
      ASSERT_EQ(t.fake.lobby.frames.size(), 1);
      EXPECT_EQ(t.fake.lobby.frames[0].msg, static_cast<quint32>(LobbyMsgHandStarted));
      EXPECT_EQ(t.fake.lobby.frames[0].wparam, 0u);
      EXPECT_EQ(t.fake.lobby.frames[0].lparam, 0u);
    } else {
      EXPECT_TRUE(t.fake.lobby.frames.isEmpty());
      // A missing lobby does not end the program; the wall is built and the state reset as usual.
      EXPECT_FALSE(t.fake.exit.ended);
    }
    EXPECT_EQ(c.input.HuButtonState, (std::array<uint8_t, 3>{0, 0, 1}));
    EXPECT_EQ(c.table.PiziMode, 0);
    EXPECT_EQ(c.results.HiddenKongCount, 0);
    EXPECT_EQ(c.results.HiddenKongs[3].Image, 0);
    EXPECT_EQ(c.results.HiddenKongs[3].Tile, 0);
    EXPECT_EQ(c.hand.WallRevealTiles[4], 0);
    EXPECT_EQ(c.hand.WallRevealPositions[0], 0);
    EXPECT_EQ(c.hand.WallRevealCount, 0);
  }
}

TEST(StartAnimations, TheDiceRollTwiceAndShowBothThrows) {
  struct Row {
    float scale;
    // Two throws of two dice: the first pair is thrown first. The array is passed by reference, so
    // a 0 comes back as 1, while 7, -2 and 17 come back unchanged and are limited just for
    // display, to 6, 1 and 6.
    std::array<int16_t, 4> dice, after;
    int faces[4];
    uint32_t seed;
  } rows[] = {
      {1.0f, {3, 5, 2, 6}, {3, 5, 2, 6}, {3, 5, 2, 6}, 11},
      {1.0f, {0, 1, 0, 6}, {1, 1, 1, 6}, {1, 1, 1, 6}, 12},  // a 0 counts as 1, in the caller's array too
      {0.78125f, {7, -2, 17, 4}, {7, -2, 17, 4}, {6, 1, 6, 4}, 13},  // beyond the faces: the nearest one
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.seed);
    AnimatedTable t(row.scale);
    MainForm& f = t.form;
    const auto& dicePictures = t.client.display.DicePictures;
    t.fake.platform.random.Seed(row.seed);
    platform::Random replay;
    replay.Seed(row.seed);

    using Pair = std::pair<int, int>;
    // Starts with one empty list for the first throw. Each pause closes a throw and opens the next
    // list, so two throws leave three lists, of which the first two are checked.
    QList<QList<Pair>> rolls{{}};  // pictures of the dice at each pass, per throw
    QList<Pair> faces;
    t.clock.onEvents = [&] {
      EXPECT_TRUE(f.Sai_Image(0).Visible() && f.Sai_Image(1).Visible());
      rolls.last().append({f.Sai_Image(0).PictureId(), f.Sai_Image(1).PictureId()});
    };
    t.clock.onSleep = [&](qint64 ms) {
      EXPECT_EQ(ms, 600);
      faces.append({f.Sai_Image(0).PictureId(), f.Sai_Image(1).PictureId()});
      rolls.append(QList<Pair>());
    };
    std::array<int16_t, 4> dice = row.dice;
    testing_support::WarningCapture warnings;
    ShowDiceRoll(t.client, dice);

    EXPECT_EQ(dice, row.after);
    // The seed serves as the row's name here: just the row with values beyond the faces may warn,
    // not the one with zeros.
    EXPECT_EQ(warnings.Contains("outside 1-6"), row.seed == 13);
    ASSERT_EQ(faces.size(), 2);
    // A face n is entry n - 1, so the throw 3 and 5 shows entries 2 and 4.
    EXPECT_EQ(faces[0], Pair(dicePictures[row.faces[0] - 1], dicePictures[row.faces[1] - 1]));
    EXPECT_EQ(faces[1], Pair(dicePictures[row.faces[2] - 1], dicePictures[row.faces[3] - 1]));
    for (int toss = 0; toss < 2; ++toss) {
      SCOPED_TRACE(toss);
      // Each frame is held through one 2 ms wait: three passes of the manual clock.
      const QList<Pair>& passes = rolls[toss];
      ASSERT_EQ(passes.size() % 3, 0);
      // The number of frames is drawn before the frames' pictures, 21 to 25 of them, which makes
      // 63 to 75 passes. The second throw goes on with the same generator, so the replay must not
      // be seeded again between them.
      const int frames = 21 + replay.Below(5);
      ASSERT_EQ(passes.size() / 3, frames);
      for (int i = 0; i < frames; ++i) {
        // The rolling pictures are entries 6 to 15, behind the six faces. The draws for a and b
        // happen in this order, first die first; swapping them would pair the numbers wrongly.
        const int a = 6 + replay.Below(10), b = 6 + replay.Below(10);  // each die draws its own
        EXPECT_EQ(passes[3 * i], Pair(dicePictures[a], dicePictures[b])) << "frame " << i;
      }
    }
    EXPECT_FALSE(f.Sai_Image(0).Visible());
    EXPECT_FALSE(f.Sai_Image(1).Visible());
    EXPECT_DOUBLE_EQ(f.Sai_Image(0).Left(), 400 * row.scale);
    EXPECT_DOUBLE_EQ(f.Sai_Image(1).Left(), 560 * row.scale);
    EXPECT_DOUBLE_EQ(f.Sai_Image(1).Top(), 344 * row.scale);
  }
}

TEST(StartAnimations, AWallWithoutItsImagesRestoresTheLobbyAndEnds) {
  testing_support::WarningCapture warnings;
  // Without the layout the tile images after the first are not created, so image 1 is the first
  // one missing. AnimatedTable cannot be used here because it always lays out the table.
  LaidOutTable t(1.0f, /*layout=*/false);
  t.client.connection.LobbyTitle = QStringLiteral("Selvarin");
  ShowWallBuilding(t.client);
  EXPECT_TRUE(t.fake.exit.ended);
  ASSERT_EQ(t.fake.lobby.frames.size(), 1) << "the lobby is restored and hears of no hand";
  EXPECT_EQ(t.fake.lobby.frames[0].msg, WM_SYSCOMMAND_MSG);
  EXPECT_EQ(t.fake.lobby.frames[0].wparam, SC_RESTORE_CMD);
  EXPECT_TRUE(warnings.Contains("wall image 1 does not exist"));
}

// Each animation plays its effect once through the real device: the disk driver's output, from
// its first sound on, is that effect's file and nothing else.
TEST(StartAnimations, EachAnimationPlaysItsEffect) {
  struct Row {
    const char* name;
    void (*run)(Client&);
    int sound;  // SoundIndex heard, 0 none
    int16_t soundsOn;
  } rows[] = {
      {"wind draw", [](Client& c) { ShowSeatWindDraw(c, 2); }, SoundDeal, -1},
      {"wall", [](Client& c) { ShowWallBuilding(c); }, SoundWallBuild, -1},
      {"dice",
       [](Client& c) {
         std::array<int16_t, 4> dice{2, 3, 4, 5};
         ShowDiceRoll(c, dice);
       },
       SoundDice, -1},
      {"wall, sounds off", [](Client& c) { ShowWallBuilding(c); }, 0, 0},
  };
  constexpr int kFrames = 3000;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testing_support::DiskAudio disk(dir.path() + "/out.pcm");
    AnimatedTable t(1.0f);
    Client& c = t.client;
    // The order of the steps matters: the folder is set before the sound table is loaded, the
    // table's paths say where the waves are written, and the files are there before the sound
    // starts and a row runs.
    c.connection.ProgramFolder = dir.path() + "/bin";
    LoadSoundTable(c);
    // A sound of its own in every effect file, so the one heard names its file.
    std::array<testing_support::Samples, 9> effects;
    for (size_t i = 0; i < effects.size(); ++i) {
      if (c.sound.SoundFiles[i].isEmpty()) continue;
      effects[i] = testing_support::Signal(kFrames, static_cast<int>(i) + 20, 8000);
      testing_support::WriteWave(c.sound.SoundFiles[i], kMixRate, 2, effects[i]);
    }
    InitSound(c);
    ASSERT_TRUE(c.sound.Device);
    c.sound.FunctionSoundsOn = row.soundsOn;
    row.run(c);
    // Asks for 3000 + 4096 frames, more than the 5000 compared below. The comparison runs 2000
    // frames past the effect's length, so an effect played a second time would be noticed.
    const testing_support::Samples written = disk.Drain(c, kFrames + 4096);
    if (row.sound == 0) {
      EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](int16_t v) { return v == 0; }));
      continue;
    }
    testing_support::ExpectMix(written, {{&effects[static_cast<size_t>(row.sound)], 0, kFrames + 2000, 1.0, false}},
                               kFrames + 2000);
  }
}

}  // namespace
