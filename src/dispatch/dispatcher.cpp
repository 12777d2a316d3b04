#include "dispatch/dispatcher.h"

#include "dispatch/hand_start.h"
#include "dispatch/turn_prompt.h"
#include "dispatch/wild_tile.h"
#include "state/client.h"
#include "table/deal_display.h"
#include "table/discard_display.h"

void DispatchServerCommand(Client& client, CommandRecord& cmd) {
  switch (cmd.Command) {
    case CmdDealFour: PlaceDiscardAndDeal(client, cmd.Seat, 4, cmd.Params); break;
    case CmdDiscard: ShowOtherDiscard(client, cmd.Seat & 15, cmd.Params[3], client.table.LastTileImage); break;
    case CmdHandStart: HandStartCommand(client, cmd); break;
    case CmdDrawOne: PlaceDiscardAndDeal(client, cmd.Seat, 1, cmd.Params); break;
    case CmdTurnPrompt: TurnPromptCommand(client, cmd); break;
    case CmdWildTile: WildTileCommand(client, cmd); break;
    default: break;
  }
}
