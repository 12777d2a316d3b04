/*
 * Finds the chi and kong claims the local row allows, and sends the chosen claim. OfferChi and
 * OfferKong store row slots in ChiSlots and KongSlots; a single option is sent at once, while
 * several become pictures whose index leads back to those slots. The Do functions check the slots,
 * copy the claimed tiles into the meld slots ending at LastMeldSlot, send the record and set
 * AnswerSent. They copy without removing: the row, ConcealedCount and LastMeldSlot stay as they
 * were. A claim that does not fit ends in PassInsteadOfClaim.
 */
#include "input/claim_choices.h"

#include <QtGlobal>
#include <algorithm>

#include "input/answer_steps.h"
#include "state/client.h"
#include "table/chi_options.h"
#include "table/hand_sorting.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/tile_drawing.h"

namespace {

enum class KongKind { Single, Exposed, Concealed };

SeatRecord& Me(Client& c) { return c.table.SeatTable[0]; }
HandSlot& SlotAt(SeatRecord& s, int i) { return s.Slots[static_cast<size_t>(i)]; }
int RowEnd(const SeatRecord& s) { return s.FirstConcealed + s.ConcealedCount - 1; }
bool InRow(const SeatRecord& s, int i) { return i >= s.FirstConcealed && i <= RowEnd(s) && i >= 0 && i < kSlots; }

// The row and the next meld slots L - 2..L lie in the 18 slots.
bool SlotsFit(const SeatRecord& s, const char* who) {
  const int l = s.LastMeldSlot;
  if (l - 2 < 0 || l >= kSlots || s.FirstConcealed < 0 || s.ConcealedCount < 0 || RowEnd(s) >= kSlots) {
    qWarning("%s: meld slot %d and row %d..%d do not fit the slots; ignored", who, l, s.FirstConcealed, RowEnd(s));
    return false;
  }
  return true;
}

// A choice picture: the large hand face of the tile at 0.8 of the hand size, shown in front.
void ShowChoice(Client& c, forms::Image& pic, TileCode tile, double left, double top, double w, double h) {
  const int16_t index = PictureIndex(4, tile);
  // Without a valid index the picture keeps its former image but is still shown and can be
  // clicked.
  if (index >= 0) LoadResourcePicture(c, c.display.TilePictures[static_cast<size_t>(index)], QStringLiteral("GIF"), &pic);
  pic.Move(left, top, w, h);
  pic.SetVisible(true);
  pic.ZOrder(forms::BringToFront);
  pic.SetEnabled(true);
}

void HideChoices(forms::ControlArray<forms::Image>& pictures, int count) {
  for (int k = 0; k < count; ++k)
    if (pictures.Exists(k)) {
      pictures(k).SetEnabled(false);
      pictures(k).SetVisible(false);
    }
}

void SendKong(Client& c, KongKind kind, int16_t slot) {
  switch (kind) {
    case KongKind::Single: DoSingleKong(c, slot); break;
    case KongKind::Exposed: DoExposedKong(c, slot); break;
    case KongKind::Concealed: DoConcealedKong(c, slot); break;
  }
}

int FirstInRow(SeatRecord& s, TileCode tile) {
  for (int i = s.FirstConcealed; i <= RowEnd(s); ++i)
    if (SlotAt(s, i).Tile == tile) return i;
  return -1;
}

// Copies `count` row slots from `from` into the meld slots L - 2.., each of `kind`; false (with a
// warning) when they do not lie in the row.
bool CopyToMeld(SeatRecord& s, int from, int count, int16_t kind, const char* who) {
  // Both checks come before the first write, so a refused copy leaves the seat unchanged.
  if (!SlotsFit(s, who)) return false;
  if (!InRow(s, from) || !InRow(s, from + count - 1)) {
    qWarning("%s: slots %d..%d are not in the row; ignored", who, from, from + count - 1);
    return false;
  }
  const int l = s.LastMeldSlot;
  for (int k = 0; k < count; ++k) {
    SlotAt(s, l - 2 + k) = SlotAt(s, from + k);
    // Set after the copy, which brings the row slot's own Kind along; the row slot keeps its
    // value.
    SlotAt(s, l - 2 + k).Kind = kind;
  }
  return true;
}

}  // namespace

