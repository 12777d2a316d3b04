// The start-up layout of the table window at both scales: places, sizes, fonts, visibility,
// created elements, stacking and the flags' start values.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/resources.h"
#include "table_fixture.h"

using forms::Control;

namespace {

// The tests build the table window at full scale and at 0.78125, the ratio of 800 to 1024, and
// compare what the layout left behind: places, fonts, pictures, visibility, start values and
// stacking. A Place row joins a label with a function that finds the control on a given form, and
// ExpectPlaces walks such rows against the form's real-number places. The last two tests call the
// layout steps themselves, because they depend on what is there before and after LayoutPlayArea.
struct Place {
  const char* name;
  std::function<Control&(MainForm&)> control;
  double left, top, width, height;
};

// Fills the first two fields of a Place, the expression's text and a function returning the
// control, so it fits only at the start of a braced row. The f in the expression is the function's
// parameter, not a variable of the test.
#define CTL(expr) #expr, [](MainForm& f) -> Control& { return expr; }

void ExpectPlaces(MainForm& form, const std::vector<Place>& places) {
  for (const Place& p : places) {
    // The label is attached to each failure below, since the four comparisons look the same for
    // every row.
    SCOPED_TRACE(p.name);
    Control& c = p.control(form);
    EXPECT_DOUBLE_EQ(c.Left(), p.left);
    EXPECT_DOUBLE_EQ(c.Top(), p.top);
    EXPECT_DOUBLE_EQ(c.Width(), p.width);
    EXPECT_DOUBLE_EQ(c.Height(), p.height);
  }
}

}  // namespace

TEST(TableLayout, PlacesAtScaleOne) {
  LaidOutTable t(1.0f);
  // The numbers show the grids: buttons 1 to 8 stand in two rows of four, 70 apart from 648 on, at
  // 699 and 731, and the five operation buttons stand 50 apart, which is their width.
  std::vector<Place> places = {
      {CTL(*f.WeXal), 932, 108, 74, 130},
      {CTL(*f.WeXalPiZi), 904, 98, 116, 125},
      {CTL(*f.VQX_Image), 919, 153, 36, 56},
      {CTL(*f.PZ_Image), 969, 153, 36, 56},
      {CTL(*f.Time_Img), 922, 258, 81, 38},
      {CTL(*f.Number), 970, 263, 24, 24},
      {CTL(f.Tou(0)), 10, 668, 85, 90},
      {CTL(f.Tou(1)), 7, 15, 70, 62},
      {CTL(f.Tou(2)), 350, 15, 70, 62},
      {CTL(f.Tou(3)), 693, 15, 70, 62},
      {CTL(*f.Proponeself), 0, 658, 100, 118},
      {CTL(f.OK(0)), 460, 630, 41, 49},
      {CTL(f.OK(1)), 60, 280, 41, 49},
      {CTL(f.OK(2)), 460, 108, 41, 49},
      {CTL(f.OK(3)), 900, 280, 41, 49},
      {CTL(*f.Bank), 699, 658, 54, 31},
      {CTL(f.AnNiu(0)), 573, 730, 48, 30},
      {CTL(f.AnNiu(1)), 648, 699, 55, 31},
      {CTL(f.AnNiu(2)), 718, 699, 55, 31},
      {CTL(f.AnNiu(3)), 788, 699, 55, 31},
      {CTL(f.AnNiu(4)), 858, 699, 55, 31},
      {CTL(f.AnNiu(5)), 648, 731, 55, 31},
      {CTL(f.AnNiu(6)), 718, 731, 55, 31},
      {CTL(f.AnNiu(7)), 788, 731, 55, 31},
      {CTL(f.AnNiu(8)), 858, 731, 55, 31},
      {CTL(f.Operation(0)), 358, 461, 50, 69},
      {CTL(f.Operation(1)), 408, 461, 50, 69},
      {CTL(f.Operation(2)), 458, 461, 50, 69},
      {CTL(f.Operation(3)), 508, 461, 50, 69},
      {CTL(f.Operation(4)), 558, 461, 50, 69},
      {CTL(f.Sysmsg(0)), 312, 696, 281, 13},
      {CTL(f.Sysmsg(1)), 312, 709, 281, 13},
      {CTL(*f.Lbchat), 594, 694, 25, 33},
      {CTL(*f.Chat), 312, 732, 250, 33},
      {CTL(*f.Bird), 936, 680, 82, 80},
      {CTL(*f.WebBrowser1), 938, 682, 82, 80},
      {CTL(*f.uc_lianWex), 420, 270, 150, 150},
      {CTL(*f.img_lianWexBack), 420, 270, 150, 150},
      {CTL(*f.imgBeishu), 0, 272, 80, 29},
      {CTL(*f.lblDifen), 52, 276, 36, 28},
      {CTL(*f.Imgwealth), 0, 304, 80, 29},
      {CTL(*f.lbwealth), 52, 308, 180, 28},
      {CTL(f.imgsezi(0)), 14, 242, 24, 24},
      {CTL(f.imgsezi(1)), 48, 242, 24, 24},
      {CTL(f.lbfont(0)), 424, 280, 179, 27},
      {CTL(f.lbfont(1)), 424, 312, 179, 27},
      {CTL(f.lbfont(2)), 424, 344, 179, 27},
      {CTL(f.Nid(0)), 181, 700, 161, 25},
      {CTL(f.Level(0)), 181, 744, 161, 17},
      {CTL(f.Nid(2)), 509, 15, 161, 25},
      {CTL(f.Cash(3)), 852, 40, 161, 17},
      {CTL(*f.imgLocation), 632, 654, 394, 39},
  };
  ExpectPlaces(t.form, places);
  EXPECT_EQ(t.form.Number->FontSize(), 18);
  EXPECT_EQ(t.form.Level(0).FontSize(), 10.5);
  EXPECT_EQ(t.form.Level(3).FontSize(), 10.5);
  // Whole-number places reach the widget unchanged; the small scale's test covers the rounding.
  EXPECT_EQ(t.form.Proponeself->geometry(), QRect(0, 658, 100, 118));
}

