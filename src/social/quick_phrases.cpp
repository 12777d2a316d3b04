/*
 * Sends and shows numbered stock phrases. The first use of PhraseWindow builds one hidden window
 * and fills its two lists from chat.ini; clicks open, switch or close it, and a double-click runs
 * SendQuickPhrase. A command carries the list and the one-based row, and ShowReceivedPhrase looks
 * that number up in the local lists, so sender and receiver may see different wording. Both
 * directions go through PhraseWindow, so a phrase that arrives before any click also creates the
 * window.
 */
#include "social/quick_phrases.h"

#include <QFileInfo>
#include <QtDebug>
#include <cmath>

#include "core/general_helpers.h"
#include "core/ini_file.h"
#include "net/packet_codec.h"
#include "social/chat_send.h"
#include "social/chat_window.h"
#include "social/speech_bubbles.h"
#include "sound/sound_engine.h"
#include "sound/voice_names.h"
#include "state/client.h"
#include "table/main_form.h"
#include "table/resource_pictures.h"

namespace {

// A receiver reads the phrase number from one byte, so a list holds at most 255 phrases.
constexpr int kMaxPhrases = 255;
const QString kGif = QStringLiteral("GIF");

forms::ListBox* NewList(forms::Window* on) {
  auto* list = new forms::ListBox(on);
  list->Move(forms::TwipsToPixels(120), forms::TwipsToPixels(240), forms::TwipsToPixels(4575),
             forms::TwipsToPixels(2340));
  list->SetBackColor(QColor(192, 255, 255));
  list->SetFontName(QStringLiteral("华文新魏"));
  list->SetFontSize(14.25);
  return list;
}

void FillList(const classIniFile& ini, const QString& section, forms::ListBox& list) {
  // The bound is applied before the cast, so a huge num cannot overflow the int. It is one above
  // the limit so that an excess is still noticed: 300 becomes 256, is warned about and ends as
  // 255. A negative or zero num gives an empty list.
  const double num = std::nearbyint(LeadingNumber(ini.GetIniKey(section, QStringLiteral("num"))));
  int n = num > 0 ? static_cast<int>(std::min<double>(num, kMaxPhrases + 1)) : 0;
  if (n > kMaxPhrases) {
    qWarning("chat.ini: %s holds more than %d phrases; the first %d are used", qPrintable(section), kMaxPhrases,
             kMaxPhrases);
    n = kMaxPhrases;
  }
  // Entries are added without a test for empty text, because row i - 1 has to stay phrase i.
  for (int i = 1; i <= n; ++i) list.AddItem(ini.GetIniKey(section, QString::number(i)));
}

// Any value but 1 selects List2, so callers check the list number first.
forms::ListBox& ListOf(HuifuForm& w, int list) { return list == 1 ? *w.List1 : *w.List2; }

}  // namespace

void HuifuFormDeleter::operator()(HuifuForm* form) const { delete form; }

HuifuForm::HuifuForm() {
  SetBorderless(true);
  setWindowFlag(Qt::Tool, true);
  MoveTwips(0, 0, 4785, 2700);
  SetPicture(DesignPicture("phrase_window.gif"));
  List1 = NewList(this);
  List2 = NewList(this);
  List2->SetToolTipText(QStringLiteral("双击后发送你想说的话"));
  List2->SetVisible(false);
  Label1 = new forms::Label(this);
  Label1->Move(forms::TwipsToPixels(120), 0, forms::TwipsToPixels(4575), forms::TwipsToPixels(255));
  Label1->SetBackStyle(forms::BackTransparent);
  Label1->SetMousePointer(forms::PointerCustom);
}

HuifuForm& PhraseWindow(Client& c) {
  SocialState& s = c.social;
  if (s.huifu) return *s.huifu;
  // Stored before the lists are filled, so later calls return this window at once and chat.ini is
  // not read again while it exists. If the file is absent, the lists stay empty and
  // SendQuickPhrase finds nothing to send.
  s.huifu.reset(new HuifuForm);
  HuifuForm& w = *s.huifu;
  w.SetAlpha(200);
  w.Label1->Click = [&w] { w.hide(); };
  QObject::connect(w.List1, &QListWidget::itemDoubleClicked, &w, [&c] { SendQuickPhrase(c, 1); });
  QObject::connect(w.List2, &QListWidget::itemDoubleClicked, &w, [&c] { SendQuickPhrase(c, 2); });
  w.hide();
  const QString path = c.connection.ProgramFolderPath() + QStringLiteral("/chat.ini");
  if (!QFileInfo::exists(path)) return w;
  classIniFile ini;
  ini.INIFileName(path);
  FillList(ini, QStringLiteral("Phrase1"), *w.List1);
  FillList(ini, QStringLiteral("Phrase2"), *w.List2);
  return w;
}

void HidePhraseWindow(Client& c) {
  if (c.social.huifu) c.social.huifu->hide();
}