void OfferChi(Client& c, int16_t tile) {
  SeatRecord& s = Me(c);
  if (!SlotsFit(s, "OfferChi")) return PassInsteadOfClaim(c, "OfferChi");
  // Sorting must come before the search: the options are slot numbers, and a later sort would
  // leave them pointing at other tiles.
  SortHandRow(c, 0, s.ConcealedCount);
  const ChiOptions options = FindChiOptions(s, c.table.WildTile, tile);
  s.WildCount = static_cast<int16_t>(options.wildCount);
  if (!options.suitRun) return PassInsteadOfClaim(c, "OfferChi");
  auto& chi = c.input.ChiSlots;
  const int entries = options.entries;
  std::copy_n(options.rowSlots.begin(), entries, chi.begin());

  MainForm* f = c.display.form;
  // Entries come in pairs, two row slots for each run, so two entries mean there is nothing to
  // choose.
  if (entries == 2) {
    HideClaimButtons(c, 1 << 0);
    DoChi(c, chi[0], chi[1]);
    return;
  }
  HideClaimButtons(c, 0b11110);
  if (f) {
    for (int i = 1; i < 5; ++i)
      if (f->Operation.Exists(i)) f->Operation(i).SetEnabled(false);
    const double w = 0.8 * c.display.TileWidth[0], h = 0.8 * c.display.TileHeight[0];
    for (int e = 0; e < entries; ++e) {
      if (!f->Chi.Exists(e)) continue;
      ShowChoice(c, f->Chi(e), SlotAt(s, chi[static_cast<size_t>(e)]).Tile,
                 f->Operation(1).Left() + (e % 2) * w, f->Operation(0).Top() - 0.8 * (e / 2) * h, w, h);
    }
  }
  StartChoiceCountdown(c);
}

void Chi_Click(Client& c, int index) {
  if (c.input.State == InputTimedOut || !c.hand.TableInputEnabled) return;
  if (index < 0 || index > 5) return;
  // Stopped before DoChi, because a failed claim may start a fresh countdown that must go on
  // running.
  StopTurnCountdown(c);
  auto& chi = c.input.ChiSlots;
  // Either picture of a pair selects the whole run: index 5 becomes a = 4, and chi[4] and chi[5]
  // move to the front.
  const int a = index % 2 ? index - 1 : index;
  chi[0] = chi[static_cast<size_t>(a)];
  chi[1] = chi[static_cast<size_t>(a + 1)];
  DoChi(c, chi[0], chi[1]);
  if (MainForm* f = c.display.form) HideChoices(f->Chi, 6);
  HideClaimButtons(c, 1 << 0);
}

void DoChi(Client& c, int16_t slotA, int16_t slotB) {
  SeatRecord& s = Me(c);
  const char* who = "DoChi";
  if (!SlotsFit(s, who) || !InRow(s, slotA) || !InRow(s, slotB)) return PassInsteadOfClaim(c, who);
  const int l = s.LastMeldSlot;
  SlotAt(s, l - 2) = SlotAt(s, slotA);
  SlotAt(s, l - 1) = SlotAt(s, slotB);
  // The meld's third slot takes the discard and its image; the first two come from the row.
  SlotAt(s, l) = HandSlot{SlotChi, c.table.LastDiscardTile, c.table.LastTileImage};
  SlotAt(s, l - 2).Kind = SlotChi;
  SlotAt(s, l - 1).Kind = SlotChi;
  SendAnswer(c, CmdAction,
             {ActionChi, ClaimTile(SlotAt(s, l - 2).Tile), ClaimTile(SlotAt(s, l - 1).Tile), ClaimTile(SlotAt(s, l).Tile)});
  // Keeps a later time-out from sending a pass on top of the claim.
  c.input.AnswerSent = -1;
}

