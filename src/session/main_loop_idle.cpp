#include "session/main_loop_idle.h"

#include <limits>

#include "net/packet_codec.h"
#include "session/main_loop.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

constexpr qint64 kNoWork = std::numeric_limits<qint32>::max();

// The blink step with nothing to blink still shows the last discard and gives the chat button its
// normal picture: nothing to do once both are so.
bool BlinkChangesNothing(Client& c) {
  const MainLoopState& l = c.loop;
  if (l.BlinkCount > 0 || c.connection.ChatBlinkCount > 0) return false;
  const MainForm* f = c.display.form;
  if (!f) return true;
  if (c.table.LastTileImage >= 0) {
    const forms::Image* tile = f->MJ_Image.Find(c.table.LastTileImage);
    if (!tile || !tile->Visible()) return false;
  }
  const forms::Image* chat = f->AnNiu.Find(1);
  return !chat || chat->PictureId() == c.display.ButtonPictures[2];
}

// The bubble step hides the bubble and its word again every 2 s: nothing to do once both are hidden.
bool BubbleChangesNothing(Client& c) {
  const MainForm* f = c.display.form;
  if (!f) return true;
  const forms::Image* bubble = f->Speak.Find(c.results.BubbleIndex);
  return (!bubble || !bubble->Visible()) && (!f->Words || !f->Words->Visible());
}

bool TickHasWork(Client& c) {
  const ConnectionState& cs = c.connection;
  const MainLoopState& l = c.loop;
  if (cs.SendPending || l.ConnectPending || c.social.ItemPluginLoaded) return true;
  if (cs.ReceivePending && (ReceiveWorkWaiting(c) || cs.Winsock1.BytesReceived() > 0)) return true;
  if (c.hand.TableInputEnabled && (l.TurnCountdownActive || l.ReadyCountdownActive)) return true;
  if (l.WatchConnection && !cs.Winsock1.Connected()) return true;
  if (l.BlinkActive && !BlinkChangesNothing(c)) return true;
  return c.results.BubbleVisible && !BubbleChangesNothing(c);
}

// The receive step runs at the tick where ReceiveTicks reaches its period.
qint64 FirstReceiveTick(int16_t receiveTicks) { return receiveTicks >= kReceivePeriod - 1 ? 1 : kReceivePeriod; }

qint64 ReceiveRuns(int16_t receiveTicks, qint64 ticks) {
  const qint64 first = FirstReceiveTick(receiveTicks);
  return ticks < first ? 0 : 1 + (ticks - first) / kReceivePeriod;
}

// A counter stepped `ticks` times: up by one each tick, back to 0 on reaching its period.
void Step(int16_t& counter, int period, qint64 ticks) {
  const int first = counter + 1 >= period ? 0 : counter + 1;
  counter = static_cast<int16_t>((first + (ticks - 1)) % period);
}

}  // namespace

qint64 TicksUntilWork(Client& c) {
  if (TickHasWork(c)) return 1;
  const ConnectionState& cs = c.connection;
  if (!c.hand.HandInProgress || !cs.ReceivePending) return kNoWork;
  const qint64 runs = std::max<qint64>(1, kSilenceLimit - c.loop.SilenceCount);
  return FirstReceiveTick(cs.ReceiveTicks) + kReceivePeriod * (runs - 1);
}

void CountIdleTicks(Client& c, qint64 ticks) {
  if (ticks <= 0) return;
  ConnectionState& cs = c.connection;
  MainLoopState& l = c.loop;
  if (cs.ReceivePending && c.hand.HandInProgress)
    l.SilenceCount += static_cast<int32_t>(ReceiveRuns(cs.ReceiveTicks, ticks));
  Step(cs.SendTicks, kSendPeriod, ticks);
  Step(cs.ReceiveTicks, kReceivePeriod, ticks);
  Step(l.ConnectTicks, kConnectPeriod, ticks);
  Step(l.BlinkTicks, kBlinkPeriod, ticks);
  Step(l.WatchTicks, kWatchPeriod, ticks);
  Step(l.TurnTicks, kCountdownPeriod, ticks);
  Step(l.ReadyTicks, kCountdownPeriod, ticks);
  Step(l.BubbleTicks, kBubblePeriod, ticks);
  l.ReceiveWaitTicks = 0;
}
