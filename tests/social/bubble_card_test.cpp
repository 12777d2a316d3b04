// The speech bubbles on the manual clock and the player card, on the laid-out table window.

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "input/hand_input.h"
#include "session/table_window.h"
#include "social/chat_window.h"
#include "social/player_card.h"
#include "social/quick_phrases.h"
#include "social/speech_bubbles.h"
#include "table/table_fixture.h"

namespace {

// Drives the speech bubbles and the player card on a laid-out table, with a fake clock in place of
// real time. A bubble is created parked off screen; showMe places it and starts its timer, and
// ticks of 16 ms raise its opacity, hold it and lower it until the bubble is parked again, so the
// tests can count ticks and compare exact values. The card tests send mouse moves to the table's
// widgets and read the resulting card, tooltips and flags, at two table scales. Expected positions
// come from twips or from fractions of the table picture, cut to whole pixels.
struct Bubbles : LaidOutTable, ::testing::Test {
  Bubbles() : LaidOutTable(1.0f) { form.show(); }
};

TEST_F(Bubbles, OneWindowPerSideReused) {
  CreateSpeakBox(client, 1);
  SpeakBoxForm* first = SpeakBoxOf(client, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->SpeakBoxTag, "speak1");
  EXPECT_EQ(first->size(), QSize(198, 92));
  EXPECT_LT(first->x() + first->width(), 1) << "parked left of the screen";
  CreateSpeakBox(client, 1);
  EXPECT_EQ(SpeakBoxOf(client, 1), first);
  SpeakBoxForm other(client);
  QRgb transparent = 0;
  // A form built directly has no picture for side 1 yet, and the call answers that with false.
  EXPECT_FALSE(ShapeFormToPicture(client, other, 1, transparent));
  CloseSpeechBubbles(client);
  EXPECT_FALSE(SpeakBoxOf(client, 1));
  CreateSpeakBox(client, 1);
  EXPECT_TRUE(SpeakBoxOf(client, 1)) << "a new window after the reset";
}

TEST_F(Bubbles, TheShapeIsThePicturesOpaquePixelsRightmostColumnIncluded) {
  SpeakBoxForm w(client);
  QImage pic(5, 3, QImage::Format_RGB32);
  pic.fill(qRgb(255, 0, 255));
  // The lone pixel sits in the last column (x = 4 of width 5), where a run of opaque pixels ends
  // at the picture's edge and not at a transparent pixel. Row 1 holds a run that ends inside the
  // picture, and row 2 has no opaque pixel.
  pic.setPixel(4, 0, qRgb(1, 2, 3));
  pic.setPixel(1, 1, qRgb(1, 2, 3));
  pic.setPixel(2, 1, qRgb(1, 2, 3));
  w.imgSpeakBox[3] = pic;
  QRgb transparent = 0;
  ASSERT_TRUE(ShapeFormToPicture(client, w, 3, transparent));
  // The key colour comes back without its alpha byte: qRgb sets the top byte to 0xFF, so the mask
  // is needed for the two to compare equal.
  EXPECT_EQ(transparent, qRgb(255, 0, 255) & 0xFFFFFF);
  const QRegion shape = w.mask();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      EXPECT_EQ(shape.contains(QPoint(x, y)), pic.pixel(x, y) != qRgb(255, 0, 255));
    }
}

TEST_F(Bubbles, SetWindowAlphaRefusesOutOfRange) {
  forms::Window w;
  // A known value goes in first, so that the refused calls can be seen to leave it unchanged.
  SetWindowAlpha(w, 100);
  EXPECT_FALSE(SetWindowAlpha(w, -1));
  EXPECT_FALSE(SetWindowAlpha(w, 256));
  EXPECT_EQ(w.Alpha(), 100);
  EXPECT_TRUE(SetWindowAlpha(w, 0));
  EXPECT_EQ(w.Alpha(), 0);
}

