/*
 * Ends a results board by prompting for the next hand, starting the ready countdown and settling
 * the plug-in's shut-down, and fills in the board's faces and names.
 */
#include "results/next_hand.h"

#include <QtDebug>
#include <cmath>

#include "core/general_helpers.h"
#include "plugin/item_plugin_link.h"
#include "results/score_board.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_view.h"

void ShowContinuePrompts(Client& c) {
  MainForm* form = c.display.form;
  if (form) {
    form->Sysmsg(0).Clear();
    form->Sysmsg(0).AddItem(QStringLiteral("请点击【继续】按钮继续游戏！"));
  }
  // The latch and the table flag are reset even without a table window; only the messages need the
  // form.
  c.input.ButtonLatch[2] = 0;
  c.loop.TablePrepared = 0;
  if (form) {
    form->Sysmsg(1).Clear();
    form->Sysmsg(1).AddItem(QStringLiteral("游戏将在15秒内开始"));
  }
}

void StartReadyCountdown(Client& c, int16_t seconds) {
  if (c.connection.WatchMode) return;
  c.loop.ReadyCountdownActive = true;
  c.loop.ReadyTicks = 0;
  c.loop.Countdown = seconds;
  PlaceLocalCountdown(c);
  ShowCountdown(c, seconds);
}

void SettleResultShowState(Client& c) {
  OutcomeState& d = c.outcome;
  if (d.PluginShutdownPending == -1) {
    // The shut-down is called only for a plug-in in a state above 0, but ResultShowState becomes 0
    // either way.
    if (c.social.ItemPluginState > 0) ShutdownItemPlugin(c, 0);
    d.ResultShowState = 0;
  } else {
    d.ResultShowState = 2;
  }
}

void ShowBoardPlayers(Client& c) {
  ScoreBoard& score = ScoreWindow(c);
  for (int h = 0; h < 4; ++h) {
    const QString face = c.seating.SeatDisplay[1][size_t(h)];
    double index = -1;
    // The index must be proved whole and within 0..19 before it picks a picture: 7 stays 7, while
    // 7.5, 20 or plain words become 0.
    if (!ToDouble(face, index) || index < 0 || index > 19 || index != std::floor(index)) {
      if (!face.isEmpty()) qWarning() << "results board: face index" << face << "taken as 0";
      index = 0;
    }
    LoadResourcePicture(c, c.display.FacePictures[size_t(index)], QStringLiteral("GIF"), &score.Tou(h));
    score.ID(h).SetCaption(c.seating.SeatDisplay[0][size_t(h)]);
  }
}
