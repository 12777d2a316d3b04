/*
 * Turns typing in the chat box into chat commands, plain or whispered. A portrait click puts a
 * whisper prefix into the box and remembers the target; Enter builds the line, clears box and
 * prefix, and sends. The prefix lives both as text in the box and in WhisperPrefix, so sending, a
 * new click and Backspace each have to deal with the two together. ChatAllowed is -1 while Enter
 * may send and 0 until TimerChat fires.
 */
#include "social/chat_send.h"

#include <QFocusEvent>

#include "net/packet_codec.h"
#include "social/chat_line.h"
#include "social/chat_window.h"
#include "social/key_hook.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyBackspace = 8;
constexpr int kChatLockMs = 800;
const QString kTooFast = QStringLiteral("（发送消息太快！）");

// Blanks only, as the line format counts them (not tabs or other white space).
QString TrimBlanks(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && text[b] == QLatin1Char(' ')) ++b;
  while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
  return text.mid(b, e - b);
}

QString TrimTrailingBlanks(const QString& text) {
  qsizetype e = text.size();
  while (e > 0 && text[e - 1] == QLatin1Char(' ')) --e;
  return text.left(e);
}

// Removes the first occurrence of what from text; the text on both sides of it stays. The prefix
// is cut where it stands rather than as the box's first characters: text typed in front of it
// (the caret moved home) would otherwise be lost and the prefix's tail sent in its place.
QString RemoveFirst(const QString& text, const QString& what) {
  const qsizetype at = what.isEmpty() ? -1 : text.indexOf(what, 0, Qt::CaseSensitive);
  return at < 0 ? text : text.left(at) + text.mid(at + what.size());
}

class FocusHook final : public QObject {
 public:
  // The target is the parent and so deletes the hook; the filter only notes focus and lets each
  // event through.
  FocusHook(QObject* target, Client& c) : QObject(target), c_(c) { target->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn) c_.social.ChatFocused = -1;
    if (e->type() == QEvent::FocusOut) c_.social.ChatFocused = 0;
    return false;
  }

 private:
  Client& c_;
};

}  // namespace

bool TakeWhisperPrefix(const Client& c, const QString& box, QString& message) {
  const QString& prefix = c.social.WhisperPrefix;
  // An empty prefix is contained in every string, so it is ruled out first; otherwise each plain
  // line would count as a whisper.
  if (prefix.isEmpty() || !box.contains(prefix, Qt::CaseSensitive)) return false;
  message = RemoveFirst(box, prefix);
  return true;
}

QString ChatLineSays(Client& c, const QString& message, bool whisper) {
  const QString& nickname = c.seating.SeatInfo[0].Nickname;
  // With nickname A and prefix "你对B说: ", dropping the first character gives "A对B说: " before the
  // message.
  if (whisper) return nickname + c.social.WhisperPrefix.mid(1) + message;
  return nickname + QStringLiteral("说道: ") + message;
}

void SendChatBoxLine(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  CommandRecord cmd;
  cmd.Command = CmdChat;
  cmd.Seat = c.table.SeatTable[0].SeatBit;
  const QString box = f->Chat->Text();
  const QString trimmed = TrimBlanks(box);
  // The prefix ends in a blank that trimming took from the box, so it loses its own before the
  // comparison.
  if (trimmed.isEmpty() || trimmed == TrimTrailingBlanks(c.social.WhisperPrefix)) return;
  QString message;
  if (TakeWhisperPrefix(c, box, message)) {
    cmd.Params[1] = c.social.WhisperTarget;
    c.connection.ChatText = ChatLineSays(c, message, true);
  } else {
    c.connection.ChatText = ChatLineSays(c, box, false);
  }
  // Only now, since TakeWhisperPrefix and ChatLineSays both read the prefix.
  c.social.WhisperPrefix.clear();
  f->Chat->SetText(QString());
  SendCommand(c, cmd);
}