TEST_F(Bubbles, TheFadeTickByTick) {
  CreateSpeakBox(client, 2);
  SpeakBoxForm& b = *SpeakBoxOf(client, 2);
  b.showMe(2, "hi", 210, 8, 4, 2000);
  EXPECT_EQ(b.pos(), QPoint(form.x() + 410, form.y() + 70));
  EXPECT_EQ(b.tmrFadeIn.Interval(), 16);
  for (int tick = 1; tick <= 329; ++tick) {
    fake.clock.Run(16, 16);
    SCOPED_TRACE(tick);
    // The rise is 8 a tick and stops at 208 after tick 26, as another step would pass 210. It
    // holds through tick 276, then falls by 4 counted from 210, not 208: 206 at tick 277 and 2 at
    // tick 328. Tick 329 cannot subtract 4 more, so the opacity stays at 2 and the timer stops.
    const int expected = tick <= 26 ? 8 * tick : tick <= 276 ? 208 : tick <= 328 ? 210 - 4 * (tick - 276) : 2;
    ASSERT_EQ(b.Alpha(), expected);
  }
  EXPECT_FALSE(b.tmrFadeIn.Enabled());
  EXPECT_EQ(b.y(), -2 * b.height());
  EXPECT_TRUE(b.labPhrase->Caption().isEmpty());
}

TEST(BubblePlaces, ParkedShownAndParkedAgainForEverySideAtBothScales) {
  struct Row {
    int side;
    double label_left, label_top, shown_left, shown_top;  // twips
  };
  const Row rows[] = {{0, 260, 180, 1500, 8550}, {1, 570, 350, 1050, 3000}, {2, 450, 620, 6150, 1050},
                      {3, 270, 470, 11400, 3000}};
  for (float scale : {1.0f, 0.78125f}) {
    LaidOutTable t(scale);
    // An offset table tells coordinates relative to the table from those relative to the screen;
    // at (0, 0) both would give the same numbers.
    t.form.move(37, 23);
    t.form.show();
    const QPoint table = t.form.pos();
    // The cast drops the fraction after scaling: 260 twips give 17 at scale 1 (17.33) and 13 at
    // 0.78125 (13.54). Rounding would give 14 for the latter and miss the real position.
    const auto px = [scale](double twips) { return static_cast<int>(twips * scale / 15); };
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", side " << r.side);
      CreateSpeakBox(t.client, static_cast<int16_t>(r.side));
      SpeakBoxForm& b = *SpeakBoxOf(t.client, static_cast<int16_t>(r.side));
      // Each parked place keeps one coordinate of the table and takes the other from the screen
      // edge. For side 2, px(40) is 2 at both scales, so that bubble's lower edge reaches two
      // pixels down from the top.
      const QPoint parked[] = {{-b.width(), table.y() + px(8550)},
                               {-b.width(), table.y() + px(3000)},
                               {table.x() + px(6150), px(40) - b.height()},
                               {table.x() + px(11400), -b.height()}};
      EXPECT_EQ(b.pos(), parked[r.side]);
      EXPECT_EQ(b.labPhrase->pos(), QPoint(px(r.label_left), px(r.label_top)));
      b.showMe(static_cast<int16_t>(r.side), "hi", 210, 8, 4, 2000);
      const QPoint shown = table + QPoint(px(r.shown_left), px(r.shown_top));
      EXPECT_EQ(b.pos(), shown);
      // 329 ticks are the whole fade for these showMe arguments, as traced in TheFadeTickByTick.
      t.fake.clock.Run(16 * 329, 16);
      ASSERT_FALSE(b.tmrFadeIn.Enabled());
      const QPoint faded = r.side <= 1 ? QPoint(-2 * b.width(), shown.y()) : QPoint(shown.x(), -2 * b.height());
      EXPECT_EQ(b.pos(), faded) << "the left and bottom bubbles leave to the left, the others upwards";
    }
  }
}

TEST_F(Bubbles, TwoSidesFadeIndependently) {
  CreateSpeakBox(client, 0);
  CreateSpeakBox(client, 3);
  SpeakBoxOf(client, 0)->showMe(0, "a", 210, 8, 4, 2000);
  fake.clock.Run(16 * 5, 16);
  SpeakBoxOf(client, 3)->showMe(3, "b", 210, 8, 4, 2000);
  fake.clock.Run(16 * 2, 16);
  // Side 0 has had 5 + 2 ticks of 8, which makes 56, and side 3 only the last 2, which makes 16. A
  // shared timer or counter would mix the two.
  EXPECT_EQ(SpeakBoxOf(client, 0)->Alpha(), 56);
  EXPECT_EQ(SpeakBoxOf(client, 3)->Alpha(), 16);
}