// With the window hidden, a click opens it on its own list. With it open, a click for the list on
// view closes it and a click for the other list switches, so one list shows at a time.
void imgword_Click(Client& c, int list) {
  if (list != 1 && list != 2) return;
  if (c.social.Talk && c.social.Talk->isVisible()) HideChatWindow(c);
  HuifuForm& w = PhraseWindow(c);
  forms::ListBox& shown = ListOf(w, list);
  // 3 - list turns 1 into 2 and 2 into 1.
  forms::ListBox& other = ListOf(w, 3 - list);
  if (!w.isVisible()) {
    PlaceOverTable(c, w);
    w.SetTopmost(true);
    w.show();
    shown.SetVisible(true);
    other.SetVisible(false);
  } else if (shown.Visible()) {
    w.hide();
  } else {
    shown.SetVisible(true);
    other.SetVisible(false);
  }
}

void imgword_MouseMove(Client& c, int list) {
  if (list != 1 && list != 2) return;
  bool& asked = c.social.PhraseHoverAsked[static_cast<size_t>(list - 1)];
  if (asked) return;
  // Marked before the request, so the stream of mouse-move events does not repeat it, whatever its
  // outcome.
  asked = true;
  MainForm* f = c.display.form;
  if (!f) return;
  LoadResourcePicture(c, list == 1 ? 501 : 503, kGif, list == 1 ? f->imgword1 : f->imgword2);
}

void SendQuickPhrase(Client& c, int list) {
  MainForm* f = c.display.form;
  if (!f || (list != 1 && list != 2)) return;
  forms::ListBox& box = ListOf(PhraseWindow(c), list);
  const int index = box.ListIndex();
  // ListIndex is below 0 when no row is selected.
  if (box.ListCount() == 0 || index < 0) return;
  CommandRecord cmd;
  cmd.Command = CmdChat;
  cmd.Seat = c.table.SeatTable[0].SeatBit;
  cmd.Params[0] = static_cast<int16_t>(list);
  // Numbers on the wire start at 1: row 0 is sent as 1, and row 254 as 255, the largest a byte
  // holds.
  cmd.Params[3] = static_cast<int16_t>(index + 1);
  const QString phrase = box.List(index);
  QString unused;
  // The whisper test reads the chat line, so it has to come before that line is cleared below.
  // Only a whisper fills Params[1] with its target.
  if (TakeWhisperPrefix(c, f->Chat->Text(), unused)) {
    cmd.Params[1] = c.social.WhisperTarget;
    c.connection.ChatText = ChatLineSays(c, phrase, true);
  } else {
    c.connection.ChatText = ChatLineSays(c, phrase, false);
  }
  f->Chat->SetText(QString());
  c.social.WhisperPrefix.clear();
  SendCommand(c, cmd);
  PhraseWindow(c).hide();
  f->Chat->setFocus();
}

QString PhraseVoice(const Client& c, int16_t side, int16_t kind, int number) {
  if (side < 0 || side > 3) return {};
  const PlayerInfo& p = c.seating.SeatInfo[static_cast<size_t>(side)];
  return VoiceFileName(c, p.VoiceSet, p.VoiceNumber, p.Sex, p.VoiceVariant, PhraseVoiceEnding(kind, number));
}

// Drops the phrase when the number is 0 or beyond the local list, when the table is minimised or
// when TableActive is not -1. Otherwise the side's bubble is made if needed, filled and faded in,
// and the voice is played if function sounds are on.
void ShowReceivedPhrase(Client& c, int16_t side, int16_t kind, uint8_t number) {
  MainForm* f = c.display.form;
  if (!f || side < 0 || side > 3 || (kind != 1 && kind != 2)) return;
  forms::ListBox& list = ListOf(PhraseWindow(c), kind);
  const QString phrase = number >= 1 && number <= list.ListCount() ? list.List(number - 1) : QString();
  if (phrase.isEmpty() || f->isMinimized() || c.hand.TableActive != -1) return;
  CreateSpeakBox(c, side);
  // Showing a new bubble window can take the keyboard focus, so it is given back to the chat line.
  f->Chat->setFocus();
  if (SpeakBoxForm* bubble = SpeakBoxOf(c, side)) {
    bubble->showMe(side, phrase, 210, 8, 4, 2000);
    bubble->show();
  }
  if (c.sound.FunctionSoundsOn == -1) PlayVoice(c, PhraseVoice(c, side, kind, number), side);
}

void InstallQuickPhrases(Client& c) {
  MainForm* f = c.display.form;
  if (!f) return;
  f->imgword1->Click = [&c] { imgword_Click(c, 1); };
  f->imgword2->Click = [&c] { imgword_Click(c, 2); };
  f->imgword1->MouseMove = [&c](int, int, double, double) { imgword_MouseMove(c, 1); };
  f->imgword2->MouseMove = [&c](int, int, double, double) { imgword_MouseMove(c, 2); };
}
