/*
 * Checks three steps of starting a session: splitting the "$"-separated command line into fields,
 * laying out the login packet, and computing the window and picture size for a screen.
 * ReadCommandLine reports its outcome as a CommandLineError and fills a CommandLineFields, and
 * BuildLoginPacket returns false for input that its fixed layout cannot hold. Most cases sit right
 * at a limit, with the accepted value beside the refused one.
 */
#include <gtest/gtest.h>

#include "core/general_helpers.h"
#include "net/login_packet.h"
#include "session/command_line.h"
#include "session/window_geometry.h"

namespace {

// Fifteen fields, each closed by "$". The final "$" matters: a line without it is read as a
// spectator's.
const char* kPlayer =
    "alice$secret$10.0.0.7$4001$东风厅$5$127.0.0.1$1080$puser$ppass$1x$大厅$我的桌子$1$-7$";

TEST(CommandLine, PlayerLineFillsAllFifteenFields) {
  CommandLineFields f;
  ASSERT_EQ(ReadCommandLine(QString::fromUtf8(kPlayer), f), CommandLineError::None);
  EXPECT_EQ(f.WatchMode, 0);
  EXPECT_EQ(f.LoginAccount, "alice");
  EXPECT_EQ(f.LoginPassword, "secret");
  EXPECT_EQ(f.ServerHost, "10.0.0.7");
  EXPECT_EQ(f.ServerPort, 4001);
  EXPECT_EQ(f.RoomText, QString::fromUtf8("东风厅"));
  EXPECT_EQ(f.ConnectMode, 5);
  EXPECT_EQ(f.ProxyHost, "127.0.0.1");
  EXPECT_EQ(f.ProxyPort, 1080);
  EXPECT_EQ(f.ProxyUser, "puser");
  EXPECT_EQ(f.ProxyUserLength, 5);
  EXPECT_EQ(f.ProxyPasswordLength, 5);
  EXPECT_EQ(f.CustomLobbyMode, -1) << "a leading 1 counts, whatever follows";
  EXPECT_EQ(f.LobbyTitle, QString::fromUtf8("大厅"));
  EXPECT_EQ(f.WindowCaption, QString::fromUtf8("我的桌子"));
  EXPECT_EQ(f.ItemPluginAllowed, 1);
  EXPECT_EQ(f.ItemPluginArg, -7);
}

TEST(CommandLine, ShortAndSpectatorLines) {
  struct Row {
    const char* line;
    CommandLineError result;
    int16_t watch;
    // The user number is a double, which holds a nine-digit integer exactly, so plain equality
    // works.
    double user;
    const char* title;
    int16_t plugin;
  } rows[] = {
      // twelve fields ending in "$": the rest keep their initial values
      {"a$p$h$1$r$0$$0$$$0$T$", CommandLineError::None, 0, 0, "T", 0},
      // six pieces without the final "$": spectator of user 987654321, direct, default title later
      {"  a$p$h$1$r$987654321  ", CommandLineError::None, -1, 987654321.0, "", 0},
      // more than six pieces: the text after the fifth "$" is not a number
      {"a$p$h$1$r$55$x", CommandLineError::BadField, -1, 0, "", 0},
      {"   ", CommandLineError::Empty, 0, 0, "", 0},
      {"a$p$h$$r$0$", CommandLineError::BadField, 0, 0, "", 0},       // empty port
      {"a$p$h$80x$r$0$", CommandLineError::BadField, 0, 0, "", 0},    // not a number
      {"a$p$h$32768$r$0$", CommandLineError::BadField, 0, 0, "", 0},  // out of range
      {"a$p$h$-32768$r$0.5$", CommandLineError::None, 0, 0, "", 0},   // 0.5 rounds to 0
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    CommandLineFields f;
    EXPECT_EQ(ReadCommandLine(QString::fromUtf8(row.line), f), row.result);
    // A failed read is judged by its result alone, so the other columns of such a row, like the -1
    // beside "55$x", are not compared.
    if (row.result != CommandLineError::None) continue;
    EXPECT_EQ(f.WatchMode, row.watch);
    EXPECT_EQ(f.WatchedUserId, row.user);
    EXPECT_EQ(f.LobbyTitle, QString::fromUtf8(row.title));
    EXPECT_EQ(f.ItemPluginAllowed, row.plugin);
    EXPECT_EQ(f.ConnectMode, ConnectDirect);
  }
}

TEST(CommandLine, NumbersRoundHalfToEvenAndProxyFieldsAreBounded) {
  int16_t v = 0;
  EXPECT_TRUE(ToInt16("2.5", v));
  EXPECT_EQ(v, 2);
  EXPECT_TRUE(ToInt16(" 3.5 ", v));
  EXPECT_EQ(v, 4);
  // Rounding comes before the range check: 32767.5 goes to the even 32768, one more than an
  // int16_t holds.
  EXPECT_FALSE(ToInt16("32767.5", v));
  EXPECT_EQ(LeadingNumber("1abc"), 1.0);
  EXPECT_EQ(LeadingNumber("abc"), 0.0);
  EXPECT_EQ(LeadingNumber("12"), 12.0);

  CommandLineFields f;
  // 256 characters are one too many; the second read below takes 255 into fresh fields.
  const QString longUser(256, QLatin1Char('u'));
  EXPECT_EQ(ReadCommandLine("a$p$h$1$r$5$ph$1$" + longUser + "$pw$0$$$0$0$", f), CommandLineError::BadField);
  CommandLineFields g;
  EXPECT_EQ(ReadCommandLine("a$p$h$1$r$5$ph$1$" + QString(255, 'u') + "$pw$0$$$0$0$", g), CommandLineError::None);
  EXPECT_EQ(g.ProxyUserLength, 255);
}

TEST(LoginPacket, AccountAndPasswordPlaces) {
  Packet p{};
  // The account fills bytes 16 to 31 completely, with no terminator, and the password follows
  // directly at byte 32.
  ASSERT_TRUE(BuildLoginPacket("abcdefghijklmnop", "pw", p));  // exactly 16 characters
  EXPECT_EQ(p[2], 0);
  EXPECT_EQ(p[3], 18);
  EXPECT_EQ(p[14], 1);
  EXPECT_EQ(p[16], 'a');
  EXPECT_EQ(p[31], 'p');
  EXPECT_EQ(p[32], 'p');
  EXPECT_EQ(p[33], 'w');
  // The unused rest of the password's place must be zero, up to byte 271.
  for (size_t i = 34; i < 272; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(p[260], 0);
}

TEST(LoginPacket, RefusesWhatTheFixedLayoutCannotCarry) {
  Packet p{};
  EXPECT_FALSE(BuildLoginPacket("abcdefghijklmnopq", "pw", p)) << "17 characters would overwrite the password";
  // Refused for its characters, not its length: two characters are well within the 16 places.
  EXPECT_FALSE(BuildLoginPacket(QString::fromUtf8("玩家"), "pw", p));
  EXPECT_TRUE(BuildLoginPacket("a", QString(240, 'x'), p));
  // 32 + 240 = 272, so the longest password ends exactly at byte 271.
  EXPECT_EQ(p[271], 'x');
  EXPECT_FALSE(BuildLoginPacket("a", QString(241, 'x'), p));
}

TEST(WindowGeometry, FourScreens) {
  // On 1280 x 1024 the frame adds 16 to the width, 8 on each side, and 28 to the height, 20 of it
  // on top. On 1280 x 720 the height is cut to the screen and the scale drops to 0.78125, which is
  // 800 / 1024, although 720 / 768 would be 0.9375: the scale is not the picture's own ratio.
  struct Row {
    int w, h;
    int winW, winH, left, top, picW, picH;
    float scale;
  } rows[] = {
      {1024, 768, 1024, 768, 0, 0, 1024, 768, 1.0f},
      {1280, 1024, 1040, 796, 8, 20, 1024, 768, 1.0f},
      {800, 600, 800, 600, 0, 0, 800, 600, 0.78125f},
      {1280, 720, 1040, 720, 8, 0, 1024, 720, 0.78125f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
    const WindowGeometry g = ComputeWindowGeometry(r.w, r.h);
    EXPECT_EQ(g.WindowWidth, r.winW);
    EXPECT_EQ(g.WindowHeight, r.winH);
    EXPECT_EQ(g.Pic1Left, r.left);
    EXPECT_EQ(g.Pic1Top, r.top);
    EXPECT_EQ(g.Pic1Width, r.picW);
    EXPECT_EQ(g.Pic1Height, r.picH);
    // Exact comparison is fine, because 0.78125 is 25 / 32 and has an exact float value.
    EXPECT_EQ(g.ScaleX, r.scale);
    EXPECT_EQ(g.ScaleY, r.scale);
  }
}

}  // namespace