void DoPeng(Client& c, int16_t tile) {
  SeatRecord& s = Me(c);
  const char* who = "DoPeng";
  int p = -1;
  // Compares neighbours only, so it relies on equal tiles lying side by side; the row is not
  // sorted here.
  for (int i = s.FirstConcealed; i + 1 <= RowEnd(s) && i + 1 < kSlots; ++i)
    if (SlotAt(s, i).Tile == tile && SlotAt(s, i + 1).Tile == tile) {
      p = i;
      break;
    }
  if (p < 0 || !CopyToMeld(s, p, 2, SlotPeng, who)) return PassInsteadOfClaim(c, who);
  const int l = s.LastMeldSlot;
  SlotAt(s, l) = HandSlot{SlotPeng, tile, c.table.LastTileImage};
  const int16_t t = ClaimTile(SlotAt(s, l - 2).Tile);
  SendAnswer(c, CmdAction, {ActionPeng, t, t, t});
  c.input.AnswerSent = -1;
}

void HideClaimChoices(Client& c) {
  if (MainForm* f = c.display.form) {
    HideChoices(f->Chi, 6);
    HideChoices(f->Gang, kKongOptions);
  }
}

void DeclareHu(Client& c) { SendAnswer(c, CmdAction, {ActionHu, 0, 0, 0}); }

void OfferKong(Client& c) {
  SeatRecord& s = Me(c);
  if (!SlotsFit(s, "OfferKong")) return PassInsteadOfClaim(c, "OfferKong");
  const int offered = c.input.OfferedKongs;
  const TileCode wild = c.table.WildTile, pizi = c.table.PiziTile;
  std::array<KongKind, kKongOptions> kinds{};
  int n = 0;
  auto add = [&](int slot, KongKind kind) {
    // FirstInRow returns -1 for a tile not in the row, so its result can be passed in unchecked.
    if (slot < 0) return;
    if (n >= kKongOptions) {
      qWarning("OfferKong: more than %d kong options; slot %d is not offered", kKongOptions, slot);
      return;
    }
    c.input.KongSlots[static_cast<size_t>(n)] = static_cast<int16_t>(slot);
    kinds[static_cast<size_t>(n++)] = kind;
  };
  if (offered & ActionSingleKong) {
    add(FirstInRow(s, RedDragonTile), KongKind::Single);
    add(FirstInRow(s, pizi), KongKind::Single);
    // Visits the first slot of each finished meld. With LastMeldSlot 9 the next meld is 7..9, so m
    // takes 1 and 4; a peng there becomes a kong if the row holds its fourth tile.
    for (int m = 1; m <= s.LastMeldSlot - 5; m += 3)
      if (SlotAt(s, m).Kind == SlotPeng) add(FirstInRow(s, SlotAt(s, m).Tile), KongKind::Single);
  }
  if (offered & ActionExposedKong)
    for (int i = s.FirstConcealed; i <= RowEnd(s) - 2; ++i)
      if (SlotAt(s, i).Tile == c.table.LastDiscardTile && SlotAt(s, i + 2).Tile == c.table.LastDiscardTile) {
        add(i, KongKind::Exposed);
        break;
      }
  if (offered & ActionConcealedKong)
    for (int i = s.FirstConcealed; i <= RowEnd(s) - 3; ++i) {
      const TileCode t = SlotAt(s, i).Tile;
      // Wild, pizi and red dragon tiles are left out here because they are offered one at a time
      // as single kongs.
      if (t == SlotAt(s, i + 3).Tile && t != wild && t != pizi && t != RedDragonTile) add(i, KongKind::Concealed);
    }
  // Added last, so it is the first to be dropped when the other options fill all five places.
  if (offered & ActionSingleKong) add(FirstInRow(s, wild), KongKind::Single);

  MainForm* f = c.display.form;
  if (n == 1) {
    HideClaimButtons(c, 1 << 2);
    SendKong(c, kinds[0], c.input.KongSlots[0]);
    return;
  }
  // The kong button, bit 2, stays visible while the choice is open; Gang_Click hides it.
  HideClaimButtons(c, 0b11011);
  if (f) {
    const double w = 0.8 * c.display.TileWidth[0], h = 0.8 * c.display.TileHeight[0];
    for (int e = 0; e < n; ++e)
      if (f->Gang.Exists(e))
        ShowChoice(c, f->Gang(e), SlotAt(s, c.input.KongSlots[static_cast<size_t>(e)]).Tile, f->Operation(3).Left(),
                   f->Operation(0).Top() - 0.8 * h * e, w, h);
  }
  StartChoiceCountdown(c);
}

