/*
 * Holds the steps that the claim and time-out code share when it answers a turn prompt. Records go
 * out through SendAnswer, which does not touch AnswerSent: a sender that wants to block a later
 * PassOnce sets the flag itself, as PassOnce does. The countdown helpers change the loop's state
 * and the shown figure together, so the two stay in step.
 */
#include "input/answer_steps.h"

#include <QtGlobal>

#include "net/packet_codec.h"
#include "results/zhahu_notice.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_view.h"

// 14 tiles give 12 % 3 = 0, so a discard is due; 13 give 11 % 3 = 2, so none is.
bool MustDiscard(const SeatRecord& me) { return me.ConcealedCount >= 2 && (me.ConcealedCount - 2) % 3 == 0; }

void SendAnswer(Client& c, int16_t command, const std::array<int16_t, 4>& params) {
  CommandRecord r;
  r.Command = command;
  r.Seat = c.table.SeatTable[0].SeatBit;
  r.Params = params;
  SendCommand(c, r);
}

int16_t ClaimTile(int16_t tile) { return static_cast<int16_t>((tile & 0xFFF) | 0x2000); }

void PassOnce(Client& c) {
  if (c.input.AnswerSent != 0) return;
  SendAnswer(c, CmdAction, {ActionPass, 0, 0, 0});
  c.input.AnswerSent = -1;
}

void StopTurnCountdown(Client& c) {
  c.loop.Countdown = c.loop.TurnTimeout;
  c.loop.TurnCountdownActive = false;
  HideCountdown(c);
}

void StopTurnCountdownUnlessDiscarding(Client& c) {
  if (!MustDiscard(c.table.SeatTable[0])) StopTurnCountdown(c);
}

namespace {

void RestartTurnCountdown(Client& c, int16_t seconds) {
  c.loop.Countdown = seconds;
  c.loop.TurnCountdownActive = true;
  ShowCountdown(c, seconds);
}

}  // namespace

// Half is rounded down: a TurnTimeout of 15 leaves 7.
void StartChoiceCountdown(Client& c) { RestartTurnCountdown(c, static_cast<int16_t>(c.loop.TurnTimeout / 2)); }

void HideClaimButtons(Client& c, int mask) {
  MainForm* f = c.display.form;
  if (!f) return;
  for (int i = 0; i < 5; ++i)
    if ((mask & (1 << i)) && f->Operation.Exists(i)) f->Operation(i).SetVisible(false);
}

void PutClaimButtonsAway(Client& c, bool hide) {
  MainForm* f = c.display.form;
  if (!f) return;
  for (int i = 0; i < 5; ++i) {
    if (!f->Operation.Exists(i)) continue;
    forms::Image& b = f->Operation(i);
    b.SetEnabled(false);
    if (hide) b.SetVisible(false);
    // Pictures are stored three to a button, so button 2 starts at index 6.
    LoadResourcePicture(c, c.display.ActionButtonPictures[static_cast<size_t>(3 * i)], QStringLiteral("GIF"), &b);
  }
}

void PassInsteadOfClaim(Client& c, const char* who) {
  qWarning("%s: no claim fits the hand; the prompt is passed", who);
  PassOnce(c);
  // Undoes what the button press did before the claim failed: DiscardAllowed was cleared and the
  // countdown stopped.
  if (MustDiscard(c.table.SeatTable[0])) {
    c.input.DiscardAllowed = -1;
    RestartTurnCountdown(c, c.loop.TurnTimeout);
  }
}

void HideArmedNotice(Client& c) {
  if (!c.hand.ZhahuNoticeArmed) return;
  HideZhahuNotice(c);
  c.hand.ZhahuNoticeArmed = 0;
}
