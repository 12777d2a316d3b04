/*
 * Sends turn prompts to a dealt table and checks what the local player may do, how long the
 * countdown runs and where the clock picture stands. The first parameter is a mask of offers, the
 * second the low-fan flag, and byte 100 the seconds. A prompt for the local seat resets the answer
 * state and shows five buttons with the offered ones enabled; one for another seat restarts the
 * countdown but leaves the answer state alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "hand_table_fixture.h"

namespace {

using testing_support::PacketBuilder;

// One prompt with the state before it and the state expected after it. A 9 in hu and a 7 in
// offeredKongs are the test's presets, so they mean the prompt did not write those fields.
struct PromptRow {
  const char* name;
  uint8_t seat;  // 1 is the local seat
  int mask;
  bool lowFan;
  uint8_t seconds;
  bool boss;
  int concealed;
  int16_t discardBefore;
  int16_t countdown;
  int enabledButtons;  // bit i: Operation(i) enabled
  uint8_t hu;
  int16_t zhahu;
  int16_t offeredKongs;
  int16_t discardAfter;
};

TEST(TurnPrompt, AnswerStateButtonsAndCountdownByPrompt) {
  // Mask 4 enables button 0, 8 button 1, any of 16, 32 and 64 button 2, 128 button 3 and 1 button
  // 4, so 132 = 128 + 4 gives 0b01001. Low fan turns a 128 into a refusal, "with options" if
  // another button is offered, though button 3 stays enabled. The local seat may discard at 14
  // tiles; at 13 the old value stays.
  const PromptRow rows[] = {
      {"local 0 seconds count from 8", 1, 1, false, 0, false, 13, 0, 8, 0b10000, 9, 0, 7, 0},
      {"local 1 second counts from 8", 1, 1, false, 1, false, 13, 0, 8, 0b10000, 9, 0, 7, 0},
      {"local 2 seconds as sent", 1, 1, false, 2, false, 13, 0, 2, 0b10000, 9, 0, 7, 0},
      {"another seat's 0 as sent", 8, 0, false, 0, false, 13, 0, 0, 0, 9, 0, 7, 0},
      {"another seat's 1 as sent", 4, 0, false, 1, false, 13, 0, 1, 0, 9, 0, 7, 0},
      {"boss key: local counts from 1", 1, 0, false, 15, true, 14, 0, 1, 0, 9, 0, 7, -1},
      {"boss key: another seat counts from 1", 2, 0, false, 15, true, 13, 0, 1, 0, 9, 0, 7, 0},
      {"129 without low fan: hu allowed", 1, 129, false, 10, false, 14, 0, 10, 0b11000, HuAllowed, 0, 7, -1},
      {"132 with low fan: refused with options", 1, 132, true, 10, false, 13, 0, 10, 0b01001, HuRefusedWithOptions,
       -1, 7, 0},
      {"128 with low fan: refused", 1, 128, true, 10, false, 14, 0, 10, 0b01000, HuRefused, -1, 7, -1},
      {"144 with low fan: the kong is an option", 1, 144, true, 10, false, 14, 0, 10, 0b01100, HuRefusedWithOptions,
       -1, 144, -1},
      {"low fan without hu is not read", 1, 8, true, 10, false, 13, 0, 10, 0b00010, 9, 0, 7, 0},
      {"112: one kong button for three kongs", 1, 112, false, 10, false, 14, 0, 10, 0b00100, 9, 0, 112, -1},
      {"bit 2 offers no button", 1, 2, false, 10, false, 13, 0, 10, 0, 9, 0, 7, 0},
      {"0 with 14 tiles: no button, discard allowed", 1, 0, false, 10, false, 14, 0, 10, 0, 9, 0, 7, -1},
      {"13 tiles keep an earlier DiscardAllowed", 1, 0, false, 10, false, 13, -1, 10, 0, 9, 0, 7, -1},
      {"another seat leaves DiscardAllowed", 8, 0, false, 10, false, 14, 0, 10, 0, 9, 0, 7, 0},
  };
  for (const PromptRow& r : rows) {
    SCOPED_TRACE(r.name);
    HandDispatchTable t;
    InputState& in = t.client.input;
    t.HoldTiles(r.concealed);
    in.BossKeyActive = r.boss ? -1 : 0;
    in.DiscardAllowed = r.discardBefore;
    in.HuButtonState[0] = 9;
    in.OfferedKongs = 7;
    // A local prompt has to reset AnswerSent and State and another seat's has to keep them, so
    // both start away from their reset values.
    in.AnswerSent = -1;
    in.State = InputActing;
    in.ClaimButtonState = {2, 2, 2, 2, 2};
    t.client.loop.TurnTicks = 5;
    t.Dispatch(PacketBuilder(CmdTurnPrompt).Seat(r.seat).Params(r.mask, r.lowFan ? 1 : 0, 0, 0).Byte(100, r.seconds));

    const bool local = r.seat == 1;
    EXPECT_EQ(t.client.loop.Countdown, r.countdown);
    EXPECT_EQ(t.form.Number->Caption(), QString::number(r.countdown));
    EXPECT_EQ(t.form.Number->ForeColor(), QColor(0, 255, 0));
    EXPECT_TRUE(t.form.Number->Visible() && t.form.Time_Img->Visible());
    EXPECT_TRUE(t.client.loop.TurnCountdownActive);
    EXPECT_EQ(t.client.loop.TurnTicks, 0);
    EXPECT_EQ(in.HuButtonState[0], r.hu);
    EXPECT_EQ(t.client.hand.ZhahuNoticeArmed, r.zhahu);
    EXPECT_EQ(in.OfferedKongs, r.offeredKongs);
    EXPECT_EQ(in.DiscardAllowed, r.discardAfter);
    EXPECT_EQ(in.AnswerSent, local ? 0 : -1);
    EXPECT_EQ(in.State, local ? InputWaiting : InputActing);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const bool offered = (r.enabledButtons >> i) & 1;
      const forms::Image& b = t.form.Operation(i);
      EXPECT_EQ(b.Visible(), local);
      EXPECT_EQ(b.Enabled(), offered);
      // The picture numbers go up by three per button from 141, the enabled picture following the
      // disabled one: button 3 shows 150 or 151.
      EXPECT_EQ(b.PictureId(), 141 + 3 * i + (offered ? 1 : 0));
      if (local) {
        EXPECT_EQ(in.ClaimButtonState[static_cast<size_t>(i)], offered ? 2 : 0);
      }
    }
  }
}

TEST(TurnPrompt, CountdownPictureBesideTheSeatWhoseTurnItIs) {
  // The local seat is bit 1 here, so sides 1, 2 and 3 are bits 8, 4 and 2. The scale 0.78125 is
  // 25/32 and exact in a float, so the scaled offsets are exact too: 48 becomes 37.5.
  for (float scale : {1.0f, 0.78125f}) {
    HandDispatchTable t(scale);
    const MainForm& f = t.form;
    const double sx = scale, sy = scale;
    const double below_host = f.Host->Top() + f.Host->Height() + 20 * sy;
    struct Place {
      uint8_t seat;
      double left, top;
    };
    const Place places[] = {
        {1, f.Imgwealth->Left(), f.Imgwealth->Top() + 200 * sy},  // the local seat
        {8, f.Host->Left(), below_host},                           // side 1
        {4, f.Tou(2).Left() - 20 * sx, f.Host->Top() - 40 * sy},   // side 2
        {2, f.Tou(3).Left() + 30 * sx, below_host},                // side 3
    };
    for (const Place& p : places) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " seat " << int(p.seat));
      t.Dispatch(PacketBuilder(CmdTurnPrompt).Seat(p.seat).Byte(100, 9));
      EXPECT_DOUBLE_EQ(f.Time_Img->Left(), p.left);
      EXPECT_DOUBLE_EQ(f.Time_Img->Top(), p.top);
      EXPECT_DOUBLE_EQ(f.Number->Left(), p.left + 48 * sx);
      EXPECT_DOUBLE_EQ(f.Number->Top(), p.top + 5 * sy);
      const auto order = f.Pic1->StackingOrder();
      auto at = [&](const forms::Control* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
      EXPECT_LT(at(f.Time_Img), at(f.Number)) << "the figure lies on the clock";
    }
    // A seat field of no single bit that is not the local seat's moves nothing.
    const double left = f.Time_Img->Left(), top = f.Time_Img->Top();
    // The local prompt in the loop cleared this flag; it is set again to show that seat 0 does not
    // pass for the local seat.
    t.client.input.AnswerSent = -1;
    t.Dispatch(PacketBuilder(CmdTurnPrompt).Seat(0).Byte(100, 9));
    EXPECT_EQ(f.Time_Img->Left(), left);
    EXPECT_EQ(f.Time_Img->Top(), top);
    EXPECT_EQ(t.client.input.AnswerSent, -1) << "not a local prompt";
  }
}

}  // namespace
