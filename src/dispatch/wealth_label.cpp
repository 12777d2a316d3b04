/*
 * Shows one wealth figure on the table, taken from WealthValue or from the smallest positive entry
 * of WealthPerSeat, as the caller's form decides. A WealthValue of 0 hides the label and its
 * picture whatever the form, so callers must update both values before the call.
 */
#include "dispatch/wealth_label.h"

#include "core/general_helpers.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

double SizeByLength(const QString& caption) { return caption.trimmed().size() <= 4 ? 16 : 13; }

}  // namespace

void UpdateWealthLabel(Client& c, WealthForm form) {
  MainForm* f = c.display.form;
  if (!f) return;
  const OutcomeState& d = c.outcome;
  if (d.WealthValue == 0) {
    f->lbwealth->SetVisible(false);
    f->Imgwealth->SetVisible(false);
    return;
  }
  const int32_t smallest = SmallestPositive(d.WealthPerSeat);
  const bool small = c.display.ScaleX < 1.0f;
  QString caption;
  double size = 0;
  switch (form) {
    case WealthForm::TableInfo:
      // A negative WealthValue passes the zero test above and is shown as 1.
      caption = QString::number(d.WealthValue < 1 ? 1 : d.WealthValue);
      size = SizeByLength(caption);
      break;
    case WealthForm::OutOfCoins:
      caption = QString::number(smallest);
      size = smallest < 100 ? (small ? 15 : 16) : (small ? 11 : 12);
      break;
    case WealthForm::PlayerLeft:
      caption = QString::number(smallest < 10 ? 1 : smallest);
      size = SizeByLength(caption);
      break;
    case WealthForm::SeatFull:
      caption = QString::number(smallest);
      size = SizeByLength(caption);
      break;
    case WealthForm::SeatShort:
      caption = QString::number(smallest);
      break;
  }
  f->lbwealth->SetCaption(caption);
  // SeatShort leaves size at 0 and so keeps the font of the last update.
  if (size > 0) f->lbwealth->SetFontSize(size);
  f->lbwealth->SetVisible(true);
  f->Imgwealth->SetVisible(true);
}
