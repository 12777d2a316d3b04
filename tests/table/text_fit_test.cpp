// Every caption that stands on a picture lies on that picture's plain ground at both table scales:
// the dice factor on its badge, the countdown figure in its clock's box, the seat-change caption
// on its ribbon. Each caption's ink is measured with the label's own font, as the label draws it
// (one line from its top, placed by its alignment), against the picture as the table shows it.
// Beside them: the ready countdown clear of the stake badges, the plain wild panel whole on the
// small table, and the chat and phrase windows' titles above their lists.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <functional>

#include "dispatch/table_state.h"
#include "dispatch/turn_prompt.h"
#include "forms/fonts.h"
#include "results/next_hand.h"
#include "social/chat_window.h"
#include "social/quick_phrases.h"
#include "table/table_view.h"
#include "table_fixture.h"

namespace {

using Ground = std::function<bool(QRgb)>;

// The caption's ink in the container's pixels.
QRectF CaptionInk(const forms::Label& label) {
  const QFontMetricsF metrics(label.font());
  const QString text = label.Caption();
  const QRectF tight = metrics.tightBoundingRect(text);
  const QRect box = label.geometry();
  double x = box.x();
  if (label.Alignment() == forms::AlignCenter) x += (box.width() - metrics.horizontalAdvance(text)) / 2;
  return QRectF(x + tight.x(), box.y() + metrics.ascent() + tight.y(), tight.width(), tight.height());
}

// Empty when the caption's ink lies inside its label and on ground pixels of the picture control
// it stands on; else what is wrong.
std::string CaptionFits(const forms::Label& label, const forms::Control& picture, const Ground& ground) {
  const QRectF ink = CaptionInk(label);
  const QRect inkPixels = ink.toAlignedRect();
  auto text = [&](const char* what) {
    return label.Caption().toStdString() + ": " + what + " (ink " + std::to_string(inkPixels.x()) + "," +
           std::to_string(inkPixels.y()) + " " + std::to_string(inkPixels.width()) + "x" +
           std::to_string(inkPixels.height()) + ")";
  };
  if (!QRectF(label.geometry()).contains(ink)) return text("cut off by its label");
  const QRect under = picture.widget().geometry();
  if (!under.contains(inkPixels)) return text("beyond its picture");
  const QImage shown = picture.widget().grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = inkPixels.top(); y <= inkPixels.bottom(); ++y)
    for (int x = inkPixels.left(); x <= inkPixels.right(); ++x)
      if (!ground(shown.pixel(x - under.x(), y - under.y()))) return text("over the picture's drawing");
  return {};
}

const float kScales[] = {1.0f, 0.78125f};

TEST(TextFit, TheDiceFactorStandsOnItsBadge) {
  forms::InstallFontSubstitutions();
  // The badge's ground is dark red; its word and rim are gold.
  const Ground red = [](QRgb p) { return qGreen(p) < 90 && qRed(p) > 60; };
  for (float scale : kScales) {
    SCOPED_TRACE(scale);
    LaidOutTable t(scale);
    t.form.show();
    for (int pips = 2; pips <= 12; ++pips) {
      t.form.lblDifen->SetCaption(QString::number(pips));
      EXPECT_EQ(CaptionFits(*t.form.lblDifen, *t.form.imgBeishu, red), "");
    }
  }
}

