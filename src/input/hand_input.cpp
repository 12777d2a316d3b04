/*
 * Handles the local player's mouse on tiles and the table picture: raising and lowering hand
 * tiles, discarding and passing. Moves run at once, while presses are queued behind a running
 * pause. A press goes through MJ_Image_MouseDown, which tests the input state and then chooses
 * Discard or RightPressPass. Both work on seat 0, whose Slots from FirstConcealed on,
 * ConcealedCount of them, are the movable hand; images and slots must stay in step.
 */
#include "input/hand_input.h"

#include <QtGlobal>

#include "input/answer_steps.h"
#include "input/claim_buttons.h"
#include "input/control_buttons.h"
#include "input/after_hand_reveal.h"
#include "net/packet_codec.h"
#include "plugin/item_plugin_link.h"
#include "results/zhahu_notice.h"
#include "social/player_card.h"
#include "state/client.h"
#include "table/hand_sorting.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_view.h"
#include "table/tile_drawing.h"

namespace {

// ResetTable also leaves the latch at -1, so a nonzero value does not prove that a hand is
// running; callers still check the tile itself.
bool Playing(const Client& c) { return c.connection.WatchMode == 0 && c.input.ButtonLatch[2] != 0; }

// The checks come before the first change, so a refused discard leaves the prompt, the countdown
// and the hand as they were. After that the answer is sent, the tile goes to the table centre and
// the row closes up.
void Discard(Client& c, int16_t index) {
  SeatRecord& me = c.table.SeatTable[0];
  MainForm& f = *c.display.form;
  const int16_t slot = HandSlotOfTile(c, index);
  forms::Image* img = TileImage(c, index, "MJ_Image_MouseDown");
  if (slot < 0 || !img) return;
  // A discard allowed by an earlier prompt may meet a hand that has nothing to discard: the tile
  // stays, so the hand still matches the server's.
  if (!MustDiscard(me)) {
    qWarning("MJ_Image_MouseDown: a discard with %d concealed tiles; refused", me.ConcealedCount);
    return;
  }
  c.loop.IdleTimeouts = 0;
  c.input.State = InputActing;
  c.input.DiscardAllowed = 0;
  StopTurnCountdown(c);
  PassOnce(c);
  PutClaimButtonsAway(c, true);

  // Copied now, because closing the row overwrites this slot.
  const TileCode tile = me.Slots[static_cast<size_t>(slot)].Tile;
  SetTileSize(c, 0, TileUse::Wall);
  ShowTilePicture(c, index, PictureIndex(0, tile));
  // Keeps the low 12 bits of the tile and sets 0x4000: a tile of 0x1023 is sent as 0x4023.
  SendAnswer(c, CmdDiscard, {0, 0, 0, static_cast<int16_t>((tile & 0xFFF) | 0x4000)});
  c.table.LastTileImage = index;
  c.table.LastDiscardSide = 0;
  img->Move((f.Pic1->Width() - img->Width()) / 2, (f.Pic1->Height() - img->Height()) / 2, c.display.TileWidth[0],
            c.display.TileHeight[0]);
  img->ZOrder(forms::SendToBack);

  // Back to the hand size before the row is spaced by TileWidth[0].
  SetTileSize(c, 0, TileUse::Hand);
  const int last = me.FirstConcealed + me.ConcealedCount - 1;
  // Each later tile moves one slot down. With FirstConcealed 3 and 11 concealed tiles, last is 13;
  // discarding slot 5 copies slots 6 to 13 into 5 to 12. Slot 13 keeps a stale copy, which the
  // lower count then excludes.
  for (int i = slot; i < last; ++i) {
    me.Slots[static_cast<size_t>(i)] = me.Slots[static_cast<size_t>(i + 1)];
    if (forms::Image* moved = TileImage(c, me.Slots[static_cast<size_t>(i)].Image, "MJ_Image_MouseDown"))
      moved->Move(me.HandX + i * c.display.TileWidth[0], me.HandY);
  }
  // Gets the count without the discarded tile, since the field itself is lowered only on the next
  // line.
  SortHandRow(c, 0, me.ConcealedCount - 1);
  --me.ConcealedCount;
}

void RightPressPass(Client& c) {
  if (MainForm* f = c.display.form)
    for (int i = 0; i < 5; ++i)
      if (f->Operation.Exists(i)) f->Operation(i).SetVisible(false);
  // A player who still has to discard keeps the countdown running; passing ends only the claim.
  if (!MustDiscard(c.table.SeatTable[0])) {
    StopTurnCountdown(c);
    c.loop.TurnTicks = 0;
  }
  PassOnce(c);
  PutClaimButtonsAway(c, false);
}

}  // namespace

