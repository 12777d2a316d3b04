/*
 * Answers the local turn prompt from a button click, a right click on the table or the time-out.
 * The two click handlers go on only while State has not passed InputWaiting; they set InputActing
 * while they work and normally finish with InputAnswered. Chi and kong are handed to OfferChi and
 * OfferKong, which send at once or leave pictures open for a second click. AutoActOnTimeout
 * withdraws the controls, passes and, if the hand must, discards the last tile of the row. Passes
 * go through PassOnce, so a prompt already marked as answered gets no second one.
 */
#include "input/claim_buttons.h"

#include <QtGlobal>

#include "input/answer_steps.h"
#include "input/claim_choices.h"
#include "results/claim_display.h"
#include "results/zhahu_notice.h"
#include "sound/sound_engine.h"
#include "sound/voice_names.h"
#include "state/client.h"
#include "table/hand_sorting.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/tile_drawing.h"

namespace {

enum ClaimButton { kChi = 0, kPeng = 1, kKong = 2, kHu = 3, kPass = 4 };
constexpr int kAllButtons = 0b11111;

void PlayClaimVoice(Client& c, const char* ending) {
  if (!c.sound.FunctionSoundsOn) return;
  PlaySoundFile(c, ClaimVoice(c, 0, QString::fromLatin1(ending)), 0);
  SetSoundVolume(c, 3000);
}

bool Minimised(const Client& c) { return c.display.form && c.display.form->isMinimized(); }

void ShowNoticeUnlessMinimised(Client& c) {
  if (Minimised(c)) return;
  c.hand.ZhahuNoticeArmed = -1;
  ShowZhahuNotice(c);
}

}  // namespace

void InstallClaimInput(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  // The handlers keep a reference to the Client, which must outlive them; the index is copied
  // because the inner call may run after this handler has returned.
  f->Operation.OnClick([&c](int i) { c.clock().AfterWaits([&c, i] { Operation_Click(c, i); }); });
  f->Chi.OnClick([&c](int i) { c.clock().AfterWaits([&c, i] { Chi_Click(c, i); }); });
  f->Gang.OnClick([&c](int i) { c.clock().AfterWaits([&c, i] { Gang_Click(c, i); }); });
  f->Pic1->MouseUp = [&c](int button, int, double, double) {
    c.clock().AfterWaits([&c, button] { Pic1_MouseUp(c, button); });
  };
}

void Operation_Click(Client& c, int i) {
  InputState& in = c.input;
  if (i < 0 || i > 4) return;
  if (in.ClaimButtonState[static_cast<size_t>(i)] < 2 || !c.hand.TableInputEnabled || in.State > InputWaiting)
    return;
  in.State = InputActing;
  MainForm* f = c.display.form;
  if (f && f->Operation.Exists(i)) {
    LoadResourcePicture(c, c.display.ActionButtonPictures[static_cast<size_t>(3 * i)], QStringLiteral("GIF"),
                        &f->Operation(i));
    f->Operation(i).SetEnabled(false);
  }
  const uint8_t huMode = in.HuButtonState[0];
  // Chi, peng and kong stop the countdown here. A refused hu and a pass decide later, since a hand
  // that must discard keeps its time running.
  if (i < kHu || (i == kHu && huMode < HuRefused)) StopTurnCountdown(c);
  SetTileSize(c, 0, TileUse::Hand);
  c.loop.IdleTimeouts = 0;
  const bool mustDiscard = MustDiscard(c.table.SeatTable[0]);

  switch (i) {
    case kChi:
      HideArmedNotice(c);
      // Cleared before OfferChi runs: if the claim fails, PassInsteadOfClaim may set it to -1
      // again, and clearing it afterwards would take the discard away.
      in.DiscardAllowed = 0;
      // The chi button stays visible for now; OfferChi or Chi_Click hides it once a run is
      // settled.
      HideClaimButtons(c, kAllButtons & ~(1 << kChi));
      PlayClaimVoice(c, ClaimChiEnding);
      OfferChi(c, c.table.LastDiscardTile);
      break;
    case kPeng:
      HideArmedNotice(c);
      in.DiscardAllowed = 0;
      HideClaimButtons(c, kAllButtons);
      PlayClaimVoice(c, ClaimPengEnding);
      DoPeng(c, c.table.LastDiscardTile);
      break;
    case kKong:
      HideArmedNotice(c);
      in.DiscardAllowed = 0;
      HideClaimButtons(c, kAllButtons & ~(1 << kKong));
      // OfferKong finds four of a kind by comparing slots i and i + 3, which works only when equal
      // tiles lie side by side.
      if (in.OfferedKongs & ActionConcealedKong) SortHandRow(c, 0, c.table.SeatTable[0].ConcealedCount);
      OfferKong(c);
      break;
    case kHu:
      in.DiscardAllowed = 0;
      if (huMode == HuAllowed) {
        DeclareHu(c);
        PlayClaimVoice(c, ClaimHuEnding);
        HideClaimButtons(c, kAllButtons);
      } else if (huMode == HuRefused) {
        HideClaimButtons(c, kAllButtons);
        StopTurnCountdownUnlessDiscarding(c);
        PassOnce(c);
        if (mustDiscard) in.DiscardAllowed = -1;
        ShowNoticeUnlessMinimised(c);
      } else if (huMode == HuRefusedWithOptions) {
        // The other claims remain open: only hu is switched off, and the early return skips the
        // common ending that would clear every button and close the prompt.
        in.ClaimButtonState[kHu] = 0;
        if (mustDiscard) in.DiscardAllowed = -1;
        in.State = InputWaiting;
        ShowNoticeUnlessMinimised(c);
        return;
      }
      break;
    case kPass:
      HideArmedNotice(c);
      HideClaimButtons(c, kAllButtons);
      StopTurnCountdownUnlessDiscarding(c);
      PassOnce(c);
      break;
    default: break;
  }
  in.ClaimButtonState.fill(0);
  PutClaimButtonsAway(c, false);
  // Open choice pictures still work in this state, because Chi_Click and Gang_Click refuse only
  // InputTimedOut.
  in.State = InputAnswered;
}