TEST(TextFit, TheCountdownFigureStandsInItsClocksBoxAndTheReadyClockClearOfTheBadges) {
  forms::InstallFontSubstitutions();
  const Ground black = [](QRgb p) { return qMax(qRed(p), qMax(qGreen(p), qBlue(p))) < 60; };
  for (float scale : kScales) {
    SCOPED_TRACE(scale);
    LaidOutTable t(scale);
    MainForm& f = t.form;
    f.show();
    for (forms::Control* badge : std::initializer_list<forms::Control*>{f.imgBeishu, f.lblDifen, f.Imgwealth, f.lbwealth})
      badge->SetVisible(true);
    t.client.table.SeatTable[0].SeatBit = 8;
    CommandRecord prompt{};
    prompt.Seat = 4;  // the left seat plays: the clock stands beside it, over the badges
    TurnPromptCommand(t.client, prompt);
    for (int seconds : {15, 10, 8, 5, 0}) {
      ShowCountdownFigure(t.client, static_cast<int16_t>(seconds));
      EXPECT_EQ(CaptionFits(*f.Number, *f.Time_Img, black), "");
    }
    // The hand ends: the results board is up and the ready countdown runs.
    StartReadyCountdown(t.client, 15);
    const QRect clock = f.Time_Img->widget().geometry();
    for (const forms::Control* badge : {static_cast<forms::Control*>(f.imgBeishu), static_cast<forms::Control*>(f.Imgwealth)})
      EXPECT_FALSE(clock.intersects(badge->widget().geometry())) << clock.y() << " over " << badge->widget().geometry().y();
    for (int seconds : {15, 10, 5}) {
      ShowCountdownFigure(t.client, static_cast<int16_t>(seconds));
      EXPECT_EQ(CaptionFits(*f.Number, *f.Time_Img, black), "");
    }
  }
}

TEST(TextFit, TheSeatChangeCaptionStandsOnItsRibbon) {
  forms::InstallFontSubstitutions();
  // The ribbon's middle is pale, under the dark red caption.
  const Ground pale = [](QRgb p) { return qMin(qRed(p), qMin(qGreen(p), qBlue(p))) > 170; };
  for (float scale : kScales) {
    SCOPED_TRACE(scale);
    LaidOutTable t(scale);
    t.form.show();
    CommandRecord info{};
    info.Params[2] = 1;  // the server shows the seat change now
    TableInfo(t.client, info);
    ASSERT_TRUE(t.form.LblShuffle->Visible());
    for (int dots = 2; dots <= 5; ++dots) {
      ShowShuffleCaption(t.client, QStringLiteral("正在随机换座中") + QString(dots, QLatin1Char('.')));
      EXPECT_EQ(CaptionFits(*t.form.LblShuffle, *t.form.ImgShuffle, pale), "");
    }
  }
}

// The plain wild-tile panel stands 2 px past the small table's right edge; its picture, in both its
// forms, leaves those columns clear, so none of it is cut off.
TEST(TextFit, TheWildTilePanelShowsWholeOnTheSmallTable) {
  LaidOutTable t(0.78125f);
  MainForm& f = t.form;
  const QRect panel = f.WeXal->widget().geometry();
  for (const forms::Image* store : {f.wexalImg, f.lianwexImg}) {
    const QImage& art = *store->Picture();
    ASSERT_FALSE(art.isNull());
    int right = -1;
    for (int y = 0; y < art.height(); ++y)
      for (int x = right + 1; x < art.width(); ++x)
        if (qAlpha(art.pixel(x, y)) > 0) right = x;
    // The panel shows its picture stretched to its width.
    EXPECT_LE(panel.x() + (right + 1) * double(panel.width()) / art.width(), f.Pic1->Width());
  }
}

// These two titles are drawn into the window's picture, in white, over the title label that the
// window's list lies under from 16 px down.
TEST(TextFit, TheChatAndPhraseWindowTitlesStandAboveTheirLists) {
  LaidOutTable t(1.0f);
  TalkForm& talk = ChatWindow(t.client);
  HuifuForm& phrases = PhraseWindow(t.client);
  struct Case {
    const char* name;
    const forms::Window& window;
    const forms::Label& title;
    const forms::ListBox& list;
  } cases[] = {{"chat", talk, *talk.Label1, *talk.Text1}, {"phrases", phrases, *phrases.Label1, *phrases.List1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage art = c.window.Picture().convertToFormat(QImage::Format_RGB32);
    const QRect strip = c.title.geometry();
    const int listTop = c.list.geometry().top();
    QRect ink;
    for (int y = 0; y < art.height(); ++y)
      for (int x = 0; x < art.width(); ++x)
        if (qMin(qRed(art.pixel(x, y)), qMin(qGreen(art.pixel(x, y)), qBlue(art.pixel(x, y)))) > 235)
          ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty()) << "no title drawn";
    EXPECT_TRUE(strip.contains(ink)) << ink.y() << ".." << ink.bottom();
    EXPECT_LT(ink.bottom(), listTop);
  }
}

}  // namespace
