/*
 * Starts, feeds and stops the item plug-in and manages the table window's controls that belong to
 * it. InitItemPlugin makes the object, starts it and sets ItemPluginState; from then on the
 * forwarding calls go through Running, which yields the object only while that state is above 0.
 * In the other direction ServePluginRequests fetches the plug-in's requests into one shared
 * record, and HandleRequest turns them into chat lines, labels, packets, clicks, keys or player
 * cards. ShutdownItemPlugin ends this by lowering the state, not by destroying the object.
 */
#include "plugin/item_plugin_link.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>

#include "core/general_helpers.h"
#include "net/packet_codec.h"
#include "plugin/hosted_item_plugin.h"
#include "plugin/item_plugin.h"
#include "social/chat_line.h"
#include "social/chat_send.h"
#include "social/player_card.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

// A bound on the work of one ServePluginRequests call: a plug-in that reports 200 waiting requests
// is asked for 64 of them.
constexpr int kRequestsPerTick = 64;
constexpr int kLastChest = 14;
const char* const kProgId = "Tolvane.Mervask";

// Null both when the plug-in is off and when there is no object, so callers need one test.
// SetUserinfo and the hiding of the video look at the object itself instead.
ItemPluginObject* Running(Client& c) {
  return c.social.ItemPluginState > 0 ? c.social.ItemPlugin.get() : nullptr;
}

void HideAndDisable(forms::Image& chest) {
  chest.SetVisible(false);
  chest.SetEnabled(false);
}

void ClearLabel(MainForm& f) {
  f.LbProp->SetCaption(QString());
  f.LbProp->SetVisible(false);
}

// Steps 3 and 4 of the start: the object, made from the plug-in library when there is none yet.
bool EnsurePluginObject(Client& c) {
  SocialState& s = c.social;
  if (!s.ItemPlugin && c.hand.TableInputEnabled != 0) {
    std::unique_ptr<HostedItemPlugin> made =
        HostedItemPlugin::Create(c.connection.ProgramFolderPath(), QString::fromLatin1(kProgId));
    // The owner in the state uses ItemPluginDeleter, so the pointer is released from one smart
    // pointer and given to the other. If Create found nothing this stores null, which the next
    // test catches.
    s.ItemPlugin.reset(made.release());
  }
  // An object from an earlier start is kept even when TableInputEnabled is 0; only the state says
  // that it is unavailable.
  if (!s.ItemPlugin || c.hand.TableInputEnabled == 0) {
    s.ItemPluginState = PluginUnavailable;
    return false;
  }
  return true;
}

// Does nothing when the timer exists, so both InitItemPlugin and InstallItemPluginControls may
// call it. TimerPropTick is looked up at each tick and may therefore be set after the timer is
// made.
void MakeTimerProp(Client& c) {
  if (c.social.TimerProp) return;
  c.social.TimerProp = std::make_unique<platform::TimerControl>(c.clock(), [&c] {
    if (c.up.TimerPropTick) c.up.TimerPropTick();
  });
}

// Chest 0 must already exist; 1 to 14 are loaded only when missing, as after RemoveChests. All 15
// end hidden and disabled.
void MakeChests(MainForm& f) {
  f.ImgProp(0).SetStretch(true);
  HideAndDisable(f.ImgProp(0));
  for (int k = 1; k <= kLastChest; ++k) {
    forms::Image& chest = f.ImgProp.Exists(k) ? f.ImgProp(k) : f.ImgProp.Load(k);
    chest.SetStretch(true);
    HideAndDisable(chest);
  }
}

// The request's number: the text's leading number to the nearest 16-bit integer, halves to even;
// nothing when it lies outside 16 bits.
std::optional<int16_t> RequestNumber(const QString& text) {
  const double n = std::nearbyint(LeadingNumber(text));
  // Written as a negated range so that a NaN fails too. The test follows the rounding: 2.5 becomes
  // 2 and passes, while 32767.5 becomes 32768 and is refused.
  if (!(n >= -32768 && n <= 32767)) return std::nullopt;
  return static_cast<int16_t>(n);
}

