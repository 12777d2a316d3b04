/*
 * Reacts to loading and failure events of the two web panels. A loaded notice page is placed over
 * Bird and shown, while a failure hides its panel and sets NoticePanelFailed, which blocks later
 * showings.
 */
#include "social/web_panel_events.h"

#include "state/client.h"
#include "table/main_form.h"

void WebBrowser1_DocumentComplete(Client& c) {
  MainForm* f = c.display.form;
  if (!f || c.social.NoticePanelFailed) return;
  f->WebBrowser1->SetTop(f->Bird->Top() + 2);
  f->WebBrowser1->SetLeft(f->Bird->Left() + 2);
  f->WebBrowser1->ZOrder(forms::BringToFront);
  f->WebBrowser1->SetVisible(true);
}

void WebBrowser1_NavigateError(Client& c) {
  if (MainForm* f = c.display.form) f->WebBrowser1->SetVisible(false);
  // Recorded even without a table window, so that a completion event following the error cannot
  // bring the panel back.
  c.social.NoticePanelFailed = -1;
}

void WebBrowser2_NavigateError(Client& c) {
  if (MainForm* f = c.display.form) f->WebBrowser2->SetVisible(false);
}

void InstallWebPanelEvents(Client& c, platform::WebPanels& panels) {
  panels.DocumentComplete = [&c](platform::WebPanel panel) {
    // The other panel's completion needs no action here; only its errors are handled.
    if (panel == platform::WebPanel::Notice) WebBrowser1_DocumentComplete(c);
  };
  panels.NavigateError = [&c](platform::WebPanel panel) {
    if (panel == platform::WebPanel::Notice)
      WebBrowser1_NavigateError(c);
    else
      WebBrowser2_NavigateError(c);
  };
}
