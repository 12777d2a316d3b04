/*
 * Runs the chest pick from the first chests shown to the start of the coin count-up.
 * StartChestPick lays out the chests and arms the countdown, which ends in OpenChest through a
 * click or through the time running out. OpenChest flies the chosen chests to the middle and
 * starts TimerProp, whose ticks do the counting; AnimateChest is used again afterwards for the
 * rewards. The state lives in c.social, where -1 in ChestPicks means no pick and -1 in a running
 * flag means on. Moves wait while events are handled, so controls are looked up again after them.
 */
#include "results/chest_pick.h"

#include <QImage>
#include <QtDebug>
#include <cmath>

#include "plugin/item_plugin_link.h"
#include "results/coin_count_up.h"
#include "results/item_plugin_step.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

constexpr int kChests = 15;
constexpr int kTicksPerSecond = 20;
const QString kPickPrompt = QStringLiteral("请选择一个宝箱打开");

// ScoreInfoNames holds names at 0..3 and item lines at 4..7, so the items of side 2 are at index
// 6.
QString ItemLines(const Client& c, int side) { return c.results.ScoreInfoNames[size_t(4 + side)]; }
bool TakesPart(const Client& c, int side) {
  return !c.results.ScoreInfoNames[size_t(side)].isEmpty() || !ItemLines(c, side).isEmpty();
}

// Null without a main form or for an index outside 0..14, so callers must test the result.
forms::Image* Chest(Client& c, int k) {
  MainForm* f = c.display.form;
  if (!f || k < 0 || k >= kChests) return nullptr;
  return f->ImgProp.Find(k);
}

void HideAndDisable(forms::Image& chest) {
  chest.SetVisible(false);
  chest.SetEnabled(false);
}

int32_t Nearest(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

void ShowChest(Client& c, int k, bool clickable) {
  forms::Image* chest = Chest(c, k);
  if (!chest) return;
  const ChestLayout& l = c.social.Chests;
  chest->SetPicture(QImage::fromData(l.ChestPicture), -1);
  chest->Move(l.ChestPositions[size_t(k)][0], l.ChestPositions[size_t(k)][1], l.ChestSize[0], l.ChestSize[1]);
  chest->SetVisible(true);
  chest->SetEnabled(clickable);
  chest->ZOrder(forms::BringToFront);
}

void ShowPrompt(Client& c, const QString& prompt) {
  MainForm* f = c.display.form;
  if (!f) return;
  const ChestLayout& l = c.social.Chests;
  forms::Label& label = *f->LbProp;
  // Each display column counts as 14 units: a prompt 18 columns wide gets a width of 252 and
  // starts 126 left of the centre.
  const double w = 14.0 * TextDisplayWidth(prompt);
  label.SetAlignment(forms::AlignCenter);
  label.Move(l.CoinLabelCentre[0] - w / 2, l.CoinLabelCentre[1], w, 50);
  // The 5 matches the value StartChestPick gives ChestPickCountdown; later captions come from
  // ChestCountdownStep.
  label.SetCaption(prompt + QStringLiteral("\r\n5"));
  label.SetForeColor(QColor(255, 0, 0));
  label.SetVisible(true);
  label.ZOrder(forms::BringToFront);
}

void SetCaption(Client& c, const QString& text) {
  if (MainForm* f = c.display.form) f->LbProp->SetCaption(text);
}

}  // namespace

// Rounding makes the ends rarer: 0 comes only from products up to 0.5, while 1 covers the full
// unit from 0.5 to 1.5.
int16_t RandomChest(Client& c) { return static_cast<int16_t>(std::nearbyint(c.platform.random.Uniform() * 4)); }

void StartChestPick(Client& c) {
  SocialState& s = c.social;
  SetCaption(c, QString());
  s.ChestPicks = {-1, -1, -1, -1};
  int first = 0;
  while (first < 4 && !TakesPart(c, first)) ++first;
  // With nobody taking part there is nothing to open, so the hand board follows at once and the
  // countdown is not started.
  if (first == 4) {
    ShowItemHandBoard(c);
    ItemPluginInitShowNext(c, false);
    return;
  }
  if (first == 0) {
    for (int k = 0; k < 5; ++k) ShowChest(c, k, s.ItemPluginState == PluginWithChests);
    ShowPrompt(c, kPickPrompt);
  } else {
    // Groups of five are packed without gaps. If only sides 1 and 3 take part, side 1 gets chests
    // 0..4 and side 3 gets 5..9, where a random 2 makes its pick 7.
    int g = 0;
    for (int j = 1; j <= 3; ++j) {
      if (!TakesPart(c, j)) continue;
      for (int k = 5 * g; k < 5 * g + 5; ++k) ShowChest(c, k, false);
      s.ChestPicks[size_t(j)] = static_cast<int16_t>(5 * g + RandomChest(c));
      ++g;
    }
    ShowPrompt(c, QStringLiteral("请等待其他玩家打开宝箱"));
  }
  s.PluginLabelTimed = 0;
  s.ChestPickRunning = -1;
  s.ChestPickTicks = 0;
  s.ChestPickCountdown = 5;
}

