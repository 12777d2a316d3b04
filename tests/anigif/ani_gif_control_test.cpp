/*
 * Tests the animated GIF control with pictures written here by giflib, so the delay, colour and
 * place of each frame are known. MakeGif encodes a list of frames into a byte array, and
 * AnimationTable supplies a shown parent widget and a manual clock. A typical test loads a picture
 * into a control, steps the clock and compares the frame number, action and pass counters with
 * exact times. Frame numbers count from 1, and 0 means that no frame is current.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <array>
#include <vector>

#include "anigif/ani_gif_control.h"
#include "fake_platform.h"

namespace {

using anigif::ucAniGIF;
using testing_support::ManualClock;

// One frame of a test animation: its rectangle, its colour index and its graphic control.
struct FrameSpec {
  // The tests fill this by position, as in {20, 10, 100, 1} for width, height, delay and index, so
  // the order of the members must not change.
  int width, height;
  int delay_ms = 100;  // -1: no graphic control extension
  // An index into kColours, 0 to 4; a higher one would give a table entry that has no test colour.
  std::uint8_t index = 1;
  int left = 0, top = 0;
  // GIF disposal codes: 1 leaves the frame in place, 2 restores its area to the background.
  int disposal = 1;
  bool transparent = false;
};

// The output callback for giflib. UserData is the pointer that was given to EGifOpen, and
// returning len tells giflib that the whole block was written.
int WriteToMemory(GifFileType* gif, const GifByteType* buf, int len) {
  auto* out = static_cast<QByteArray*>(gif->UserData);
  out->append(reinterpret_cast<const char*>(buf), len);
  return len;
}

// Colours of the test palette by index; 255 is the transparent one.
constexpr QRgb kColours[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

// An animated GIF written by giflib: a 256-colour global table, every frame filled with its index.
QByteArray MakeGif(int width, int height, const std::vector<FrameSpec>& frames, int loop_count = -1,
                   int colour_bits = 8) {
  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToMemory, &error);
  GifColorType colours[256] = {};
  for (int i = 0; i < 5; ++i)
    colours[i] = {static_cast<GifByteType>(qRed(kColours[i])), static_cast<GifByteType>(qGreen(kColours[i])),
                  static_cast<GifByteType>(qBlue(kColours[i]))};
  // The last entry of the table: 255 for 8 bits, 63 for 6 bits. Transparent frames use index 255
  // in any case, so they need the default of 8 bits.
  colours[(1 << colour_bits) - 1] = {255, 0, 255};
  ColorMapObject* map = GifMakeMapObject(1 << colour_bits, colours);
  // The version is written with the screen descriptor, so it must be set before that call; the
  // extensions below belong to GIF89a.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, width, height, colour_bits, 0, map);
  // A count of -1 leaves the loop block out altogether, which differs from 0, where the block is
  // written and asks for endless looping.
  if (loop_count >= 0) {
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
    // The count is stored low byte first: 300 becomes 44, 1.
    const GifByteType sub[3] = {1, static_cast<GifByteType>(loop_count & 0xFF), static_cast<GifByteType>(loop_count >> 8)};
    EGifPutExtensionBlock(gif, 3, sub);
    EGifPutExtensionTrailer(gif);
  }
  for (const FrameSpec& f : frames) {
    // A graphic control extension applies to the image that follows it, so it goes before the
    // image descriptor.
    if (f.delay_ms >= 0) {
      // GIF delays are in hundredths of a second, so 120 ms is stored as 12 and a remainder below
      // 10 ms is lost.
      GraphicsControlBlock gcb{f.disposal, false, f.delay_ms / 10, f.transparent ? 255 : NO_TRANSPARENT_COLOR};
      GifByteType ext[4];
      EGifGCBToExtension(&gcb, ext);
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, false, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(f.width), f.index);
    if (f.transparent) row[0] = 255;  // the left column lets the background through
    // One prepared row serves for the full height, as each frame has a single colour apart from
    // its transparent column.
    for (int y = 0; y < f.height; ++y) EGifPutLine(gif, row.data(), f.width);
  }
  // Closing writes the end of the file, so the bytes are complete only after this call.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// Red, green and blue frames that fill the whole picture, so a single pixel tells which frame is
// showing.
QByteArray ThreeFrames(int delay_ms = 100, int loop_count = -1) {
  return MakeGif(20, 10, {{20, 10, delay_ms, 1}, {20, 10, delay_ms, 2}, {20, 10, delay_ms, 3}}, loop_count);
}

using Changes = std::vector<std::pair<qint64, int>>;

// The table's picture with its controls on it, shown on the offscreen screen.
struct AnimationTable : ::testing::Test {
  AnimationTable() {
    pic.setGeometry(0, 0, 400, 300);
    // The parent paints a known colour of its own, so a pixel where a control draws nothing reads
    // as kBackground.
    pic.setAutoFillBackground(true);
    QPalette p = pic.palette();
    p.setColor(QPalette::Window, QColor(kBackground));
    pic.setPalette(p);
    pic.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&pic));
  }
  // Steps the clock 1 ms at a time and notes every change of the control's frame as (ms, frame).
  Changes Timeline(const ucAniGIF& uc, qint64 ms) {
    Changes changes;
    const qint64 start = clock.NowMs();
    // The frame showing at the call is the starting point and is not listed; times count from the
    // call, not from the load.
    int last = uc.Model().CurrentFrame;
    for (qint64 t = 1; t <= ms; ++t) {
      clock.Advance(1);
      if (uc.Model().CurrentFrame != last) {
        last = uc.Model().CurrentFrame;
        changes.emplace_back(clock.NowMs() - start, last);
      }
    }
    return changes;
  }
  // The grab includes the child controls, and the position is in the parent's pixels.
  QRgb PixelAt(int x, int y) { return pic.grab().toImage().pixel(x, y); }

  static constexpr QRgb kBackground = qRgb(10, 200, 30);
  testing_support::FakePlatform fake;
  // Bound to the clock inside fake, which must therefore be declared first.
  ManualClock& clock = fake.clock;
  // The controls are locals of the test bodies and are destroyed before this parent, so the parent
  // never deletes them as its children.
  QWidget pic;
};

TEST_F(AnimationTable, EachFrameStaysItsDelayAndAFrameWithoutDelayStaysMinFrameDelay) {
  ucAniGIF uc(clock, &pic);
  uc.SetDelayAnimation(0);  // all frames decoded within the load, playback starts at once
  const QByteArray gif =
      MakeGif(20, 10, {{20, 10, -1, 1}, {20, 10, 120, 2}, {20, 10, 30, 3}, {20, 10, 0, 4}});
  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(gif));
  uc.show();
  EXPECT_EQ(uc.Action(), anigif::ActionPlay);
  // No extension: 50; 120; 30 is below the 50 minimum; a delay word of 0: 50.
  EXPECT_EQ(Timeline(uc, 300), (Changes{{50, 2}, {170, 3}, {220, 4}, {270, 1}}));

  // A new minimum counts from the next re-arm: frame 1 (no delay) was armed with 50 already.
  uc.SetMinFrameDelay(80);
  // The first run ended 30 ms into frame 1's 50, so 20 are left. Frame 2 keeps its 120, and frames
  // 3 and 4 rise to 80 each: 20, 140, 220, 300.
  EXPECT_EQ(Timeline(uc, 300), (Changes{{20, 2}, {140, 3}, {220, 4}, {300, 1}}));
}

// Two passes of three 100 ms frames give six changes. The sixth, at 600, goes to frame 0 and not
// back to frame 1, and LoopsEnded is sent once.
TEST_F(AnimationTable, TwoLoopsOfThreeFramesTickSixTimesThenEndBlank) {
  ucAniGIF uc(clock, &pic);
  uc.SetDelayAnimation(0);
  uc.move(100, 100);
  QSignalSpy ended(&uc, &ucAniGIF::LoopsEnded);
  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(ThreeFrames()));
  uc.Setloops(2);
  uc.show();
  // The control sits at (100, 100), so this is its pixel (5, 5), red in frame 1.
  EXPECT_EQ(PixelAt(105, 105), kColours[1]);
  EXPECT_EQ(Timeline(uc, 700), (Changes{{100, 2}, {200, 3}, {300, 1}, {400, 2}, {500, 3}, {600, 0}}));
  EXPECT_EQ(uc.Action(), anigif::ActionStop);
  EXPECT_EQ(ended.count(), 1);
  EXPECT_EQ(uc.FrameCount(), 0);
  EXPECT_EQ(uc.LoopsRemaining(), -1);
  EXPECT_EQ(PixelAt(105, 105), kBackground) << "nothing is shown after the last pass";
}

// The loop block holds 0. In 3000 ms the 300 ms animation runs ten times, yet the pass counter
// stays at 0 and playback goes on.
TEST_F(AnimationTable, LoopsZeroPlaysOnAndCountsNoPasses) {
  ucAniGIF uc(clock, &pic);
  uc.SetDelayAnimation(0);
  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(ThreeFrames(100, 0)));
  uc.show();
  clock.Advance(3000);
  EXPECT_EQ(uc.Action(), anigif::ActionPlay);
  EXPECT_EQ(uc.PassesDone(), 0);
  EXPECT_EQ(uc.LoopsRemaining(), 0);
}

// The pass counter compares "at or past": a limit lowered below the passes already done still ends.
TEST_F(AnimationTable, LoweringLoopsBelowThePassesDoneStopsAtTheNextPassEnd) {
  ucAniGIF uc(clock, &pic);
  uc.SetDelayAnimation(0);
  QSignalSpy ended(&uc, &ucAniGIF::LoopsEnded);
  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(ThreeFrames()));
  uc.Setloops(5);
  uc.show();
  clock.Advance(650);  // two passes done
  EXPECT_EQ(uc.PassesDone(), 2);
  EXPECT_EQ(uc.LoopsRemaining(), 3);
  uc.Setloops(1);
  // The clock goes from 650 to 950 and crosses the third pass end at 900. Three passes are then
  // past the limit of 1, so a test for equality would have missed the end.
  clock.Advance(300);
  EXPECT_EQ(uc.Action(), anigif::ActionStop);
  EXPECT_EQ(ended.count(), 1);
}

TEST_F(AnimationTable, TwoControlsOnOnePictureAnimateIndependently) {
  ucAniGIF a(clock, &pic), b(clock, &pic);
  a.SetDelayAnimation(0);
  b.SetDelayAnimation(0);
  ASSERT_TRUE(a.LoadAnimatedGIF_Array(ThreeFrames(100)));
  // The second control loads 30 ms later, so the two timers never start together.
  clock.Advance(30);
  ASSERT_TRUE(b.LoadAnimatedGIF_Array(MakeGif(10, 10, {{10, 10, 70, 1}, {10, 10, 70, 2}})));
  a.show();
  b.show();
  Changes seen_a, seen_b;
  int last_a = 1, last_b = 1;
  for (int t = 1; t <= 400; ++t) {
    clock.Advance(1);
    // The last change of b was at 210 and the next was due at 280, so the pause at 250 must keep
    // that one from appearing.
    if (t == 250) b.SetAction(anigif::ActionPause);
    // Adding 30 turns t into the time since a was loaded, while b is timed from its own load. The
    // assignment inside the call records the new frame and remembers it in one step.
    if (a.Model().CurrentFrame != last_a) seen_a.emplace_back(t + 30, last_a = a.Model().CurrentFrame);
    if (b.Model().CurrentFrame != last_b) seen_b.emplace_back(t, last_b = b.Model().CurrentFrame);
  }
  EXPECT_EQ(seen_a, (Changes{{100, 2}, {200, 3}, {300, 1}, {400, 2}}));
  EXPECT_EQ(seen_b, (Changes{{70, 2}, {140, 1}, {210, 2}})) << "paused at 250";
  EXPECT_EQ(a.Action(), anigif::ActionPlay);
  EXPECT_EQ(b.Action(), anigif::ActionPause);
}

// Thirteen frames of 150 x 143 pixels, every one transparent with index 255, the sixth with disposal
// 2, delays adding up to 7.3 s, no loop block.
QByteArray WildRunAnimation() {
  // Twelve delays of 560 and one of 580 make 6720 + 580 = 7300 ms. The colour index runs through 1
  // to 4, so neighbouring frames differ.
  std::vector<FrameSpec> frames;
  for (int i = 0; i < 13; ++i) {
    FrameSpec f{150, 143, i == 12 ? 580 : 560, static_cast<std::uint8_t>(1 + i % 4)};
    // The second frame covers only 38 x 70 pixels at (56, 36). This replaces the whole struct, so
    // transparency and disposal have to be set afterwards.
    if (i == 1) f = {38, 70, 560, 2, 56, 36};
    f.transparent = true;
    f.disposal = i == 5 ? 2 : 1;
    frames.push_back(f);
  }
  return MakeGif(150, 143, frames);
}

// The table's use: load, one pass, show, wait processing events until Action reads 0. Minimising
// the table window meanwhile must not leave the wait hanging.
TEST_F(AnimationTable, WildRunPlaysOnePassThenEndsEvenWhenTheWindowIsMinimised) {
  for (const bool minimise : {false, true}) {
    SCOPED_TRACE(minimise ? "minimised during the pass" : "window left alone");
    ucAniGIF uc(clock, &pic);
    uc.setGeometry(420, 150, 150, 150);
    uc.hide();
    int spontaneous_hides = 0;
    struct HideCounter : QObject {
      int* count;
      explicit HideCounter(int* c) : count(c) {}
      bool eventFilter(QObject*, QEvent* e) override {
        // Spontaneous hide events come from the window system; those caused by hide() in the
        // program are not counted. Returning false lets the control handle the event as usual.
        if (e->type() == QEvent::Hide && e->spontaneous()) ++*count;
        return false;
      }
    } counter(&spontaneous_hides);
    uc.installEventFilter(&counter);

    const qint64 start = clock.NowMs();
    // DelayAnimation keeps its default here, so the decoding wait takes part in the timing checked
    // below.
    ASSERT_TRUE(uc.LoadAnimatedGIF_Array(WildRunAnimation()));
    uc.Setloops(1);
    uc.raise();
    uc.show();
    EXPECT_EQ(uc.Action(), anigif::ActionPlay);
    EXPECT_EQ(uc.FrameCount(), 13);
    int frames_seen = 1, last = 1;
    // The limit of 20000 ms ends the loop if playback hangs, and the checks after it then fail
    // instead of the test never returning.
    while (uc.Action() == anigif::ActionPlay && clock.NowMs() - start < 20000) {
      clock.ProcessPendingEvents();
      // The last change, to frame 0, updates last but is not counted, so frame 1 and twelve
      // changes make 13.
      if (uc.Model().CurrentFrame != last && (last = uc.Model().CurrentFrame) != 0) ++frames_seen;
      // The equality minimises the window once, and needs the clock to stop at exactly 3000 on its
      // way.
      if (minimise && clock.NowMs() - start == 3000) pic.setWindowState(Qt::WindowMinimized);
    }
    if (minimise) {
      EXPECT_GT(spontaneous_hides, 0) << "the window system's hide reached the control";
      pic.setWindowState(Qt::WindowNoState);
      pic.show();
    }
    EXPECT_EQ(uc.Action(), anigif::ActionStop);
    EXPECT_EQ(clock.NowMs() - start, 7300 + 20) << "one pass of delays after the 20 ms decoding wait";
    EXPECT_EQ(frames_seen, 13);
    EXPECT_EQ(uc.Model().CurrentFrame, 0);
    EXPECT_EQ(uc.FrameCount(), 0);
    EXPECT_EQ(uc.LoopsRemaining(), -1);
  }
}

// A stop while frames 2..n wait for their decoding finishes the decoding, so a later play shows them.
TEST_F(AnimationTable, HidingDuringTheDecodingWaitPausesWithEveryFrameDecoded) {
  ucAniGIF uc(clock, &pic);
  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(ThreeFrames()));
  uc.show();
  EXPECT_EQ(uc.Action(), anigif::ActionPlay) << "decoding pending";
  // Halfway through the 20 ms decoding wait, so frames 2 and 3 are still pending when the control
  // is hidden.
  clock.Advance(10);
  uc.hide();
  EXPECT_EQ(uc.Action(), anigif::ActionPause);
  // Far longer than the 100 ms of a frame; the frame number must not move while paused.
  clock.Advance(500);
  EXPECT_EQ(uc.Model().CurrentFrame, 1);

  // A step moves to frame 2 without starting playback, and its green pixel shows that the frame
  // really was decoded.
  uc.SetAction(anigif::ActionStep);
  const std::optional<anigif::GifPicture> frame2 = uc.AnimatedGIF();
  ASSERT_TRUE(frame2.has_value());
  EXPECT_EQ(frame2->Image.size(), QSize(20, 10));
  EXPECT_EQ(frame2->Image.pixel(10, 5), kColours[2]);

  uc.show();
  EXPECT_EQ(uc.Action(), anigif::ActionPlay);
  // Playback goes on from frame 2, so one delay of 100 ms leads to frame 3; hiding then pauses it
  // there for the pixel check.
  clock.Advance(100);
  uc.hide();
  ASSERT_EQ(uc.Model().CurrentFrame, 3);
  EXPECT_EQ(uc.AnimatedGIF()->Image.pixel(10, 5), kColours[3]);
}

TEST_F(AnimationTable, DelayAnimationTwoDecodesLaterButWaitsForShow) {
  ucAniGIF uc(clock, &pic);
  uc.SetDelayAnimation(2);
  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(ThreeFrames()));
  clock.Advance(25);
  EXPECT_EQ(uc.Action(), anigif::ActionStop) << "decoded, not started";
  EXPECT_EQ(uc.Model().CurrentFrame, 1);
  uc.show();
  EXPECT_EQ(uc.Action(), anigif::ActionPlay);
  // Frame 1 gets its full 100 ms from the show; the 25 ms before it do not count.
  EXPECT_EQ(Timeline(uc, 100), (Changes{{100, 2}}));
}

TEST_F(AnimationTable, CommandsFollowThePlaybackTable) {
  ucAniGIF uc(clock, &pic);
  uc.SetDelayAnimation(0);
  uc.SetAction(anigif::ActionPlay);
  EXPECT_EQ(uc.Action(), anigif::ActionStop) << "nothing loaded: ignored";
  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(ThreeFrames()));
  uc.show();
  uc.Setloops(3);
  clock.Advance(350);  // one pass, frame 1 again since 300
  ASSERT_EQ(uc.PassesDone(), 1);
  uc.SetAction(anigif::ActionPlay);  // keeps the interval in progress
  // Frame 1 began at 300 and the clock stands at 350, so 50 ms are left. Had the play command
  // started the interval afresh, nothing would change within these 60 ms.
  EXPECT_EQ(Timeline(uc, 60), (Changes{{50, 2}}));

  // The first step goes from frame 2 to 3, the second wraps to 1. Of the three loops one is done,
  // so two remain even after the wrap.
  uc.SetAction(anigif::ActionStep);
  uc.SetAction(anigif::ActionStep);  // from the last frame to frame 1, no pass counted
  EXPECT_EQ(uc.Model().CurrentFrame, 1);
  EXPECT_EQ(uc.Action(), anigif::ActionPause);
  EXPECT_EQ(uc.PassesDone(), 1);
  EXPECT_EQ(uc.LoopsRemaining(), 2);

  uc.SetAction(anigif::ActionRestart);
  EXPECT_EQ(uc.Action(), anigif::ActionPlay);
  EXPECT_EQ(uc.PassesDone(), 0);

  uc.SetAction(anigif::ActionStop);
  EXPECT_EQ(uc.Model().CurrentFrame, 0);
  // The stop dropped the animation, so none of these commands has a frame to work on.
  for (int command : {anigif::ActionPlay, anigif::ActionRestart, anigif::ActionPause}) {
    uc.SetAction(command);
    EXPECT_EQ(uc.Action(), anigif::ActionStop) << "after a stop every command waits for a load";
  }
  EXPECT_FALSE(uc.AnimatedGIF().has_value());
}

// The argument of reportOver is 0 while nothing is loaded and 1 once a picture is there. A single
// frame leaves Action at stop even after a play command.
TEST_F(AnimationTable, OneFramePictureNeverPlaysAndReportsEveryPaint) {
  ucAniGIF uc(clock, &pic);
  QSignalSpy over(&uc, &ucAniGIF::reportOver);
  uc.show();
  uc.Refresh();
  ASSERT_GE(over.count(), 1);
  for (const QList<QVariant>& args : over) EXPECT_EQ(args.at(0).toInt(), 0) << "never loaded";

  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(MakeGif(8, 8, {{8, 8, 100, 3}})));
  uc.SetAction(anigif::ActionPlay);
  EXPECT_EQ(uc.Action(), anigif::ActionStop);
  // Drops the reports of earlier paints, so the loop below checks only paints made with the
  // picture loaded.
  over.clear();
  uc.SetStretch(anigif::StretchFill);
  uc.Refresh();
  EXPECT_EQ(uc.Model().CurrentFrame, 1);
  ASSERT_GE(over.count(), 2);
  for (const QList<QVariant>& args : over) EXPECT_EQ(args.at(0).toInt(), 1);
}

TEST_F(AnimationTable, SettersClampIgnoreAndNotifyByName) {
  ucAniGIF uc(clock, &pic);
  QSignalSpy changed(&uc, &ucAniGIF::PropertyChanged);
  uc.SetMinFrameDelay(5);
  EXPECT_EQ(uc.MinFrameDelay(), 10);
  uc.SetMinFrameDelay(40000);
  EXPECT_EQ(uc.MinFrameDelay(), 32700);
  // The limit is already in force after the clamped 40000, so setting it again changes nothing and
  // sends no notice.
  uc.SetMinFrameDelay(32700);
  uc.Setloops(-3);
  EXPECT_EQ(uc.loops(), 3);
  // Out of range values and a repeated current value are ignored without a notice, as the list of
  // names at the end shows.
  uc.SetStretch(7);
  uc.SetStretch(uc.Stretch());
  uc.SetDelayAnimation(4);
  uc.SetMirrored(9);
  uc.SetMirrored(1);  // no frame current: stored
  EXPECT_EQ(uc.Mirrored(), 1);
  QStringList names;
  for (const QList<QVariant>& args : changed) names << args.at(0).toString();
  // The two Delay entries come from 5, raised to 10, and 40000, lowered to 32700. Loops comes from
  // -3, stored as 3, and Mirrored from the accepted 1.
  EXPECT_EQ(names, (QStringList{"Delay", "Delay", "Loops", "Mirrored"}));
}

TEST_F(AnimationTable, EmptyingTheControlAndFailedLoads) {
  ucAniGIF uc(clock, &pic);
  uc.SetDelayAnimation(0);
  QSignalSpy changed(&uc, &ucAniGIF::PropertyChanged);
  QSignalSpy remote(&uc, &ucAniGIF::RemoteLoadFailure);
  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(ThreeFrames()));
  uc.show();
  uc.SetAnimatedGIF(std::nullopt);
  EXPECT_EQ(uc.Action(), anigif::ActionStop);
  EXPECT_EQ(uc.FrameCount(), 0);
  // The one notice comes from emptying the control; the load and the show before it sent none.
  EXPECT_EQ(changed.count(), 1);

  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(ThreeFrames()));
  // A failed load does not fall back to the animation that was playing: LoopsRemaining reads -1,
  // as with nothing loaded.
  EXPECT_FALSE(uc.LoadAnimatedGIF_File("/nonexistent/picture.gif")) << "the decoded source is gone";
  EXPECT_EQ(uc.LoopsRemaining(), -1);
  // The data has a GIF signature but no frame, so the load must fail.
  EXPECT_FALSE(uc.LoadAnimatedGIF_Array(QByteArray("GIF89a but nothing more")));
  uc.LoadAnimatedGIF_Remote("");
  uc.LoadAnimatedGIF_Remote("http://127.0.0.1/x.gif");
  EXPECT_EQ(remote.count(), 1);
}

TEST_F(AnimationTable, AnArrayLoadCopiesElementCountTimesElementSize) {
  // A 64-colour table puts the first frame past byte 200.
  const QByteArray gif = MakeGif(4, 4, {{4, 4, 100, 1}, {4, 4, 100, 2}}, -1, 6);
  // The header and screen descriptor take 13 bytes and 64 colours take 192, so the first frame
  // starts at 205 or later. Reading 200 elements as 200 bytes would cut the data off before it.
  ASSERT_GT(gif.size(), 13 + 192);
  // The array holds 10 * 20 * 2 = 400 bytes; a longer picture would overrun it in the copy below.
  ASSERT_LE(gif.size(), 400);
  std::array<std::array<std::uint16_t, 20>, 10> array{};  // 10 x 20 elements of 2 bytes
  std::memcpy(array.data(), gif.constData(), static_cast<std::size_t>(gif.size()));
  ucAniGIF uc(clock, &pic);
  ASSERT_TRUE(uc.LoadAnimatedGIF_Array(array.data(), 10 * 20, sizeof(std::uint16_t)));
  EXPECT_EQ(uc.FrameCount(), 2);
}

// With 15 units per pixel the click at (10, 5) is reported as (150, 75). The left button and the
// Shift key are each reported as 1.
TEST_F(AnimationTable, MousePositionsAreInTheContainersUnits) {
  ucAniGIF uc(clock, &pic);
  uc.setGeometry(50, 50, 100, 100);
  uc.show();
  uc.SetContainerUnitsPerPixel(15);
  QSignalSpy down(&uc, &ucAniGIF::MouseDown);
  QSignalSpy click(&uc, &ucAniGIF::Click);
  QTest::mouseClick(&uc, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));
  ASSERT_EQ(down.count(), 1);
  EXPECT_EQ(down.at(0).at(0).toInt(), 1);
  EXPECT_EQ(down.at(0).at(1).toInt(), 1);
  EXPECT_EQ(down.at(0).at(2).toFloat(), 150.0f);
  EXPECT_EQ(down.at(0).at(3).toFloat(), 75.0f);
  EXPECT_EQ(click.count(), 1);
}

}  // namespace
