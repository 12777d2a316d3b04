/*
 * Starts the countdown for the seat whose turn it is and, when that is the local seat, offers its
 * claim buttons. The answer state is reset before OfferButtons fills ClaimButtonState and
 * HuButtonState from the offer mask. Both branches set the countdown, which is then drawn before
 * the ticks restart at 0.
 */
#include "dispatch/turn_prompt.h"


#include "core/packet_fields.h"
#include "input/claim_choices.h"
#include "results/zhahu_notice.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_view.h"

namespace {

constexpr int kCountdownAt = 100;
static_assert(kCountdownAt < kPacketSize);

// The claim button of each offer bit, bit 0 first; -1 for bit 2, which no button offers.
constexpr int kButtonOfBit[8] = {4, -1, 0, 1, 2, 2, 2, 3};
constexpr int kChi = 0, kPeng = 1, kKong = 2;

void PlaceOtherCountdown(MainForm& f, int side, double sx, double sy) {
  forms::Image& t = *f.Time_Img;
  switch (side) {
    case 1: t.Move(f.Host->Left(), f.Host->Top() + f.Host->Height() + 20 * sy); break;
    case 2: t.Move(f.Tou(2).Left() - 20 * sx, f.Host->Top() - 40 * sy); break;
    case 3: t.Move(f.Tou(3).Left() + 30 * sx, f.Host->Top() + f.Host->Height() + 20 * sy); break;
    default: break;
  }
  // Placed from the picture's new position, so it must follow the switch.
  f.Number->Move(t.Left() + 48 * sx, t.Top() + 5 * sy);
}

void OfferButtons(Client& c, int mask, bool lowFan) {
  InputState& in = c.input;
  MainForm* f = c.display.form;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(mask & (1 << bit))) continue;
    const int i = kButtonOfBit[bit];
    // Bit 1 has no button. A mask of 0x28 lights button 1 for bit 3 and button 2 for bit 5.
    if (i < 0) continue;
    if (f && f->Operation.Exists(i)) {
      f->Operation(i).SetEnabled(true);
      LoadResourcePicture(c, c.display.ActionButtonPictures[static_cast<size_t>(3 * i + 1)], QStringLiteral("GIF"),
                          &f->Operation(i));
    }
    in.ClaimButtonState[static_cast<size_t>(i)] = 2;
    // Bits 4 to 6 share this button, so the whole mask is kept to tell the offers apart.
    if (i == kKong) in.OfferedKongs = static_cast<int16_t>(mask);
  }
  if (mask & ActionHu) {
    in.HuButtonState[0] = 0;
    c.hand.ZhahuNoticeArmed = 0;
    HideZhahuNotice(c);
    if (lowFan) {
      c.hand.ZhahuNoticeArmed = -1;
      // Read after the loop, which has set the offered states to 2.
      const bool others = in.ClaimButtonState[kChi] == 2 || in.ClaimButtonState[kPeng] == 2 ||
                          in.ClaimButtonState[kKong] == 2;
      in.HuButtonState[0] = others ? HuRefusedWithOptions : HuRefused;
    } else {
      in.HuButtonState[0] = HuAllowed;
    }
  }
  if (f)
    for (int i = 0; i < 5; ++i)
      if (f->Operation.Exists(i)) {
        f->Operation(i).SetVisible(true);
        f->Operation(i).ZOrder(forms::BringToFront);
      }
}

}  // namespace

void TurnPromptCommand(Client& c, CommandRecord& cmd) {
  MainLoopState& l = c.loop;
  InputState& in = c.input;
  MainForm* f = c.display.form;
  const double sx = c.display.ScaleX, sy = c.display.ScaleY;
  const int16_t seconds = PacketFields(c.connection.CurrentPacket).Byte(kCountdownAt);
  const SeatRecord& me = c.table.SeatTable[0];
  HideClaimChoices(c);

  if (cmd.Seat != me.SeatBit) {
    cmd.Seat = static_cast<uint8_t>(RelativeSide(me.SeatBit, cmd.Seat));
    l.Countdown = in.BossKeyActive ? 1 : seconds;
    if (f) PlaceOtherCountdown(*f, cmd.Seat, sx, sy);
  } else {
    in.AnswerSent = 0;
    in.State = InputWaiting;
    in.ClaimButtonState.fill(0);
    OfferButtons(c, cmd.Params[0] & 0xFF, (cmd.Params[1] & 1) != 0);
    // True at 14, 11, 8, 5 or 2 concealed tiles; 13 gives 11 % 3 = 2 and leaves the flag alone.
    if ((me.ConcealedCount - 2) % 3 == 0) in.DiscardAllowed = -1;
    // The local seat gets 8 seconds when the packet says 0 or 1; another seat's value is taken as
    // sent.
    l.Countdown = in.BossKeyActive ? 1 : (seconds < 2 ? 8 : seconds);
    PlaceLocalCountdown(c);
  }

  ShowCountdown(c, l.Countdown);
  l.TurnCountdownActive = true;
  l.TurnTicks = 0;
}
