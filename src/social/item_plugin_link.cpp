/*
 * Guards the client's calls to the item plug-in, so callers need not ask whether one is loaded or
 * running. InitItemPlugin moves ItemPluginState above 0 when the start succeeds, most calls pass
 * only while it stays there, and ShutdownItemPlugin closes the gate again.
 */
#include "social/item_plugin_link.h"

#include "social/item_plugin.h"

#include "state/client.h"
#include "table/main_form.h"

namespace {

ItemPluginObject* Running(Client& c) {
  return c.social.ItemPluginState > 0 ? c.social.ItemPlugin.get() : nullptr;
}

}  // namespace

void ShutdownItemPlugin(Client& c, int16_t code) {
  if (c.social.ItemPluginState <= 0) return;
  // Exit is called while the state still says running; afterwards a repeated shutdown returns at
  // the test above.
  if (ItemPluginObject* plugin = c.social.ItemPlugin.get()) plugin->Exit(code);
  c.social.ItemPluginState = PluginStopped;
  c.social.ItemPluginLoaded = 0;
}

bool InitItemPlugin(Client& c) {
  SocialState& s = c.social;
  // Set on each call, even when the plug-in already runs or is absent.
  c.input.KeyPreview = -1;
  if (s.ItemPluginState > 0) return true;
  if (!s.ItemPlugin) {
    s.ItemPluginState = PluginUnavailable;
    return false;
  }
  const int16_t started = s.ItemPlugin->Start();
  // Any other answer, such as 3, counts as a refusal.
  s.ItemPluginState = started == PluginRunning || started == PluginWithChests ? started : int16_t{PluginStopped};
  return s.ItemPluginState > 0;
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

bool ItemPluginAinit(Client& c, const QString& file) {
  ItemPluginObject* plugin = Running(c);
  return plugin && plugin->Ainit(file);
}

bool ItemPluginSetUserinfo(Client& c, const QString& nickname, const QString& account, uint8_t seatBit, int16_t side,
                           bool hasCredit, uint8_t sex, const QString& bracket, const QString& faceCode) {
  ItemPluginObject* plugin = c.social.ItemPlugin.get();
  // Asks without the running test, so players can be told before Start; with no plug-in the answer
  // is true.
  return !plugin || plugin->SetUserinfo(nickname, account, seatBit, side, hasCredit, sex, bracket, faceCode);
}

void ResetItemsForNewHand(Client& c) {
  SocialState& s = c.social;
  // Later calls in the same hand stop here, so chests shown since then stay visible.
  if (s.ItemsResetDone) return;
  s.ItemsResetDone = -1;
  if (MainForm* f = c.display.form) {
    for (int i = 0; i <= f->ImgProp.UBound(); ++i)
      if (forms::Image* chest = f->ImgProp.Find(i)) {
        chest->SetVisible(false);
        chest->SetEnabled(false);
      }
    f->LbProp->SetCaption(QString());
    f->LbProp->SetVisible(false);
  }
  if (ItemPluginObject* plugin = Running(c)) plugin->InitShowNext(true);
}

void ItemPluginInitShowEnd(Client& c) {
  ResultsState& r = c.results;
  // Emptied even without a running plug-in, so an earlier hand's information cannot remain.
  r.ScoreInfoAmounts.fill(0);
  for (QString& text : r.ScoreInfoTexts) text.clear();
  for (QString& name : r.ScoreInfoNames) name.clear();
  if (ItemPluginObject* plugin = Running(c)) plugin->InitShowEnd();
}

void ItemPluginSetBankState(Client& c, int16_t state) {
  if (ItemPluginObject* plugin = Running(c)) plugin->setbankstate(state);
}

void ItemPluginSetKeyDown(Client& c, int16_t key) {
  // The plug-in may change key, but that alters only this function's copy.
  if (ItemPluginObject* plugin = Running(c)) plugin->SetKeyDown(key);
}
void ItemPluginUpdataMyProp(Client&, bool) {}
void ItemPluginFixBuffPos(Client&) {}
void ItemPluginStep(Client&) {}
