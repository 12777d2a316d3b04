/*
 * Opens nine pop-ups over one shown table window and checks that the visible ones name that window
 * as their transient parent. The fixture hands the form to the client and shows it before the test
 * body runs. The test then walks Qt's own list of top-level widgets instead of the pop-ups it
 * opened, so another pop-up that happens to be open is checked too.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include "fake_platform.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "results/zhahu_notice.h"
#include "social/chat_window.h"
#include "social/player_card.h"
#include "social/quick_phrases.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "windows/exit_dialogs.h"
#include "windows/vos_set.h"

namespace {

struct PopupOwnerTest : ::testing::Test {
  PopupOwnerTest() {
    client.display.form = &form;
    BuildPictureTables(client);
    form.setGeometry(40, 30, 1024, 768);
    form.show();
  }
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
};

// A window manager keeps a window over the one it is transient for; a pop-up transient for
// anything else may fall under the table.
TEST_F(PopupOwnerTest, EveryPopupIsTransientForTheTableWindow) {
  client.seating.SeatInfo[1].Nickname = QStringLiteral("西风");
  ScoreWindow(client).show();
  HeroWindow(client).show();
  VosSet(client).show();
  ShowChatWindow(client);
  PhraseWindow(client).show();
  ToggleExitDialog(client);
  ShowOtherExitDialog(client, QStringLiteral("有玩家离开了"));
  ShowZhahuNotice(client);
  OpenPlayerCard(client, 1);

  QStringList shown;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // The form cannot be its own parent, and a hidden window is on no screen to be stacked.
    if (w == &form || !w->isVisible() || !dynamic_cast<forms::Window*>(w)) continue;
    shown << w->metaObject()->className() + QStringLiteral(" ") + w->windowTitle();
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), form.windowHandle()) << shown.last().toStdString();
  }
  // One for each of the nine calls above. The loop skips what is not visible, so without this
  // floor a pop-up that failed to open would go unnoticed.
  EXPECT_GE(shown.size(), 9) << shown.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
