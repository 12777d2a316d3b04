// The chat window, a bubble and the player card grabbed from the offscreen platform; each picture
// is kept as a PNG beside the test binary (docs/ holds a copy of each).

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include "forms/fonts.h"
#include "social/chat_line.h"
#include "social/chat_window.h"
#include "social/player_card.h"
#include "social/speech_bubbles.h"
#include "table/table_fixture.h"

namespace {

// Anchored to the binary's folder, so the pictures land there whatever the working directory; it
// needs the application object to exist.
QString Beside(const char* file) { return QDir(QCoreApplication::applicationDirPath()).filePath(file); }

// The pictures are saved but not compared with a stored copy; the checks cover the row count, the
// bubble's size and mask, and one card label.
TEST(SocialScreenshot, ChatWindowBubbleAndCard) {
  forms::InstallFontSubstitutions();
  LaidOutTable t(1.0f);
  t.form.show();
  ShowChatLine(t.client, QStringLiteral("东方不败说道: 大家好！今天手气怎么样？我已经连输三把了，这一把一定要胡一个大的。"), 46);
  ShowChatLine(t.client, QStringLiteral("你对西门吹雪说: 快点出牌吧"), 46);
  ShowChatLine(t.client, QStringLiteral("<b>南宫燕</b>说道: 不是粗体"), 46);
  ShowChatWindow(t.client);
  TalkForm& talk = ChatWindow(t.client);
  // Three chat lines went in and four rows come out, so just one of them takes a second row.
  EXPECT_EQ(talk.Text1->ListCount(), 4) << "the first line wraps";
  EXPECT_TRUE(talk.grab().toImage().save(Beside("chat-window.png"), "PNG"));

  CreateSpeakBox(t.client, 2);
  SpeakBoxForm& bubble = *SpeakBoxOf(t.client, 2);
  bubble.showMe(2, QStringLiteral("快点吧，等得花儿都谢了"), 210, 8, 4, 2000);
  SetWindowAlpha(bubble, 255);
  bubble.show();
  const QImage shot = bubble.grab().toImage();
  EXPECT_EQ(shot.size(), QSize(208, 104));
  EXPECT_FALSE(bubble.mask().contains(QPoint(0, 0))) << "the top-left colour is cut away";
  EXPECT_TRUE(shot.save(Beside("speech-bubble.png"), "PNG"));

  // Filled in before OpenPlayerCard() shows the seat. Wins and Losses differ (97 and 88), so the
  // check on Inf[8] would catch the two being swapped.
  PlayerInfo& p = t.client.seating.SeatInfo[1];
  p.Nickname = QStringLiteral("西门吹雪");
  p.Sex = 1;
  p.PlayerLocation = QStringLiteral("杭州");
  p.Points = 15320;
  p.Credit = 100;
  p.Logins = 212;
  p.Drops = 3;
  p.Wins = 97;
  p.Losses = 88;
  OpenPlayerCard(t.client, 1);
  InformationForm& card = *t.client.social.Information;
  EXPECT_EQ(card.Inf[8]->Caption(), "88");
  EXPECT_TRUE(card.grab().toImage().save(Beside("player-card.png"), "PNG"));
}

}  // namespace
