#include "social/chat_line.h"

#include <array>

#include "core/general_helpers.h"
#include "social/chat_window.h"
#include "social/quick_phrases.h"
#include "state/client.h"
#include "table/main_form.h"

namespace {

constexpr int16_t kChatWrap = 46;
constexpr int kSystemLineChars = 45;
constexpr int kChatWindowMaxLines = 1000;

// Removed in this order, each from what the removals before it left: four personal names, a
// banned organisation, one insult in three pronoun forms, a four-character insult before its own
// first two characters, three obscene terms, two English swear words (lower case only).
const std::array<QString, 15> kFilterWords = {
    QStringLiteral("王小明"), QStringLiteral("李大伟"), QStringLiteral("赵四"),   QStringLiteral("钱多多"),
    QStringLiteral("黑风会"), QStringLiteral("操你妈"), QStringLiteral("操他妈"), QStringLiteral("操她妈"),
    QStringLiteral("王八羔子"), QStringLiteral("王八"), QStringLiteral("屄"),     QStringLiteral("做爱"),
    QStringLiteral("阴茎"),   QStringLiteral("fuck"),  QStringLiteral("shit")};

void SetSystemLine(forms::ListBox& line, const QString& text) {
  line.Clear();
  line.AddItem(text);
}

}  // namespace

QString FilterChat(const QString& text) {
  QString out = text;
  for (const QString& word : kFilterWords) out.remove(word, Qt::CaseSensitive);
  return out;
}

void AddChatWindowLine(Client& c, const QString& text) {
  if (!c.display.form) return;
  forms::ListBox& list = *ChatWindow(c).Text1;
  list.AddItem(text);
  while (list.ListCount() > kChatWindowMaxLines) list.RemoveItem(0);
  list.SetTopIndex(list.ListCount() - 1);
}

void PushSystemLine(Client& c, const QString& text) {
  MainForm* f = c.display.form;
  if (!f) return;
  forms::ListBox& line0 = f->Sysmsg(0);
  forms::ListBox& line1 = f->Sysmsg(1);
  if (line1.ListCount() > 0) {
    const QString older = line1.List(0);
    SetSystemLine(line0, older);
    SetSystemLine(line1, text);
  } else if (line0.ListCount() > 0) {
    SetSystemLine(line1, text);
  } else {
    SetSystemLine(line0, text);
  }
}

void ShowChatLine(Client& c, const QString& text, int16_t width) {
  // The chat window and the system box belong to the table window; without it nothing shows.
  if (!c.display.form) return;
  forms::ListBox& list = *ChatWindow(c).Text1;
  AddWrappedLines([&list](const QString& line) { list.AddItem(line); }, text, width);
  while (list.ListCount() > kChatWindowMaxLines) list.RemoveItem(0);
  if (list.ListCount() > 0) list.SetTopIndex(list.ListCount() - 1);
  const qsizetype end = text.indexOf(QChar(0));
  PushSystemLine(c, (end < 0 ? text : text.left(end)).left(kSystemLineChars));
}

void ShowReceivedChat(Client& c, const ChatLine& line) {
  if (line.fromSide && (line.kind == 1 || line.kind == 2))
    ShowReceivedPhrase(c, line.seat, line.kind, static_cast<uint8_t>(line.phrase & 0xFF));
  QString text = line.text;
  const QString& nickname = c.seating.SeatInfo[0].Nickname;
  if (!text.startsWith(QStringLiteral("系统提示")) && !nickname.isEmpty()) {
    const qsizetype at = text.indexOf(nickname, 0, Qt::CaseSensitive);
    if (at >= 0) text.replace(at, nickname.size(), QStringLiteral("你"));
  }
  ShowChatLine(c, FilterChat(text), kChatWrap);
}