TEST(TableLayout, PlacesAtTheSmallScale) {
  LaidOutTable t(0.78125f);
  // Not everything shrinks. WeXal moves from 932 to 932 * 0.78125 = 728.125 but keeps its size of
  // 74 by 130, the operation buttons keep their step of 50, and WebBrowser1 stays 2 to the right
  // of and below Bird. Since 0.78125 is 25/32, a whole number times the scale is exact in binary,
  // so exact decimals can be expected.
  std::vector<Place> places = {
      {CTL(*f.WeXal), 728.125, 84.375, 74, 130},
      {CTL(*f.WeXalPiZi), 706.25, 76.5625, 116, 125},
      {CTL(*f.VQX_Image), 721.25, 131.5625, 36, 56},
      {CTL(*f.PZ_Image), 771.25, 131.5625, 36, 56},
      {CTL(*f.Time_Img), 728.125, 230, 63.28125, 29.6875},
      {CTL(*f.Number), 767.625, 233.90625, 18.75, 18.75},
      {CTL(f.Sysmsg(0)), 243.75, 541.75, 219.53125, 12.15625},
      {CTL(f.Sysmsg(1)), 243.75, 553.90625, 219.53125, 12.15625},
      {CTL(*f.Proponeself), -2.1875, 511.875, 81.40625, 99.84375},
      {CTL(f.Operation(0)), 279.6875, 360.15625, 50, 69},
      {CTL(f.Operation(1)), 329.6875, 360.15625, 50, 69},
      {CTL(f.Operation(4)), 479.6875, 360.15625, 50, 69},
      {CTL(f.AnNiu(0)), 447.65625, 570.3125, 48, 30},
      {CTL(f.AnNiu(1)), 506.25, 546.09375, 43, 24},
      {CTL(f.AnNiu(2)), 560.9375, 546.09375, 43, 24},
      {CTL(f.AnNiu(5)), 506.25, 571.09375, 43, 24},
      {CTL(f.AnNiu(8)), 670.3125, 571.09375, 43, 24},
      {CTL(*f.Bank), 546.09375, 514.0625, 42.1875, 24.21875},
      {CTL(f.OK(0)), 359.375, 492.1875, 41, 49},
      {CTL(f.OK(3)), 703.125, 218.75, 41, 49},
      {CTL(*f.uc_lianWex), 328.125, 210.9375, 117.1875, 117.1875},
      {CTL(*f.img_lianWexBack), 328.125, 210.9375, 117.1875, 117.1875},
      {CTL(*f.imgBeishu), 0, 215.625, 80, 29},
      {CTL(*f.lblDifen), 44.53125, 218.75, 36, 28},
      {CTL(*f.lbwealth), 44.53125, 240.625, 180, 28},
      {CTL(f.imgsezi(0)), 10.9375, 185.0625, 24, 24},
      {CTL(f.imgsezi(1)), 34.375, 185.0625, 24, 24},
      {CTL(f.lbfont(0)), 321.25, 218.75, 179, 27},
      {CTL(f.lbfont(2)), 321.25, 268.75, 179, 27},
      {CTL(f.Tou(2)), 273.4375, 11.71875, 54.6875, 48.4375},
      {CTL(*f.Bird), 731.25, 531.25, 64.0625, 62.5},
      {CTL(*f.WebBrowser1), 733.25, 533.25, 64.0625, 62.5},
      {CTL(f.Cash(3)), 665.625, 31.25, 161, 17},
      {CTL(f.Level(1)), 128.90625, 50, 161, 17},
      {CTL(*f.imgword2), 500, 527.34375, 44.53125, 10.15625},
  };
  ExpectPlaces(t.form, places);
  EXPECT_EQ(t.form.Number->FontSize(), 12);
  EXPECT_EQ(t.form.Cash(0).FontSize(), 9);  // the local coin label keeps its design font
  EXPECT_EQ(t.form.Nid(1).FontSize(), 9);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t.form.Level(i).FontSize(), 8);
    // Element 0 is left out because its font stays at 9, as checked above.
    if (i > 0) {
      EXPECT_EQ(t.form.Cash(i).FontSize(), 8);
    }
  }
  // The widgets show the rounding of the real-number places.
  EXPECT_EQ(t.form.Sysmsg(0).geometry(), QRect(244, 542, 220, 12));
}