void Gang_Click(Client& c, int index) {
  if (c.input.State == InputTimedOut || !c.hand.TableInputEnabled) return;
  if (index < 0 || index >= kKongOptions) return;
  StopTurnCountdown(c);
  if (MainForm* f = c.display.form) HideChoices(f->Gang, kKongOptions);
  HideClaimButtons(c, 0b11111);
  SeatRecord& s = Me(c);
  const int16_t slot = c.input.KongSlots[static_cast<size_t>(index)];
  // The row may have changed since the options were stored, so the slot is checked again.
  if (!InRow(s, slot)) return PassInsteadOfClaim(c, "Gang_Click");
  const TileCode t = SlotAt(s, slot).Tile;
  const int offered = c.input.OfferedKongs;
  bool decided = false;
  KongKind kind = KongKind::Single;
  // Only slots were stored, so the kind is worked out again from the tile and its neighbours.
  if (offered & ActionSingleKong) {
    if (t == RedDragonTile || t == c.table.PiziTile || t == c.table.WildTile) {
      decided = true;
    } else {
      // Looks right, or left from the end of the row: in a row 4..17, slot 5 looks at 6 and slot
      // 17 at 16.
      const int next = slot == RowEnd(s) ? slot - 1 : slot + 1;
      // A lone tile is the fourth tile of a peng.
      decided = !InRow(s, next) || SlotAt(s, next).Tile != t;
    }
  }
  // Tried before the exposed kong, since four equal tiles would also pass its test for three.
  if (!decided && (offered & ActionConcealedKong) && InRow(s, slot + 3) && SlotAt(s, slot + 3).Tile == t) {
    kind = KongKind::Concealed;
    decided = true;
  }
  if (!decided && (offered & ActionExposedKong) && InRow(s, slot + 2) && SlotAt(s, slot + 2).Tile == t) {
    kind = KongKind::Exposed;
    decided = true;
  }
  if (!decided) return PassInsteadOfClaim(c, "Gang_Click");
  c.input.KongSlots[0] = slot;
  SendKong(c, kind, slot);
}

void DoExposedKong(Client& c, int16_t slot) {
  SeatRecord& s = Me(c);
  // A meld has three slots, so three tiles are stored; the discard that completes the kong is not
  // copied.
  if (!CopyToMeld(s, slot, 3, SlotExposedKong, "DoExposedKong")) return PassInsteadOfClaim(c, "DoExposedKong");
  const int16_t t = ClaimTile(SlotAt(s, s.LastMeldSlot - 2).Tile);
  SendAnswer(c, CmdAction, {ActionExposedKong, t, t, t});
  c.input.AnswerSent = -1;
}

void DoConcealedKong(Client& c, int16_t slot) {
  SeatRecord& s = Me(c);
  // Three of the four equal tiles are copied, as many as the meld slots hold.
  if (!CopyToMeld(s, slot, 3, SlotConcealedKong, "DoConcealedKong")) return PassInsteadOfClaim(c, "DoConcealedKong");
  const int16_t t = ClaimTile(SlotAt(s, slot).Tile);
  SendAnswer(c, CmdAction, {ActionConcealedKong, t, t, t});
  c.input.AnswerSent = -1;
}

void DoSingleKong(Client& c, int16_t slot) {
  SeatRecord& s = Me(c);
  if (!CopyToMeld(s, slot, 1, SlotSingleKong, "DoSingleKong")) return PassInsteadOfClaim(c, "DoSingleKong");
  // Only the last parameter names the tile. The copy uses just the first meld slot, L - 2, and
  // leaves the other two untouched.
  SendAnswer(c, CmdAction, {ActionSingleKong, 0, 0, ClaimTile(SlotAt(s, s.LastMeldSlot - 2).Tile)});
  c.input.AnswerSent = -1;
}
