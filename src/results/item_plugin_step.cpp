/*
 * Runs the plug-in's work for one main-loop tick in a fixed order: requests, score info, chest
 * countdown. A stage that returns false ends the tick. The wait for score info ends in the hand's
 * board or, with chests, in the chest pick.
 */
#include "results/item_plugin_step.h"

#include "plugin/item_plugin.h"
#include "plugin/item_plugin_link.h"
#include "results/chest_pick.h"
#include "results/drawn_hand_board.h"
#include "results/hand_result.h"
#include "state/client.h"

namespace {

void EndScoreInfoWait(Client& c) {
  c.outcome.ScoreInfoPending = 0;
  c.social.ScoreInfoPollStartMs = -1;
}

void BoardThenNextHand(Client& c) {
  ShowItemHandBoard(c);
  ItemPluginInitShowNext(c, false);
}

// The poll for the score info; false when the rest of the step is left for this tick.
bool ScoreInfoStep(Client& c) {
  OutcomeState& d = c.outcome;
  SocialState& s = c.social;
  if (!d.ScoreInfoPending) return true;
  // Without a running plug-in the board is shown at once, but no next-hand call is made and the
  // chest countdown is left out for this tick.
  if (s.ItemPluginState < 1 || !s.ItemPlugin) {
    EndScoreInfoWait(c);
    ShowItemHandBoard(c);
    return false;
  }
  if (!d.ScoreInfoReady) {
    EndScoreInfoWait(c);
    BoardThenNextHand(c);
    return true;
  }
  const int64_t now = c.clock().NowMs();
  // The wait counts from the first poll, -1 meaning none yet: begun at 5000 ms, it still waits at
  // 14999 and gives up at 15000.
  if (s.ScoreInfoPollStartMs < 0) s.ScoreInfoPollStartMs = now;
  ResultsState& r = c.results;
  if (s.ItemPlugin->GetScoreInfo(r.ScoreInfoTexts, r.ScoreInfoAmounts, r.ScoreInfoNames) == 1) {
    d.ScoreInfoReady = 0;
    EndScoreInfoWait(c);
    s.ChestChosen = 0;
    if (s.ItemPluginState == PluginWithChests)
      StartChestPick(c);
    else
      BoardThenNextHand(c);
  } else if (now - s.ScoreInfoPollStartMs >= kScoreInfoWaitMs) {
    qWarning("item plug-in: no score info after %lld ms; the board shows without it",
             static_cast<long long>(kScoreInfoWaitMs));
    d.ScoreInfoReady = 0;
    EndScoreInfoWait(c);
    // Emptied so that the board finds no leftover reward entries after a timeout.
    r.ScoreInfoTexts = {};
    r.ScoreInfoAmounts = {};
    r.ScoreInfoNames = {};
    BoardThenNextHand(c);
  }
  return true;
}

}  // namespace

void ShowItemHandBoard(Client& c) {
  if (c.outcome.DrawnHandItemBoard)
    ShowDrawnHandResults(c);
  else
    ShowHandResult(c);
}

void ItemPluginStep(Client& c) {
  if (!c.social.ItemPluginLoaded) return;
  if (!ServePluginRequests(c)) return;
  if (!ScoreInfoStep(c)) return;
  if (c.social.ChestPickRunning) ChestCountdownStep(c);
}