TEST(TableLayout, PicturesVisibilityAndStartValues) {
  for (float scale : {1.0f, 0.78125f}) {
    SCOPED_TRACE(scale);
    LaidOutTable t(scale);
    MainForm& f = t.form;
    const bool small = scale < 1.0f;
    // The small set's numbers lie 278 above the full-size ones, 103 becoming 381 and 119 becoming
    // 397. Button 0 shows 101 at both scales.
    const int buttons[] = {101, small ? 381 : 103, small ? 383 : 105, small ? 387 : 109, small ? 389 : 111,
                           small ? 391 : 113, small ? 393 : 115, small ? 395 : 117, small ? 397 : 119};
    for (int i = 0; i <= 8; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(f.AnNiu(i).PictureId(), buttons[i]);
      EXPECT_TRUE(f.AnNiu(i).Visible());
      EXPECT_EQ(f.AnNiu(i).MousePointer(), forms::PointerCustom);
      // Latch 2 is the exception: it starts at -1, the others at 0.
      EXPECT_EQ(t.client.input.ButtonLatch[i], i == 2 ? -1 : 0);
      EXPECT_EQ(t.client.input.ButtonHover[i], 0);
    }
    for (int i = 0; i <= 4; ++i) {
      // The buttons' pictures lie three numbers apart, so button 0 starts with 141 and button 4
      // with 153.
      EXPECT_EQ(f.Operation(i).PictureId(), 141 + 3 * i);
      EXPECT_FALSE(f.Operation(i).Visible());
      EXPECT_FALSE(f.Operation(i).Enabled());
      EXPECT_EQ(f.Operation(i).MousePointer(), forms::PointerCustom);
    }
    // Images 0 to 135 exist and 136 does not, so code running over the tiles has to stop before
    // 136.
    EXPECT_EQ(f.MJ_Image.Count(), 136);
    for (int i = 0; i < 136; ++i) EXPECT_FALSE(f.MJ_Image(i).Visible());
    EXPECT_FALSE(f.MJ_Image.Exists(136));
    EXPECT_EQ(f.SZ_Image.Count(), 16);
    for (int k = 0; k <= 15; ++k) {
      // The sixteen dice images take the numbers 161 to 176 in order, element k showing 161 + k.
      EXPECT_EQ(f.SZ_Image(k).PictureId(), 161 + k);
      EXPECT_FALSE(f.SZ_Image(k).Visible());
    }
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(f.Tou(i).Visible());
      EXPECT_FALSE(f.OK(i).Visible());
      EXPECT_TRUE(f.Nid(i).Visible());
      EXPECT_TRUE(f.Cash(i).Visible());
      EXPECT_TRUE(f.Level(i).Visible());
    }
    EXPECT_EQ(f.img_lianWexBack->PictureId(), 877);
    EXPECT_FALSE(f.img_lianWexBack->Visible());
    EXPECT_FALSE(f.uc_lianWex->Visible());
    for (Control* hidden : std::initializer_list<Control*>{
             f.WeXal, f.WeXalPiZi, f.VQX_Image, f.PZ_Image, f.Time_Img, f.Number, f.ZhiNan, f.WebBrowser1,
             f.imgBeishu, f.lblDifen, f.Imgwealth, f.lbwealth, &f.imgsezi(0), &f.imgsezi(1), &f.lbfont(0),
             &f.lbfont(2)})
      EXPECT_FALSE(hidden->Visible());
    for (Control* shown : std::initializer_list<Control*>{f.Bank, f.Bird, &f.Sysmsg(0), &f.Sysmsg(1),
                                                          f.Chat, f.Lbchat, f.Proponeself})
      EXPECT_TRUE(shown->Visible());
    EXPECT_TRUE(f.Proponeself->Enabled());
    const OutcomeState& s = t.client.outcome;
    EXPECT_EQ(t.client.seating.TableStateExpected, -1);
    EXPECT_EQ(t.client.seating.SeatingPending + s.PluginShutdownPending + s.ResultShowState, 0);
    EXPECT_EQ(s.WealthCaption, QString());
  }
}

