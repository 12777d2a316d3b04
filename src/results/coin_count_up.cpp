/*
 * Counts the won coins up in a label and then hands over to the hand board. UpdateCoinLabel(-1)
 * prepares names, increments and label size, and must run after CountUpSteps is set to at least 1.
 * Each TimerProp_Timer tick then shows one step, until the last one writes the exact amounts and
 * starts the rewards' flight. Progress is kept in c.social, while names, amounts and item lines
 * come from c.results.
 */
#include "results/coin_count_up.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/general_helpers.h"
#include "platform/clock.h"
#include "plugin/item_plugin_link.h"
#include "results/chest_pick.h"
#include "results/hand_result.h"
#include "results/item_plugin_step.h"
#include "social/chat_line.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

const QString kCoins = QStringLiteral("金币");
const QString kLineBreak = QStringLiteral("\r\n");

// The item lines of a side arrive in one string separated by '|'.
QStringList Items(const QString& lines) { return lines.split(QChar('|')); }

// Resets the running totals and sizes the label for the final text, so it need not change size
// while counting.
void PrepareLabel(Client& c) {
  SocialState& s = c.social;
  const ResultsState& r = c.results;
  s.CountUpWidestName = 0;
  for (size_t i = 0; i < 4; ++i) {
    s.CountUpNames[i] = r.ScoreInfoNames[i];
    s.CountUpWidestName = std::max(s.CountUpWidestName, TextDisplayWidth(s.CountUpNames[i]));
  }
  s.CountUpIncrements = {};
  s.CountUpShown = {};
  int lines = 0;
  double largest = 0;
  int16_t widestItem = 0;
  for (size_t i = 0; i < 4; ++i) {
    if (r.ScoreInfoAmounts[i] > 0) {
      largest = std::max(largest, r.ScoreInfoAmounts[i]);
      // The amount added at each step: 1000 over 20 steps gives 50.
      s.CountUpIncrements[i] = static_cast<float>(r.ScoreInfoAmounts[i] / s.CountUpSteps);
      lines += 2;
    }
    if (!r.ScoreInfoNames[4 + i].isEmpty())
      for (const QString& item : Items(r.ScoreInfoNames[4 + i])) {
        widestItem = std::max(widestItem, TextDisplayWidth(item));
        ++lines;
      }
  }
  // A positive amount counts as two lines and an item as one, so one amount with one item gives 3
  // lines and a height of 90. The height is never below 50.
  const double height = lines <= 2 ? 50 : 30.0 * lines;
  s.CountUpAmountWidth = static_cast<int16_t>(BoardNumber(largest).size());
  // With a name of 8 columns, an amount of 4 and an item of 10, the larger of 12 and 10 plus 4
  // gives 16 columns, a width of 224.
  const double width = 14.0 * (std::max<int>(s.CountUpAmountWidth + s.CountUpWidestName, widestItem) + 4);
  MainForm* f = c.display.form;
  // The totals are already set at this point, so counting goes on even without a main form.
  if (!f) return;
  forms::Label& label = *f->LbProp;
  label.SetCaption(QString());
  label.Move(s.Chests.CoinLabelCentre[0] - width / 2, s.Chests.CoinLabelCentre[1], width, height);
  label.SetAlignment(forms::AlignCenter);
  label.SetForeColor(QColor(255, 255, 0));
  label.SetVisible(true);
  label.ZOrder(forms::BringToFront);
}

// The plug-in's amounts are doubles of any size, infinite or NaN included: a shown amount is held
// to what a 64-bit count takes, so its conversion is defined for every value.
long long ShownWhole(double amount) {
  constexpr double kLargest = 9223372036854774784.0;  // the largest double below 2^63
  // NaN is tested first because clamp would pass it through, and converting it to an integer is
  // undefined.
  if (std::isnan(amount)) return 0;
  return static_cast<long long>(std::nearbyint(std::clamp(amount, -kLargest, kLargest)));
}

// Shows the total before adding the increment, so the count starts at 0. For 1000 in 20 steps,
// step 2 shows 50 and step 19 shows 900; the full amount is left to FinalText.
QString StepText(Client& c) {
  SocialState& s = c.social;
  QStringList lines;
  for (size_t i = 0; i < 4; ++i) {
    if (c.results.ScoreInfoAmounts[i] == 0) continue;
    const long long shown = ShownWhole(s.CountUpShown[i]);
    lines.append(s.CountUpNames[i] + PadLeft(QString::number(shown), s.CountUpAmountWidth) + kCoins);
    s.CountUpShown[i] += s.CountUpIncrements[i];
  }
  return lines.join(kLineBreak);
}

