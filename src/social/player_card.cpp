/*
 * Shows nine facts about a seated player in a borderless card and sets the tooltips of the two
 * doubling indicators. InstallPlayerCard hooks the table window's mouse-move events;
 * OpenPlayerCard then builds the card on first use, places it by side and refills it from the
 * seat's PlayerInfo. The single card is kept in the client's social state: hiding keeps the window
 * for the next opening, unloading gives it up. InstallPlayerCard does nothing without
 * display.form, so the table window must exist first.
 */
#include "social/player_card.h"

#include "core/general_helpers.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

// The order is shared with the values array in OpenPlayerCard: entry k labels the fact put into
// Inf[k], so a row is added or moved in both.
const char* const kCaptions[9] = {"玩家昵称", "性    别", "所 在 地", "积    分", "信 用 度",
                                  "登录次数", "掉线次数", "胜场次数", "败场次数"};

}  // namespace

void InformationDeleter::operator()(InformationForm* form) const { delete form; }

InformationForm::InformationForm() {
  SetBorderless(true);
  setWindowFlag(Qt::Tool, true);
  resize(220, 330);
  SetPicture(DesignPicture("card.gif"));
  // Rows are 32 pixels apart from y 40, so row 8 starts at 296 in the window's 330.
  for (int k = 0; k < 9; ++k) {
    auto* caption = new forms::Label(this);
    caption->SetFontName(QStringLiteral("隶书"));
    caption->SetFontSize(14.25);
    caption->SetFontBold(true);
    caption->SetBackStyle(forms::BackTransparent);
    caption->SetAutoSize(true);
    caption->SetCaption(QString::fromUtf8(kCaptions[k]));
    caption->Move(k == 0 ? 22 : 24, 40 + 32 * k);
    Captions[static_cast<size_t>(k)] = caption;
    auto* value = new forms::Label(this);
    value->SetAutoSize(true);
    value->SetFontSize(12);
    value->SetBackStyle(forms::BackTransparent);
    value->Move(128, 40 + 32 * k);
    Inf[static_cast<size_t>(k)] = value;
  }
}

void OpenPlayerCard(Client& c, int side) {
  MainForm* f = c.display.form;
  if (!f || side < 0 || side > 3) return;
  SocialState& s = c.social;
  // A visible card is not refilled for another side; it has to be hidden before a different seat's
  // facts can appear.
  if (s.Information && s.Information->isVisible()) return;
  const PlayerInfo& p = c.seating.SeatInfo[static_cast<size_t>(side)];
  if (p.Nickname.isEmpty()) return;
  if (!s.Information) {
    s.Information.reset(new InformationForm);
    s.Information->SetAlpha(200);
  }
  InformationForm& card = *s.Information;
  // The card is a top-level window, so Pic1's corner inside the table window is shifted by that
  // window's own position.
  const QPoint pic = f->Pic1->mapTo(f, QPoint(0, 0)) + f->pos();
  // Sides 1, 2 and 3 start at zero, one and two thirds of the width: with w = 900, side 3 gives
  // round(2 * 900) / 3 = 600.
  const double w = f->Pic1->Width(), h = f->Pic1->Height();
  if (side == 0)
    card.move(pic.x(), static_cast<int>(pic.y() + (c.display.ScaleX < 1.0f ? 0.3 : 0.42) * h));
  else
    card.move(pic.x() + static_cast<int>(std::round((side - 1) * w)) / 3, static_cast<int>(pic.y() + 0.11 * h));
  const std::array<QString, 9> values = {p.Nickname,
                                         p.Sex != 0 ? QStringLiteral("男") : QStringLiteral("女"),
                                         p.PlayerLocation,
                                         BoardNumber(static_cast<double>(p.Points)),
                                         BoardNumber(static_cast<double>(p.Credit)),
                                         QString::number(p.Logins),
                                         QString::number(p.Drops),
                                         QString::number(p.Wins),
                                         QString::number(p.Losses)};
  for (size_t k = 0; k < values.size(); ++k) card.Inf[k]->SetCaption(values[k]);
  card.show();
}

void HidePlayerCard(Client& c) {
  if (c.social.Information) c.social.Information->hide();
}

void UnloadPlayerCard(Client& c) { forms::UnloadWindow(c.social.Information); }

void DiceDoubling_MouseMove(Client& c) {
  MainForm* f = c.display.form;
  // With a value of 0 the tooltips keep their last text.
  if (!f || c.hand.DiceDoubling == 0) return;
  const QString tip = QStringLiteral("骰子加倍 ×") + f->lblDifen->Caption();
  f->imgBeishu->SetToolTipText(tip);
  f->lblDifen->SetToolTipText(tip);
}

void WealthDoubling_MouseMove(Client& c) {
  MainForm* f = c.display.form;
  if (!f || c.outcome.WealthValue == 0) return;
  const QString tip = QStringLiteral("财富加倍 ×") + f->lbwealth->Caption();
  f->Imgwealth->SetToolTipText(tip);
  f->lbwealth->SetToolTipText(tip);
}

void InstallPlayerCard(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  // The handlers hold the Client by reference, so it must outlive them.
  const auto open = [&c](int side, int, int, double, double) { OpenPlayerCard(c, side); };
  f->Tou.OnMouseMove(open);
  f->Cash.OnMouseMove(open);
  f->Level.OnMouseMove(open);
  f->Nid.OnMouseMove(open);
  const auto dice = [&c](int, int, double, double) { DiceDoubling_MouseMove(c); };
  const auto wealth = [&c](int, int, double, double) { WealthDoubling_MouseMove(c); };
  f->imgBeishu->MouseMove = dice;
  f->lblDifen->MouseMove = dice;
  f->Imgwealth->MouseMove = wealth;
  f->lbwealth->MouseMove = wealth;
}
