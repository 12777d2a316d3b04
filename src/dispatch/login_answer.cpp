/*
 * Acts on the server's verdict on a login or a reconnect. HandleLoginAnswer resets the counters
 * first, because Admit then sets up the accepted session on top of them; a refusal posts to the
 * lobby, shows the reason and ends the program. HandleReconnectResult leaves those counters alone,
 * so hands played and running totals carry on after a dropped connection.
 */
#include "dispatch/login_answer.h"

#include "core/packet_fields.h"
#include "core/product_address.h"
#include "dispatch/table_messages.h"
#include "lobby/lobby_window.h"
#include "plugin/item_plugin_link.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/table_view.h"
#include "table/web_pages.h"

namespace {

constexpr int kPageAddressAt = 16;
constexpr int kPageAddressLength = 100;

// Every answer, accepted or not, starts the counting since the login afresh.
void ResetLoginCounters(Client& c) {
  MainLoopState& l = c.loop;
  l.Hold129Armed = 0;
  l.Hold386Armed = 0;
  c.seating.PluginSeatResetPending = 0;
  // Zeroing the packet also clears its command byte, which marks the slot as empty for the next
  // hand start.
  l.HeldOutgoing129.fill(0);
  l.HeldOutgoing386.fill(0);
  l.DeferPlayerLeft = 0;
  c.hand.HandStarted = 0;
  c.results.RunningTotals.fill(0);
  l.TimerKeepAlive.SetEnabled(true);
  c.hand.HandsPlayed = 0;
  c.input.NotYetStarted = -1;
  l.LoginPending = 0;
}

void LoadTablePage(Client& c) {
  SeatingState& d = c.seating;
  d.PageAddress = PacketFields(c.connection.CurrentPacket).Latin1(kPageAddressAt, kPageAddressLength);
  // With no address in the packet, the seat change page keeps its earlier value; a failed
  // navigation below clears it instead.
  if (d.PageAddress.isEmpty()) return;
  if (!NavigateWebPanel(c, platform::WebPanel::Notice, d.PageAddress)) {
    d.SeatChangePage.clear();
    return;
  }
  d.SeatChangePage = d.PageAddress + QStringLiteral(".gamead");
  if (MainForm* f = c.display.form) f->WebBrowser1->SetVisible(true);
}

void Admit(Client& c, const CommandRecord& cmd) {
  c.hand.TableInputEnabled = -1;
  ClearSystemLines(c);
  SetSystemLine(c, 0, QStringLiteral("连接服务器成功！"));
  SetSystemLine(c, 1, QStringLiteral("欢迎进入Morvane ") + ProductAddress());
  c.social.WhisperTarget = 0;
  c.social.WhisperPrefix.clear();
  if (MainForm* f = c.display.form) f->Chat->SetText(QString());
  PostToLobby(c, LobbyMsgEntered);
  c.hand.IdleTimeoutLimit = cmd.Params[0];
  c.loop.LoggedIn = -1;
  // Quick mode fixes the timeout at 2. Otherwise only the low four bits count, so it lies in
  // 0..15: 0x2A gives 10.
  c.loop.TurnTimeout = c.loop.QuickMode == -1 ? 2 : static_cast<int16_t>(cmd.Params[1] & 15);
  LoadTablePage(c);
}

}  // namespace

void HandleLoginAnswer(Client& c, const CommandRecord& cmd) {
  ResetLoginCounters(c);
  const int16_t result = cmd.Params[3];
  if (result == 1) {
    Admit(c, cmd);
    return;
  }
  PostToLobby(c, LobbyMsgConnect);
  ClearSystemLines(c);
  // Any result other than 1 and 2, including 0, gets the verification message.
  SetSystemLine(c, 0, result == 2 ? QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！")
                                  : QStringLiteral("验证错误，请重新登陆游戏！"));
  RestoreLobbyWindow(c);
  EndProgram(c);
}

void HandleReconnectResult(Client& c, const CommandRecord& cmd) {
  if (cmd.Params[3] == 1) {
    ClearSystemLines(c);
    SetSystemLine(c, 0, QStringLiteral("正在重连服务器，请等待...！"));
    c.connection.SendPending = true;
    c.hand.TableInputEnabled = -1;
    c.hand.Reconnected = -1;
    ItemPluginRecState(c, 3, true);
    return;
  }
  // The plug-in is shut down before the message box and the end of the program, and only if its
  // state is above 0.
  if (c.social.ItemPluginState > 0) ShutdownItemPlugin(c, 0);
  c.platform.boxes->Show(QStringLiteral("重连服务器失败，退出后请重新入座！"));
  RestoreLobbyWindow(c);
  EndProgram(c);
}