// Red sits in the lowest byte: 0x102030 gives red 0x30, green 0x20 and blue 0x10. Bits above the
// 24th are ignored.
QColor ColourOfBgr(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Acts on one request. A type that is unknown, or that comes without the data it needs, does
// nothing. Types 0 and 1 clear the fields they used, because the same record is handed to the
// plug-in at the next GetSendBuff.
void HandleRequest(Client& c, PluginRequest& r) {
  const int16_t type = r.PluginRequestType;
  if (type == 0 && !r.PluginRequestText.isEmpty()) {
    ShowPluginMessage(c, r.PluginRequestText);
    r.PluginRequestText.clear();
  } else if (type == 1 && !r.PluginRequestText.isEmpty() && r.PluginRequestGeometry.size() == 4) {
    // The style needs five entries, and entry 2, the font size, must lie within 1 to 72.
    if (r.PluginRequestStyle.size() != 5 || r.PluginRequestStyle[2] < 1 || r.PluginRequestStyle[2] > 72) {
      qWarning("plug-in label request without a usable style: dropped");
      return;
    }
    ShowPluginLabel(c, r.PluginRequestText, r.PluginRequestGeometry, r.PluginRequestStyle);
    r.PluginRequestText.clear();
    r.PluginRequestGeometry.clear();
    r.PluginRequestStyle.clear();
  } else if (type == 2 && r.PluginRequestBytes.size() == kPacketSize) {
    Packet packet{};
    std::copy(r.PluginRequestBytes.begin(), r.PluginRequestBytes.end(), reinterpret_cast<char*>(packet.data()));
    QueueRawPacket(c, packet);
  } else if (type >= 3 && type <= 5) {
    // Types 3 to 5 carry their number as text. Type 3 accepts 1 to 3, type 5 accepts 0 to 3, and
    // type 4 passes on any 16-bit number as a key.
    const std::optional<int16_t> n = RequestNumber(r.PluginRequestText);
    if (!n) {
      qWarning("plug-in request %d: its number lies outside 16 bits; dropped", type);
    } else if (type == 3 && *n >= 1 && *n <= 3) {
      Tou_Click(c, *n);
    } else if (type == 4) {
      if (c.up.TableKeyDown) c.up.TableKeyDown(*n);
    } else if (type == 5 && *n >= 0 && *n <= 3) {
      OpenPlayerCard(c, *n);
    }
  }
}

}  // namespace

// Does nothing unless the plug-in runs, so a second call has no effect. Exit comes before the
// state is lowered. The object stays in place: a later InitItemPlugin uses it again, and
// HideItemVideo can still reach it.
void ShutdownItemPlugin(Client& c, int16_t code) {
  SocialState& s = c.social;
  if (s.ItemPluginState <= 0) return;
  if (ItemPluginObject* plugin = s.ItemPlugin.get()) plugin->Exit(code);
  s.ItemPluginState = PluginStopped;
  s.ItemPluginLoaded = 0;
  if (s.TimerProp) s.TimerProp->SetEnabled(false);
  s.ChestPickRunning = 0;
  s.CountUpRunning = 0;
  RemoveChests(c);
  if (MainForm* f = c.display.form) ClearLabel(*f);
}

bool InitItemPlugin(Client& c) {
  SocialState& s = c.social;
  MainForm* f = c.display.form;
  // The table window sees every key first from the plug-in's start on, whether or not it runs.
  c.input.KeyPreview = -1;
  if (f) {
    f->Bank->SetVisible(true);
    f->Bank->ZOrder(forms::BringToFront);
  }
  c.platform.random.Seed(static_cast<uint32_t>(c.clock().NowMs()));
  s.CountUpNames = {};
  MakeTimerProp(c);
  if (!EnsurePluginObject(c)) return false;

  s.ItemPluginState = PluginUnavailable;  // an error from here on leaves the plug-in off
  const InitdllArgs args{c.connection.LoginAccount, c.connection.LoginPassword,
                         f ? static_cast<int32_t>(f->effectiveWinId()) : 0,
                         static_cast<int16_t>(c.display.ScaleY == 1.0f ? 1 : 2), c.connection.ItemPluginArg};
  const std::optional<bool> started = s.ItemPlugin->Initdll(args);
  // A failed call leaves the state at PluginUnavailable and keeps the object for the next try. A
  // refusal, below, destroys it, so the next start has to make a new one.
  if (!started) return false;
  if (!*started) {
    s.ItemPluginLoaded = 0;
    s.ItemPluginState = PluginStopped;
    s.ItemPlugin.reset();
    return false;
  }
  // Called on the object directly, since the state is not above 0 yet and Running would give null.
  // Only when this call succeeds does the state rise and open the way for the other calls.
  const std::optional<bool> chests = s.ItemPlugin->GetBaoInfo(s.Chests);
  if (!chests) return false;
  s.ItemPluginState = *chests ? PluginWithChests : PluginRunning;
  if (f) MakeChests(*f);
  s.ItemPluginLoaded = -1;
  return true;
}

