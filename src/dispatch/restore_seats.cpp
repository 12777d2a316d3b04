/*
 * Rebuilds a table in mid-hand from one message per seat. RestoreSeatTiles sorts a seat's tiles
 * into exposed and concealed, lays out special stacks, melds and hand in that order, and calls
 * FinishRestore after the fourth message to draw the remaining wall, the indicator and the
 * discards. Tiles borrow wall images in sequence: SnapshotDrawn counts those used by all seats
 * together, starting at WallFront, which must stay on the hand's first tile until the end. The
 * restore header has to come first, since it sets the wild tile and resets the message count.
 */
#include "dispatch/restore_seats.h"

#include <QtGlobal>
#include <algorithm>
#include <vector>

#include "core/packet_fields.h"
#include "spectator/snapshot_layout.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_model.h"
#include "table/table_moves.h"
#include "table/tile_drawing.h"
#include "table/tile_places.h"

using forms::BringToFront;
using forms::SendToBack;

namespace {

constexpr int kPairs = 24;
constexpr uint8_t kExposedKind = 0x20;
constexpr uint8_t kConcealedKind = 0x10;
constexpr int kRedPlace = 2, kWildPlace = 3, kPiziPlace = 1;
// Play's first meld slots lie this far below the restore's.
constexpr int kSlotShift = 2;

// The restored table's place numbers run two ahead of the meld places; its steps are screen
// pixels (PixelSteps), not scaled as in play.
constexpr int kPlaceShift = 2;

// The count wraps around the wall: front 130 with 10 images drawn gives image 4.
int16_t NextImage(const Client& c) {
  return static_cast<int16_t>((c.table.WallFront + c.restore.SnapshotDrawn) % kTileImages);
}

// Takes the next wall image to the place, at the place's size.
forms::Image* TakeImage(Client& c, const TilePlace& at, int16_t picture, int16_t& image) {
  image = NextImage(c);
  forms::Image* img = TileImage(c, image, "RestoreSeatTiles");
  if (!img) return nullptr;
  MoveToPlace(*img, at, true);
  // A negative picture means there is none to load, so the image is shown with what it already
  // holds.
  if (picture >= 0)
    ShowTilePicture(c, image, picture);
  else
    img->SetVisible(true);
  // Counted only when an image was found; after a failure the next tile asks for the same image
  // again.
  ++c.restore.SnapshotDrawn;
  return img;
}

// Takes the tiles that belong to a special stack out of the exposed list, so that PlaceExposed
// lays only real melds. A refused tile is taken out as well and does not turn up among the melds.
void PlaceStacks(Client& c, int side, std::vector<TileCode>& exposed) {
  SeatRecord& r = c.table.SeatTable[static_cast<size_t>(side)];
  const TileSize size = SideTileSize(c.display, side);
  for (size_t i = 0; i < exposed.size();) {
    const TileCode t = exposed[i];
    const KongStack stack = StackOf(c.table, t);
    if (stack == KongStack::None) {
      ++i;
      continue;
    }
    // The restored table puts the pizi stack left of the red one, the wild stack right of it.
    const int place = stack == KongStack::Red ? kRedPlace : stack == KongStack::Pizi ? kPiziPlace : kWildPlace;
    int16_t* counter = &KongCount(r, stack);
    // The index is not advanced here, because the next tile has moved into this position.
    exposed.erase(exposed.begin() + static_cast<std::ptrdiff_t>(i));
    const int n = *counter;
    if (n >= kRowsPerKind) {
      qWarning("CmdRestoreState: side %d has %d tiles of code %d in its stack already; refused", side, n, t);
      continue;
    }
    const TilePlace at = StackPlace(side, place - kPlaceShift, n, HandAnchor(r), size, PixelSteps());
    int16_t image = -1;
    forms::Image* img = TakeImage(c, at, PictureIndex(side, t), image);
    if (!img) continue;
    StackCell(c.table, stack, n, side) = image;
    ++*counter;
    // On side 1 the first tile of a stack and every wild one go behind what is already there;
    // elsewhere each new tile goes on top.
    const bool back = side == 1 && (stack == KongStack::Wild || n == 0);
    img->ZOrder(back ? SendToBack : BringToFront);
  }
}

// The exposed tiles, sorted, along the side's meld places; returns the slots they took.
int PlaceExposed(Client& c, int side, std::vector<TileCode>& exposed) {
  SeatRecord& r = c.table.SeatTable[static_cast<size_t>(side)];
  const TileSize size = SideTileSize(c.display, side);
  // Sorting brings equal codes together, which the test for a fourth tile below relies on.
  SortTileCodes(exposed.data(), static_cast<int>(exposed.size()));
  const int n = static_cast<int>(exposed.size());
  int taken = 0;
  for (int i = 0; i < n; ++i) {
    const TileCode t = exposed[static_cast<size_t>(i)];
    // With four tiles of code 5, index 3 equals index 0 and is the fourth. It takes no slot, so it
    // is laid even when the slots are used up.
    const bool fourth = i >= 3 && exposed[static_cast<size_t>(i - 3)] == t;
    const int s = r.LastMeldSlot;
    if (!fourth && s >= kSlots) {
      qWarning("CmdRestoreState: side %d has no slot left for exposed tile %d; refused", side, t);
      continue;
    }
    // Side 0 starts one place further along: at slot number 2 it gets meld place 1, the other
    // sides place 0.
    const int place = side == 0 ? s + 1 : s;
    int16_t image = -1;
    const TilePlace at = MeldPlace(side, place - kPlaceShift, HandAnchor(r), size, PixelSteps());
    forms::Image* img = TakeImage(c, at, PictureIndex(side, t), image);
    if (!img) continue;
    if (fourth) {
      // The kong's fourth tile lies on its middle tile, two images back.
      if (forms::Image* middle = TileImage(c, (image + 134) % kTileImages, "RestoreSeatTiles")) {
        img->Move(middle->Left(), middle->Top() - 17);
        img->ZOrder(BringToFront);
      }
      continue;
    }
    StackAsPlaced(*img, at);
    // LastMeldSlot has to be at least 2 here, or the index would fall below 0.
    HandSlot& slot = r.Slots[static_cast<size_t>(s - kSlotShift)];
    slot.Image = image;
    slot.Tile = t;
    // Counted over the whole list, so all three tiles of a triplet are marked, not just the last.
    const auto run = std::count(exposed.begin(), exposed.end(), t);
    if (run >= 3) slot.Kind = SlotPeng;
    r.LastMeldSlot = static_cast<int16_t>(s + 1);
    ++taken;
  }
  return taken;
}

void PlaceConcealed(Client& c, int side, const std::vector<TileCode>& concealed) {
  SeatRecord& r = c.table.SeatTable[static_cast<size_t>(side)];
  for (const TileCode t : concealed) {
    // Replaces the meld sizes set by RestoreSeatTiles; it must come before SideTileSize is asked
    // for the place.
    SetTileSizes(c, TileUse::Hand);
    // The loop does not move the count itself; PutInRow below has to, or the tiles would share one
    // slot.
    const int s = r.FirstConcealed + r.ConcealedCount;
    if (s < 0 || s >= kSlots) {
      qWarning("CmdRestoreState: side %d has no slot left for concealed tile %d; refused", side, t);
      continue;
    }
    // The restored table steps its rows in screen pixels: 5, where play steps 5 times the scale.
    const TilePlace place = HandSlotPlace(side, s, HandAnchor(r), SideTileSize(c.display, side), PixelSteps());
    int16_t image = -1;
    forms::Image* img = TakeImage(c, place, StandingBackPicture(side), image);
    if (!img) continue;
    PutInRow(r, image, t);
    StackAsPlaced(*img, place);
  }
}

// Both ends are included, and nothing happens when from is greater than to.
void Restack(Client& c, int side, forms::ZOrderPosition where, int from, int to) {
  for (int row = from; row <= to; ++row)
    if (forms::Image* img = TileImage(c, c.table.SpecialKongStacks[static_cast<size_t>(row)][static_cast<size_t>(side)],
                                      "RestoreSeatTiles"))
      img->ZOrder(where);
}

// Sides 1 and 3 overlap their tiles down the screen, so their stacking is rebuilt in slot order.
void LayerSides(Client& c, int side) {
  const SeatRecord& r = c.table.SeatTable[static_cast<size_t>(side)];
  if (side != 1 && side != 3) return;
  // Going up the slots, bringing each to the front leaves the last on top, while sending each to
  // the back leaves the first on top.
  const forms::ZOrderPosition concealed = side == 1 ? BringToFront : SendToBack;
  for (int s = r.FirstConcealed; s < r.FirstConcealed + r.ConcealedCount && s < kSlots; ++s)
    if (forms::Image* img = TileImage(c, r.Slots[static_cast<size_t>(s)].Image, "RestoreSeatTiles"))
      img->ZOrder(concealed);
  if (side == 1) {
    // The first wild tile, in row 4, is left where it is: three wild tiles restack rows 5 and 6.
    // Side 3 below restacks rows 4 to 6 for the same three.
    if (r.WildKongs > 1) Restack(c, 1, BringToFront, 5, 4 + r.WildKongs - 1);
  } else {
    if (r.WildKongs > 0) Restack(c, 3, BringToFront, 4, 3 + r.WildKongs);
    if (r.RedKongs > 0) Restack(c, 3, BringToFront, 0, r.RedKongs - 1);
  }
}

}  // namespace

