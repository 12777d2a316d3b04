/*
 * Drives the local player's hand with simulated pointer input and checks what the table shows and
 * what is queued for the server. Hovers raise and lower tiles, a press on a hand tile discards it,
 * and a right press elsewhere passes. Each test builds its own table, already dealt and open for a
 * discard, then closes a gate or changes a count to reach its case. Results are read from the seat
 * record, the tile images and the send queue. Reading the queue empties it, so tests that count
 * packets drain it before the press they measure.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "dispatch/dispatch_fixture.h"
#include "input/hand_input.h"
#include "lobby/lobby_window.h"
#include "net/lobby_calls.h"
#include "net/packet_codec.h"
#include "table/hand_fixture.h"

namespace {

// Fourteen tiles are 3 * 4 + 2, a count that allows a discard; after one, 13 = 3 * 4 + 1 remain
// and a further discard is refused.
const std::vector<TileCode> kHand = {0x81, 0x82, 0x83, 0x84, 0x41, 0x42, 0x43, 0x21, 0x22, 0x23, 0x11, 0x11, 0x12, 0x13};

// The local seat on the shown table window, dealt 14 tiles as dealer and playing (start button
// latched, table input on).
struct InputTable : HandTable {
  // The three flags set last are the gates a discard has to pass. Tests put one of them back to 0
  // to see the input refused.
  explicit InputTable(float scale = 1.0f) : HandTable(scale, 96) {
    InstallHandInput(client);
    form.resize(1024, 768);
    form.show();
    DealHand(0, kHand);
    client.input.ButtonLatch[2] = -1;
    client.hand.TableInputEnabled = -1;
    client.input.DiscardAllowed = -1;
  }
  // Turns a place in the concealed row into a slot index, since the concealed tiles begin at
  // FirstConcealed and not at slot 0.
  int Row(int k) const { return client.table.SeatTable[0].FirstConcealed + k; }
  // Looks the image up through the slot on each call. After a discard the same k gives another
  // tile, so a test that follows one tile keeps its reference or its index.
  forms::Image& HandImg(int k) { return Img(Seat(0).Slots[static_cast<size_t>(Row(k))].Image); }
  QPoint Centre(const forms::Image& img) const { return QPoint(int(img.Width() / 2), int(img.Height() / 2)); }
  // QTest drops a move to the place of the move before, so each hover comes from the corner first.
  void Hover(forms::Image& img) {
    QTest::mouseMove(&img.widget(), QPoint(1, 1));
    QTest::mouseMove(&img.widget(), Centre(img));
  }
  // Takes coordinates of the table picture, the same ones the tile images use for Left and Top.
  void OverTable(double x, double y) { QTest::mouseMove(&form.Pic1->widget(), QPoint(int(x), int(y))); }
  // Sends no release: the handlers act on the press itself.
  void Press(forms::Image& img, Qt::MouseButton button) { QTest::mousePress(&img.widget(), button, {}, Centre(img)); }
  // Takes the packets out of the queue, so calling it and ignoring the result clears what came
  // before.
  QList<Packet> Sent() {
    QList<Packet> out;
    Packet p{};
    while (TakeSendPacket(client, p)) out.append(p);
    return out;
  }
  void ShowPassButton() { form.Operation(4).SetVisible(true); }
  double HandY() const { return client.table.SeatTable[0].HandY; }
};

TEST(HandHover, RaisesTheTileUnderThePointerAndLowersTheOneBefore) {
  InputTable t;
  forms::Image& a = t.HandImg(2);
  forms::Image& b = t.HandImg(5);
  t.Hover(a);
  EXPECT_EQ(a.Top(), t.HandY() - 10);
  EXPECT_EQ(a.MousePointer(), forms::PointerCustom);
  // Kept to show that lowering a tile changes its height on the table and nothing else.
  const double left = a.Left(), width = a.Width();
  t.Hover(b);
  EXPECT_EQ(a.Top(), t.HandY());
  EXPECT_EQ(b.Top(), t.HandY() - 10);
  EXPECT_EQ(a.Left(), left);
  EXPECT_EQ(a.Width(), width);
  t.Hover(b);
  EXPECT_EQ(b.Top(), t.HandY() - 10) << "back onto the raised tile: nothing changes";
  t.Hover(t.Img(t.client.table.WallFront));
  EXPECT_EQ(t.Img(t.client.table.WallFront).MousePointer(), forms::PointerDefault) << "a wall tile";
}

TEST(HandHover, NothingRisesWhenWatchingOrBetweenHands) {
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watch mode" : "start button live");
    InputTable t;
    if (watch)
      t.client.connection.WatchMode = -1;
    else
      t.client.input.ButtonLatch[2] = 0;
    forms::Image& a = t.HandImg(0);
    // Set to the raised tile's pointer beforehand, so the default expected below proves that the
    // hover resets it.
    a.SetMousePointer(forms::PointerCustom);
    t.Hover(a);
    EXPECT_EQ(a.Top(), t.HandY());
    EXPECT_EQ(a.MousePointer(), forms::PointerDefault);
  }
}

// A tile raised by 10 uncovers the strip where its foot stood. A pointer in that strip is over the
// table, and without this band the tile would drop and rise again under a still pointer.
TEST(HandHover, TheBandBelowARaisedTileKeepsItUp) {
  InputTable t;
  forms::Image& a = t.HandImg(3);
  struct Row {
    const char* name;
    double dx, dy;  // from the raised tile's left and bottom edge
    bool stays;
  };
  // All edges are exclusive. With HandY 600 and height 78, the raised tile ends at 668: a pointer
  // at 677 keeps it up, one at 678 lets it fall.
  const Row rows[] = {
      {"9 pixels below the tile", 20, 9, true},
      {"on the band's lower edge", 20, 10, false},
      {"on the band's left edge", 0, 5, false},
      {"one pixel inside the left edge", 1, 5, true},
      {"on the band's right edge", a.Width(), 5, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Raises the tile anew for each row, because the row before may have let it fall.
    t.Hover(a);
    ASSERT_EQ(a.Top(), t.HandY() - 10);
    t.OverTable(a.Left() + r.dx, a.Top() + a.Height() + r.dy);
    EXPECT_EQ(a.Top(), r.stays ? t.HandY() - 10 : t.HandY());
  }
}

TEST(HandHover, OverTheTableTheControlButtonsLoseTheirHoverPictures) {
  for (int16_t played : {int16_t(0), int16_t(1)}) {
    SCOPED_TRACE(played);
    InputTable t;
    t.client.hand.HandsPlayed = played;
    t.client.input.NotYetStarted = -1;
    const auto& pictures = t.client.display.ButtonPictures;
    for (int i : {0, 2, 5}) {
      t.client.input.ButtonHover[static_cast<size_t>(i)] = -1;
      // Any picture other than the normal one will do as a start: button 5 gets entry 11 here and
      // must come back to entry 12.
      LoadResourcePicture(t.client, pictures[static_cast<size_t>(2 * i + 1)], "GIF", &t.form.AnNiu(i));
    }
    // Given a hover picture but no hover flag, to show that the flag decides which buttons are
    // restored.
    LoadResourcePicture(t.client, pictures[15], "GIF", &t.form.AnNiu(6));
    t.OverTable(500 + played, 300);  // a new place: QTest drops a move to the place before
    EXPECT_EQ(t.form.AnNiu(0).PictureId(), pictures[0]);
    EXPECT_EQ(t.form.AnNiu(2).PictureId(), pictures[played ? 6 : 4]) << "start before any hand, else continue";
    EXPECT_EQ(t.form.AnNiu(5).PictureId(), pictures[12]);
    EXPECT_EQ(t.form.AnNiu(6).PictureId(), pictures[15]) << "a button without its hover flag is left";
    EXPECT_EQ(t.client.input.ButtonHover, (std::array<int16_t, 9>{}));
  }
}

// Also between hands: the plug-in's video over a portrait is closed and no longer asked for.
TEST(HandHover, OverTheTableThePlugInsVideoCloses) {
  InputTable t;
  t.client.input.ButtonLatch[2] = 0;
  QStringList calls;
  t.client.social.ItemPlugin.reset(new RecordingPlugin(calls));
  t.client.social.ItemPluginState = PluginRunning;
  // A VideoShown of 3 is closed as number 2 in the plug-in's call, which leaves 0 free for no
  // video.
  t.client.social.VideoShown = 3;
  t.client.social.VideoRequested = -1;
  t.OverTable(500, 300);
  EXPECT_EQ(calls, QStringList{"ShowVqxVideo 2 0 0"});
  EXPECT_EQ(t.client.social.VideoShown, 0);
  EXPECT_EQ(t.client.social.VideoRequested, 0);
}

TEST(HandHover, TheRowIsCutAtSlot17) {
  InputTable t;
  SeatRecord& me = t.Seat(0);
  // Fourteen tiles from slot 7 would reach slot 20. Cut at slot 17, the row keeps slots 7 to 17,
  // which is 11 tiles. A mere move over the table is enough to apply the cut.
  me.FirstConcealed = 7;
  t.OverTable(520, 310);
  EXPECT_EQ(me.ConcealedCount, 11);
}

TEST(HandDiscard, AnyButtonDiscardsWithPassThenDiscardPacket) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    InputTable t;
    t.client.loop.TurnCountdownActive = true;
    t.client.loop.IdleTimeouts = 2;
    t.client.loop.TurnTimeout = 15;
    t.form.Time_Img->SetVisible(true);
    for (int i = 0; i < 5; ++i) t.form.Operation(i).SetVisible(true);
    t.Sent();
    // Index and tile are read before the press, because HandImg(0) names the next tile once this
    // one has left the row.
    const int16_t image = t.HandImg(0).Index();
    const TileCode tile = t.Seat(0).Slots[static_cast<size_t>(t.Row(0))].Tile;
    t.Press(t.HandImg(0), button);

    const QList<Packet> sent = t.Sent();
    ASSERT_EQ(sent.size(), 2);
    // The pass has to come first: it answers the open prompt, and the discard follows it.
    EXPECT_EQ(sent[0][3], CmdAction);
    EXPECT_EQ(sent[0][6], 1);
    EXPECT_EQ(sent[0][8], 0x00);
    EXPECT_EQ(sent[0][9], 0x01);
    EXPECT_EQ(sent[1][3], CmdDiscard);
    EXPECT_EQ(sent[1][14], 0x40);
    EXPECT_EQ(sent[1][15], tile);

    forms::Image& img = t.Img(image);
    // Centred by the size it had in the hand: (1024 - 48) / 2 = 488 and (768 - 78) / 2 = 345. It
    // then shrinks to 36 by 50 without being centred again.
    EXPECT_DOUBLE_EQ(img.Left(), 488);
    EXPECT_DOUBLE_EQ(img.Top(), 345);
    EXPECT_DOUBLE_EQ(img.Width(), 36);
    EXPECT_DOUBLE_EQ(img.Height(), 50);
    EXPECT_EQ(img.PictureId(), t.TilePicture(PictureIndex(0, tile)));
    EXPECT_EQ(t.Z(image), 0) << "at the back of the table's images";
    EXPECT_EQ(t.client.table.LastTileImage, image);
    EXPECT_EQ(t.client.table.LastDiscardSide, 0);

    const InputState& in = t.client.input;
    EXPECT_EQ(in.State, InputActing);
    EXPECT_EQ(in.DiscardAllowed, 0);
    EXPECT_EQ(in.AnswerSent, -1);
    EXPECT_EQ(t.client.loop.IdleTimeouts, 0);
    EXPECT_FALSE(t.client.loop.TurnCountdownActive);
    EXPECT_EQ(t.client.loop.Countdown, 15);
    EXPECT_FALSE(t.form.Time_Img->Visible());
    for (int i = 0; i < 5; ++i) {
      EXPECT_FALSE(t.form.Operation(i).Visible());
      EXPECT_FALSE(t.form.Operation(i).Enabled());
      // Each button has three pictures in a row, so the first of button 4 is 141 + 12 = 153.
      EXPECT_EQ(t.form.Operation(i).PictureId(), 141 + 3 * i);
    }
  }
}

// A press on a tile and a lobby frame that come while the wild tile's run plays wait for the
// handler that plays it, which the frame's reset would otherwise undo under its feet; then both run.
TEST(HandDiscard, APressAndALobbyFrameDuringAPauseRunAfterIt) {
  InputTable t;
  SubclassTableWindow(t.client);
  t.Sent();
  forms::Image& tile = t.HandImg(0);
  const double left = tile.Left();
  int passes = 0;
  bool ranInside = false, runShown = false;
  // Runs each time the pause lets events through. Just the first pass injects the press and the
  // frame; the later ones watch for an effect.
  t.fake.clock.onEvents = [&] {
    if (++passes == 1) {
      t.Press(tile, Qt::LeftButton);
      t.fake.lobby.onFrame(LobbyMsgFree, 0, 0);
    }
    runShown = runShown || t.form.uc_lianWex->Visible();
    // Gathered over all passes, so that an effect undone before the pause ends is still noticed.
    ranInside = ranInside || tile.Left() != left || !t.fake.lobby.frames.isEmpty();
  };
  t.client.connection.CurrentPacket =
      testing_support::PacketBuilder(CmdWildTile).Params(0, 3, 0x29, 0x28).Byte(16, 0).ToPacket();
  t.client.connection.CurrentCommand = DecodeCommandRecord(t.client.connection.CurrentPacket);
  DispatchServerCommand(t.client, t.client.connection.CurrentCommand);
  // Taken off before the clock runs again, so that the deferred work below is not counted as
  // having run inside the pause.
  t.fake.clock.onEvents = {};
  // More than one pass is needed: otherwise the pause ended at once and the check on ranInside
  // would prove nothing.
  ASSERT_GT(passes, 1);
  EXPECT_TRUE(runShown);
  EXPECT_FALSE(ranInside) << "neither ran while the run played";
  EXPECT_DOUBLE_EQ(tile.Left(), left);

  t.fake.clock.Run(10);
  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1][3], CmdDiscard);
  EXPECT_DOUBLE_EQ(tile.Left(), 488) << "the discard in the middle of the table";
  EXPECT_EQ(t.fake.lobby.Messages(), QList<quint32>{LobbyMsgFree}) << "the frame ran";
  EXPECT_FALSE(t.form.WeXal->Visible()) << "its reset hid the wild tile's panel the handler showed";
}

TEST(HandDiscard, AnAnsweredPromptSendsTheDiscardAlone) {
  InputTable t;
  // Marks the prompt as already answered, so the discard must not send a second pass ahead of
  // itself.
  t.client.input.AnswerSent = -1;
  t.Sent();
  t.Press(t.HandImg(4), Qt::LeftButton);
  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0][3], CmdDiscard);
}

TEST(HandDiscard, TheRowClosesUpAndStaysSorted) {
  struct Row {
    const char* name;
    int k;
  };
  for (const Row& r : {Row{"the first tile", 0}, Row{"a middle tile", 6}, Row{"the last tile", 13}}) {
    SCOPED_TRACE(r.name);
    InputTable t;
    const SeatRecord& me = t.Seat(0);
    // Places and tiles are noted before the press, as the expected row is built from them.
    std::vector<double> lefts;
    for (int k = 0; k < 14; ++k) lefts.push_back(t.HandImg(k).Left());
    std::vector<TileCode> rest;
    for (int k = 0; k < 14; ++k)
      if (k != r.k) rest.push_back(me.Slots[static_cast<size_t>(t.Row(k))].Tile);
    t.Press(t.HandImg(r.k), Qt::LeftButton);
    ASSERT_EQ(me.ConcealedCount, 13);
    for (int k = 0; k < 13; ++k) {
      SCOPED_TRACE(k);
      const forms::Image& img = t.HandImg(k);
      EXPECT_DOUBLE_EQ(img.Left(), me.HandX + t.Row(k) * 48);
      EXPECT_DOUBLE_EQ(img.Top(), me.HandY);
      // With tile 6 discarded, place 5 keeps its tile, while place 6 takes the one that stood at
      // place 7, 48 further right.
      EXPECT_EQ(img.Left(), lefts[static_cast<size_t>(k < r.k ? k : k + 1)] - (k < r.k ? 0 : 48))
          << "tiles before the gap stay, those after it move one place left";
      EXPECT_EQ(me.Slots[static_cast<size_t>(t.Row(k))].Tile, rest[static_cast<size_t>(k)]);
    }
    EXPECT_EQ(t.client.display.TileWidth[0], 48);
    EXPECT_EQ(t.client.display.TileHeight[0], 78);
  }
}

TEST(HandDiscard, SizesAtTheSmallScale) {
  // Sizes are scaled and rounded: 48 gives 37.5 and so 38, 78 gives 60.9 and so 61, and the
  // discard's 36 by 50 becomes 28 by 39.
  InputTable t(0.78125f);
  const int16_t image = t.HandImg(0).Index();
  EXPECT_DOUBLE_EQ(t.HandImg(0).Width(), 38);
  EXPECT_DOUBLE_EQ(t.HandImg(0).Height(), 61);
  const double W = t.form.Pic1->Width(), H = t.form.Pic1->Height();
  t.Press(t.HandImg(0), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(t.Img(image).Width(), 28);
  EXPECT_DOUBLE_EQ(t.Img(image).Height(), 39);
  // Again centred by the hand size of 38 by 61, not by the smaller size it has on the table.
  EXPECT_DOUBLE_EQ(t.Img(image).Left(), (W - 38) / 2);
  EXPECT_DOUBLE_EQ(t.Img(image).Top(), (H - 61) / 2);
  EXPECT_EQ(t.client.display.TileWidth[0], 38);
  EXPECT_EQ(t.client.display.TileHeight[0], 61);
  EXPECT_DOUBLE_EQ(t.HandImg(0).Left(), t.Seat(0).HandX + t.Row(0) * 38);
}

// A DiscardAllowed left from an earlier prompt meets a hand of 3n + 1 tiles.
TEST(HandDiscard, AWrongCountIsRefused) {
  InputTable t;
  // A regular discard brings the hand down to 13. The flags are then reopened by hand, so that the
  // count is the one thing left to refuse the next press.
  t.Press(t.HandImg(0), Qt::LeftButton);
  t.Sent();
  t.client.input.DiscardAllowed = -1;
  t.client.input.AnswerSent = 0;
  const double left = t.HandImg(2).Left(), top = t.HandImg(2).Top();
  t.Press(t.HandImg(2), Qt::LeftButton);
  EXPECT_TRUE(t.Sent().isEmpty());
  EXPECT_EQ(t.Seat(0).ConcealedCount, 13);
  EXPECT_EQ(t.HandImg(2).Left(), left);
  EXPECT_EQ(t.HandImg(2).Top(), top);
  // Still 0: the refusal comes before the pass is sent, so the prompt can yet be answered.
  EXPECT_EQ(t.client.input.AnswerSent, 0);
}

TEST(HandDiscard, GatesOfThePress) {
  struct Row {
    const char* name;
    int16_t state, inputEnabled;
    bool zhahuClosed;
  };
  // The timed-out state stops the press before it reaches the notice; with table input off, the
  // notice is closed first and the press ends there.
  const Row rows[] = {
      {"timed out: nothing at all", InputTimedOut, -1, false},
      {"table input off: only the notice closes", InputWaiting, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    InputTable t;
    t.client.input.State = r.state;
    t.client.hand.TableInputEnabled = r.inputEnabled;
    t.client.hand.ZhahuNoticeArmed = -1;
    // With the pass button showing, a right press on the wall would normally pass, so the empty
    // queue is due to the gate.
    t.ShowPassButton();
    t.Sent();
    t.Press(t.HandImg(0), Qt::LeftButton);
    t.Press(t.Img(t.client.table.WallFront), Qt::RightButton);
    EXPECT_TRUE(t.Sent().isEmpty());
    EXPECT_EQ(t.Seat(0).ConcealedCount, 14);
    EXPECT_EQ(t.client.input.DiscardAllowed, -1);
    EXPECT_EQ(t.client.hand.ZhahuNoticeArmed, r.zhahuClosed ? 0 : -1);
  }
}

TEST(RightPressPass, OnAWallTileSendsOnePass) {
  for (bool mustDiscard : {true, false}) {
    SCOPED_TRACE(mustDiscard ? "14 tiles: the countdown runs on" : "13 tiles: the countdown stops");
    InputTable t;
    if (!mustDiscard) {
      t.Press(t.HandImg(0), Qt::LeftButton);
      // The discard left the answer marked as sent. Clearing it stands for a new prompt.
      t.client.input.AnswerSent = 0;
    }
    t.client.input.DiscardAllowed = 0;
    t.client.loop.TurnCountdownActive = true;
    t.form.Time_Img->SetVisible(true);
    for (int i = 0; i < 5; ++i) {
      t.form.Operation(i).SetVisible(true);
      t.form.Operation(i).SetEnabled(true);
    }
    t.Sent();
    // A right press on a hand tile counts as a discard attempt and never as a pass, so with no
    // discard due it sends nothing.
    t.Press(t.HandImg(1), Qt::RightButton);
    EXPECT_TRUE(t.Sent().isEmpty()) << "a hand tile while no discard is due";
    forms::Image& wall = t.Img(t.client.table.WallFront);
    t.Press(wall, Qt::RightButton);
    const QList<Packet> sent = t.Sent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0][3], CmdAction);
    EXPECT_EQ(sent[0][9], ActionPass);
    EXPECT_EQ(t.client.input.AnswerSent, -1);
    for (int i = 0; i < 5; ++i) {
      EXPECT_FALSE(t.form.Operation(i).Visible());
      EXPECT_FALSE(t.form.Operation(i).Enabled());
      EXPECT_EQ(t.form.Operation(i).PictureId(), 141 + 3 * i);
    }
    // With 14 tiles the player still owes a discard after passing, so the clock must keep running.
    // With 13 the pass ends the turn's input.
    EXPECT_EQ(t.client.loop.TurnCountdownActive, mustDiscard);
    EXPECT_EQ(t.form.Time_Img->Visible(), mustDiscard);
    // The pass hid this button. Showing it again leaves AnswerSent as the one thing that holds
    // back a second pass.
    t.ShowPassButton();
    t.Press(wall, Qt::RightButton);
    EXPECT_TRUE(t.Sent().isEmpty()) << "one pass per prompt";
  }
}

}  // namespace
