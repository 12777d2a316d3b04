// The table window's keys through QTest key events on the shown window, with and without key
// preview, and the click on the bare table picture.
#include <gtest/gtest.h>

#include <QTest>

#include "dispatch/dispatch_fixture.h"
#include "input/table_keys.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "social/chat_window.h"
#include "social/quick_phrases.h"
#include "table/table_fixture.h"
#include "windows/exit_dialogs.h"

namespace {

// A shown table window with its key handlers installed, kept apart from the gtest fixture so that
// a row loop can build a fresh one per row and no latch, dialog or lobby frame carries over. The
// turn timeout starts at 8, so a handler that sets it to 0 can be told from one that leaves it
// alone.
struct KeysWindow : LaidOutTable {
  KeysWindow() : LaidOutTable(1.0f) {
    client.connection.LobbyTitle = "lobby";
    InstallTableKeys(client);
    form.resize(1024, 768);
    form.show();
    client.loop.TurnTimeout = 8;
  }
  QWidget* Pic1() { return &form.Pic1->widget(); }
  QWidget* Chat() { return form.Chat; }
  // Searches every frame sent to the lobby so far for WM_SYSCOMMAND (0x112) with SC_MINIMIZE
  // (0xF020). Frames pile up, so once true it stays true for that window.
  bool LobbyMinimised() const {
    for (const auto& f : fake.lobby.frames)
      if (f.msg == 0x112 && f.wparam == 0xF020 && f.lparam == 0) return true;
    return false;
  }
  // The pointer is empty when the dialog has been closed, so it is tested before use. False
  // therefore covers both a hidden and a closed dialog; tests that care which one check frmExit
  // itself.
  bool ExitShown() const { return client.windows.frmExit && client.windows.frmExit->isVisible(); }
};
struct KeysTable : KeysWindow, ::testing::Test {};

TEST_F(KeysTable, F1HidesTheTableAndTheLobbyFromEachControl) {
  struct Row {
    const char* name;
    bool onChat;
    bool preview;
    int16_t timeout;  // the turn timeout after the key
  } rows[] = {
      {"table picture", false, false, 0},
      {"table picture with key preview", false, true, 0},
      {"chat box", true, false, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    KeysWindow t;
    t.client.input.KeyPreview = r.preview ? -1 : 0;
    // The score board and the exit dialog are opened first, so that finding them gone afterwards
    // is the work of F1.
    ScoreWindow(t.client).show();
    ToggleExitDialog(t.client);
    QTest::keyClick(r.onChat ? t.Chat() : t.Pic1(), Qt::Key_F1);
    EXPECT_EQ(t.client.input.BossKeyActive, -1);
    EXPECT_EQ(t.client.loop.TurnTimeout, r.timeout);
    EXPECT_TRUE(t.form.isMinimized());
    EXPECT_TRUE(t.LobbyMinimised());
    EXPECT_FALSE(ScoreWindow(t.client).isVisible());
    EXPECT_FALSE(t.ExitShown());
  }
}

// The plug-in hears the function keys once per handler that passes them on: F1 on the table picture
// with key preview twice, F3 once from whichever control has the focus.
TEST_F(KeysTable, FunctionKeysReachARunningPlugIn) {
  // The number in each call is the Windows virtual key code: 112 for F1, 114 for F3. Esc reaches
  // the plug-in as a bank state call instead of a key call.
  struct Row {
    const char* name;
    bool onChat;
    Qt::Key key;
    QStringList heard;
  } rows[] = {
      {"F1 on the table picture", false, Qt::Key_F1, {"SetKeyDown 112", "SetKeyDown 112"}},
      {"F3 on the table picture", false, Qt::Key_F3, {"SetKeyDown 114"}},
      {"F3 in the chat box", true, Qt::Key_F3, {"SetKeyDown 114"}},
      {"Esc on the table picture", false, Qt::Key_Escape, {"setbankstate 2"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    KeysWindow t;
    QStringList calls;
    t.client.social.ItemPlugin.reset(new RecordingPlugin(calls));
    t.client.social.ItemPluginState = PluginRunning;
    t.client.input.KeyPreview = -1;
    QWidget* target = r.onChat ? t.Chat() : t.Pic1();
    target->setFocus();
    // The handlers read the focus from this field, so the row sets it by hand to agree with the
    // widget that has just been focused.
    t.client.social.ChatFocused = r.onChat ? -1 : 0;
    QTest::keyClick(target, r.key);
    EXPECT_EQ(calls, r.heard);
    // F3 on the picture also moves the focus to the chat box. In the chat box row the focus is
    // there from the start, so there is nothing to see.
    if (r.key == Qt::Key_F3 && !r.onChat) {
      EXPECT_EQ(t.form.focusWidget(), t.form.Chat);
    }
  }
}

// The window's handler minimises the lobby but leaves the timeout at 8, while the handlers of the
// picture, the chat box and the system box bring it to 0. The timeout thus shows which handler
// ran.
TEST_F(KeysTable, TheWindowHandlerAloneKeepsTheTurnTimeoutAndTheSystemBoxClosesTheDialog) {
  // With no control focused the window's handler alone sees the key.
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(client.input.BossKeyActive, -1);
  EXPECT_EQ(client.loop.TurnTimeout, 8);
  EXPECT_TRUE(LobbyMinimised());

  KeysWindow t;
  ToggleExitDialog(t.client);
  QTest::keyClick(&t.form.Sysmsg(1), Qt::Key_A);
  EXPECT_TRUE(t.ExitShown()) << "the system box reacts to F1 only";
  QTest::keyClick(&t.form.Sysmsg(1), Qt::Key_F1);
  EXPECT_FALSE(t.client.windows.frmExit) << "closed, not hidden";
  EXPECT_EQ(t.client.loop.TurnTimeout, 0);
}

// A hand in progress gives the first warning, unless the player only watches. With no hand
// running, the second needs at least one hand played and the round penalty not switched off:
// played 1 and off 0 shows it, played 1 and off -1 hides the label.
TEST_F(KeysTable, EscTogglesTheExitDialogWithItsPenaltyLine) {
  struct Row {
    const char* name;
    int16_t inHand, watch, handsPlayed, penaltyOff;
    const char* line;  // nullptr: hidden
  } rows[] = {
      {"during a hand", -1, 0, 1, 0, "游戏正在进行，逃跑会扣分！"},
      {"between hands after one", 0, 0, 1, 0, "您未打完一圈，逃跑会扣分！"},
      {"between hands, no round penalty", 0, 0, 1, -1, nullptr},
      {"before any hand", 0, 0, 0, 0, nullptr},
      {"watching a hand", -1, -1, 0, 0, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    KeysWindow t;
    t.client.hand.HandInProgress = r.inHand;
    t.client.connection.WatchMode = r.watch;
    t.client.hand.HandsPlayed = r.handsPlayed;
    t.client.hand.RoundPenaltyOff = r.penaltyOff;
    HeroWindow(t.client).show();
    QTest::keyClick(t.Pic1(), Qt::Key_Escape);
    ASSERT_TRUE(t.ExitShown());
    EXPECT_FALSE(HeroWindow(t.client).isVisible());
    const forms::Label& line = *t.client.windows.frmExit->Label2;
    EXPECT_EQ(line.Visible(), r.line != nullptr);
    if (r.line) {
      EXPECT_EQ(line.Caption(), QString::fromUtf8(r.line));
    }
    // The same key takes the dialog away again, so the handler must look at whether it is showing
    // and not just open it.
    QTest::keyClick(t.Pic1(), Qt::Key_Escape);
    EXPECT_FALSE(t.ExitShown());
  }
}

// Keys for the table that come while a pause waits are handled when it is over: Esc on the table
// picture, F1 on the window.
TEST_F(KeysTable, KeysDuringAPauseComeAgainAfterIt) {
  int passes = 0;
  bool handledInside = false;
  fake.clock.onEvents = [&] {
    // Keys are sent on the first pass only; a second Esc would toggle the dialog shut and spoil
    // the result.
    if (++passes == 1) {
      QTest::keyClick(Pic1(), Qt::Key_Escape);
      QTest::keyClick(&form, Qt::Key_F1);
    }
    // Collected over all passes, so that a key handled in the middle of the wait is caught even if
    // its effect is later undone.
    handledInside = handledInside || ExitShown() || LobbyMinimised();
  };
  platform::WaitSeconds(fake.clock, 0.02f);
  // The callback is removed before the clock runs on, so it can't take the late handling for
  // handling inside the pause.
  fake.clock.onEvents = {};
  EXPECT_FALSE(handledInside);
  // The end of the wait does not deliver the keys by itself; they take effect once the clock runs
  // again.
  EXPECT_FALSE(ExitShown());
  fake.clock.Run(10);
  EXPECT_TRUE(ExitShown());
  EXPECT_TRUE(LobbyMinimised());
}

// Slot 0 of the latch stands for Alt and slot 1 for C; when both are set the window opens and both
// return to 0. In "Alt, A, C", Alt gives {1, 0}, A clears it and C leaves {0, 1}, so nothing opens
// and both letters are typed. In "C, Alt" the C is typed before Alt completes the pair.
TEST_F(KeysTable, AltThenCOpenTheChatWindowUnlessAThirdKeyComesBetween) {
  struct Row {
    const char* name;
    std::vector<Qt::Key> keys;
    std::array<int16_t, 2> latch;  // {0, 0} after an opening
    bool opens;
    const char* typed;  // what the chat box holds: the letters, not the C that opened the window
  } rows[] = {
      {"Alt, C", {Qt::Key_Alt, Qt::Key_C}, {0, 0}, true, ""},
      {"C, Alt", {Qt::Key_C, Qt::Key_Alt}, {0, 0}, true, "c"},
      {"Alt, Esc, C: Esc keeps the latch", {Qt::Key_Alt, Qt::Key_Escape, Qt::Key_C}, {0, 0}, true, ""},
      {"Alt, A, C", {Qt::Key_Alt, Qt::Key_A, Qt::Key_C}, {0, 1}, false, "ac"},
      {"Alt alone", {Qt::Key_Alt}, {1, 0}, false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    KeysWindow t;
    for (Qt::Key k : r.keys) {
      // An ordinary letter moves the focus to the chat box, so it is put back on the picture
      // before each key.
      t.form.Pic1->widget().setFocus();
      QTest::keyClick(t.Pic1(), k);
    }
    EXPECT_EQ(t.client.social.ChatKeyState, r.latch);
    EXPECT_EQ(t.client.social.Talk && t.client.social.Talk->isVisible(), r.opens);
    EXPECT_EQ(t.form.Chat->text(), r.typed);
  }
}

// The key that moves the focus is not lost: the "h" is typed in the chat box and the remaining
// keys complete "hello all".
TEST_F(KeysTable, AnyOtherKeyOnTheTableMovesTheFocusToTheChatBoxAndIsTypedThere) {
  form.Pic1->widget().setFocus();
  QTest::keyClick(Pic1(), Qt::Key_H, Qt::NoModifier);
  EXPECT_EQ(form.focusWidget(), form.Chat);
  QTest::keyClicks(Chat(), "ello all");
  EXPECT_EQ(form.Chat->text(), "hello all");
}

TEST_F(KeysTable, AltThenCInTheChatBoxOpenTheChatWindowWithoutTypingTheC) {
  form.Chat->setFocus();
  QTest::keyClick(Chat(), Qt::Key_Alt);
  QTest::keyClick(Chat(), Qt::Key_C);
  ASSERT_TRUE(client.social.Talk);
  EXPECT_TRUE(client.social.Talk->isVisible());
  EXPECT_EQ(form.Chat->text(), "");
  // Hiding keeps the Talk object, which is why it can be asked for its visibility below. The latch
  // must be clear by now, or the C that follows would open the window again.
  HideChatWindow(client);
  QTest::keyClicks(Chat(), "ac");  // no Alt: typed as they come
  EXPECT_FALSE(client.social.Talk->isVisible());
  EXPECT_EQ(form.Chat->text(), "ac");
}

// The window's own handler must see every key that comes to it directly, whatever key a control
// handled before.
TEST_F(KeysTable, AKeyOnTheWindowAfterAKeyOnTheTablePictureRunsTheWindowHandler) {
  form.Pic1->widget().setFocus();
  QTest::keyClick(Pic1(), Qt::Key_A);
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(client.input.BossKeyActive, -1);
}

TEST_F(KeysTable, F1OnTheTableWithThePlugInHidesTheQuickPhrases) {
  QStringList calls;
  client.social.ItemPlugin.reset(new RecordingPlugin(calls));
  client.social.ItemPluginState = PluginRunning;
  // Preview lets the window's handler see a key aimed at the picture. Hiding the phrases proves
  // that handler ran, and the timeout of 0 proves the picture's own handler ran as well.
  client.input.KeyPreview = -1;
  PhraseWindow(client).show();
  form.Pic1->widget().setFocus();
  QTest::keyClick(Pic1(), Qt::Key_F1);
  EXPECT_FALSE(PhraseWindow(client).isVisible()) << "the window's handler hides the quick phrases";
  EXPECT_EQ(calls, QStringList({"SetKeyDown 112", "SetKeyDown 112"}));
  EXPECT_EQ(client.loop.TurnTimeout, 0);
}

// The dialog opens centred over the table and without the topmost flag.
TEST_F(KeysTable, EscLeavesTheExitDialogAnOrdinaryWindow) {
  QTest::keyClick(Pic1(), Qt::Key_Escape);
  ASSERT_TRUE(ExitShown());
  EXPECT_FALSE(client.windows.frmExit->Topmost());
  EXPECT_EQ(client.windows.frmExit->geometry().center(), form.geometry().center());
}

// A click hides the dialog and keeps its object, whereas F1 on the system box closes it and leaves
// frmExit empty.
TEST_F(KeysTable, AClickOnTheBareTableHidesTheBoardsAndTheDialog) {
  ScoreWindow(client).show();
  HeroWindow(client).show();
  ToggleExitDialog(client);
  QTest::mouseClick(Pic1(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(ScoreWindow(client).isVisible());
  EXPECT_FALSE(HeroWindow(client).isVisible());
  EXPECT_FALSE(ExitShown());
  EXPECT_TRUE(client.windows.frmExit) << "hidden, not closed";
}

}  // namespace
