#include "input/table_keys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

#include "net/lobby_calls.h"
#include "plugin/item_plugin_link.h"
#include "results/hero_board.h"
#include "social/chat_window.h"
#include "social/key_hook.h"
#include "social/player_card.h"
#include "social/quick_phrases.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/table_view.h"
#include "windows/exit_dialogs.h"
#include "windows/vos_set.h"

namespace {

bool PluginRuns(const Client& c) { return c.social.ItemPluginState > 0; }
bool FunctionKey(int16_t key) { return key >= kKeyF1 && key <= kKeyF6; }
bool ChatFocused(const Client& c) { return c.social.ChatFocused != 0; }

void HideVosSet(Client& c) {
  if (c.sound.VosSet) VosSet(c).hide();
}

// The pop-ups the boss key hides (the exit dialog hidden, not closed).
void HideTablePopups(Client& c) {
  HidePlayerCard(c);
  HideChatWindow(c);
  HideVosSet(c);
  HideExitDialog(c);
  HideResultsBoards(c);
}

void MinimiseTableAndLobby(Client& c) {
  MinimizeTableWindow(c);
  MinimizeLobbyWindow(c);
}

int16_t ShiftOf(const QKeyEvent& e) {
  int16_t shift = 0;
  if (e.modifiers() & Qt::ShiftModifier) shift |= 1;
  if (e.modifiers() & Qt::ControlModifier) shift |= 2;
  if (e.modifiers() & Qt::AltModifier) shift |= 4;
  return shift;
}

// Key presses of the table window and its three key-handling controls.
class TableKeyFilter : public QObject {
 public:
  TableKeyFilter(Client& c, MainForm& f) : QObject(&f), c_(c), f_(f) {
    f.installEventFilter(this);
    f.Pic1->installEventFilter(this);
    f.Pic1->setFocusPolicy(Qt::ClickFocus);
    f.Chat->installEventFilter(this);
    for (int i = 0; i < 2; ++i) f.Sysmsg(i).installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A press a control passed on is over once its release or the next key comes: only the
    // press itself may reach the window again.
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride) passedOn_ = nullptr;
    if (event->type() != QEvent::KeyPress || retyping_) return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    // A key for the table during a pause comes again when the handler that paused has ended.
    if (c_.clock().WaitDepth() > 0 && (watched == f_.Pic1 || (watched == &f_ && event != passedOn_))) {
      SendAfterWaits(watched, key);
      return true;
    }
    int16_t code = static_cast<int16_t>(KeyCodeOf(&key));
    const int16_t shift = ShiftOf(key);
    if (watched == &f_) {
      // A key a control ignored comes up to the window again: its handlers have run.
      const bool ran = event == passedOn_;
      passedOn_ = nullptr;
      if (!ran) Form_KeyDown(c_, code, shift);
      return false;
    }
    passedOn_ = nullptr;
    if (c_.input.KeyPreview) Form_KeyDown(c_, code, shift);
    if (watched == f_.Pic1) {
      const bool latchKey = code == kKeyAlt || code == kKeyC;
      Pic1_KeyDown(c_, code, shift);
      // The key that moved the focus to the chat box is typed there too, unless it completed
      // Alt and C, which clears the latch.
      const bool opened = latchKey && c_.social.ChatKeyState == std::array<int16_t, 2>{0, 0};
      if (!opened && f_.focusWidget() == f_.Chat && !key.text().isEmpty() && key.text().at(0).isPrint()) Retype(key);
      return true;
    }
    passedOn_ = event;
    if (watched == f_.Chat) {
      const int16_t before = code;
      Chat_KeyDown(c_, code, shift);
      return code != before;  // a key the handler took is not typed
    }
    for (int i = 0; i < 2; ++i)
      if (watched == &f_.Sysmsg(i)) Sysmsg_KeyDown(c_, i, code, shift);
    return false;
  }

 private:
  void SendAfterWaits(QObject* watched, const QKeyEvent& key) {
    const std::shared_ptr<QEvent> again(key.clone());
    c_.clock().AfterWaits([to = QPointer<QObject>(watched), again] {
      if (to) QCoreApplication::sendEvent(to, again.get());
    });
  }
  void Retype(QKeyEvent& key) {
    QKeyEvent again(QEvent::KeyPress, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(), ushort(key.count()));
    retyping_ = true;
    QCoreApplication::sendEvent(f_.Chat, &again);
    retyping_ = false;
  }

  Client& c_;
  MainForm& f_;
  // The press a control handled and let go on up to the window; compared by address only while
  // that press is still on its way.
  const QEvent* passedOn_ = nullptr;
  bool retyping_ = false;
};

}  // namespace

void InstallTableKeys(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  new TableKeyFilter(c, *f);
  f->Pic1->Click = [&c] { c.clock().AfterWaits([&c] { Pic1_Click(c); }); };
}

void Form_KeyDown(Client& c, int16_t& keyCode, int16_t) {
  if (PluginRuns(c) && FunctionKey(keyCode) && (keyCode == kKeyF1 || !ChatFocused(c))) ItemPluginSetKeyDown(c, keyCode);
  if (keyCode != kKeyF1) return;
  c.input.BossKeyActive = -1;
  UnloadPlayerCard(c);
  HideChatWindow(c);
  HidePhraseWindow(c);
  MinimiseTableAndLobby(c);
}

void Chat_KeyDown(Client& c, int16_t& keyCode, int16_t) {
  if (PluginRuns(c) && FunctionKey(keyCode)) ItemPluginSetKeyDown(c, keyCode);
  // The focus stays in the chat box, so Alt and C open the chat window from here too; the C is
  // not typed.
  if (ChatKeySequenceDone(c, keyCode)) {
    ShowChatWindow(c);
    keyCode = 0;
    return;
  }
  if (keyCode != kKeyF1) return;
  c.input.BossKeyActive = -1;
  HideTablePopups(c);
  c.loop.TurnTimeout = 0;
  MinimiseTableAndLobby(c);
}

void Sysmsg_KeyDown(Client& c, int, int16_t keyCode, int16_t) {
  if (keyCode != kKeyF1) return;
  c.input.BossKeyActive = -1;
  UnloadPlayerCard(c);
  HideChatWindow(c);
  HidePhraseWindow(c);
  HideVosSet(c);
  UnloadExitDialog(c);
  HideResultsBoards(c);
  c.loop.TurnTimeout = 0;
  if (PluginRuns(c)) ItemPluginSetKeyDown(c, kKeyF1);
  MinimiseTableAndLobby(c);
}

void Pic1_KeyDown(Client& c, int16_t& keyCode, int16_t) {
  if (keyCode == kKeyF1) {
    c.input.BossKeyActive = -1;
    HideTablePopups(c);
    c.loop.TurnTimeout = 0;
    if (PluginRuns(c)) ItemPluginSetKeyDown(c, kKeyF1);
    MinimiseTableAndLobby(c);
  }
  if (keyCode == kKeyEsc) {
    if (PluginRuns(c)) ItemPluginSetBankState(c, 2);
    if (!c.windows.frmExit || !c.windows.frmExit->isVisible()) HideResultsBoards(c);
    ToggleExitDialog(c);
    return;
  }
  if (ChatKeySequenceDone(c, keyCode)) ShowChatWindow(c);
  MainForm* f = c.display.form;
  if (f && !f->isMinimized()) f->Chat->setFocus();
}

void Pic1_Click(Client& c) {
  HideChatWindow(c);
  HidePhraseWindow(c);
  HideResultsBoards(c);
  HideVosSet(c);
  HideExitDialog(c);
}