TEST_F(Bubbles, TheResizeHandlerHidesAndRetops) {
  CreateSpeakBox(client, 1);
  SpeakBoxForm& b = *SpeakBoxOf(client, 1);
  b.showMe(1, "a", 210, 8, 4, 2000);
  b.show();
  form.setWindowState(Qt::WindowMinimized);
  Form_Resize(client);
  EXPECT_FALSE(b.isVisible());
  // Shown again so that the second resize call has a visible bubble to hide.
  b.show();
  client.hand.HandsPlayed = 1;
  form.setWindowState(Qt::WindowNoState);
  Form_Resize(client);
  EXPECT_FALSE(b.isVisible());
  EXPECT_FALSE(b.tmrFadeIn.Enabled());
  EXPECT_EQ(b.Alpha(), 0);
  EXPECT_TRUE(b.Topmost());
}

struct Card : ::testing::TestWithParam<float> {
  Card() : table(GetParam()) {
    table.form.show();
    InstallHandInput(table.client);  // the table picture's pointer handler hides the card
    InstallPlayerCard(table.client);
    for (int s = 0; s < 4; ++s) {
      PlayerInfo& p = table.client.seating.SeatInfo[static_cast<size_t>(s)];
      p.Nickname = QStringLiteral("p%1").arg(s);
      p.Sex = 2;
      p.PlayerLocation = "北京";
      p.Points = 1234;
      p.Credit = 99;
      p.Logins = 7;
    }
  }
  // Sends a move without buttons straight to the widget. sendEvent returns after the handlers have
  // run, so the tests can check the result at once.
  void MoveOver(QWidget& w) {
    QMouseEvent e(QEvent::MouseMove, QPointF(1, 1), w.mapToGlobal(QPointF(1, 1)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  }
  // Null until a hover has first created the card; the client keeps ownership.
  InformationForm* card() { return table.client.social.Information.get(); }
  LaidOutTable table;
};

TEST_P(Card, EachSideOpensAtItsPlace) {
  MainForm& f = table.form;
  const QPoint pic = f.pos() + f.Pic1->mapTo(&f, QPoint(0, 0));
  const double w = f.Pic1->Width(), h = f.Pic1->Height();
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    MoveOver(side == 2 ? static_cast<QWidget&>(f.Nid(side)) : f.Tou(side));
    ASSERT_TRUE(card() && card()->isVisible());
    EXPECT_EQ(card()->size(), QSize(220, 330));
    // Side 0 opens at the picture's left edge, lower down, with a smaller fraction on the reduced
    // table. The others share one height and start at 0, 1/3 and 2/3 of the width. The product is
    // rounded before the integer division: a width of 800 gives 0, 266 and 533.
    const QPoint expected =
        side == 0 ? QPoint(pic.x(), static_cast<int>(pic.y() + (GetParam() < 1 ? 0.3 : 0.42) * h))
                  : QPoint(pic.x() + static_cast<int>(std::round((side - 1) * w)) / 3, static_cast<int>(pic.y() + 0.11 * h));
    EXPECT_EQ(card()->pos(), expected);
    EXPECT_EQ(card()->Inf[0]->Caption(), QStringLiteral("p%1").arg(side));
    EXPECT_EQ(card()->Inf[1]->Caption(), "男");
    EXPECT_EQ(card()->Inf[3]->Caption(), "1234");
    EXPECT_EQ(card()->Inf[5]->Caption(), "7");
    // The card must be hidden before the next side is hovered, since an open card ignores other
    // portraits.
    MoveOver(*f.Pic1);
    EXPECT_FALSE(card()->isVisible());
  }
}

TEST_P(Card, TheNineCaptionsStandInTheirRowsBesideTheValues) {
  MoveOver(table.form.Tou(1));
  ASSERT_TRUE(card());
  const char* const captions[9] = {"玩家昵称", "性    别", "所 在 地", "积    分", "信 用 度",
                                   "登录次数", "掉线次数", "胜场次数", "败场次数"};
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    const forms::Label& caption = *card()->Captions[static_cast<size_t>(k)];
    EXPECT_EQ(caption.Caption(), QString::fromUtf8(captions[k]));
    // The card's layout does not follow the table scale: rows are 32 pixels apart, from 40 down to
    // 296, at both scales. The first caption stands 2 pixels further left than the rest.
    EXPECT_EQ(caption.pos(), QPoint(k == 0 ? 22 : 24, 40 + 32 * k));
    EXPECT_EQ(card()->Inf[static_cast<size_t>(k)]->pos(), QPoint(128, 40 + 32 * k));
  }
}

