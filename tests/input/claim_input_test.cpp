/*
 * Drives the claim buttons, the chi and kong choice pictures and the time-out through the real
 * table window, then checks the packets queued for the server and the state left behind. Most
 * cases go the same way: ClaimTable deals a hand, another seat may discard, Prompt offers actions,
 * a click answers, and Sent drains the queue. The order matters, because the prompt sets up the
 * buttons and input state that the click reads, and a choice picture can be clicked only after its
 * button has opened the choice. Time does not pass here: a time-out is staged by setting the input
 * state to InputTimedOut and calling AutoActOnTimeout.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "dispatch/dispatcher.h"
#include "dispatch/turn_prompt.h"
#include "input/claim_buttons.h"
#include "input/claim_choices.h"
#include "input/hand_input.h"
#include "net/packet_codec.h"
#include "results/zhahu_notice.h"
#include "table/table_view.h"
#include "table/hand_fixture.h"

namespace {

// The local seat on the shown table window with a dealt hand, playing, prompted by the real turn
// prompt; the claim buttons, choice pictures and table picture wired as at start-up.
struct ClaimTable : HandTable {
  explicit ClaimTable(const std::vector<TileCode>& hand, float scale = 1.0f) : HandTable(scale, 96) {
    InstallHandInput(client);
    form.resize(1024, 768);
    // Away from the screen's corner, so that the check of the notice's place, which adds its
    // offset to the form's own x and y, means something.
    form.move(40, 30);
    form.show();
    // The hand's size decides much of what follows: with 14 tiles the seat still owes a discard
    // after a pass, with 13 it does not.
    DealHand(hand.size() == 14 ? 0 : 1, hand);
    client.input.ButtonLatch[2] = -1;
    // -1 is the on value; with 0 a claim click is ignored, as GatesOfTheClick checks.
    client.hand.TableInputEnabled = -1;
    client.loop.TurnTimeout = 15;
    // Throws away whatever the setup queued, so a test's first Sent() holds only what its own
    // steps sent.
    Sent();
  }
  // The prompt of `mask` (hu with too few fan when lowFan) and a countdown of 15 s.
  void Prompt(int mask, bool lowFan = false) {
    // The command record has no field for the time, so it goes into the raw packet and must be
    // there before TurnPromptCommand runs.
    client.connection.CurrentPacket[100] = 15;
    CommandRecord cmd;
    cmd.Command = CmdTurnPrompt;
    // Seat 0 is the local seat, so the prompt is addressed to this player.
    cmd.Seat = Seat(0).SeatBit;
    cmd.Params = {static_cast<int16_t>(mask), static_cast<int16_t>(lowFan ? 1 : 0), 0, 0};
    TurnPromptCommand(client, cmd);
  }
  // Goes through the widget, so a disabled picture swallows the click before a handler sees it.
  // Tests of the handlers' own checks call Operation_Click or Chi_Click directly instead.
  void Click(forms::Image& img) { QTest::mouseClick(&img.widget(), Qt::LeftButton, {}, QPoint(3, 3)); }
  void ClickButton(int i) { Click(form.Operation(i)); }
  // Empties the send queue, oldest packet first. A second call returns only what was queued since
  // the first, which is how tests show that a later click sent nothing.
  QList<Packet> Sent() {
    QList<Packet> out;
    Packet p{};
    while (TakeSendPacket(client, p)) out.append(p);
    return out;
  }
  // Both ends are included: 8 to 15 gives the eight bytes of the four parameters.
  static std::vector<int> Bytes(const Packet& p, int from, int to) {
    std::vector<int> b;
    for (int i = from; i <= to; ++i) b.push_back(p[static_cast<size_t>(i)]);
    return b;
  }
  // Parameter k is two bytes, high byte first, starting at byte 8. Bytes 10 and 11 holding 0x20
  // and 0x45 make parameter 1 equal to 0x2045.
  static int Param(const Packet& p, int k) { return p[8 + 2 * k] << 8 | p[9 + 2 * k]; }
  // Turns a place in the concealed row, counted from 0, into an index of the seat's Slots, where
  // the row begins at FirstConcealed.
  int Row(int k) const { return client.table.SeatTable[0].FirstConcealed + k; }
  TileCode RowTile(int k) { return Seat(0).Slots[static_cast<size_t>(Row(k))].Tile; }
  void ExpectButtonsAway(bool hidden) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      EXPECT_FALSE(form.Operation(i).Enabled());
      // Button i's grey picture is 141 + 3 * i, so the hu button, number 3, shows 150. The buttons
      // run chi, peng, kong, hu, pass from 0 to 4.
      EXPECT_EQ(form.Operation(i).PictureId(), 141 + 3 * i);
      if (hidden) {
        EXPECT_FALSE(form.Operation(i).Visible());
      }
    }
  }
  // The notice window may not exist yet, so the pointer is tested before its visibility.
  bool NoticeShown() const { return client.results.frmZhahu && client.results.frmZhahu->isVisible(); }
};

// 13 tiles with a pair of 0x45, enough for a peng of that discard.
const std::vector<TileCode> kPairHand = {0x45, 0x45, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x81, 0x82, 0x83, 0x14, 0x14};

TEST(ClaimButtons, PengClaimsTheDiscardWithItsPair) {
  ClaimTable t(kPairHand);
  t.OtherDiscard(3, 0x45);
  // Taken before the click, so that the claim can be shown to put this very picture into the meld.
  const int16_t discardImage = t.client.table.LastTileImage;
  t.Prompt(ActionPass | ActionPeng);
  EXPECT_TRUE(t.form.Operation(1).Enabled());
  t.ClickButton(1);

  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0][3], CmdAction);
  EXPECT_EQ(sent[0][6], t.Seat(0).SeatBit);
  // Parameter 0 is the action, 8 for a peng, followed by 0x2045 three times: the two tiles of the
  // pair and the claimed discard.
  EXPECT_EQ(ClaimTable::Bytes(sent[0], 8, 15), (std::vector<int>{0x00, 0x08, 0x20, 0x45, 0x20, 0x45, 0x20, 0x45}));
  const SeatRecord& me = t.Seat(0);
  // The claim is laid out on slots 1 to 3 at once, without waiting for a reply; slot 3 takes the
  // discard's picture.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(me.Slots[static_cast<size_t>(k)].Kind, SlotPeng);
    EXPECT_EQ(me.Slots[static_cast<size_t>(k)].Tile, 0x45);
  }
  EXPECT_EQ(me.Slots[3].Image, discardImage);
  EXPECT_EQ(me.ConcealedCount, 13) << "the claim display changes the row";
  const InputState& in = t.client.input;
  EXPECT_EQ(in.State, InputAnswered);
  EXPECT_EQ(in.AnswerSent, -1);
  EXPECT_EQ(in.DiscardAllowed, 0);
  EXPECT_EQ(in.ClaimButtonState, (std::array<int16_t, 5>{}));
  EXPECT_FALSE(t.client.loop.TurnCountdownActive);
  // The countdown is stopped, not reset, so the figure stays where the prompt put it.
  EXPECT_EQ(t.client.loop.Countdown, 15);
  EXPECT_FALSE(t.form.Number->Visible());
  t.ExpectButtonsAway(true);
  t.ClickButton(1);
  EXPECT_TRUE(t.Sent().isEmpty()) << "a second click";
}

TEST(ClaimButtons, GatesOfTheClick) {
  struct Row {
    const char* name;
    void (*set)(ClaimTable&);
  };
  // Each row starts from a peng that would succeed and breaks one condition, so a packet sent in
  // that row points to the one check that failed to hold.
  const Row rows[] = {
      {"a button the prompt did not offer", [](ClaimTable& t) { t.client.input.ClaimButtonState[1] = 0; }},
      {"table input off", [](ClaimTable& t) { t.client.hand.TableInputEnabled = 0; }},
      {"the prompt answered", [](ClaimTable& t) { t.client.input.State = InputAnswered; }},
      {"the prompt timed out", [](ClaimTable& t) { t.client.input.State = InputTimedOut; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClaimTable t(kPairHand);
    t.OtherDiscard(3, 0x45);
    t.Prompt(ActionPass | ActionPeng);
    // Must come after the prompt, which sets the button and input states itself and would undo the
    // change.
    r.set(t);
    // Called directly, so the handler's own checks are what stop the claim, whatever the widget
    // would let through.
    Operation_Click(t.client, 1);
    EXPECT_TRUE(t.Sent().isEmpty());
    // A refused click must leave the clock running, or the turn would never time out.
    EXPECT_TRUE(t.client.loop.TurnCountdownActive);
  }
}

TEST(ClaimButtons, PassKeepsTheCountdownForADiscardAndTheTimeOutDiscardsOnly) {
  const std::vector<TileCode> hand = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x81, 0x82, 0x83, 0x14, 0x14, 0x41, 0x42, 0x49};
  ClaimTable t(hand);
  // No other seat has discarded: this is the player's own turn with 14 tiles, so passing the hu
  // still leaves a discard to make.
  t.Prompt(ActionPass | ActionHu);
  t.ClickButton(4);
  QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(ClaimTable::Param(sent[0], 0), ActionPass);
  EXPECT_TRUE(t.client.loop.TurnCountdownActive) << "14 tiles: the countdown runs on for the discard";
  EXPECT_EQ(t.client.input.DiscardAllowed, -1);
  t.ExpectButtonsAway(true);

  const int last = t.Row(13);
  // Copied by value, because the discard takes this tile out of the row and the checks below need
  // its old code and picture.
  const HandSlot slot = t.Seat(0).Slots[static_cast<size_t>(last)];
  t.client.input.State = InputTimedOut;  // as the main loop's countdown step leaves it
  AutoActOnTimeout(t.client);
  sent = t.Sent();
  // The pass was already sent by the click, so the time-out adds only the discard; compare the
  // next test, where nothing had been answered.
  ASSERT_EQ(sent.size(), 1) << "no second pass";
  EXPECT_EQ(sent[0][3], CmdDiscard);
  // Bytes 14 and 15 are parameter 3: 0x40 in the high byte and the tile code in the low one.
  EXPECT_EQ(sent[0][14], 0x40);
  EXPECT_EQ(sent[0][15], slot.Tile);
  forms::Image& img = t.Img(slot.Image);
  EXPECT_DOUBLE_EQ(img.Width(), 36);
  EXPECT_DOUBLE_EQ(img.Height(), 50);
  // The thrown tile lands in the middle of the 1024 x 768 table: left 494, top 359 for a 36 x 50
  // picture.
  EXPECT_DOUBLE_EQ(img.Left(), (1024 - 36) / 2.0);
  EXPECT_DOUBLE_EQ(img.Top(), (768 - 50) / 2.0);
  EXPECT_EQ(img.PictureId(), t.TilePicture(PictureIndex(0, slot.Tile)));
  EXPECT_EQ(t.Z(slot.Image), 0);
  EXPECT_EQ(t.Seat(0).ConcealedCount, 13);
  EXPECT_EQ(t.client.table.LastTileImage, slot.Image);
  EXPECT_EQ(t.client.input.DiscardAllowed, 0);
}

TEST(ClaimButtons, TimeOutOfAnUnansweredPromptPassesThenDiscards) {
  const std::vector<TileCode> hand = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x81, 0x82, 0x83, 0x14, 0x14, 0x41, 0x42, 0x49};
  ClaimTable t(hand);
  // Offers nothing, yet the prompt still counts as unanswered, so the time-out must send a pass
  // before it discards.
  t.Prompt(0);
  t.client.input.State = InputTimedOut;
  AutoActOnTimeout(t.client);
  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 2);
  // The order in the queue counts: the pass answers the prompt first, then comes the discard.
  EXPECT_EQ(sent[0][3], CmdAction);
  EXPECT_EQ(ClaimTable::Param(sent[0], 0), ActionPass);
  EXPECT_EQ(sent[1][3], CmdDiscard);
  EXPECT_EQ(sent[1][14], 0x40);
  t.ExpectButtonsAway(true);
}

TEST(ClaimButtons, TheThreeHuModes) {
  const std::vector<TileCode> hand14 = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x81, 0x82, 0x83, 0x14, 0x14, 0x41, 0x42, 0x43};
  {
    SCOPED_TRACE("allowed");
    ClaimTable t(hand14);
    t.Prompt(ActionPass | ActionHu);
    t.ClickButton(3);
    const QList<Packet> sent = t.Sent();
    ASSERT_EQ(sent.size(), 1);
    // 128 is the hu action; the other three parameters stay 0 because a hu names no tiles.
    EXPECT_EQ(ClaimTable::Bytes(sent[0], 8, 15), (std::vector<int>{0, 128, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(t.client.input.AnswerSent, 0) << "a hu is no pass";
    // Unlike a pass with 14 tiles, a hu ends the turn, so the clock stops although the hand has
    // 14.
    EXPECT_FALSE(t.client.loop.TurnCountdownActive);
    t.ExpectButtonsAway(true);
  }
  for (bool fourteen : {false, true}) {
    SCOPED_TRACE(fourteen ? "refused with 14 tiles" : "refused with 13 tiles");
    ClaimTable t(fourteen ? hand14 : kPairHand);
    // Too few fan and no other claim on offer: the button is shown, but a click on it counts as a
    // pass and brings up the notice.
    t.Prompt(ActionPass | ActionHu, true);
    ASSERT_EQ(t.client.input.HuButtonState[0], HuRefused);
    t.ClickButton(3);
    const QList<Packet> sent = t.Sent();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(ClaimTable::Param(sent[0], 0), ActionPass);
    // The clock runs on only when a discard is still owed, which is the case with 14 tiles and not
    // with 13.
    EXPECT_EQ(t.client.loop.TurnCountdownActive, fourteen);
    EXPECT_EQ(t.client.input.DiscardAllowed, fourteen ? -1 : 0);
    EXPECT_TRUE(t.NoticeShown());
    EXPECT_EQ(t.client.hand.ZhahuNoticeArmed, -1);
    EXPECT_EQ(t.client.input.State, InputAnswered);
  }
  {
    SCOPED_TRACE("refused while the table is minimised");
    ClaimTable t(kPairHand);
    t.Prompt(ActionPass | ActionHu, true);
    // Cleared first, so that a click which armed the notice would show up in the last check.
    t.client.hand.ZhahuNoticeArmed = 0;
    t.form.setWindowState(Qt::WindowMinimized);
    t.ClickButton(3);
    EXPECT_FALSE(t.NoticeShown());
    EXPECT_EQ(t.client.hand.ZhahuNoticeArmed, 0) << "left as it was";
  }
  {
    SCOPED_TRACE("refused with the peng offered");
    ClaimTable t(kPairHand);
    t.OtherDiscard(3, 0x45);
    // With a peng also on offer a refused hu must not use up the prompt: nothing is sent, only the
    // hu button goes grey, and the player may still take the peng.
    t.Prompt(ActionPass | ActionPeng | ActionHu, true);
    ASSERT_EQ(t.client.input.HuButtonState[0], HuRefusedWithOptions);
    t.ClickButton(3);
    EXPECT_TRUE(t.Sent().isEmpty());
    EXPECT_FALSE(t.form.Operation(3).Enabled());
    EXPECT_EQ(t.form.Operation(3).PictureId(), 150);
    EXPECT_TRUE(t.form.Operation(1).Enabled());
    EXPECT_TRUE(t.form.Operation(1).Visible());
    EXPECT_TRUE(t.client.loop.TurnCountdownActive);
    EXPECT_EQ(t.client.input.State, InputWaiting);
    ASSERT_TRUE(t.NoticeShown());
    const ZhahuNotice& n = *t.client.results.frmZhahu;
    EXPECT_EQ(n.size(), QSize(348, 63));
    // Centred across the form, 338 from its left. Down the form it is 50 above the middle: (768 -
    // 63) / 2 is 352 in whole numbers, so 302 from the top.
    EXPECT_EQ(n.x(), t.form.x() + (1024 - 348) / 2);
    EXPECT_EQ(n.y(), t.form.y() + (768 - 63) / 2 - 50);
    EXPECT_TRUE(n.Topmost());
    EXPECT_EQ(n.Label1->Caption(), QStringLiteral("当前番数不够！不能胡牌！"));
    t.ClickButton(1);
    EXPECT_EQ(t.Sent().size(), 1) << "the peng stays live";
    EXPECT_FALSE(t.NoticeShown()) << "the peng hides the notice";

    // Set to -1 first, so the 0 found after the closing click must come from that click.
    t.client.hand.ZhahuNoticeArmed = -1;
    ShowZhahuNotice(t.client);
    QTest::mouseClick(t.client.results.frmZhahu->Label1, Qt::LeftButton);
    EXPECT_TRUE(t.NoticeShown()) << "the text takes no click";
    QTest::mouseClick(t.client.results.frmZhahu->Image1, Qt::LeftButton);
    EXPECT_FALSE(t.NoticeShown());
    EXPECT_EQ(t.client.hand.ZhahuNoticeArmed, 0);
  }
}

TEST(ClaimButtons, RightClickOnTheTablePasses) {
  struct Row {
    const char* name;
    int mask;
    bool passHidden, answered;
    int sent;
  };
  // A right click passes as long as the pass button is visible and the prompt unanswered. Whether
  // the mask offered a pass does not matter: the peng-only row still sends one.
  const Row rows[] = {
      {"during a prompt", ActionPass | ActionPeng, false, false, 1},
      {"a prompt that offers no pass", ActionPeng, false, false, 1},
      {"the pass button hidden", ActionPass, true, false, 0},
      {"after a claim button", ActionPass, false, true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClaimTable t(kPairHand);
    t.OtherDiscard(3, 0x45);
    t.Prompt(r.mask);
    if (r.passHidden) t.form.Operation(4).SetVisible(false);
    if (r.answered) t.client.input.State = InputAnswered;
    QTest::mouseClick(&t.form.Pic1->widget(), Qt::RightButton, {}, QPoint(600, 200));
    const QList<Packet> sent = t.Sent();
    // Fatal on a mismatch, because the checks after it read sent[0].
    ASSERT_EQ(sent.size(), r.sent);
    if (r.sent == 0) continue;
    EXPECT_EQ(ClaimTable::Param(sent[0], 0), ActionPass);
    EXPECT_EQ(t.client.input.State, InputAnswered);
    t.ExpectButtonsAway(true);
    // Read as (r.mask & ActionPass) ? 2 : 0. A peng clears these states, but a pass by right click
    // leaves them alone.
    EXPECT_EQ(t.client.input.ClaimButtonState[4], r.mask & ActionPass ? 2 : 0) << "left as the prompt set it";
  }
  ClaimTable t(kPairHand);
  t.Prompt(ActionPass);
  QTest::mouseClick(&t.form.Pic1->widget(), Qt::LeftButton, {}, QPoint(600, 200));
  EXPECT_TRUE(t.Sent().isEmpty()) << "the left button";
}

// Around a discard of 0x25 this hand holds 3, 4, 6 and 7 of the suit, which gives three runs:
// 3-4-5, 4-5-6 and 5-6-7. It has no 0x45, which the peng without a pair relies on.
const std::vector<TileCode> kChiHand = {0x23, 0x24, 0x26, 0x27, 0x11, 0x11, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x14};

TEST(ChiChoice, ThreeOptionsStandInRowsAndThePictureClaimsItsPair) {
  ClaimTable t(kChiHand);
  t.OtherDiscard(3, 0x25);
  t.Prompt(ActionPass | ActionChi);
  t.ClickButton(0);
  EXPECT_TRUE(t.Sent().isEmpty());
  // The two pictures of an option touch, 38.4 apart, which is their width. The rows climb by
  // 49.92, less than the height of 62.4, so they overlap.
  const double lefts[] = {408, 446.4};
  const double tops[] = {461, 411.08, 361.16};
  // Two codes for each option, lowest run first: 3 and 4, 4 and 6, 6 and 7. Picture e belongs to
  // option e / 2.
  const TileCode tiles[] = {0x23, 0x24, 0x24, 0x26, 0x26, 0x27};
  for (int e = 0; e < 6; ++e) {
    SCOPED_TRACE(e);
    forms::Image& pic = t.form.Chi(e);
    EXPECT_TRUE(pic.Visible() && pic.Enabled());
    EXPECT_NEAR(pic.Left(), lefts[e % 2], 1e-9);
    EXPECT_NEAR(pic.Top(), tops[e / 2], 1e-9);
    EXPECT_NEAR(pic.Width(), 38.4, 1e-9);
    EXPECT_NEAR(pic.Height(), 62.4, 1e-9);
    EXPECT_EQ(pic.PictureId(), t.TilePicture(PictureIndex(4, tiles[e])));
  }
  EXPECT_TRUE(t.form.Operation(0).Visible()) << "the chi button stays, grey";
  EXPECT_FALSE(t.form.Operation(1).Visible());
  EXPECT_TRUE(t.client.loop.TurnCountdownActive);
  // Opening the choice halves the 15 seconds in whole numbers, giving 7.
  EXPECT_EQ(t.client.loop.Countdown, 7);
  EXPECT_TRUE(t.form.Number->Visible());

  // Picture 3 is the second of option 1, so the click claims the pair 4 and 6; either picture of a
  // pair stands for the whole option.
  t.Click(t.form.Chi(3));
  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1);
  // 4 is the chi action. The pair from the hand comes first and the claimed discard last.
  EXPECT_EQ(ClaimTable::Bytes(sent[0], 8, 15), (std::vector<int>{0, 4, 0x20, 0x24, 0x20, 0x26, 0x20, 0x25}));
  // The chosen option is copied to the front: option 1 starts at entry 2, and its first slot now
  // stands in entry 0 too.
  EXPECT_EQ(t.client.input.ChiSlots[0], t.client.input.ChiSlots[2]);
  EXPECT_EQ(t.client.input.AnswerSent, -1);
  EXPECT_FALSE(t.client.loop.TurnCountdownActive);
  for (int e = 0; e < 6; ++e) EXPECT_FALSE(t.form.Chi(e).Visible());
  EXPECT_FALSE(t.form.Operation(0).Visible());
}

// The choice's shorter countdown starts afresh where the prompt put the clock: green, both shown,
// the figure on the clock in front of everything, even after the prompt's figure turned red.
TEST(ChiChoice, TheChoiceCountdownShowsGreenOnTheClockInFront) {
  ClaimTable t(kChiHand);
  t.OtherDiscard(3, 0x25);
  t.Prompt(ActionPass | ActionChi);
  MainForm& f = t.form;
  const double left = f.Time_Img->Left(), top = f.Time_Img->Top();
  // Upsets what the prompt set up, with a late figure, both controls hidden and both sent to the
  // back, so the checks below pass only if the click restores each of these.
  ShowCountdownFigure(t.client, 3);
  f.Number->SetVisible(false);
  f.Time_Img->SetVisible(false);
  f.Number->ZOrder(forms::SendToBack);
  f.Time_Img->ZOrder(forms::SendToBack);
  t.ClickButton(0);
  EXPECT_EQ(f.Number->Caption(), "7");
  EXPECT_EQ(f.Number->ForeColor(), QColor(0, 255, 0));
  EXPECT_TRUE(f.Number->Visible() && f.Time_Img->Visible());
  EXPECT_EQ(f.Time_Img->Left(), left);
  EXPECT_EQ(f.Time_Img->Top(), top);
  EXPECT_EQ(f.Number->Left(), left + 48);
  // Windowed controls always stack above the graphic ones, so they are left out; only the order
  // among pictures and labels says whether the clock is in front.
  std::vector<forms::Control*> drawn;  // the pictures and labels, bottom to top
  for (forms::Control* c : f.Pic1->StackingOrder())
    if (c->layer() == forms::Layer::Graphic) drawn.push_back(c);
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[drawn.size() - 1], f.Number);
  EXPECT_EQ(drawn[drawn.size() - 2], f.Time_Img);
}

TEST(ChiChoice, OneOptionIsClaimedAtOnceAndNoneFallsBackToAPass) {
  struct Row {
    const char* name;
    std::vector<TileCode> hand;
    TileCode discard;
    std::vector<int> params;  // empty: a pass
    TileCode pizi;
    std::vector<int> from;  // the row places (after the sort) the claim takes; empty: unchecked
  };
  // Two kinds of failure differ. With fewer than two usable tiles of the suit a pass goes out at
  // once, parameters 1, 0, 0, 0. With two or more that form no run, as 3 and 9 with 5, nothing is
  // sent and the halved countdown runs. The pizi tile is not usable: with 7 as pizi, 6 and 7 leave
  // only the 6 to go with 8.
  const Row rows[] = {
      {"discard 1 with 2 and 3", {0x22, 0x23, 0x11, 0x11, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x14, 0x14, 0x15}, 0x21,
       {4, 0x2022, 0x2023, 0x2021}, 0, {}},
      {"4, 4, 6 with 5 takes the second 4",
       {0x24, 0x24, 0x26, 0x11, 0x11, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x14, 0x14}, 0x25, {4, 0x2024, 0x2026, 0x2025},
       0, {11, 12}},
      {"3 and 9 complete no run", {0x23, 0x29, 0x11, 0x11, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x14, 0x14, 0x15}, 0x25, {},
       0, {}},
      {"one tile of the suit", {0x23, 0x11, 0x11, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x14, 0x14, 0x15, 0x15}, 0x24,
       {1, 0, 0, 0}, 0, {}},
      {"a rank past 9", {0x22, 0x23, 0x24, 0x11, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x14, 0x14, 0x15}, 0x2C, {}, 0,
       {}},
      {"the pizi tile 7 is no part of a run",
       {0x27, 0x26, 0x11, 0x11, 0x12, 0x12, 0x13, 0x13, 0x14, 0x14, 0x17, 0x17, 0x17}, 0x28, {1, 0, 0, 0}, 0x27, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClaimTable t(r.hand);
    // Set before the click, which is when the hand is searched for runs.
    t.client.table.PiziTile = r.pizi;
    t.OtherDiscard(3, r.discard);
    t.client.table.LastDiscardTile = r.discard;
    t.Prompt(ActionPass | ActionChi);
    t.ClickButton(0);
    QList<Packet> sent = t.Sent();
    if (r.params.empty()) {
      EXPECT_TRUE(sent.isEmpty());
      EXPECT_TRUE(t.client.loop.TurnCountdownActive) << "the halved countdown runs into a pass";
      EXPECT_FALSE(t.form.Chi(0).Visible());
      // Stages the end of the halved countdown; with 13 tiles there is no discard to follow, so
      // one pass is the whole answer.
      t.client.input.State = InputTimedOut;
      AutoActOnTimeout(t.client);
      sent = t.Sent();
      ASSERT_EQ(sent.size(), 1);
      EXPECT_EQ(ClaimTable::Param(sent[0], 0), ActionPass);
      continue;
    }
    ASSERT_EQ(sent.size(), 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ClaimTable::Param(sent[0], k), r.params[static_cast<size_t>(k)]) << k;
    if (!r.from.empty()) {
      EXPECT_EQ(t.client.input.ChiSlots[0], r.from[0]);
      EXPECT_EQ(t.client.input.ChiSlots[1], r.from[1]);
    }
    EXPECT_FALSE(t.form.Chi(0).Visible());
  }
}

TEST(ChiChoice, TheTimeOutAbandonsAnOpenChoiceWithOnePass) {
  ClaimTable t(kChiHand);
  t.OtherDiscard(3, 0x25);
  t.Prompt(ActionPass | ActionChi);
  t.ClickButton(0);
  ASSERT_TRUE(t.form.Chi(0).Visible());
  t.client.input.State = InputTimedOut;
  AutoActOnTimeout(t.client);
  // The time-out must both hide and disable the six pictures, or an old choice could still be
  // clicked.
  for (int e = 0; e < 6; ++e) EXPECT_FALSE(t.form.Chi(e).Visible() || t.form.Chi(e).Enabled());
  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(ClaimTable::Param(sent[0], 0), ActionPass);
  // Calls the handler directly, since a click on the hidden picture would not prove that the
  // handler itself refuses.
  Chi_Click(t.client, 0);
  EXPECT_TRUE(t.Sent().isEmpty()) << "a picture click after the time-out";
}

TEST(ClaimButtons, PengWithoutThePairPassesInstead) {
  ClaimTable t(kChiHand);
  // The prompt offers the peng although the hand has no 0x45; the click finds no pair and sends a
  // pass, so the offer does not go unanswered.
  t.OtherDiscard(3, 0x45);
  t.Prompt(ActionPass | ActionPeng);
  t.ClickButton(1);
  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(ClaimTable::Param(sent[0], 0), ActionPass);
  EXPECT_EQ(t.client.input.AnswerSent, -1);
}


// 14 tiles, the local seat's own turn: a red dragon, the wild tile 0x29, three 0x45.
const std::vector<TileCode> kKongHand = {0x15, 0x29, 0x45, 0x45, 0x45, 0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x42, 0x14};

TEST(KongChoice, TwoOptionsStandInAColumnAndTheClickedOneIsClaimed) {
  ClaimTable t(kKongHand);
  t.client.table.WildTile = 0x29;
  // The constructor dealt the hand before the wild tile was named, so the row is sorted again with
  // it set.
  SortHandRow(t.client, 0, t.Seat(0).ConcealedCount);
  // Only the single-tile kong is offered, so the three 0x45 give no option and just the 0x15 and
  // the 0x29 are left to choose from.
  t.Prompt(ActionPass | ActionSingleKong);
  t.ClickButton(2);
  EXPECT_TRUE(t.Sent().isEmpty());
  const double tops[] = {461, 411.08};
  const TileCode tiles[] = {0x15, 0x29};
  for (int e = 0; e < 2; ++e) {
    SCOPED_TRACE(e);
    forms::Image& pic = t.form.Gang(e);
    EXPECT_TRUE(pic.Visible() && pic.Enabled());
    EXPECT_NEAR(pic.Left(), 508, 1e-9);
    EXPECT_NEAR(pic.Top(), tops[e], 1e-9);
    EXPECT_EQ(pic.PictureId(), t.TilePicture(PictureIndex(4, tiles[e])));
  }
  EXPECT_FALSE(t.form.Gang(2).Visible());
  EXPECT_TRUE(t.form.Operation(2).Visible());
  EXPECT_EQ(t.client.loop.Countdown, 7);
  // Read before the click, which overwrites entry 0 with the chosen slot.
  const int16_t wildSlot = t.client.input.KongSlots[1];
  t.Click(t.form.Gang(1));
  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1);
  // 64 is the single-tile kong. It names its tile in the last parameter alone and leaves the two
  // before it 0.
  EXPECT_EQ(ClaimTable::Bytes(sent[0], 8, 15), (std::vector<int>{0, 64, 0, 0, 0, 0, 0x20, 0x29}));
  EXPECT_EQ(t.client.input.KongSlots[0], wildSlot);
  // The new meld's first slot lies two before LastMeldSlot, the last slot of the group of three.
  const HandSlot& scratch = t.Seat(0).Slots[static_cast<size_t>(t.Seat(0).LastMeldSlot - 2)];
  EXPECT_EQ(scratch.Kind, SlotSingleKong);
  EXPECT_EQ(scratch.Tile, 0x29);
  for (int e = 0; e < 5; ++e) EXPECT_FALSE(t.form.Gang(e).Visible());
  EXPECT_FALSE(t.client.loop.TurnCountdownActive);
}

TEST(KongChoice, OptionsTheHandGives) {
  struct Row {
    const char* name;
    std::vector<TileCode> hand;
    int mask;
    TileCode discard;     // 0: none
    bool pengOf25;        // an own peng of 0x25 on slots 1..3
    std::vector<int> params;  // empty: no option, the halved countdown
    int16_t kind;         // the meld slots' kind after the claim
  };
  // The action comes out as 16 for an exposed, 32 for a concealed and 64 for a single-tile kong.
  // Equal tiles give one option, not one for each, so a lone option is claimed without pictures.
  // Four wild tiles are no concealed kong: with only that offered there is no option, and with the
  // single-tile kong offered as well they go out as 64.
  const Row rows[] = {
      {"two red dragons give one option",
       {0x15, 0x15, 0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x14, 0x14, 0x17}, ActionSingleKong, 0, false,
       {64, 0, 0, 0x2015}, SlotSingleKong},
      {"a peng's fourth tile", {0x25, 0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x14, 0x14, 0x17, 0x17},
       ActionSingleKong, 0, true, {64, 0, 0, 0x2025}, SlotSingleKong},
      {"three tiles and the discard", {0x45, 0x45, 0x45, 0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x42, 0x14, 0x14},
       ActionExposedKong, 0x45, false, {16, 0x2045, 0x2045, 0x2045}, SlotExposedKong},
      {"four equal tiles", {0x45, 0x45, 0x45, 0x45, 0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x14, 0x14, 0x17},
       ActionConcealedKong | ActionSingleKong, 0, false, {32, 0x2045, 0x2045, 0x2045}, SlotConcealedKong},
      {"four wild tiles, concealed kong only",
       {0x29, 0x29, 0x29, 0x29, 0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x14, 0x14, 0x17}, ActionConcealedKong, 0,
       false, {}, 0},
      {"four wild tiles with the single-tile kong",
       {0x29, 0x29, 0x29, 0x29, 0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x14, 0x14, 0x17},
       ActionConcealedKong | ActionSingleKong, 0, false, {64, 0, 0, 0x2029}, SlotSingleKong},
      {"no option", {0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x14, 0x14, 0x17, 0x17, 0x24},
       ActionSingleKong, 0, false, {}, 0},
      {"three tiles at the row's end and the discard",
       {0x17, 0x17, 0x17, 0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x42, 0x14, 0x14}, ActionExposedKong, 0x17, false,
       {16, 0x2017, 0x2017, 0x2017}, SlotExposedKong},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClaimTable t(r.hand);
    t.client.table.WildTile = 0x29;
    // None of the hands below holds 0x16, so the pizi tile plays no part in these rows.
    t.client.table.PiziTile = 0x16;
    SortHandRow(t.client, 0, t.Seat(0).ConcealedCount);
    if (r.discard) t.OtherDiscard(3, r.discard);
    if (r.pengOf25) {
      SeatRecord& me = t.Seat(0);
      for (int k = 1; k <= 3; ++k) me.Slots[static_cast<size_t>(k)] = HandSlot{SlotPeng, 0x25, -1};
      // The peng fills slots 1 to 3, so the next group is 4 to 6 and the claim should begin at 6 -
      // 2 = 4.
      me.LastMeldSlot = 6;
    }
    t.Prompt(ActionPass | r.mask);
    t.ClickButton(2);
    const QList<Packet> sent = t.Sent();
    // Without an option the click sends no pass of its own; it only shortens the clock and leaves
    // the answer to the time-out. Rows of this kind end here, so their kind of 0 is never
    // compared.
    if (r.params.empty()) {
      EXPECT_TRUE(sent.isEmpty());
      EXPECT_FALSE(t.form.Gang(0).Visible());
      EXPECT_TRUE(t.client.loop.TurnCountdownActive);
      EXPECT_EQ(t.client.loop.Countdown, 7);
      continue;
    }
    ASSERT_EQ(sent.size(), 1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ClaimTable::Param(sent[0], k), r.params[static_cast<size_t>(k)]) << k;
    const SeatRecord& me = t.Seat(0);
    EXPECT_EQ(me.Slots[static_cast<size_t>(me.LastMeldSlot - 2)].Kind, r.kind);
    EXPECT_FALSE(t.form.Operation(2).Visible());
    EXPECT_FALSE(t.form.Gang(0).Visible());
  }
}

TEST(ChoicePictures, TheNextPromptOrAnySeatsClaimEndsAnOpenChoice) {
  struct Row {
    const char* name;
    bool kong;
    bool claim;  // another seat's claim, else the next seat's prompt
  };
  const Row rows[] = {{"chi, then the next prompt", false, false},
                      {"chi, then a peng of the top seat", false, true},
                      {"kong, then the next prompt", true, false},
                      {"kong, then a hu of the top seat", true, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClaimTable t(r.kong ? kKongHand : kChiHand);
    t.client.table.WildTile = 0x29;
    if (r.kong) {
      SortHandRow(t.client, 0, t.Seat(0).ConcealedCount);
      t.Prompt(ActionPass | ActionSingleKong);
      t.ClickButton(2);
    } else {
      t.OtherDiscard(3, 0x25);
      t.Prompt(ActionPass | ActionChi);
      t.ClickButton(0);
    }
    // A reference to whichever picture array the row opens, so the checks below serve chi and kong
    // alike.
    forms::ControlArray<forms::Image>& pictures = r.kong ? t.form.Gang : t.form.Chi;
    ASSERT_TRUE(pictures(0).Visible());
    if (r.claim) {
      // Another seat's claim arrives through the general dispatcher, as a server command would;
      // the top seat is seat 2.
      CommandRecord cmd;
      cmd.Command = CmdAction;
      cmd.Seat = t.Seat(2).SeatBit;
      cmd.Params = {static_cast<int16_t>(r.kong ? ActionHu : ActionPeng), 0x25, 0x25, 0x25};
      DispatchServerCommand(t.client, cmd);
    } else {
      // The other way a choice goes stale: play moves on with a discard by seat 2 and a prompt for
      // seat 1, while the local player has answered nothing.
      t.OtherDiscard(2, 0x43);
      t.client.connection.CurrentPacket[100] = 15;
      CommandRecord cmd;
      cmd.Command = CmdTurnPrompt;
      cmd.Seat = t.Seat(1).SeatBit;
      TurnPromptCommand(t.client, cmd);
    }
    // The two arrays differ in length: six chi pictures for three pairs, and kKongOptions for the
    // kongs.
    for (int e = 0; e < (r.kong ? kKongOptions : 6); ++e) {
      EXPECT_FALSE(pictures(e).Visible()) << e;
      EXPECT_FALSE(pictures(e).Enabled()) << e;
    }
    t.Click(pictures(0));
    EXPECT_TRUE(t.Sent().isEmpty()) << "a click on the old choice claims nothing";
  }
}

TEST(KongChoice, AWildTileBesideAnotherIsASingleTileKongOfItsOwn) {
  // Two wild tiles lie side by side after the sort. The equal neighbour must not keep the wild
  // tile from being claimed alone, though it does so for the 0x45 in the next test.
  ClaimTable t({0x15, 0x29, 0x29, 0x45, 0x45, 0x11, 0x12, 0x13, 0x81, 0x82, 0x83, 0x41, 0x42, 0x14});
  t.client.table.WildTile = 0x29;
  SortHandRow(t.client, 0, t.Seat(0).ConcealedCount);
  t.Prompt(ActionPass | ActionSingleKong);
  t.ClickButton(2);
  ASSERT_TRUE(t.form.Gang(1).Visible());
  t.Click(t.form.Gang(1));
  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(ClaimTable::Bytes(sent[0], 8, 15), (std::vector<int>{0, 64, 0, 0, 0, 0, 0x20, 0x29}));
}

TEST(KongChoice, APictureThatFitsNoKindPassesInstead) {
  ClaimTable t(kKongHand);
  t.client.table.WildTile = 0x29;
  SortHandRow(t.client, 0, t.Seat(0).ConcealedCount);
  t.Prompt(ActionPass | ActionSingleKong);
  t.ClickButton(2);
  ASSERT_TRUE(t.form.Gang(1).Visible());
  // Slot of the first 0x45: its neighbour is equal, and neither kong of three or four is offered.
  const SeatRecord& me = t.Seat(0);
  // Looks only through the concealed row, since slots before FirstConcealed are not part of it.
  for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount; ++i)
    if (me.Slots[static_cast<size_t>(i)].Tile == 0x45) {
      // Swaps the slot behind the second picture while the choice is open, so the click reads a
      // tile that no offered kong covers.
      t.client.input.KongSlots[1] = static_cast<int16_t>(i);
      break;
    }
  t.Click(t.form.Gang(1));
  const QList<Packet> sent = t.Sent();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(ClaimTable::Param(sent[0], 0), ActionPass);
  EXPECT_EQ(t.client.input.DiscardAllowed, -1) << "14 tiles: the discard is allowed again";
  EXPECT_TRUE(t.client.loop.TurnCountdownActive);
  // The choice had cut the clock to 7; falling back to a pass with a discard still owed gives the
  // full 15 again.
  EXPECT_EQ(t.client.loop.Countdown, 15);
}

}  // namespace