void RestoreSeatTiles(Client& c, CommandRecord& cmd) {
  TableModel& t = c.table;
  RestoreState& d = c.restore;
  const uint8_t bit = cmd.Seat & 15;
  // The side is worked out relative to the local seat, so both bits must be valid. An ignored
  // message is not counted, and the restore waits for another.
  if (!IsSeatBit(bit) || !IsSeatBit(t.SeatTable[0].SeatBit)) {
    qWarning("CmdRestoreState: seat %u seen from seat %u names no side; ignored", bit, t.SeatTable[0].SeatBit);
    return;
  }
  const int side = RelativeSide(t, bit);
  // From here on the record holds a side number, no longer a seat bit.
  cmd.Seat = static_cast<uint8_t>(side);
  d.SnapshotSeatBytes[static_cast<size_t>(side)] = cmd.ExtraByte;

  if (d.RestoreMessageCount++ == 0) {
    d.SnapshotFrontCount = cmd.Params[1];
    d.SnapshotBackCount = cmd.Params[3];
    d.SnapshotDrawn = 0;
  }
  // The seats may report different counts; the largest front and the smallest back win. Fronts of
  // 53, 54, 53 and 53 give 54.
  d.SnapshotFrontCount = std::max(d.SnapshotFrontCount, cmd.Params[1]);
  d.SnapshotBackCount = std::min(d.SnapshotBackCount, cmd.Params[3]);

  const PacketFields fields(c.connection.CurrentPacket);
  std::vector<TileCode> exposed, concealed;
  for (int k = 0; k < kPairs; ++k) {
    // The high four bits of the first byte give the kind, so 0x21 counts as exposed; pairs of any
    // other kind are passed over.
    const uint8_t kind = fields.Byte(kPayloadStart + 2 * k) & 0xF0;
    const TileCode tile = fields.Byte(kPayloadStart + 2 * k + 1);
    // A concealed tile is drawn face down, so its code is kept as it came; an exposed one needs
    // the picture of a tile.
    if (kind == kExposedKind && !IsTileCode(tile)) {
      qWarning("CmdRestoreState: pair %d shows %d, which is no tile; refused", k, tile);
      continue;
    }
    if (kind == kExposedKind)
      exposed.push_back(tile);
    else if (kind == kConcealedKind)
      concealed.push_back(tile);
  }

  if (c.display.form) {
    SetTileSizes(c, TileUse::WatchMeld);
    PlaceStacks(c, side, exposed);
    SeatRecord& r = t.SeatTable[static_cast<size_t>(side)];
    // The concealed row starts behind the melds. A triplet moves it by 3, and so does a kong,
    // whose fourth tile takes no slot.
    r.FirstConcealed = static_cast<int16_t>(r.FirstConcealed + PlaceExposed(c, side, exposed));
    PlaceConcealed(c, side, concealed);
    LayerSides(c, side);
  } else {
    qWarning("CmdRestoreState: no table window; the seat's tiles are not shown");
  }

  if (d.RestoreMessageCount == 4) FinishRestore(c);
}

