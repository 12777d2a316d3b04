/*
 * Puts a player's nickname and portrait on one side of the all-hands board, ignoring sides outside
 * 0..3, and opens the board on request.
 */
#include "results/all_hands_board.h"

#include "results/hero_board.h"
#include "table/resource_pictures.h"

void SetAllHandsPlayer(Client& c, int side, const QString& nickname, int16_t facePicture) {
  if (side < 0 || side > 3) {
    qWarning("SetAllHandsPlayer: side %d ignored", side);
    return;
  }
  HeroBoard& hero = HeroWindow(c);
  LoadResourcePicture(c, facePicture, QStringLiteral("GIF"), &hero.Tou(side));
  hero.ID(side).SetCaption(nickname);
}

void ShowAllHandsBoard(Client& c) { OpenAllHandsBoard(c); }
