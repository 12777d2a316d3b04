/*
 * Turns hovers, leaves and clicks on the table's control buttons into picture changes and window
 * actions. InstallControlButtons hooks the form's button array: moves act at once, while clicks
 * pass through AfterWaits before AnNiu_Click picks the action by index. ButtonHover holds a flag
 * per button, so the hover picture is loaded once on entry and the normal one once on leaving.
 * Starting is guarded by ButtonLatch[2], which ConnectToServer sets to 0 and StartOrReady sets to
 * -1.
 */
#include "input/control_buttons.h"

#include <QEvent>
#include <QtDebug>

#include "core/ini_file.h"
#include "core/product_address.h"
#include "input/table_keys.h"
#include "lobby/return_to_lobby.h"
#include "lobby/table_reset.h"
#include "net/lobby_calls.h"
#include "net/packet_codec.h"
#include "plugin/item_plugin_link.h"
#include "results/hero_board.h"
#include "results/score_board.h"
#include "social/chat_send.h"
#include "social/chat_window.h"
#include "social/quick_phrases.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_clearing.h"
#include "table/table_model.h"
#include "table/table_view.h"
#include "windows/exit_dialogs.h"
#include "windows/vos_set.h"

namespace {

constexpr int kButtons = 9;
// Indexed by button number, so the order must match the cases of AnNiu_Click.
const char* const kToolTips[kButtons] = {
    "发送信息，快捷键为回车键", "点击打开聊天窗口", "点击开始新一局游戏", "游戏的基本设置", "最小化窗口，快捷键为F1",
    "可以查看当前牌局详细结果", "可以查看本次游戏的所有牌局详细结果", "点击这里了解游戏规则", "退出游戏"};

const char* const kLeaveWatcherName = "leaveWatcher";

bool PluginRuns(const Client& c) { return c.social.ItemPluginState > 0; }

// Index of the hover picture in ButtonPictures; the normal picture is the entry just before it.
// Button 2 owns two pairs, 4/5 before the first start and 6/7 afterwards, which shifts the later
// buttons by two: button 1 gives 3, button 3 gives 9 and button 8 gives 19.
int HoverEntry(const Client& c, int k) {
  if (k < 2) return 2 * k + 1;
  if (k > 2) return 2 * k + 3;
  return c.hand.HandsPlayed < 1 && c.input.NotYetStarted ? 5 : 7;
}

// Clears the seat bits of the whole table and restarts the shuffle from its first caption.
// SeatChangePending is dropped so that a later ready press does not start it again.
void StartSeatChange(Client& c) {
  MainLoopState& l = c.loop;
  for (SeatRecord& seat : c.table.SeatTable) seat.SeatBit = 0;
  l.TimerShuffle.SetInterval(300);
  l.TimerShuffle.SetEnabled(true);
  ShowSeatChangePanel(c, l.ShuffleCaptions[0], c.seating.SeatChangePage);
  l.ShuffleIndex = 0;
  l.ShuffleShown = -1;
  c.seating.SeatChangePending = 0;
}

// After a finished game the button leads back to the lobby, and this is tested before the latch,
// which is still set from the last start. Otherwise a nonzero latch makes repeated presses
// harmless: only the first one sends the ready command.
void StartOrReady(Client& c) {
  HideResultsBoards(c);
  if (c.hand.GameOver) {
    ReturnToLobby(c);
    return;
  }
  InputState& in = c.input;
  if (in.ButtonLatch[2]) return;
  // Cleared along with the switch to picture 6, so HoverEntry picks the matching pair 6/7 from now
  // on.
  in.NotYetStarted = 0;
  ShowStartButtonPicture(c, 6);
  if (MainForm* f = c.display.form) {
    f->OK(0).SetVisible(true);
    f->OK(0).ZOrder(forms::BringToFront);
  }
  c.loop.ReadyCountdownActive = false;
  HideCountdown(c);
  in.ButtonLatch[2] = -1;
  if (!c.loop.TablePrepared) PrepareTableForHand(c);
  CommandRecord ready;
  ready.Command = CmdTableState;
  ready.Seat = c.table.SeatTable[0].SeatBit;
  ready.Params = {0, 0, 0, 1};
  SendCommand(c, ready);
  // Must follow SendCommand: StartSeatChange zeroes the SeatBit that the ready command carries.
  if (c.seating.SeatChangePending && c.seating.SeatChangeOnReady) StartSeatChange(c);
}

// The pointer can go from a button straight to its neighbour or out of the window without
// crossing the table picture, whose moves put the pictures back: a button puts its own back when
// the pointer leaves it.
class LeaveWatcher final : public QObject {
 public:
  // The button is the parent and deletes the watcher with itself, so a rebuilt button starts
  // without one.
  LeaveWatcher(Client& c, int k, QWidget& button) : QObject(&button), c_(c), k_(k) {
    setObjectName(QString::fromLatin1(kLeaveWatcherName));
    button.installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Leave) AnNiu_MouseLeave(c_, k_);
    // False lets the button still handle the event itself.
    return false;
  }