void FinishRestore(Client& c) {
  TableModel& t = c.table;
  RestoreState& d = c.restore;
  // Ready for another restore: the next seat message counts as the first and resets the snapshot
  // counters.
  d.RestoreMessageCount = 0;
  MainForm* f = c.display.form;

  if (f) {
    const int16_t wild = PictureIndex(4, t.WildTile);
    if (wild >= 0) {
      LoadResourcePicture(c, c.display.TilePictures[static_cast<size_t>(wild)], QStringLiteral("GIF"), f->VQX_Image);
      f->VQX_Image->SetVisible(true);
    } else {
      f->VQX_Image->SetVisible(false);
    }
  }

  const int F = d.SnapshotFrontCount, b = d.SnapshotBackCount;
  // An odd count moves the back by one more, an even count by three more: from 94, a count of 1
  // gives 96 and a count of 2 gives 99.
  t.WallBack = static_cast<int16_t>((t.WallBack + b + (b % 2 == 1 ? 1 : 3)) % kTileImages);
  const int start = (t.WallFront + F) % kTileImages;
  // Each side of the wall has 34 images, so the division gives the side 0..3 whose lying back is
  // shown.
  auto wall_back = [&](int place) { ShowTilePicture(c, static_cast<int16_t>(place), LyingBackPicture(place / 34)); };
  // Runs from the first undealt tile up to and including the back, across the wrap at 136; n
  // limits it to one full turn.
  for (int place = start, n = 0; n < kTileImages; place = (place + 1) % kTileImages, ++n) {
    wall_back(place);
    if (place == t.WallBack) break;
  }
  // Evens out the last stack, which the loop ends on. With the back at 96, image 97 is shown too;
  // with it at 99, image 98 is hidden again.
  if (b % 2 == 1)
    wall_back((t.WallBack + 1) % kTileImages);
  else if (forms::Image* upper = TileImage(c, (t.WallBack + kTileImages - 1) % kTileImages, "FinishRestore"))
    upper->SetVisible(false);

  // The indicator borrows the next image after all the seats' tiles, and counting it keeps later
  // tiles off that image.
  const int16_t q = NextImage(c);
  ShowIndicatorOnWall(c, q);
  ++d.SnapshotDrawn;
  c.hand.IndicatorWallPos = q;
  LayOutSnapshotDiscards(c);
  d.WatchViewLive = -1;
  // Moved only now, because NextImage counts from the hand's first tile; an earlier step would
  // shift the indicator's image by F.
  t.WallFront = static_cast<int16_t>((t.WallFront + F) % kTileImages);
  c.hand.HandInProgress = -1;

  // A reconnected player plays on: chat and the start button come back, the start button's latch
  // stays until the hand's results.
  if (c.connection.WatchMode) return;
  c.input.ButtonLatch[0] = 0;
  c.input.ButtonLatch[1] = 0;
  if (f)
    for (int i = 0; i < 3; ++i)
      if (f->AnNiu.Exists(i)) {
        f->AnNiu(i).SetEnabled(true);
        // Even entries are the pictures of usable buttons; the restore header loaded the odd ones
        // when it locked them.
        LoadResourcePicture(c, c.display.ButtonPictures[static_cast<size_t>(2 * i)], QStringLiteral("GIF"), &f->AnNiu(i));
      }
}
