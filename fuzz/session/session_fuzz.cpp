// Server bytes through the whole receive path onto a laid-out table: the receive ring, TakePacket
// and the dispatcher, with the manual clock moved on between packets so that waits and animations
// run. Sound is off and no plug-in runs. Input: byte 0 the local seat bit, byte 1 watch mode (bit
// 7) and the clock step between packets in 10 ms units (low bits), then the server's bytes, whole
// 272-byte packets: the seeds begin with a seating.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

#include "dispatch/dispatcher.h"
#include "fake_platform.h"
#include "forms/controls.h"
#include "net/packet_codec.h"
#include "net/reconnect.h"
#include "net/socket_events.h"
#include "plugin/item_plugin.h"
#include "results/hand_archive.h"
#include "results/hero_board.h"
#include "session/packet_intake.h"
#include "social/chat_window.h"
#include "social/player_card.h"
#include "social/quick_phrases.h"
#include "social/speech_bubbles.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"
#include "table/table_clearing.h"
#include "table/table_layout.h"
#include "table/table_model.h"
#include "windows/exit_dialogs.h"
#include "windows/vos_set.h"

namespace {

// One pass of a wait on the manual clock moves time on by this much: a 7.3 s animation wait takes
// some thirty passes of the event loop instead of thousands; every timer still fires at its own
// time, in order, and every wait runs its course.
constexpr qint64 kWaitPassMs = 250;

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// The table window needs an application; it lives until the process ends, because destroying it
// among the exit handlers would outlive Qt's own objects.
void StartApplication() {
  static int argc = 1;
  static char name[] = "session_fuzz";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

// The program folder: the results archive each board is saved to lies there, not beside the fuzzer
// in the build tree; in memory where the machine has it, because every save waits for the file to
// reach its disk. The session is never destroyed; the folder goes when the process exits.
QString ProgramFolder() {
  const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  static QTemporaryDir folder(base + QStringLiteral("/session_fuzz-XXXXXX"));
  return folder.path();
}

// Moves a subsystem's state back to its start, keeping the windows it made on first use (building
// them again for every input would take far longer than the input itself).
template <typename State, typename... Kept>
void Renew(State& state, Kept State::*... kept) {
  auto saved = std::make_tuple(std::move(state.*kept)...);
  state = State{};
  std::apply([&](auto&... window) { ((state.*kept = std::move(window)), ...); }, saved);
}

// One client with its laid-out table window per process; each input starts it again as a client
// that has just laid out its table: every subsystem's run state back to its start (the windows made
// on first use are kept, emptied by the table reset), the table cleared as before a hand.
struct Session {
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  MainForm form{fake.clock};
  Session() {
    client.display.form = &form;
    client.connection.ProgramFolder = ProgramFolder();
    BuildPictureTables(client);
    LayoutTableControls(client);
    LayoutPlayArea(client);
    fake.clock.SetIdleStepMs(kWaitPassMs);
    for (forms::Label* label : form.findChildren<forms::Label*>()) captions.emplace_back(label, label->Caption());
    Reset();
  }

  // The table's labels as laid out, put back after each input: the names, coins and titles an
  // input showed are freed with it instead of lasting until a later input writes over them.
  std::vector<std::pair<QPointer<forms::Label>, QString>> captions;

  // Puts the client back to a table just laid out. It runs at the end of each input, so that what
  // an input allocates is freed before the input ends and the leak check only runs on a real leak
  // or a cache that grew.
  void Reset() {
    fake.exit.ended = false;
    fake.exit.codes.clear();
    fake.boxes.texts.clear();
    fake.lobby.frames.clear();
    fake.lobby.titles.clear();
    fake.web.visits.clear();

    Client& c = client;
    // Each input starts with no archive: one that grew over a run would make every save slower.
    // One unlink: most inputs saved none.
    std::remove(QFile::encodeName(HandArchivePath(c)).constData());
    ResetConnection(c.connection);
    ResetLoop(c.loop);
    c.table = TableModel{};
    c.seating = SeatingState{};
    c.hand = HandState{};
    c.restore = RestoreState{};
    c.outcome = OutcomeState{};
    c.input = InputState{};
    Renew(c.results, &ResultsState::Score, &ResultsState::Hero, &ResultsState::frmZhahu);
    Renew(c.social, &SocialState::TimerChat, &SocialState::Talk, &SocialState::TalkWindow, &SocialState::huifu,
          &SocialState::SpeakBoxes, &SocialState::Information);
    if (!c.social.Talk) c.social.TalkWindow = nullptr;
    c.sound.BackgroundMusicOn = c.sound.SystemSoundsOn = c.sound.FunctionSoundsOn = 0;
    c.windows.FrameButtonsNormal = -1;
    c.display.TileWidth = {};
    c.display.TileHeight = {};

    // The chat history and the two system lines keep what came until their caps, as a long game
    // does; an input starts with none.
    if (c.social.Talk) c.social.Talk->Text1->Clear();
    for (int i = 0; i < 2; ++i) form.Sysmsg(i).Clear();
    for (const auto& [label, caption] : captions)
      if (label && label->Caption() != caption) label->SetCaption(caption);
    // The boards are kept too, and the hands an input showed would stay listed on them.
    ClearResultsBoards(c);
    ClearTable(c);
    ResetTableLayout(c);
    ResetSeats(c);
    c.connection.LobbyTitle = QStringLiteral("lobby");
    c.table.SeatTable[0].AccountName = QStringLiteral("me");
    c.social.ItemPluginState = PluginUnavailable;
    // Qt's own deferred work (posted events, the item views' delayed layouts, pending repaints)
    // is done now, so that what the input made Qt allocate is freed before the input ends.
    QCoreApplication::processEvents();
  }

  void StartInput(uint8_t seatBit, bool watch) {
    client.table.SeatTable[0].SeatBit = seatBit;
    client.connection.WatchMode = watch ? -1 : 0;
  }

  // What the input left open or running goes: the reconnect window with its timers, the dialogs and
  // the sound settings window are unloaded, the pop-ups hidden, the chat lock's timer stopped; the
  // windows unloaded are deleted, as the event loop would once the input's events are done.
  void EndInput() {
    Client& c = client;
    UnloadReconnectForm(c);
    UnloadExitDialog(c);
    UnloadOtherExitDialog(c);
    UnloadVosSet(c);
    HideSpeechBubbles(c);
    HidePlayerCard(c);
    HideChatWindow(c);
    HidePhraseWindow(c);
    if (c.social.TimerChat) c.social.TimerChat->SetEnabled(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static void ResetConnection(ConnectionState& s) {
    static_cast<CommandLineFields&>(s) = CommandLineFields{};
    s.Winsock1.Close();
    s.SendReadIndex = s.SendWriteIndex = s.ReceiveReadIndex = s.ReceiveWriteIndex = 0;
    s.CurrentPacket = {};
    s.CurrentCommand = {};
    s.SessionBytes = {};
    s.TableId = 0;
    s.ServerSeatNames = {};
    s.ChatText.clear();
    s.ChatBlinkCount = 0;
    s.SendPending = s.ReceivePending = false;
    s.SendTicks = s.ReceiveTicks = 0;
    s.ProxyHandshakeDone = -1;
    s.SocksStep = 0;
    s.ProxyWriteIndex = s.ProxyReadIndex = 0;
  }

  static void ResetLoop(MainLoopState& l) {
    for (platform::TimerControl* timer : {&l.TimerBong, &l.TimerKeepAlive, &l.TimerShuffle}) timer->SetEnabled(false);
    l.TimerBong.SetInterval(50);
    l.TimerKeepAlive.SetInterval(5000);
    l.TimerShuffle.SetInterval(1000);
    l.ConnectPending = l.StartupConnect = l.BlinkActive = l.WatchConnection = false;
    l.TurnCountdownActive = l.ReadyCountdownActive = false;
    l.ConnectTicks = l.BlinkTicks = l.WatchTicks = l.BubbleTicks = l.TurnTicks = l.ReadyTicks = 0;
    l.TurnStepTime = l.ReadyStepTime = -1e9;
    l.SilenceCount = 0;
    l.ReceiveWaitTicks = 0;
    l.Countdown = l.BlinkCount = 0;
    l.PrevBlinkImage = -1;
    l.IdleTimeouts = l.LoggedIn = l.DeferPlayerLeft = l.TablePrepared = l.LoginPending = 0;
    l.HeldDepartures.clear();
    l.HeldOutgoing129 = l.HeldOutgoing386 = {};
    l.Hold129Armed = l.Hold386Armed = 0;
    l.ShuffleCaptions = {};
    l.ShuffleIndex = l.ShuffleShown = 0;
    l.TurnTimeout = 8;
    l.QuickMode = 0;
    l.LoginPacket = {};
  }
};

}  // namespace

// An input frees well under a megabyte (0.6 MB at most over the seeds and what grew from them): a
// quarantine of 8 MB still holds what the last dozen inputs freed, and every leak check scans the
// quarantined blocks too, so a small one keeps each check short.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (qInstallMessageHandler(Quiet), StartApplication(), true);
  (void)quiet;
  if (size < 2) return 0;

  static Session* session = new Session();
  testing_support::FakePlatform& fake = session->fake;
  Client& c = session->client;
  session->StartInput(data[0] & 15, (data[1] & 0x80) != 0);
  const int stepMs = 10 * (data[1] & 0x3F);

  for (size_t at = 2; at + kPacketSize <= size && !fake.exit.ended; at += kPacketSize) {
    ReceiveBytes(c, reinterpret_cast<const char*>(data + at), kPacketSize);
    while (ReceiveQueuedBytes(c) >= kPacketSize && !fake.exit.ended) {
      TakePacket(c);
      DispatchServerCommand(c, c.connection.CurrentCommand);
    }
    if (stepMs > 0 && !fake.exit.ended) fake.clock.Advance(stepMs);
  }
  session->EndInput();
  session->Reset();
  return 0;
}