 private:
  Client& c_;
  int k_;
};

void WatchLeave(Client& c, int k) {
  QWidget& button = c.display.form->AnNiu(k).widget();
  // The class has no Q_OBJECT macro, so the type alone would not tell it from other child objects;
  // the name does. The check keeps repeated hovers from stacking up filters.
  if (!button.findChild<LeaveWatcher*>(QString::fromLatin1(kLeaveWatcherName), Qt::FindDirectChildrenOnly))
    new LeaveWatcher(c, k, button);
}

// Table left, top, width and height in screen pixels: the window's place plus Pic1's offset.
QRectF TableOnScreen(const MainForm& f) {
  return QRectF(f.x() + f.Pic1->Left(), f.y() + f.Pic1->Top(), f.Pic1->Width(), f.Pic1->Height());
}

void ToggleSoundSettings(Client& c) {
  VosSetWindow& w = VosSet(c);
  if (w.isVisible()) {
    w.hide();
    return;
  }
  if (MainForm* f = c.display.form) {
    const QRectF t = TableOnScreen(*f);
    // Puts the window near the lower right corner, a tenth of its width in from the right edge and
    // 0.35 of its height up from the bottom. With the table at x 100 and 800 wide, a window 200
    // wide goes to 100 + 800 - 220 = 680 and ends at 880.
    w.move(static_cast<int>(t.x() + t.width() - 1.1 * w.width()), static_cast<int>(t.y() + t.height() - 1.35 * w.height()));
  }
  w.show();
}

void HideTable(Client& c) {
  MinimizeTableWindow(c);
  HideResultsBoards(c);
  HideChatWindow(c);
  if (c.sound.VosSet) VosSet(c).hide();
  HidePhraseWindow(c);
  // Form_KeyDown takes the key by reference, so it needs a variable. The call does the rest of the
  // F1 work: it sets BossKeyActive, tells a running plug-in and minimises the lobby too.
  int16_t key = kKeyF1;
  Form_KeyDown(c, key, 0);
}

// Centred over the whole table window, as buttons 5 and 6 first place their boards.
void CentreOverTableWindow(Client& c, QWidget& window) {
  const MainForm* f = c.display.form;
  if (!f) return;
  const QRect table = f->geometry();
  window.move(table.x() + (table.width() - window.width()) / 2, table.y() + (table.height() - window.height()) / 2);
}

void ShowInFront(QWidget& window) {
  window.show();
  window.raise();
}

void ToggleHandBoard(Client& c) {
  ScoreBoard& board = ScoreWindow(c);
  CentreOverTableWindow(c, board);
  if (board.isVisible())
    board.hide();
  else
    ShowInFront(board);
}

void ToggleAllHandsBoard(Client& c) {
  HeroBoard& board = HeroWindow(c);
  CentreOverTableWindow(c, board);
  if (board.isVisible()) {
    board.hide();
    return;
  }
  // Only an opening board gets this second placement; a board being hidden keeps the first.
  CentreOverTable(c, board);
  ShowInFront(board);
}

void OpenRulesPage(Client& c) {
  if (!c.platform.shell) return;
  c.platform.shell->OpenAddress(RulesPageAddress(c));
}