TEST(TableLayout, StackingAfterTheLayout) {
  LaidOutTable t(1.0f);
  MainForm& f = t.form;
  // Listed from the top down, the reverse of StackingOrder. Tile image 0 lies above the other
  // tiles, which then follow from 135 down to 1; the loops below add them and the buttons in that
  // falling order.
  std::vector<Control*> top_down = {f.Proponeself, &f.imgsezi(1), &f.imgsezi(0), f.lbwealth, f.Imgwealth,
                                    f.lblDifen, f.imgBeishu, f.Bird, &f.MJ_Image(0)};
  for (int i = 135; i >= 1; --i) top_down.push_back(&f.MJ_Image(i));
  top_down.push_back(f.Bank);
  for (int i = 8; i >= 1; --i) top_down.push_back(&f.AnNiu(i));
  top_down.push_back(f.PZ_Image);
  top_down.push_back(f.VQX_Image);

  // The form's own record, bottom to top, and Qt's stacking of the same widgets must agree.
  const std::vector<Control*> order = f.Pic1->StackingOrder();
  std::vector<QWidget*> qt_order;
  // Qt keeps a parent's child widgets in stacking order and moves a raised one to the end, so this
  // list can be compared with the form's record directly. Children that are not widgets have no
  // place in the stacking and are skipped.
  for (QObject* o : f.Pic1->children())
    if (auto* w = qobject_cast<QWidget*>(o)) qt_order.push_back(w);
  std::vector<QWidget*> recorded;
  for (Control* c : order) recorded.push_back(&c->widget());
  EXPECT_EQ(qt_order, recorded);

  // The windowed controls lie on top; under them, the graphic ones in the order given.
  const std::vector<Control*> windowed = {f.WebBrowser2, &f.Sysmsg(0), &f.Sysmsg(1), f.Chat, f.WebBrowser1,
                                          f.uc_lianWex};
  // The iterators and the index below count back from the end of the order; with fewer controls
  // they would run off its front.
  ASSERT_GE(order.size(), windowed.size() + top_down.size());
  std::vector<Control*> top(order.end() - windowed.size(), order.end());
  // Both lists are sorted by address because just membership in the top group counts here, not the
  // order of these controls among themselves.
  std::sort(top.begin(), top.end());
  std::vector<Control*> want = windowed;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(top, want);
  for (size_t i = 0; i < top_down.size(); ++i) {
    SCOPED_TRACE(i);
    // Counts down from just below the six windowed controls: i = 0 is Proponeself, and the last of
    // the 155 entries is VQX_Image.
    EXPECT_EQ(order[order.size() - windowed.size() - 1 - i], top_down[i]);
  }
  // Created elements that nothing brought to the front stay low, each just above the one before.
  auto pos = [&](Control* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
  EXPECT_EQ(pos(&f.Tou(1)), pos(&f.Tou(0)) + 1);
  EXPECT_EQ(pos(&f.Tou(3)), pos(&f.Tou(0)) + 3);
  EXPECT_LT(pos(&f.Operation(4)), pos(f.VQX_Image));
}

TEST(TableLayoutAnimation, TheWildRunAnimationPlaysOncePassAndThePlayAreaLayoutEmptiesIt) {
  LaidOutTable t(1.0f);
  anigif::ucAniGIF& gif = *t.form.uc_lianWexGif;
  t.form.show();
  t.form.uc_lianWex->SetVisible(true);
  const QByteArray bytes = platform::ResourceGif(876);
  // Stops here if the picture resource is absent or far too short, before the loading is blamed.
  ASSERT_GT(bytes.size(), 1000);
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(bytes));
  gif.Setloops(1);
  gif.SetAction(anigif::ActionPlay);
  EXPECT_EQ(gif.Action(), anigif::ActionPlay);
  // Drives the manual clock rather than waiting in real time; the one pass has to be over within
  // this run.
  t.fake.clock.Run(8000, 10);
  EXPECT_EQ(gif.Action(), anigif::ActionStop) << "one pass of the 13 frames, then it stops";

  // Loaded a second time, and checked to be there, so that finding no animation afterwards is the
  // work of LayoutPlayArea and not of the finished pass.
  ASSERT_TRUE(gif.LoadAnimatedGIF_Array(bytes));
  ASSERT_TRUE(gif.AnimatedGIF().has_value());
  LayoutPlayArea(t.client);
  EXPECT_FALSE(gif.AnimatedGIF().has_value()) << "the play area starts with no animation";
}