void Pic1_MouseUp(Client& c, int button) {
  MainForm* f = c.display.form;
  // The right click stands for the pass button, so it counts only while that button is on show.
  if (!c.hand.TableInputEnabled || button != forms::ButtonRight || !f || !f->Operation.Exists(kPass) ||
      !f->Operation(kPass).Visible() || c.input.State > InputWaiting)
    return;
  c.input.State = InputActing;
  HideClaimButtons(c, kAllButtons);
  StopTurnCountdownUnlessDiscarding(c);
  PassOnce(c);
  PutClaimButtonsAway(c, false);
  c.input.State = InputAnswered;
}

void AutoActOnTimeout(Client& c) {
  if (MainForm* f = c.display.form) {
    PutClaimButtonsAway(c, true);
    for (int k = 0; k < kKongOptions; ++k)
      if (f->Gang.Exists(k)) {
        f->Gang(k).SetEnabled(false);
        f->Gang(k).SetVisible(false);
      }
    for (int k = 0; k < 6; ++k)
      if (f->Chi.Exists(k)) {
        f->Chi(k).SetEnabled(false);
        f->Chi(k).SetVisible(false);
      }
  }
  // Goes out before any discard, and sends nothing if a claim was already marked as sent.
  PassOnce(c);
  SeatRecord& me = c.table.SeatTable[0];
  if (MustDiscard(me)) {
    c.input.DiscardAllowed = 0;
    SetTileSize(c, 0, TileUse::Wall);
    // The last tile of the row: FirstConcealed 4 with 14 tiles gives slot 17.
    const int s = me.FirstConcealed + me.ConcealedCount - 1;
    if (s < 0 || s >= kSlots) {
      qWarning("AutoActOnTimeout: the last row slot %d is outside the slots; no discard", s);
    } else {
      const HandSlot& last = me.Slots[static_cast<size_t>(s)];
      const TileCode t = last.Tile;
      // A discard carries 0x4000 where ClaimTile sets 0x2000; the low 12 bits are kept, so 0x0015
      // goes out as 0x4015.
      SendAnswer(c, CmdDiscard, {0, 0, 0, static_cast<int16_t>((t & 0xFFF) | 0x4000)});
      c.table.LastTileImage = last.Image;
      c.table.LastDiscardSide = 0;
      ShowTilePicture(c, last.Image, PictureIndex(0, t));
      if (forms::Image* img = TileImage(c, last.Image, "AutoActOnTimeout")) {
        const MainForm& f = *c.display.form;
        const double w = c.display.TileWidth[0], h = c.display.TileHeight[0];
        // Centred on the table: a tile 40 wide on a table 1000 wide starts at 480.
        img->Move((f.Pic1->Width() - w) / 2, (f.Pic1->Height() - h) / 2, w, h);
        img->ZOrder(forms::SendToBack);
      }
      // Shortens the row by its last slot, which is the tile just sent; a discard that was skipped
      // leaves the count alone.
      --me.ConcealedCount;
    }
  }
  HideArmedNotice(c);
}
