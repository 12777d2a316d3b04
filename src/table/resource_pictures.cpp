#include "table/resource_pictures.h"

#include <unordered_map>

#include "forms/controls.h"
#include "platform/resources.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/picture_ids.h"

void BuildPictureTables(Client& client) {
  TableDisplay& d = client.display;
  using namespace picture_ids;
  const auto id = [](int base, int i) { return static_cast<int16_t>(base + i); };
  for (int i = 0; i < 20; ++i) d.ButtonPictures[i] = id(i < 2 || d.ScaleX == 1.0f ? kButtons : kSmallButtons, i);
  for (int k = 0; k < 180; ++k) d.TilePictures[k] = id(kTiles, k);
  for (int i = 0; i < 18; ++i) d.ActionButtonPictures[i] = id(kActionButtons, i);
  for (int i = 0; i < 16; ++i) d.DicePictures[i] = id(kDice, i);
  for (int i = 0; i < 8; ++i) d.ClaimWordPictures[i] = id(kClaimWords, i);
  for (int i = 0; i < 20; ++i) d.FacePictures[i] = i < 10 ? id(kMaleFaces, i) : id(kFemaleFaces, i - 10);
  for (int i = 0; i < 8; ++i) d.DialogButtonPictures[i] = id(kDialogButtons, i);
  for (int i = 0; i < 4; ++i) d.CompassPictures[i] = id(kCompass, i);
  for (int i = 0; i < 6; ++i) d.SmallDicePictures[i] = id(kSmallDice, i);
}

// Each resource picture read once for the process, decoded when first drawn (no picture for an id
// that has none): the wall and the hands show the same few pictures over and over, and every
// control showing one shares it. Only the GUI thread loads pictures.
const forms::LazyPicture& ResourcePicture(int16_t id) {
  static std::unordered_map<int16_t, forms::LazyPicture> pictures;
  if (auto it = pictures.find(id); it != pictures.end()) return it->second;
  const QByteArray bytes = platform::ResourceGif(id);
  forms::LazyPicture picture = forms::LazyPicture::FromGif(bytes);
  if (!bytes.isEmpty() && picture.isNull()) qWarning("LoadResourcePicture: resource %d is no picture", id);
  return pictures.emplace(id, picture).first->second;
}

int16_t LoadResourcePicture(Client& /*client*/, int16_t id, const QString& type, forms::Control* target) {
  if (!target || type.compare(QLatin1String("GIF"), Qt::CaseInsensitive) != 0) return 0;
  const forms::LazyPicture& picture = ResourcePicture(id);
  if (picture.isNull()) return 0;
  return target->SetPicture(picture, id) ? 1 : 0;
}

void ShowTilePicture(Client& client, int16_t image, int16_t picture) {
  if (image < 0 || image >= kTileImages || picture < 0 || picture >= 180) return;
  MainForm* form = client.display.form;
  if (!form || !form->MJ_Image.Exists(image)) return;
  forms::Image& target = form->MJ_Image(image);
  LoadResourcePicture(client, client.display.TilePictures[picture], QStringLiteral("GIF"), &target);
  target.SetVisible(true);
}

int16_t PictureIndex(int view, TileCode tile) {
  const int suit = (tile >> 4) & 0x0F;
  const int rank = tile & 0x0F;
  int suit_index;
  switch (suit) {
    case SuitHonour: suit_index = 0; break;
    case SuitBamboo: suit_index = 1; break;
    case SuitCharacter: suit_index = 2; break;
    case SuitDot: suit_index = 3; break;
    default: return -1;
  }
  // A code of 0 or above 255 would otherwise land on another view's picture.
  if (view < 0 || view > 4 || tile < 0 || tile > 0xFF || rank < 1 || rank > 9) return -1;
  return static_cast<int16_t>(36 * view + 9 * suit_index + rank - 1);
}
