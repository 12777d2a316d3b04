/*
 * Keeps one chat window, made on first demand and then hidden and shown again rather than rebuilt,
 * so its lines survive. Clicks on the table's chat label and system lines toggle it, and its own
 * title strip hides it. Alt and C typed in its list also hide it, through flags shared with the
 * table.
 */
#include "social/chat_window.h"

#include "social/key_hook.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

constexpr int kKeyAlt = 18;
constexpr int kKeyC = 67;

}  // namespace

void TalkFormDeleter::operator()(TalkForm* form) const { delete form; }

TalkForm::TalkForm() {
  SetCaption(QStringLiteral("聊天"));
  SetBorderless(true);
  setWindowFlag(Qt::Tool, true);  // not in the task bar
  MoveTwips(0, 0, 4785, 2715);
  SetPicture(DesignPicture("chat_window.gif"));
  Text1 = new forms::ListBox(this);
  Text1->Move(forms::TwipsToPixels(120), forms::TwipsToPixels(240), forms::TwipsToPixels(4575),
              forms::TwipsToPixels(2370));
  Label1 = new forms::Label(this);
  Label1->Move(forms::TwipsToPixels(120), 0, forms::TwipsToPixels(4575), forms::TwipsToPixels(255));
  Label1->SetBackStyle(forms::BackTransparent);
  Label1->SetMousePointer(forms::PointerCustom);
}

TalkForm& ChatWindow(Client& c) {
  SocialState& s = c.social;
  if (!s.Talk) {
    s.Talk.reset(new TalkForm);
    s.TalkWindow = s.Talk.get();
    TalkForm& t = *s.Talk;
    t.SetAlpha(200);
    if (MainForm* f = c.display.form) t.move(static_cast<int>(0.3 * f->width()), static_cast<int>(0.66 * f->height()));
    t.Label1->Click = [&c] { HideChatWindow(c); };
    // False leaves the key to the list, so its own scrolling keys still work.
    new KeyHook(t.Text1, [&c](QKeyEvent* e) {
      Talk_Text1_KeyDown(c, KeyCodeOf(e));
      return false;
    });
    t.hide();
  }
  return *s.Talk;
}

// Offsets are added to the window's position plus the picture's, since the pop-up is placed in
// screen coordinates. On a picture 1024 wide at left 8 in a window at 0, x is 0 + 8 + 307 = 315.
void PlaceOverTable(Client& c, QWidget& popup) {
  const MainForm* f = c.display.form;
  if (!f) return;
  const forms::PictureBox& pic = *f->Pic1;
  // ScaleX and ScaleY are below 1 together: the small layout.
  if (c.display.ScaleY < 1.0f)
    popup.move(static_cast<int>(f->x() + pic.Left() + 0.27 * f->width()),
               static_cast<int>(f->y() + pic.Top() + 0.6 * f->height()));
  else
    popup.move(static_cast<int>(f->x() + pic.Left() + 0.3 * pic.Width()),
               static_cast<int>(f->y() + pic.Top() + 0.66 * pic.Height()));
}

void ShowChatWindow(Client& c) {
  TalkForm& t = ChatWindow(c);
  PlaceOverTable(c, t);
  t.SetTopmost(true);
  t.show();
}

void HideChatWindow(Client& c) {
  if (c.social.Talk) c.social.Talk->hide();
}

void ToggleChatWindow(Client& c) {
  if (c.social.Talk && c.social.Talk->isVisible())
    HideChatWindow(c);
  else
    ShowChatWindow(c);
}

// C sets its flag without needing Alt first, and Alt leaves that flag alone, so either order
// completes the pair. Any other key clears both: Alt, X, C ends at {0, 1} and returns false.
bool ChatKeySequenceDone(Client& c, int keyCode) {
  std::array<int16_t, 2>& k = c.social.ChatKeyState;
  if (keyCode == kKeyAlt) {
    k[0] = 1;
  } else {
    k[1] = keyCode == kKeyC ? 1 : 0;
    if (keyCode != kKeyC) k[0] = 0;
  }
  if (k[0] == 1 && k[1] == 1) {
    k = {0, 0};
    return true;
  }
  return false;
}

void Talk_Text1_KeyDown(Client& c, int keyCode) {
  if (ChatKeySequenceDone(c, keyCode)) HideChatWindow(c);
}

void InstallChatWindow(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  f->Lbchat->Click = [&c] { ToggleChatWindow(c); };
  f->Sysmsg.OnClick([&c](int) { ToggleChatWindow(c); });
}