// Uses the amounts themselves, not the running sums, so float rounding does not reach the final
// figures. It also writes each line to the chat window and the whole text as a system line, so it
// must run once per count-up.
QString FinalText(Client& c) {
  SocialState& s = c.social;
  const ResultsState& r = c.results;
  QStringList lines;
  const auto add = [&c, &lines](const QString& line) {
    lines.append(line);
    AddWrappedLines([&c](const QString& item) { AddChatWindowLine(c, item); }, line, 44);
  };
  for (size_t i = 0; i < 4; ++i) {
    if (r.ScoreInfoAmounts[i] != 0)
      add(s.CountUpNames[i] + PadLeft(BoardNumber(r.ScoreInfoAmounts[i]), s.CountUpAmountWidth) + kCoins);
    if (!r.ScoreInfoNames[4 + i].isEmpty())
      for (const QString& item : Items(r.ScoreInfoNames[4 + i])) add(item);
  }
  const QString text = lines.join(kLineBreak);
  PushSystemLine(c, text);
  s.CountUpIncrements = {};
  s.CountUpShown = {};
  return text;
}

void ShowCaption(Client& c, const QString& text) {
  if (MainForm* f = c.display.form) {
    f->LbProp->SetCaption(text);
    f->LbProp->ZOrder(forms::BringToFront);
  }
}

void HideLabel(Client& c) {
  if (MainForm* f = c.display.form) f->LbProp->SetVisible(false);
}

// The last tick of the count-up: the final amounts, the rewards' flight, the board.
void FinishCountUp(Client& c) {
  SocialState& s = c.social;
  // The running flag is cleared before the flights and sleeps below, so the count-up is already
  // over during them.
  s.CountUpRunning = 0;
  s.CountUpStep = 0;
  UpdateCoinLabel(c, s.CountUpSteps);
  ItemPluginShowGif(c, false);
  // A local pick flies to side 0. Otherwise each stored pick flies to the side that owns it.
  if (s.ChestPicks[0] != -1) {
    AnimateChest(c, s.ChestPicks[0], false, 0);
  } else {
    for (int16_t j = 1; j <= 3; ++j)
      if (s.ChestPicks[size_t(j)] != -1) AnimateChest(c, s.ChestPicks[size_t(j)], false, j);
  }
  platform::SleepSeconds(c.clock(), 1);
  ShowItemHandBoard(c);
  if (s.ItemPluginState <= 0) return;
  ItemPluginInitShowNext(c, false);
  platform::SleepSeconds(c.clock(), 1);
  HideLabel(c);
}

}  // namespace

// Counts one column for a single-byte character and two for any other: two of each make 6. A
// surrogate pair is tested as one character, so it is not counted twice, and the result is capped
// to fit 16 bits.
int16_t TextDisplayWidth(const QString& text) {
  int width = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    width += IsSingleByteChar(text.mid(i, length)) ? 1 : 2;
    i += length;
  }
  return static_cast<int16_t>(std::min(width, 32767));
}

// Steps from 1 to CountUpSteps - 1 show running totals and CountUpSteps shows the final text;
// other values, 0 included, do nothing. With a single step the first tick goes straight to the
// final text.
void UpdateCoinLabel(Client& c, int16_t step) {
  if (step == -1)
    PrepareLabel(c);
  else if (step >= 1 && step < c.social.CountUpSteps)
    ShowCaption(c, StepText(c));
  else if (step == c.social.CountUpSteps)
    ShowCaption(c, FinalText(c));
}

void TimerProp_Timer(Client& c) {
  SocialState& s = c.social;
  if (!s.TimerProp) return;
  platform::TimerControl& timer = *s.TimerProp;
  // The timer is stopped on entry and started again only on the paths that continue, so it does
  // not fire during the waits in FinishCountUp.
  timer.SetEnabled(false);
  // A timed label is counted only while no count-up runs. When PluginLabelTicks[0] reaches the
  // limit in [1], the label is hidden and the timer stays off.
  if (s.PluginLabelTimed && !s.CountUpRunning) {
    if (++s.PluginLabelTicks[0] == s.PluginLabelTicks[1]) {
      if (MainForm* f = c.display.form) {
        f->LbProp->SetCaption(QString());
        f->LbProp->SetVisible(false);
      }
      s.PluginLabelTicks[0] = 0;
      s.PluginLabelTimed = 0;
    } else {
      timer.SetEnabled(true);
    }
    return;
  }
  if (!s.CountUpRunning) {
    timer.SetEnabled(true);
    return;
  }
  // With 20 steps, ticks 1 to 19 update the label and tick 20 falls through to the finish, leaving
  // the timer stopped.
  if (++s.CountUpStep < s.CountUpSteps) {
    UpdateCoinLabel(c, s.CountUpStep);
    timer.SetEnabled(true);
    return;
  }
  FinishCountUp(c);
}