bool Chat_KeyPress(Client& c, int keyCode) {
  c.platform.random.Seed(static_cast<uint32_t>(c.clock().TimeOfDay().msecsSinceStartOfDay() / 1000));
  MainForm* f = c.display.form;
  if (!f) return false;
  forms::ListBox& list = *ChatWindow(c).Text1;
  if (list.ListCount() > 100) list.Clear();
  SocialState& s = c.social;
  if (keyCode == kKeyEnter) {
    if (c.connection.WatchMode) return true;
    // Enter arms the lock even when the box turns out to hold nothing to send.
    if (s.ChatAllowed == -1) {
      s.ChatAllowed = 0;
      if (s.TimerChat) s.TimerChat->SetEnabled(true);
      SendChatBoxLine(c);
    } else if (!f->Chat->Text().isEmpty()) {
      AddChatWindowLine(c, kTooFast);
      f->Chat->SetText(QString());
    }
    return true;
  }
  // The key arrives before the box changes, so the text saved here is still whole. With a
  // 6-character prefix, a caret at 6 would eat into the prefix and marks it for Chat_Change to
  // cut; at 7 only the message shrinks.
  if (keyCode == kKeyBackspace && !s.WhisperPrefix.isEmpty()) {
    s.TextBeforeBackspace = f->Chat->Text();
    if (f->Chat->cursorPosition() <= s.WhisperPrefix.size()) s.PrefixCutPending = -1;
  }
  return false;
}

void TimerChat_Timer(Client& c) {
  if (c.social.TimerChat) c.social.TimerChat->SetEnabled(false);
  c.social.ChatAllowed = -1;
}

void Tou_Click(Client& c, int side) {
  MainForm* f = c.display.form;
  if (!f || c.hand.TableInputEnabled == 0 || side < 1 || side > 3) return;
  const QString& nickname = c.seating.SeatInfo[static_cast<size_t>(side)].Nickname;
  if (nickname.isEmpty()) return;
  SocialState& s = c.social;
  const QString prefix = QStringLiteral("你对") + nickname + QStringLiteral("说: ");
  s.WhisperSavedText = f->Chat->Text();
  s.WhisperTarget = c.table.SeatTable[static_cast<size_t>(side)].SeatBit;
  // WhisperPrefix is still the earlier one here: clicking a second portrait swaps the target and
  // keeps the message already typed.
  if (!s.WhisperSavedText.isEmpty()) s.WhisperSavedText = RemoveFirst(s.WhisperSavedText, s.WhisperPrefix);
  s.WhisperPrefix = prefix;
  f->Chat->SetText(prefix + s.WhisperSavedText);
  f->Chat->setCursorPosition(static_cast<int>(f->Chat->Text().size()));
  f->Chat->setFocus();
}

void Chat_Change(Client& c) {
  SocialState& s = c.social;
  MainForm* f = c.display.form;
  if (s.PrefixCutPending != -1 || !f) return;
  // Cleared before SetText below, whose change signal calls this function again.
  s.PrefixCutPending = 0;
  const QString text = RemoveFirst(s.TextBeforeBackspace, s.WhisperPrefix);
  s.WhisperPrefix.clear();
  s.WhisperTarget = 0;
  s.WhisperSavedText.clear();
  f->Chat->SetText(text);
  f->Chat->setCursorPosition(static_cast<int>(text.size()));
}

void InstallChatLine(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  SocialState& s = c.social;
  if (!s.TimerChat) {
    s.TimerChat = std::make_unique<platform::TimerControl>(c.clock(), [&c] { TimerChat_Timer(c); });
    s.TimerChat->SetInterval(kChatLockMs);
  }
  // Keys that produce no character do not reach Chat_KeyPress.
  new KeyHook(f->Chat, [&c](QKeyEvent* e) { return !e->text().isEmpty() && Chat_KeyPress(c, KeyCodeOf(e)); });
  QObject::connect(f->Chat, &QLineEdit::textChanged, f->Chat, [&c] { Chat_Change(c); });
  new FocusHook(f->Chat, c);
  f->Tou.OnClick([&c](int side) { Tou_Click(c, side); });
}
