/*
 * Brings the table window up, reacts to its minimising and restoring, and takes it down. Form_Load
 * runs in a strict order: rings and flags are reset and the timers wired, then the command line is
 * read, the login packet built, the connection started, and only then the sound, the window and
 * its input handlers. A failure on the way goes to FailStartup or ends the program, and Form_Load
 * returns at once. Form_Resize and Form_Unload are called through event hooks put on the form.
 */
#include "session/table_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <QWindow>
#include <functional>

#include "input/control_buttons.h"
#include "input/hand_input.h"
#include "input/table_keys.h"
#include "lobby/lobby_window.h"
#include "lobby/table_reset.h"
#include "net/login_packet.h"
#include "net/packet_codec.h"
#include "net/reconnect.h"
#include "platform/single_instance.h"
#include "plugin/item_plugin_link.h"
#include "results/zhahu_notice.h"
#include "session/command_line.h"
#include "session/main_loop.h"
#include "session/window_geometry.h"
#include "social/social_controls.h"
#include "social/speech_bubbles.h"
#include "sound/sound_engine.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_layout.h"
#include "table/table_view.h"
#include "windows/other_windows.h"
#include "windows/window_frame.h"

namespace {

const QString kWarning = QStringLiteral("警告");

bool Ended(Client& c) { return c.platform.exit->Ended(); }

void ResetStartupFlags(Client& c) {
  MainLoopState& l = c.loop;
  c.input.NotYetStarted = -1;
  l.QuickMode = 0;
  // The normal turn time in seconds; a custom lobby replaces it near the end of Form_Load.
  l.TurnTimeout = 8;
  l.DeferPlayerLeft = 0;
  if (c.display.form) c.display.form->WebBrowser2->SetVisible(false);
}

void PlaceWindow(Client& c, const WindowGeometry& g) {
  MainForm* f = c.display.form;
  // The scales are stored even without a form, since ShowRoomText and others read them from the
  // display state.
  c.display.ScaleX = g.ScaleX;
  c.display.ScaleY = g.ScaleY;
  if (!f) return;
  f->setGeometry(0, 0, g.WindowWidth, g.WindowHeight);
  f->Pic1->Move(g.Pic1Left, g.Pic1Top, g.Pic1Width, g.Pic1Height);
  if (g.FrameTop || g.FrameSide) PaintWindowFrame(c);
  if (g.Small()) {
    f->Pic1->ClearPicture();
    LoadSmallTablePicture(*f);
    if (const forms::LazyPicture* small = f->Pic2->PictureData()) f->Pic1->SetPicture(*small, f->Pic2->PictureId());
    // The picture box goes behind its sibling controls so that it does not cover them.
    f->Pic1->ZOrder(forms::SendToBack);
    f->Host->Move(6, 192);
    f->Zhuang->Move(45, 192);
    f->Sysmsg(0).SetFontSize(8);
    f->Sysmsg(1).SetFontSize(8);
  }
}

void ResetLoopFlags(Client& c) {
  c.social.NoticePanelFailed = 0;
  ClearTaskFlags(c);
  c.social.ChatAllowed = -1;
  c.loop.LoginPending = 0;
  c.sound.BackgroundMusicOn = -1;
  c.sound.SystemSoundsOn = -1;
  c.sound.FunctionSoundsOn = -1;
}

void StartSound(Client& c) {
  // The table must be loaded first: the music's file name is taken from it below.
  LoadSoundTable(c);
  if (c.sound.FunctionSoundsOn != -1) return;
  InitSound(c);
  StopSound(c);
  PlaySoundFile(c, c.sound.SoundFiles[SoundMusic], -1);
  SetSoundVolume(c, 3000);
}

void ResetShuffle(Client& c) {
  MainLoopState& l = c.loop;
  l.LoggedIn = 0;
  l.ShuffleIndex = 0;
  l.TimerShuffle.SetEnabled(false);
  if (MainForm* f = c.display.form) {
    f->LblShuffle->SetVisible(false);
    f->ImgShuffle->SetVisible(false);
  }
  c.seating.SeatChangePending = 0;
  l.ShuffleShown = 0;
  const QString base = QStringLiteral("正在随机换座中");
  // The four captions end in 2, 3, 4 and 5 dots; TimerShuffle_Timer steps through them in a
  // circle.
  for (int i = 0; i < 4; ++i) l.ShuffleCaptions[static_cast<size_t>(i)] = base + QString(i + 2, QLatin1Char('.'));
  l.TablePrepared = 0;
  l.SilenceCount = 0;
  c.connection.ChatBlinkCount = 0;
  c.seating.OthersSeated = 0;
  c.hand.HandStarted = 0;
}

void ShowRoomText(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  // On a reduced table the size starts at 10, so a room text longer than 10 characters is shown at
  // 8.
  double size = c.display.ScaleX < 1.0f ? 10 : f->Location->FontSize();
  if (c.connection.RoomText.size() > 10) size -= 2;
  f->Location->SetFontSize(size);
  f->Location->SetCaption(c.connection.RoomText);
}

// Runs a handler of the table window for one kind of its events (state changes, closing).
class FormEventHook final : public QObject {
 public:
  // The form is the hook's parent and deletes it, so callers keep no pointer to it.
  FormEventHook(QObject* form, QEvent::Type type, std::function<void()> handler)
      : QObject(form), type_(type), handler_(std::move(handler)) {
    form->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    // The filter runs before the form handles the event; returning false lets the form still
    // receive it.
    if (e->type() == type_) handler_();
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> handler_;
};

}  // namespace

void FailStartup(Client& c) {
  RestoreLobbyAndEnd(c);
}

void Form_Load(Client& c, const QString& commandLine) {
  // Qt splits a large fill or picture conversion over up to a thread per core. The table's repaints
  // gain nothing from that, and each split left those threads idle for half a minute, each with its
  // stack and malloc arena; one helper thread does the same work.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  ResetRings(c);
  // Without an instance object the check is skipped and start-up goes on.
  if (c.platform.instance && !c.platform.instance->Acquire()) {
    c.platform.boxes->Show(QStringLiteral("Brantove游戏已经运行！"), kWarning);
    FailStartup(c);
    return;
  }
  ResetStartupFlags(c);
  QSize screen(1024, 768);
  if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
  PlaceWindow(c, ComputeWindowGeometry(screen.width(), screen.height()));
  ResetLoopFlags(c);
  ResetShuffle(c);
  InstallMainLoopTimers(c);
  if (c.display.form) {
    BuildPictureTables(c);
    LayoutTableControls(c);
  }
  c.hand.HandsPlayed = 0;
  // -1 stands for no tile: the blink step touches an image only from index 0 up.
  c.table.LastTileImage = -1;
  c.loop.PrevBlinkImage = -1;

  // The fields are written straight into the connection state, where the login, the proxy and the
  // lobby title are read later.
  switch (ReadCommandLine(commandLine, c.connection)) {
    case CommandLineError::Empty:
      c.platform.boxes->Show(QStringLiteral("本游戏需从游戏大厅中启动！"), kWarning);
      c.platform.exit->End(0);
      return;
    case CommandLineError::BadField:
      FailStartup(c);
      return;
    case CommandLineError::None:
      break;
  }
  c.table.SeatTable[0].AccountName = c.connection.LoginAccount;
  c.seating.SeatInfo[0].UserId = c.connection.WatchedUserId;
  ShowRoomText(c);

  ShowSystemLine(c, QStringLiteral("正在连接服务器..."));
  c.loop.TimerBong.SetEnabled(false);
  c.connection.ProxyHandshakeDone = -1;
  // Built before connecting, because ConnectStep sends this stored packet as soon as the socket is
  // up.
  if (!BuildLoginPacket(c.connection.LoginAccount, c.connection.LoginPassword, c.loop.LoginPacket)) {
    FailStartup(c);
    return;
  }
  ConnectByMode(c);
  // End returns to its caller, so after a call that may have ended the program the rest must be
  // skipped here.
  if (Ended(c)) return;
  if (c.loop.ConnectPending) {
    // A socket that refuses the connection at once (a bad port) fails the start-up here; one that
    // reports its error later fails it from the main loop's connect step.
    if (c.connection.Winsock1.State() == platform::sckError) {
      FailStartup(c);
      return;
    }
    // Tells ConnectStep that a socket error still means a failed start-up and not a lost
    // connection.
    c.loop.StartupConnect = true;
  }
  // The sound starts once the connection is on its way: opening the audio device loads SDL and
  // the sound server's libraries, which the connect need not wait for. Nothing reads the sound
  // switches before this, and the window is still hidden.
  StartSound(c);
  RestoreLobbyWindow(c);
  if (Ended(c)) return;
  if (MainForm* f = c.display.form) {
    f->setWindowState(Qt::WindowMinimized);
    f->show();
    // The hooks go on after the window was minimised and shown, so that this first state change
    // does not run Form_Resize.
    new FormEventHook(f, QEvent::WindowStateChange, [&c] { Form_Resize(c); });
    new FormEventHook(f, QEvent::Close, [&c] { Form_Unload(c); });
  }
  if (c.connection.CustomLobbyMode) {
    if (c.display.form) c.display.form->SetCaption(c.connection.WindowCaption);
    c.loop.TurnTimeout = 2;
    c.loop.QuickMode = -1;
  } else {
    // A title given on the command line counts only in custom lobby mode. WatchStep looks for the
    // lobby by this title after a lost connection and ends the program when it is not found.
    c.connection.LobbyTitle = QString::fromLatin1(kDefaultLobbyTitle);
  }
  if (c.display.form) {
    LayoutPlayArea(c);
    InstallHandInput(c);
    InstallTableKeys(c);
    InstallControlButtons(c);
    InstallSocialControls(c);
    InstallItemPluginControls(c);
  }
  // 0 means not seated yet; chat that arrives before seating is then not converted to a relative
  // side.
  c.table.SeatTable[0].SeatBit = 0;
  c.hand.Reconnected = 0;
  c.hand.GameOver = 0;
  SubclassTableWindow(c);
  c.platform.lobby->Find(c.connection.LobbyTitle);
}

void Form_Resize(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  if (f->isMinimized()) {
    HideZhahuNotice(c);
    c.hand.ZhahuNoticeArmed = 0;
    HideSpeechBubbles(c);
    return;
  }
  // Switching topmost on and off again lifts the window above the others without keeping it there.
  f->SetTopmost(true);
  f->SetTopmost(false);
  f->raise();
  // Restoring the window ends the boss-key state and puts back the turn time and QuickMode that
  // ResetStartupFlags sets.
  if (c.input.BossKeyActive) {
    c.loop.TurnTimeout = 8;
    c.loop.QuickMode = 0;
    c.input.BossKeyActive = 0;
  }
  f->Chat->setFocus();
  MinimizeLobbyWindow(c);
  c.loop.IdleTimeouts = 0;
  if (c.social.ItemPluginState > 0) ItemPluginFixBuffPos(c);
  if (c.hand.HandsPlayed > 0) RetopSpeechBubbles(c);
}

void Form_Unload(Client& c) {
  // Dropped first, so that the lobby link cannot call back into a client being taken down.
  c.platform.lobby->onFrame = nullptr;
  if (c.sound.FunctionSoundsOn) StopSound(c);
  // The plug-in is shut down while its object still exists; the reset below destroys it.
  if (c.social.ItemPluginState > 0) ShutdownItemPlugin(c, 1);
  c.social.ItemPlugin.reset();
  UnloadReconnectForm(c);
  UnloadOtherWindows(c);
  c.platform.exit->End(0);
}