void ChestCountdownStep(Client& c) {
  SocialState& s = c.social;
  // Only every twentieth tick, once a second, goes past this line.
  if (++s.ChestPickTicks < kTicksPerSecond) return;
  s.ChestPickTicks = 0;
  --s.ChestPickCountdown;
  // The click has already called OpenChest, so the countdown only has to stop.
  if (s.ChestChosen) {
    s.ChestPickRunning = 0;
    return;
  }
  const QString count = QStringLiteral("\r\n") + QString::number(s.ChestPickCountdown);
  if (c.results.ScoreInfoAmounts[0] > 0 || !ItemLines(c, 0).isEmpty()) {
    SetCaption(c, kPickPrompt + count);
    if (s.ChestPickCountdown > 0) return;
    // Switched off before OpenChest, which waits during the chest's flight, so the countdown is
    // not still on in that time.
    s.ChestPickRunning = 0;
    OpenChest(c, RandomChest(c));
  } else {
    SetCaption(c, QStringLiteral("请等待玩家打开宝箱") + count);
    // Waiting for others ends at 2, three seconds after the start, while the local player has the
    // full five.
    if (s.ChestPickCountdown > 2) return;
    s.ChestPickRunning = 0;
    OpenChest(c, -1);
  }
}

void ImgProp_Click(Client& c, int chest) {
  SocialState& s = c.social;
  if (s.ItemPluginState != PluginWithChests) {
    RemoveChests(c);
    return;
  }
  if (s.ChestChosen || chest < 0 || chest >= kChests) return;
  // Set before the animation starts, so a second click handled during its waits is ignored.
  s.ChestChosen = -1;
  OpenChest(c, static_cast<int16_t>(chest));
}

// Opens the local pick, or with -1 each stored pick of the other sides, one flight after another.
// The timer is enabled last, when the step count and the label are ready for its first tick.
void OpenChest(Client& c, int16_t pick) {
  SocialState& s = c.social;
  if (pick != -1) {
    s.ChestPicks[0] = pick;
    AnimateChest(c, pick, true, 0);
  } else {
    for (size_t j = 1; j <= 3; ++j)
      if (s.ChestPicks[j] != -1) AnimateChest(c, s.ChestPicks[j], true, 0);
  }
  for (int16_t k : s.ChestPicks)
    if (forms::Image* chest = k != -1 ? Chest(c, k) : nullptr) HideAndDisable(*chest);
  if (s.ItemPluginState == PluginWithChests) ItemPluginShowGif(c, true);
  const ChestLayout& l = c.social.Chests;
  // An interval or a step count below 1 would never tick or would divide by zero.
  if (s.TimerProp) s.TimerProp->SetInterval(std::max<int>(1, l.CountUpTiming[0]));
  s.CountUpStep = 0;
  s.CountUpRunning = -1;
  s.PluginLabelTimed = 0;
  s.CountUpSteps = std::max<int16_t>(1, l.CountUpTiming[1]);
  // Preparing the label divides the amounts by CountUpSteps, so the step count must be set before
  // this call.
  UpdateCoinLabel(c, -1);
  if (s.TimerProp) s.TimerProp->SetEnabled(true);
}

// Has two phases on the same image control. Opening flies the chest to the open point and hides
// it; otherwise the control takes the reward picture at that point and flies to the target of the
// given side.
void AnimateChest(Client& c, int16_t chest, bool opening, int16_t side) {
  forms::Image* image = Chest(c, chest);
  if (!image || side < 0 || side > 3) return;
  const ChestLayout& l = c.social.Chests;
  if (opening) {
    image->SetEnabled(false);
    // Integer division finds the first chest of the group: chest 7 gives 5, so the others among
    // 5..9 are hidden.
    const int group = chest / 5 * 5;
    for (int k = group; k < group + 5; ++k)
      if (forms::Image* other = k != chest ? Chest(c, k) : nullptr; other && other->Visible()) HideAndDisable(*other);
    // The open point is a centre, while Move takes the left and top: centre 400 and width 60 give
    // left 370.
    MoveInSteps(c, Nearest(image->Left()), Nearest(image->Top()), Nearest(l.ChestOpenPoint[0] - l.ChestSize[0] / 2.0),
                Nearest(l.ChestOpenPoint[1] - l.ChestSize[1] / 2.0), chest);
    if (forms::Image* still = Chest(c, chest)) still->SetVisible(false);
    return;
  }
  image->SetPicture(QImage::fromData(l.RewardPicture), -1);
  image->Move(l.ChestOpenPoint[0] - l.RewardSize[0] / 2.0, l.ChestOpenPoint[1] - l.RewardSize[1] / 2.0,
              l.RewardSize[0], l.RewardSize[1]);
  image->SetVisible(true);
  MoveInSteps(c, Nearest(image->Left()), Nearest(image->Top()), l.RewardTargets[size_t(side)][0],
              l.RewardTargets[size_t(side)][1], chest);
}

// Each position is computed from the start, so rounding does not build up: from 100 to 200 the
// stops are 120, 140, 160, 180 and 200.
bool MoveInSteps(Client& c, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t chest) {
  const float dx = static_cast<float>(x1 - x0) / 5.0f;
  const float dy = static_cast<float>(y1 - y0) / 5.0f;
  for (int i = 1; i <= 5; ++i) {
    // The chest is looked up at each step: events handled while waiting may have removed it.
    forms::Image* image = Chest(c, chest);
    if (!image) return false;
    image->Move(x0 + i * dx, y0 + i * dy);
    WaitMilliseconds(c, 37);
  }
  return true;
}

void WaitMilliseconds(Client& c, int16_t ms) {
  const int64_t start = c.clock().NowMs();
  platform::WaitWhile(c.clock(), [&] { return c.clock().NowMs() - start < ms; });
}
