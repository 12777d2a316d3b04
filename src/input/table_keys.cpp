#include "input/table_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include "net/lobby_calls.h"
#include "results/hero_board.h"
#include "social/chat_window.h"
#include "social/item_plugin_link.h"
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
    if (event->type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    int16_t code = static_cast<int16_t>(KeyCodeOf(&key));
    const int16_t shift = ShiftOf(key);
    if (watched == &f_) {
      // A key a control ignored comes up to the window again: its handlers have run.
      if (event != handled_) Form_KeyDown(c_, code, shift);
      return false;
    }
    handled_ = event;
    if (c_.input.KeyPreview) Form_KeyDown(c_, code, shift);
    if (watched == f_.Pic1) {
      Pic1_KeyDown(c_, code, shift);
      return true;
    }
    if (watched == f_.Chat) {
      Chat_KeyDown(c_, code, shift);
      return false;
    }
    for (int i = 0; i < 2; ++i)
      if (watched == &f_.Sysmsg(i)) Sysmsg_KeyDown(c_, i, code, shift);
    return false;
  }

 private:
  Client& c_;
  MainForm& f_;
  const QEvent* handled_ = nullptr;
};

}  // namespace

void InstallTableKeys(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  new TableKeyFilter(c, *f);
  f->Pic1->Click = [&c] { Pic1_Click(c); };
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