TEST_P(Card, AnEmptySeatOrASecondPortraitOpensNothing) {
  MainForm& f = table.form;
  table.client.seating.SeatInfo[3].Nickname.clear();
  MoveOver(f.Tou(3));
  EXPECT_FALSE(card());
  MoveOver(f.Tou(1));
  // The card for side 1 is still open here, so this hover must leave its contents alone.
  MoveOver(f.Tou(2));
  EXPECT_EQ(card()->Inf[0]->Caption(), "p1");
}

TEST_P(Card, TheStakeTooltipsShowTheirFactors) {
  MainForm& f = table.form;
  f.lblDifen->SetCaption("4");
  f.lbwealth->SetCaption("3");
  MoveOver(*f.imgBeishu);
  MoveOver(*f.Imgwealth);
  EXPECT_TRUE(f.imgBeishu->ToolTipText().isEmpty()) << "doubling off leaves the tooltips";
  table.client.hand.DiceDoubling = 1;
  table.client.outcome.WealthValue = 2;
  MoveOver(*f.lblDifen);
  MoveOver(*f.lbwealth);
  // Hovering the label sets the same text on the picture beside it. The factors match the label
  // captions, 4 and 3, and not the raw DiceDoubling of 1 or WealthValue of 2.
  EXPECT_EQ(f.imgBeishu->ToolTipText(), "骰子加倍 ×4");
  EXPECT_EQ(f.lblDifen->ToolTipText(), "骰子加倍 ×4");
  EXPECT_EQ(f.Imgwealth->ToolTipText(), "财富加倍 ×3");
}

// Also covers the Card tests further down, because the framework pairs tests and parameters only
// when the program starts.
INSTANTIATE_TEST_SUITE_P(Scales, Card, ::testing::Values(1.0f, 0.78125f));

}  // namespace

namespace {

// The chat and quick-phrase windows open at the same place over the table, by scale.
TEST_P(Card, TheChatAndPhraseWindowsOpenOverTheTable) {
  MainForm& f = table.form;
  const forms::PictureBox& pic = *f.Pic1;
  // The reduced table measures its fractions against the whole form, the full-size one against the
  // picture, so the two branches cannot share a formula.
  const QPoint expected =
      GetParam() < 1 ? QPoint(static_cast<int>(f.x() + pic.Left() + 0.27 * f.width()),
                              static_cast<int>(f.y() + pic.Top() + 0.6 * f.height()))
                     : QPoint(static_cast<int>(f.x() + pic.Left() + 0.3 * pic.Width()),
                              static_cast<int>(f.y() + pic.Top() + 0.66 * pic.Height()));
  ShowChatWindow(table.client);
  EXPECT_EQ(ChatWindow(table.client).pos(), expected);
  imgword_Click(table.client, 2);
  EXPECT_EQ(PhraseWindow(table.client).pos(), expected);
  EXPECT_EQ(PhraseWindow(table.client).size(), QSize(319, 180));
}

TEST_P(Card, TheHoverPictureIsAskedForOncePerArea) {
  InstallQuickPhrases(table.client);
  MoveOver(*table.form.imgword1);
  // The flag is set by the hover even though no picture was found, and each area has its own flag.
  EXPECT_TRUE(table.client.social.PhraseHoverAsked[0]);
  EXPECT_FALSE(table.client.social.PhraseHoverAsked[1]);
  EXPECT_TRUE(table.form.imgword1->Picture()->isNull()) << "the resources hold no hover picture";
  MoveOver(*table.form.imgword2);
  EXPECT_TRUE(table.client.social.PhraseHoverAsked[1]);
}

}  // namespace