// The steps before the connect build no line edit (its construction sets up the fonts); the play
// area's layout, after the connect, finds the chat line in its design and its place.
TEST(TableLayout, TheChatLineIsBuiltOnlyByThePlayAreasLayout) {
  // The fixture's own layout is switched off so that the two steps can be called one at a time,
  // with a look at the form in between.
  LaidOutTable t(1.0f, false);
  LayoutTableControls(t.client);
  // Built() is asked before Chat is dereferenced anywhere in this test, so the answer reflects
  // what the layout step did.
  EXPECT_FALSE(t.form.Chat.Built());
  // Searches the whole form, so a line edit made by some other control would be found as well.
  EXPECT_TRUE(t.form.findChildren<QLineEdit*>().isEmpty());
  LayoutPlayArea(t.client);
  ASSERT_TRUE(t.form.Chat.Built());
  const forms::TextBox& box = *t.form.Chat;
  // Exactly one line edit may exist by now, and it has to be the chat line itself.
  EXPECT_EQ(t.form.findChildren<QLineEdit*>(), QList<QLineEdit*>{t.form.Chat.get()});
  EXPECT_EQ(box.geometry(), QRect(312, 732, 250, 33));
  EXPECT_TRUE(box.Visible());
  EXPECT_EQ(box.palette().color(QPalette::Base), QColor(0, 0, 0));
  EXPECT_EQ(box.palette().color(QPalette::Text), QColor(128, 255, 255));
  EXPECT_DOUBLE_EQ(box.FontSize(), 15.75);
  EXPECT_EQ(box.MaxLength(), 100);
}