void ItemPluginRecState(Client& c, int16_t what, bool on) {
  if (ItemPluginObject* plugin = Running(c)) plugin->rec_state(what, on, 0);
}

void ItemPluginRecStateOfSide(Client& c, int16_t what, bool on, int16_t side) {
  if (ItemPluginObject* plugin = Running(c)) plugin->rec_state(what, on, side);
}

void ItemPluginClearUser(Client& c, int16_t side) {
  if (ItemPluginObject* plugin = Running(c)) plugin->ClearUser(side);
}

// With no running plug-in the answer is false, the opposite of ItemPluginSetUserinfo, which
// answers true when there is no object.
bool ItemPluginAinit(Client& c, const QString& file) {
  ItemPluginObject* plugin = Running(c);
  return plugin && plugin->Ainit(file);
}

// Goes by the object and not by the state, so an object that is kept but not running is asked as
// well.
bool ItemPluginSetUserinfo(Client& c, const QString& nickname, const QString& account, uint8_t seatBit, int16_t side,
                           bool hasCredit, uint8_t sex, const QString& bracket, const QString& faceCode) {
  ItemPluginObject* plugin = c.social.ItemPlugin.get();
  return !plugin || plugin->SetUserinfo(nickname, account, seatBit, side, hasCredit, sex, bracket, faceCode);
}

void ResetItemsForNewHand(Client& c) {
  SocialState& s = c.social;
  if (s.ItemsResetDone) return;
  s.ItemsResetDone = -1;
  if (MainForm* f = c.display.form) {
    for (int i = 0; i <= f->ImgProp.UBound(); ++i)
      if (forms::Image* chest = f->ImgProp.Find(i); chest && (chest->Visible() || chest->Enabled()))
        HideAndDisable(*chest);
    if (f->LbProp->Visible()) ClearLabel(*f);
  }
  if (ItemPluginObject* plugin = Running(c)) plugin->InitShowNext(true);
  c.results.ScoreInfoTexts = {};
  c.results.ScoreInfoAmounts = {};
}

void ItemPluginSetKeyDown(Client& c, int16_t key) {
  if (ItemPluginObject* plugin = Running(c)) plugin->SetKeyDown(key);
}

void ItemPluginUpdataMyProp(Client& c, bool on) {
  if (ItemPluginObject* plugin = Running(c)) plugin->UpdataMyProp(on);
}

void ItemPluginFixBuffPos(Client& c) {
  if (ItemPluginObject* plugin = Running(c)) plugin->FixBuffPos();
}

void ItemPluginInitShowEnd(Client& c) {
  if (ItemPluginObject* plugin = Running(c)) plugin->InitShowEnd();
}

void ItemPluginSetBankState(Client& c, int16_t state) {
  if (ItemPluginObject* plugin = Running(c)) plugin->setbankstate(state);
}

void ItemPluginInitShowNext(Client& c, bool on) {
  if (ItemPluginObject* plugin = Running(c)) plugin->InitShowNext(on);
}

void ItemPluginShowGif(Client& c, bool on) {
  if (ItemPluginObject* plugin = Running(c)) plugin->ShowGif(1, on);
}

bool ServePluginRequests(Client& c) {
  SocialState& s = c.social;
  ItemPluginObject* plugin = Running(c);
  // A plug-in that was not running at the start gives true; false is kept for one that stopped
  // during this call.
  if (!plugin) return true;
  const int32_t n = std::min(plugin->CheckSendBuff(), kRequestsPerTick);
  for (int32_t k = 0; k < n; ++k) {
    // Fetched again in each round, because handling the previous request may have stopped the
    // plug-in or removed its object, and the old pointer could then be dangling.
    plugin = Running(c);
    if (!plugin) return false;
    // Set before the call so that the type of the previous request cannot be taken for a new one.
    s.Request.PluginRequestType = -1;
    if (!plugin->GetSendBuff(s.Request)) continue;
    HandleRequest(c, s.Request);
  }
  return Running(c) != nullptr;
}

