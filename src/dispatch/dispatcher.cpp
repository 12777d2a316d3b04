/*
 * Routes one decoded packet to the handler of its command number. Short commands are handled here,
 * where watch mode picks between the spectator's display functions and the player's; longer ones
 * go to their own handlers. Numbers without a case are offered to the item plug-in. The handlers
 * share the Client state, and those that need more than the header read the payload from
 * CurrentPacket, so that packet must still be the one cmd was decoded from.
 */
#include "dispatch/dispatcher.h"

#include <QtDebug>

#include "core/packet.h"
#include "dispatch/departures.h"
#include "dispatch/hand_results.h"
#include "dispatch/hand_start.h"
#include "dispatch/login_answer.h"
#include "dispatch/player_info.h"
#include "dispatch/restore_header.h"
#include "dispatch/restore_seats.h"
#include "dispatch/seat_names.h"
#include "dispatch/table_state.h"
#include "dispatch/turn_prompt.h"
#include "dispatch/wild_tile.h"
#include "input/claim_choices.h"
#include "plugin/item_plugin.h"
#include "plugin/item_plugin_link.h"
#include "results/claim_display.h"
#include "results/zhahu_notice.h"
#include "sound/sound_engine.h"
#include "spectator/watch_display.h"
#include "state/client.h"
#include "table/deal_display.h"
#include "table/discard_display.h"
#include "table/table_view.h"

namespace {

// CmdDealFour (1): Seat the seat dealt to, Params(0..3) four tiles.
void DealFour(Client& c, CommandRecord& cmd) {
  // No concealed tile on side 0 marks the start of a deal, so the test has to come before the
  // tiles are placed below. While that count stays 0, each further deal resets the items again.
  if (c.table.SeatTable[0].ConcealedCount == 0 && c.social.ItemPluginState > 0) ResetItemsForNewHand(c);
  c.table.SkipRiverPlacement = 0;
  PlayEffect(c, SoundDeal);
  if (c.connection.WatchMode)
    WatchShowDraw(c, cmd.Seat, 4, cmd.Params);
  else
    PlaceDiscardAndDeal(c, cmd.Seat, 4, cmd.Params);
}

// CmdDiscard (2): Seat the discarder, Params(3) the tile.
void Discard(Client& c, CommandRecord& cmd) {
  PlayEffect(c, SoundDiscard);
  // The notice lasts until the next discard. Clearing the flag keeps HideZhahuNotice from running
  // again on later discards; HandScoreCommand does the same when the hand is scored first.
  if (c.hand.ZhahuNoticeArmed) {
    HideZhahuNotice(c);
    c.hand.ZhahuNoticeArmed = 0;
  }
  // Keeps the seat nibble only, so both display functions get a mask of 0 to 15.
  cmd.Seat &= 15;
  if (c.connection.WatchMode)
    WatchShowDiscard(c, cmd.Seat, cmd.Params[3], c.table.LastTileImage);
  else
    ShowOtherDiscard(c, cmd.Seat, cmd.Params[3], c.table.LastTileImage);
}

// CmdDrawOne (5): Seat the seat drawing, Params(3) the tile.
void DrawOne(Client& c, CommandRecord& cmd) {
  if (c.connection.WatchMode)
    WatchShowDraw(c, cmd.Seat, 1, cmd.Params);
  else
    PlaceDiscardAndDeal(c, cmd.Seat, 1, cmd.Params);
}

// CmdAction (7): Seat the acting seat, Params(0) the action as it came, Params(1..3) the tiles.
void Action(Client& c, CommandRecord& cmd) {
  // The action stays apart in Params[0]; the tiles move down one place, so tiles[0] is Params[1].
  std::array<int16_t, 3> tiles = {cmd.Params[1], cmd.Params[2], cmd.Params[3]};
  // Any claim choices still offered are withdrawn first, since an action has now been taken.
  HideClaimChoices(c);
  if (c.connection.WatchMode)
    WatchShowClaim(c, cmd.Params[0], cmd.Seat, tiles);
  else
    ShowPlayerAction(c, cmd.Params[0], cmd.Seat, tiles);
}

// 44, 45 and every number without a branch: the whole packet to a running plug-in.
void Relay(Client& c) {
  // With no plug-in running the packet is dropped without a log line.
  if (c.social.ItemPluginState > 0) RelayToItemPlugin(c, c.connection.CurrentPacket);
}

// CmdPluginScoreReady (46).
void PluginScoreReady(Client& c) {
  if (c.social.ItemPluginState <= 0) return;
  // Set before the relay, so the flag is already up when the plug-in receives the packet.
  c.outcome.ScoreInfoReady = -1;
  Relay(c);
}

}  // namespace

// cmd is passed by reference because handlers rewrite it: the score and result commands replace
// the seat mask in Seat with a side number. Code that runs after this call must not read Seat as a
// mask.
void DispatchServerCommand(Client& c, CommandRecord& cmd) {
  switch (cmd.Command) {
    case CmdDealFour: DealFour(c, cmd); return;
    case CmdDiscard: Discard(c, cmd); return;
    case CmdSeatName: HandleSeatName(c); return;
    case CmdDrawOne: DrawOne(c, cmd); return;
    case CmdAction: Action(c, cmd); return;
    case CmdTableState: HandleTableState(c, cmd); return;
    case CmdLogin: HandleLoginAnswer(c, cmd); return;
    // The packet codec has shown the line and made Seat the speaker's side.
    case CmdChat: return;
    case CmdUserInfo: HandleUserInfo(c, cmd); return;
    case CmdPlayerLeft: HandlePlayerLeft(c); return;
    case CmdServerText: HandleServerText(c); return;
    case CmdPlayerReady: HandlePlayerReady(c, cmd); return;
    case CmdReconnectResult: HandleReconnectResult(c, cmd); return;
    case CmdPluginScoreReady: PluginScoreReady(c); return;
    case CmdHandStart: HandStartCommand(c, cmd); return;
    case CmdTurnPrompt: TurnPromptCommand(c, cmd); return;
    case CmdWildTile: WildTileCommand(c, cmd); return;
    case CmdHandScore: HandScoreCommand(c, cmd); return;
    case CmdRevealHand: RevealHandCommand(c, cmd); return;
    case CmdResultItems: ResultItemsCommand(c, cmd); return;
    case CmdRestoreState: RestoreSeatTiles(c, cmd); return;
    case CmdRestoreHeader: ApplyRestoreHeader(c, cmd); return;
    // CmdKeepAlive and CmdReconnect have no case above, so they end here too, along with the
    // plug-in's own 44 and 45.
    default: Relay(c); return;
  }
}