void InstallHandInput(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  f->MJ_Image.OnMouseMove([&c](int index, int, int, double, double) { MJ_Image_MouseMove(c, index); });
  // A press during a pause waits for the handler that paused (as do the other clicks and keys).
  f->MJ_Image.OnMouseDown([&c](int index, int button, int, double, double) {
    c.clock().AfterWaits([&c, index, button] { MJ_Image_MouseDown(c, index, button); });
  });
  f->Pic1->MouseMove = [&c](int, int, double x, double y) { Pic1_MouseMove(c, x, y); };
  InstallClaimInput(c);
}

void MJ_Image_MouseMove(Client& c, int index) {
  forms::Image* img = TileImage(c, index, "MJ_Image_MouseMove");
  if (!img) return;
  const SeatRecord& me = c.table.SeatTable[0];
  // Top values grow downwards, so a raised tile sits at HandY - 10. The test admits both resting
  // and raised tiles, and the pointer shape stays custom over either.
  const bool qualifies = img->Top() >= me.HandY - kTileRaise && Playing(c) && HandHasTile(c, static_cast<int16_t>(index));
  const int pointer = qualifies ? forms::PointerCustom : forms::PointerDefault;
  if (img->MousePointer() != pointer) img->SetMousePointer(pointer);
  if (!qualifies || img->Top() != me.HandY) return;
  // The pointer can jump from tile to tile without touching the table picture, so other raised
  // tiles are lowered here before this one rises.
  for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount && i < kSlots; ++i)
    if (forms::Image* other = TileImage(c, me.Slots[static_cast<size_t>(i)].Image, "MJ_Image_MouseMove");
        other && other->Top() == me.HandY - kTileRaise)
      other->SetTop(me.HandY);
  img->SetTop(me.HandY - kTileRaise);
}

namespace {

// The first raised tile of the hand that the pointer is not over goes down again.
void LowerRaisedTile(Client& c, double x, double y) {
  SeatRecord& me = c.table.SeatTable[0];
  // Keeps the loop inside Slots by cutting the count, and the cut is stored in the seat: with
  // FirstConcealed 3, at most kSlots - 3 tiles remain.
  if (me.FirstConcealed + me.ConcealedCount - 1 > kSlots - 1)
    me.ConcealedCount = static_cast<int16_t>(kSlots - me.FirstConcealed);
  for (int i = me.FirstConcealed; i < me.FirstConcealed + me.ConcealedCount; ++i) {
    forms::Image* img = TileImage(c, me.Slots[static_cast<size_t>(i)].Image, "Pic1_MouseMove");
    if (!img || img->Top() != me.HandY - kTileRaise) continue;
    // The band reaches 10 pixels below the raised tile, where it stood before.
    const bool inside = img->Left() < x && x < img->Left() + img->Width() && img->Top() < y &&
                        y < img->Top() + img->Height() + kTileRaise;
    if (!inside) {
      // Without the extra band, a pointer on the tile's lowest 10 pixels would find itself outside
      // once the tile rose, and the tile would bounce up and down.
      img->SetTop(me.HandY);
      break;
    }
  }
}

}  // namespace

void Pic1_MouseMove(Client& c, double x, double y) {
  MainForm* f = c.display.form;
  if (!f) return;
  for (int i = 0; i < 9; ++i) AnNiu_MouseLeave(c, i);
  if (Playing(c)) LowerRaisedTile(c, x, y);
  HidePlayerCard(c);
  HideItemVideo(c);
}

// A timed-out player's press is ignored entirely, whereas an armed notice is taken down even if
// table input is disabled. Either mouse button discards when a discard is allowed. Passing needs
// the right button, a tile outside the hand and a visible Operation(4).
void MJ_Image_MouseDown(Client& c, int index, int button) {
  InputState& in = c.input;
  if (in.State == InputTimedOut) return;
  if (c.hand.ZhahuNoticeArmed) {
    HideZhahuNotice(c);
    c.hand.ZhahuNoticeArmed = 0;
  }
  if (!c.hand.TableInputEnabled || !c.display.form) return;
  const int16_t image = static_cast<int16_t>(index);
  const bool inHand = HandHasTile(c, image);
  MainForm& f = *c.display.form;
  if (inHand && in.DiscardAllowed != 0)
    Discard(c, image);
  else if (button == forms::ButtonRight && !inHand && f.Operation.Exists(4) && f.Operation(4).Visible())
    RightPressPass(c);
  RevealHiddenTile(c, image);
}