// The sizes are tested again because callers other than HandleRequest may use this function. The
// label is hidden while it is moved and restyled, and shown once complete.
void ShowPluginLabel(Client& c, const QString& text, const QList<int32_t>& geometry, const QList<int32_t>& style) {
  SocialState& s = c.social;
  MainForm* f = c.display.form;
  if (!f || geometry.size() < 4 || style.size() < 5) return;
  forms::Label& label = *f->LbProp;
  label.SetVisible(false);
  label.Move(geometry[2], geometry[3], geometry[0], geometry[1]);
  label.SetFontSize(style[2]);
  label.SetForeColor(ColourOfBgr(style[3]));
  label.SetAlignment(style[4]);
  label.SetCaption(text);
  label.SetVisible(true);
  label.ZOrder(forms::BringToFront);
  // Entries 0 and 1 are the timer interval and the number of ticks; both must be positive for a
  // timed label. A style starting 500, 6 sets the interval to 500 and the tick pair to {0, 6}. The
  // count is capped at 32767 to fit its 16-bit field.
  if (style[0] > 0 && style[1] > 0 && s.TimerProp) {
    s.TimerProp->SetInterval(style[0]);
    s.PluginLabelTicks = {0, static_cast<int16_t>(std::min(style[1], 32767))};
    s.PluginLabelTimed = -1;
    s.TimerProp->SetEnabled(true);
  }
}

void ShowPluginMessage(Client& c, const QString& text) { ShowChatLine(c, text, 44); }

void Bank_Click(Client& c) {
  if (ItemPluginObject* plugin = Running(c)) plugin->setbankstate(0);
}

void Proponeself_MouseMove(Client& c, double x, double y) {
  SocialState& s = c.social;
  MainForm* f = c.display.form;
  ItemPluginObject* plugin = Running(c);
  if (!f || !plugin || s.VideoRequested) return;
  const forms::Label& area = *f->Proponeself;
  // The position is divided by 15 and truncated before it is compared with the label's size. With
  // a width of 100, x = 1499 gives 99 and is inside, while 1500 gives 100 and is outside.
  if (!(x > 0 && y > 0 && std::trunc(x / 15) < area.Width() && std::trunc(y / 15) < area.Height())) return;
  // Set before the call and kept even if the plug-in declines, so further mouse moves do not ask
  // again until HideItemVideo clears it.
  s.VideoRequested = -1;
  if (plugin->ShowVqxVideo(0, true, 0)) s.VideoShown = 1;
}

// VideoRequested is cleared before the early return, so the next mouse move may ask again even if
// no video was shown. VideoShown holds the video's index plus one: 1 to 4 stand for indexes 0 to
// 3, and 0 for none.
void HideItemVideo(Client& c) {
  SocialState& s = c.social;
  s.VideoRequested = 0;
  if (s.VideoShown < 1 || s.VideoShown > 4) return;
  if (ItemPluginObject* plugin = s.ItemPlugin.get())
    plugin->ShowVqxVideo(static_cast<int16_t>(s.VideoShown - 1), false, 0);
  s.VideoShown = 0;
}

// Chest 0 is only hidden, never unloaded, because MakeChests relies on finding it at the next
// start.
void RemoveChests(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  for (int k = f->ImgProp.UBound(); k >= 1; --k) f->ImgProp.Unload(k);
  HideAndDisable(f->ImgProp(0));
}

// The handlers keep a reference to the client, which must therefore outlive the form's controls.
// The timer is made even when there is no form yet.
void InstallItemPluginControls(Client& c) {
  MakeTimerProp(c);
  MainForm* f = c.display.form;
  if (!f) return;
  f->Bank->Click = [&c] { Bank_Click(c); };
  f->Proponeself->MouseMove = [&c](int, int, double x, double y) { Proponeself_MouseMove(c, x, y); };
  f->ImgProp.OnClick([&c](int k) {
    if (c.up.ChestClicked) c.up.ChestClicked(k);
  });
}