void ToggleExitFromButton(Client& c) {
  if (PluginRuns(c)) ItemPluginSetBankState(c, 2);
  // Tested before the toggle: the results boards go away when the dialog is about to open, not
  // when it is about to close.
  if (!c.windows.frmExit || !c.windows.frmExit->isVisible()) {
    HideResultsBoards(c);
  }
  ToggleExitDialog(c);
  MainForm* f = c.display.form;
  // The toggle may leave no dialog behind, so the pointer is tested again before it is used.
  if (!f || !c.windows.frmExit) return;
  ExitDialog& dialog = *c.windows.frmExit;
  dialog.SetTopmost(true);
  const QRectF t = TableOnScreen(*f);
  dialog.move(static_cast<int>(t.x() + (t.width() - dialog.width()) / 2), static_cast<int>(t.y() + (t.height() - dialog.height()) / 2));
}

}  // namespace

QString RulesPageAddress(const Client& c) {
  const QString folder = c.connection.ProgramFolderPath();
  // An unknown program folder and an empty setting both fall through to the built-in path.
  if (!folder.isEmpty()) {
    classIniFile settings;
    settings.INIFileName(folder + QStringLiteral("/client.ini"));
    const QString page = settings.GetIniKey(QStringLiteral("settings"), QStringLiteral("RulesPage"));
    if (!page.isEmpty()) return page;
  }
  return ProductAddress() + QStringLiteral("/gameinfo/mj/index.php");
}

void InstallControlButtons(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  // The handler may run after the event has ended, so the index is captured by value; the client
  // is held by reference and must outlive the form.
  f->AnNiu.OnClick([&c](int index) { c.clock().AfterWaits([&c, index] { AnNiu_Click(c, index); }); });
  f->AnNiu.OnMouseMove([&c](int index, int, int, double, double) { AnNiu_MouseMove(c, index); });
}

void AnNiu_MouseMove(Client& c, int k) {
  MainForm* f = c.display.form;
  if (!f || k < 0 || k >= kButtons || !f->AnNiu.Exists(k)) return;
  int16_t& hover = c.input.ButtonHover[static_cast<size_t>(k)];
  // Moves arrive continuously; the flag limits the picture load to the first one after the pointer
  // enters.
  if (hover == 0) {
    hover = -1;
    LoadResourcePicture(c, c.display.ButtonPictures[static_cast<size_t>(HoverEntry(c, k))], QStringLiteral("GIF"), &f->AnNiu(k));
    WatchLeave(c, k);
  }
  // Read as UTF-8, so the literals must be compiled in that encoding.
  f->AnNiu(k).SetToolTipText(QString::fromUtf8(kToolTips[k]));
}

// Reached from the button's LeaveWatcher and, for all nine buttons, from every move over the table
// picture, so a button that is not hovered returns before loading anything. The picture is chosen
// by the state at leaving: if button 2 was started while hovered, it gets entry 6, not 4.
void AnNiu_MouseLeave(Client& c, int k) {
  MainForm* f = c.display.form;
  if (!f || k < 0 || k >= kButtons || !f->AnNiu.Exists(k)) return;
  int16_t& hover = c.input.ButtonHover[static_cast<size_t>(k)];
  if (hover == 0) return;
  hover = 0;
  LoadResourcePicture(c, c.display.ButtonPictures[static_cast<size_t>(HoverEntry(c, k) - 1)], QStringLiteral("GIF"), &f->AnNiu(k));
}

// Cases that break go on to the plug-in call at the end, while those that return skip it; button 8
// makes that call itself before its dialog toggles.
void AnNiu_Click(Client& c, int k) {
  switch (k) {
    case 0: SendChatBoxLine(c); return;
    case 1: ToggleChatWindow(c); return;
    case 2: StartOrReady(c); return;
    case 3: ToggleSoundSettings(c); break;
    case 4: HideTable(c); return;
    case 5: ToggleHandBoard(c); break;
    case 6: ToggleAllHandsBoard(c); break;
    case 7: OpenRulesPage(c); return;
    case 8: ToggleExitFromButton(c); return;
    default: qWarning("AnNiu_Click: no button %d", k); return;
  }
  if (PluginRuns(c)) ItemPluginSetBankState(c, 2);
}
