// The chat line, the received lines and the quick phrases through the real chat box, the scripted
// server's packets and the client's own main loop.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "chat_script.h"
#include "chat_table.h"
#include "core/tiles.h"
#include "platform/random.h"
#include "table/table_clearing.h"
#include "windows/window_frame.h"
#include "social/chat_line.h"
#include "social/chat_send.h"
#include "social/quick_phrases.h"
#include "social/speech_bubbles.h"

namespace {

// Tests chat from end to end: keys and clicks go into the real controls, packets are read off a
// scripted server, and packets served back are followed into the message boxes, the chat window
// and the bubbles. Each fixture seats the client first, because portraits and bubbles depend on
// the table state. Outgoing lines pass through a send lock timed by the fake clock, so tests that
// press Enter twice must run it out in between. A whisper is a visible prefix in the chat box plus
// a remembered target, and many cases check that the two stay in step.
struct ChatSend : ChatTable, ::testing::Test {
  void SetUp() override { ASSERT_TRUE(Seated()); }
  QString Nick(int side) { return client.seating.SeatInfo[static_cast<size_t>(side)].Nickname; }
  // This bit, and not the side number, is what a whisper packet carries in parameter 1.
  int Bit(int side) { return client.table.SeatTable[static_cast<size_t>(side)].SeatBit; }
  void ClickPortrait(int side) { QTest::mouseClick(&form.Tou(side), Qt::LeftButton); }
  // Lets the lock of the last Enter run out.
  void Unlock() { fake.clock.Run(800); }
};

TEST_F(ChatSend, EmptyEnterArmsTheLockAndTooFastDropsTheText) {
  // An empty line sends nothing but still locks the box: ChatAllowed goes from -1 (open) to 0
  // (locked).
  Enter();
  EXPECT_EQ(client.social.ChatAllowed, 0);
  Type("hi");
  Enter();
  ASSERT_FALSE(TalkLines().isEmpty());
  EXPECT_EQ(TalkLines().last(), "（发送消息太快！）");
  EXPECT_TRUE(form.Chat->Text().isEmpty());
  // The lock lasts 800 ms from the first Enter, and the refused Enter does not extend it: at 790
  // ms it still holds, 10 ms later it is open.
  fake.clock.Run(790);
  EXPECT_EQ(client.social.ChatAllowed, 0);
  fake.clock.Run(10);
  EXPECT_EQ(client.social.ChatAllowed, -1);
  Type("hi");
  Enter();
  ASSERT_TRUE(Sent(1));
  ASSERT_EQ(server.Packets().size(), 1);
  const QByteArray p = server.Packets()[0];
  EXPECT_EQ(p[3], 19);
  EXPECT_EQ(p[6], 4) << "the local seat bit";
  EXPECT_EQ(TextOf(p), "玩家一说道: hi");
  // All parameters are zero, as the line is neither a phrase nor a whisper.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Param(p, i), 0);
}

TEST_F(ChatSend, AWhisperCarriesTheTargetsBitAndAPlainLineNone) {
  ClickPortrait(1);
  EXPECT_EQ(form.Chat->Text(), "你对" + Nick(1) + "说: ");
  Type("M");
  Enter();
  // Without this the second Enter would fall within the lock and its text would be dropped. The
  // second line goes out plain because sending the whisper used up the prefix.
  Unlock();
  Type("M");
  Enter();
  ASSERT_TRUE(Sent(2));
  EXPECT_EQ(TextOf(server.Packets()[0]), "玩家一对" + Nick(1) + "说: M");
  EXPECT_EQ(Param(server.Packets()[0], 1), Bit(1));
  EXPECT_EQ(TextOf(server.Packets()[1]), "玩家一说道: M");
  EXPECT_EQ(Param(server.Packets()[1], 1), 0);
}

TEST_F(ChatSend, APrefixAloneSendsNothingAndStays) {
  ClickPortrait(2);
  const QString prefix = form.Chat->Text();
  Enter();
  Unlock();
  // Blanks after the prefix count as no message, so nothing is sent and the box keeps both prefix
  // and blanks.
  Type("   ");
  Enter();
  ASSERT_TRUE(Sent(0));
  EXPECT_TRUE(server.Packets().isEmpty());
  EXPECT_EQ(form.Chat->Text(), prefix + "   ");
  EXPECT_EQ(client.social.WhisperPrefix, prefix);
}

TEST_F(ChatSend, ADamagedPrefixGoesOutPlainWithItsRemains) {
  ClickPortrait(1);
  // Delete at position 1 removes 对, so the box no longer contains the remembered prefix. What is
  // left is then ordinary text, and both the target and the prefix are given up. Unlike Backspace,
  // Delete does not cut the prefix whole.
  form.Chat->setCursorPosition(1);
  QTest::keyClick(form.Chat, Qt::Key_Delete);
  form.Chat->end(false);
  Type("x");
  Enter();
  ASSERT_TRUE(Sent(1));
  EXPECT_EQ(TextOf(server.Packets()[0]), "玩家一说道: 你" + Nick(1) + "说: x");
  EXPECT_EQ(Param(server.Packets()[0], 1), 0);
  EXPECT_TRUE(client.social.WhisperPrefix.isEmpty());
}

TEST_F(ChatSend, TextOnBothSidesOfThePrefixStays) {
  Type("ab");
  ClickPortrait(3);
  // Puts text in front of the prefix, to show that it is found inside the line and not just at its
  // start. The parts around it are joined, zz and ab giving zzab.
  form.Chat->home(false);
  Type("zz");
  Enter();
  ASSERT_TRUE(Sent(1));
  EXPECT_EQ(TextOf(server.Packets()[0]), "玩家一对" + Nick(3) + "说: zzab");
}

TEST_F(ChatSend, ASecondPortraitReplacesThePrefixAndKeepsTheMessage) {
  ClickPortrait(1);
  Type("hi");
  ClickPortrait(3);
  EXPECT_EQ(form.Chat->Text(), "你对" + Nick(3) + "说: hi");
  // The target must change along with the visible prefix, or the line would name one player and
  // reach another.
  EXPECT_EQ(client.social.WhisperTarget, Bit(3));
}

TEST_F(ChatSend, BackspaceInThePrefixCutsItWhole) {
  ClickPortrait(1);
  Type("hi");
  // Position 3 lies inside the prefix, after 你对 and the first character of the nickname.
  form.Chat->setCursorPosition(3);
  QTest::keyClick(form.Chat, Qt::Key_Backspace);
  EXPECT_EQ(form.Chat->Text(), "hi");
  EXPECT_TRUE(client.social.WhisperPrefix.isEmpty());
  EXPECT_EQ(client.social.WhisperTarget, 0);
}

TEST_F(ChatSend, BackspaceRightAfterThePrefixCutsItOneLaterDeletesACharacter) {
  for (int past : {0, 1}) {
    SCOPED_TRACE(past);
    ClickPortrait(1);
    Type("hi");
    const QString prefix = client.social.WhisperPrefix;
    // At exactly the prefix length, Backspace would eat the prefix's last blank, so the whole
    // prefix goes. One further on it deletes the h and leaves the prefix with i.
    form.Chat->setCursorPosition(static_cast<int>(prefix.size()) + past);
    QTest::keyClick(form.Chat, Qt::Key_Backspace);
    EXPECT_EQ(form.Chat->Text(), past == 0 ? QString("hi") : prefix + "i");
    EXPECT_EQ(client.social.WhisperPrefix.isEmpty(), past == 0);
    // The box and the prefix are both reset, so that the second pass does not start from the first
    // one's text.
    form.Chat->SetText(QString());
    client.social.WhisperPrefix.clear();
  }
}

TEST_F(ChatSend, EveryKeyInTheChatBoxReseedsTheSharedGeneratorFromTheSecondOfTheDay) {
  fake.clock.SetTimeOfDay(QTime(10, 0, 7, 250));
  platform::Random expected;
  // The seed is whole seconds since midnight, here 36007; the 250 ms are dropped. The fake clock
  // stands still between the keys, so a and b give the same seed.
  expected.Seed(10 * 3600 + 7);
  const double first = expected.Uniform(), second = expected.Uniform();
  Type("a");
  EXPECT_EQ(client.platform.random.Uniform(), first);
  EXPECT_EQ(client.platform.random.Uniform(), second);
  Type("b");
  EXPECT_EQ(client.platform.random.Uniform(), first) << "the next key starts the sequence again";
}

TEST_F(ChatSend, PortraitsWithoutAPlayerOrBeforeInputChangeNothing) {
  client.seating.SeatInfo[0].Nickname = "me";
  ClickPortrait(0);
  EXPECT_TRUE(form.Chat->Text().isEmpty()) << "no whisper to oneself";
  client.seating.SeatInfo[2].Nickname.clear();
  ClickPortrait(2);
  // Side 1 has a player, so only the disabled input can stop this click.
  client.hand.TableInputEnabled = 0;
  ClickPortrait(1);
  EXPECT_TRUE(form.Chat->Text().isEmpty());
  EXPECT_TRUE(client.social.WhisperPrefix.isEmpty());
}

TEST_F(ChatSend, OnlyTheFirstHundredCharactersReachThePacket) {
  client.seating.SeatInfo[0].Nickname = "ABCDEFGHIJ";
  Type(QString(95, 'x'));
  Enter();
  ASSERT_TRUE(Sent(1));
  // The limit covers the whole line, sender included: 10 letters of the name and 4 characters of
  // 说道: with its blank leave 86 of the 95 typed. It counts characters and not encoded bytes.
  EXPECT_EQ(TextOf(server.Packets()[0]), "ABCDEFGHIJ说道: " + QString(86, 'x'));
}

TEST_F(ChatSend, WatchModeEnterDoesNothing) {
  client.connection.WatchMode = -1;
  Type("hi");
  Enter();
  ASSERT_TRUE(Sent(0));
  EXPECT_TRUE(server.Packets().isEmpty());
  // Watching leaves the lock open and the text in place, unlike an empty Enter, which arms the
  // lock.
  EXPECT_EQ(client.social.ChatAllowed, -1);
  EXPECT_EQ(form.Chat->Text(), "hi");
}

TEST_F(ChatSend, ControlButtonZerosSendNeitherTestsNorArmsTheLock) {
  Enter();
  Type("a");
  // The direct call gets through although the Enter above has just locked the box; the lock
  // belongs to the Enter key's path.
  SendChatBoxLine(client);
  ASSERT_TRUE(Sent(1));
  EXPECT_EQ(TextOf(server.Packets()[0]), "玩家一说道: a");
}

struct ChatReceive : ChatTable, ::testing::Test {
  void SetUp() override { ASSERT_TRUE(Seated()); }
  // A line from the server's seat bits; the system box's latest line.
  QString Receive(const QString& text, quint8 seatBit = 1) {
    // The default seat bit 1 is another player's, as the local client holds bit 4.
    EXPECT_TRUE(Serve(PacketBuilder(19).Seat(seatBit).Gbk(16, text)));
    // The first line lands in box 0 and later ones in box 1, so box 1 holds the latest as soon as
    // it has a line.
    return form.Sysmsg(1).ListCount() ? form.Sysmsg(1).List(0) : form.Sysmsg(0).List(0);
  }
};

TEST_F(ChatReceive, TheFilterRemovesItsWordsInOrder) {
  // Words are cut out without a replacement, so the blank between two removed words survives, and
  // matching depends on case. Order matters: cutting 王八 before 王八羔子 would leave 羔子 behind.
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"王小明你好", "你好"},         {"李大伟赵四钱多多!", "!"},   {"加入黑风会吧", "加入吧"},
      {"操你妈操他妈操她妈", ""},     {"王八羔子", ""},             {"王八!", "!"},
      {"屄做爱阴茎a", "a"},           {"fuck shit", " "},           {"FUCK Shit", "FUCK Shit"},
      {"操你黑风会妈", ""},  // removing the organisation forms the insult
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(Receive(QString::fromUtf8(r.in)), QString::fromUtf8(r.out));
  }
}

TEST_F(ChatReceive, TheFirstMentionOfTheLocalNicknameBecomesYou) {
  // The match is plain text, so the nickname is also replaced inside a longer name, and a second
  // mention stays. The 系统提示 line keeps the nickname as received.
  const struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"玩家一和玩家一", "你和玩家一"},
      {"大玩家一号说道: 好", "大你号说道: 好"},
      {"系统提示：玩家一进入", "系统提示：玩家一进入"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(Receive(QString::fromUtf8(r.in)), QString::fromUtf8(r.out));
  }
}

TEST_F(ChatReceive, ALongLineWrapsInTheWindowAndIsCutInTheBox) {
  const QString line = QString(60, 'a');
  EXPECT_EQ(Receive(line), QString(45, 'a'));
  // The window breaks the 60 characters into 46 and 14 and puts a blank before each piece, while
  // the message box simply keeps the first 45.
  EXPECT_EQ(TalkLines().mid(TalkLines().size() - 2), (QStringList{" " + QString(46, 'a'), " " + QString(14, 'a')}));
}

TEST_F(ChatReceive, ThreeLinesLeaveTheLatestTwoOlderOnTop) {
  Receive("one");
  Receive("two");
  Receive("three");
  EXPECT_EQ(form.Sysmsg(0).List(0), "two");
  EXPECT_EQ(form.Sysmsg(1).List(0), "three");
}

TEST_F(ChatReceive, PluginMarkedPacketsShowNothingWhileItIsStopped) {
  for (quint32 marker : {272u, 260u}) {
    SCOPED_TRACE(marker);
    // Reset on each pass, so that a blink left from an earlier line cannot hide or fake a result.
    client.connection.ChatBlinkCount = 0;
    const qsizetype before = TalkLines().size();
    ASSERT_TRUE(Serve(PacketBuilder(19).Seat(1).Gbk(16, "x").PluginMarker(marker)));
    EXPECT_EQ(TalkLines().size(), before);
    EXPECT_EQ(client.connection.ChatBlinkCount, 0);
  }
}

TEST_F(ChatReceive, TheServersOwnLineAndTheLocalLineDoNotBlink) {
  // 0 stands for the server itself and 4 is the local seat bit. Both lines are shown, but only
  // another player's line, sent below with bit 1, starts the blinking.
  for (quint8 seat : {quint8{0}, quint8{4}}) {
    SCOPED_TRACE(seat);
    client.connection.ChatBlinkCount = 0;
    EXPECT_EQ(Receive("hello", seat), "hello");
    EXPECT_EQ(client.connection.ChatBlinkCount, 0);
  }
  Receive("hello", 1);
  EXPECT_GT(client.connection.ChatBlinkCount, 0);
}

TEST_F(ChatReceive, ALineEmptyAfterFilteringPushesAnEmptyLineOnly) {
  Receive("first");
  const qsizetype before = TalkLines().size();
  EXPECT_EQ(Receive("fuck"), "");
  EXPECT_EQ(TalkLines().size(), before);
  // The empty line still takes the newest place, which moves the earlier line up into box 0. The
  // chat window gets no entry for it.
  EXPECT_EQ(form.Sysmsg(0).List(0), "first");
}

TEST_F(ChatReceive, TheWindowKeepsItsLatestThousandLines) {
  for (int i = 0; i < 1005; ++i) ShowChatLine(client, QString::number(i), 46);
  const QStringList lines = TalkLines();
  ASSERT_EQ(lines.size(), 1000);
  EXPECT_EQ(lines.first(), " 5");
  EXPECT_EQ(lines.last(), " 1004");
  QTest::keyClick(form.Chat, Qt::Key_A);
  EXPECT_TRUE(TalkLines().isEmpty()) << "a typed key clears a list above 100 lines";
}

TEST_F(ChatReceive, TheChatWindowToggles) {
  QTest::mouseClick(form.Lbchat, Qt::LeftButton);
  TalkForm& talk = ChatWindow(client);
  EXPECT_TRUE(talk.isVisible());
  EXPECT_EQ(talk.size(), QSize(319, 181));
  EXPECT_EQ(talk.pos(), QPoint(form.x() + static_cast<int>(form.Pic1->Left() + 0.3 * form.Pic1->Width()),
                               form.y() + static_cast<int>(form.Pic1->Top() + 0.66 * form.Pic1->Height())));
  QTest::mouseClick(form.Sysmsg(0).viewport(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(talk.isVisible());
  ShowChatWindow(client);
  // Alt is pressed and released before C, so the window accepts them one after the other and not
  // just as a held combination.
  QTest::keyClick(talk.Text1, Qt::Key_Alt);
  QTest::keyClick(talk.Text1, Qt::Key_C);
  EXPECT_FALSE(talk.isVisible());
}

// Quick phrases with a chat.ini in the program folder.
struct QuickPhrases : ChatTable, ::testing::Test {
  // The folder and chat.ini are ready before any use of the phrase window, which fills its lists
  // from them. Key 2 is left out on purpose, although num counts it.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    client.connection.ProgramFolder = folder.path();
    WriteIni("[Phrase1]\nnum=3\n1=你好\n3=再见\n[Phrase2]\nnum=1\n1=快点\n");
    ASSERT_TRUE(Seated());
  }
  void WriteIni(const QByteArray& utf8) {
    QFile f(QDir(folder.path()).filePath("chat.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text is stored as GBK, the encoding the client expects; the file is closed, and so
    // written out, when f goes out of scope.
    f.write(platform::EncodeGbk(QString::fromUtf8(utf8)));
  }
  void DoubleClick(int list, int row) {
    forms::ListBox& l = list == 1 ? *PhraseWindow(client).List1 : *PhraseWindow(client).List2;
    // List widgets take mouse events on their viewport, so the row's centre is computed and
    // clicked there.
    const QPoint at = l.visualItemRect(l.item(row)).center();
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l.viewport(), Qt::LeftButton, {}, at);
  }
  QTemporaryDir folder;
};

TEST_F(QuickPhrases, TheListsComeFromTheFile) {
  HuifuForm& w = PhraseWindow(client);
  ASSERT_EQ(w.List1->ListCount(), 3);
  EXPECT_EQ(w.List1->List(0), "你好");
  EXPECT_EQ(w.List1->List(1), "") << "a missing key keeps its place";
  EXPECT_EQ(w.List2->List(0), "快点");
}

TEST_F(QuickPhrases, ADoubleClickSendsThePhraseWithoutTheLock) {
  Type("dropped");
  QTest::mouseClick(form.imgword1, Qt::LeftButton);
  DoubleClick(1, 2);
  QTest::mouseClick(form.imgword2, Qt::LeftButton);
  DoubleClick(2, 0);
  Type("x");
  Enter();
  ASSERT_TRUE(Sent(3));
  const QByteArray a = server.Packets()[0], b = server.Packets()[1];
  EXPECT_EQ(TextOf(a), "玩家一说道: 再见");
  EXPECT_EQ(Param(a, 0), 1);
  // Parameter 0 names the list and parameter 3 the phrase, counted from 1: row 2 of the list is
  // phrase 3.
  EXPECT_EQ(Param(a, 3), 3);
  EXPECT_EQ(TextOf(b), "玩家一说道: 快点");
  EXPECT_EQ(Param(b, 0), 2);
  EXPECT_EQ(Param(b, 3), 1);
  // Three sends pass with the clock standing still. The last line is just x, so the phrase also
  // removed the typed text.
  EXPECT_EQ(TextOf(server.Packets()[2]), "玩家一说道: x") << "phrases neither test nor arm the lock";
  EXPECT_FALSE(PhraseWindow(client).isVisible());
}

TEST_F(QuickPhrases, AWhisperedPhraseCarriesTheBitAndClearsThePrefix) {
  QTest::mouseClick(&form.Tou(1), Qt::LeftButton);
  QTest::mouseClick(form.imgword1, Qt::LeftButton);
  DoubleClick(1, 0);
  ASSERT_TRUE(Sent(1));
  EXPECT_EQ(TextOf(server.Packets()[0]), "玩家一对" + client.seating.SeatInfo[1].Nickname + "说: 你好");
  EXPECT_EQ(Param(server.Packets()[0], 1), client.table.SeatTable[1].SeatBit);
  // The phrase goes out as a whisper and uses up the prefix just as a typed line does.
  EXPECT_TRUE(form.Chat->Text().isEmpty());
  EXPECT_TRUE(client.social.WhisperPrefix.isEmpty());
}

TEST_F(QuickPhrases, TheClickAreasOpenSwitchAndClose) {
  ShowChatWindow(client);
  QTest::mouseClick(form.imgword1, Qt::LeftButton);
  HuifuForm& w = PhraseWindow(client);
  EXPECT_FALSE(ChatWindow(client).isVisible()) << "opening hides the chat window";
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.List1->Visible());
  QTest::mouseClick(form.imgword2, Qt::LeftButton);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.List2->Visible());
  EXPECT_FALSE(w.List1->Visible());
  // A second click on the area whose list is showing closes the window; a click on the other area
  // only switches lists.
  QTest::mouseClick(form.imgword2, Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  QTest::mouseClick(form.imgword1, Qt::LeftButton);
  EXPECT_TRUE(w.List1->Visible());
}

TEST_F(QuickPhrases, AReceivedPhraseShowsTheReceiversOwnTextInABubble) {
  const quint8 left = client.table.SeatTable[1].SeatBit;
  // The packet names list 1, phrase 1, and the bubble looks that up in this client's own chat.ini.
  // The message box shows the text that was sent, so two clients with different files may see
  // different words in the bubble.
  ASSERT_TRUE(Serve(PacketBuilder(19).Seat(left).Param(0, 1).Param(3, 1).Gbk(16, "sender text")));
  SpeakBoxForm* bubble = SpeakBoxOf(client, 1);
  ASSERT_TRUE(bubble);
  EXPECT_TRUE(bubble->isVisible());
  EXPECT_EQ(bubble->labPhrase->Caption(), "你好");
  EXPECT_EQ(form.Sysmsg(1).ListCount() ? form.Sysmsg(1).List(0) : form.Sysmsg(0).List(0), "sender text");
  const quint8 top = client.table.SeatTable[2].SeatBit;
  ASSERT_TRUE(Serve(PacketBuilder(19).Seat(top).Param(0, 1).Param(3, 2).Gbk(16, "y")));
  EXPECT_FALSE(SpeakBoxOf(client, 2)) << "an empty phrase shows no bubble";
  client.hand.TableActive = 0;
  // List 2, phrase 1 has text, so only the idle table can keep the bubble away here, and only the
  // minimised window in the next case.
  ASSERT_TRUE(Serve(PacketBuilder(19).Seat(top).Param(0, 2).Param(3, 1).Gbk(16, "w")));
  EXPECT_FALSE(SpeakBoxOf(client, 2)) << "a table not in play: the line only";
  client.hand.TableActive = -1;
  form.setWindowState(Qt::WindowMinimized);
  ASSERT_TRUE(Serve(PacketBuilder(19).Seat(top).Param(0, 2).Param(3, 1).Gbk(16, "z")));
  EXPECT_FALSE(SpeakBoxOf(client, 2)) << "minimised: the line only";
  ASSERT_FALSE(TalkLines().isEmpty());
  EXPECT_EQ(TalkLines().last(), " z");
}

TEST_F(QuickPhrases, ThePhraseVoiceNamesTheSendersVoice) {
  PlayerInfo& p = client.seating.SeatInfo[1];
  p.VoiceSet = "27";
  p.VoiceNumber = "10";
  p.Sex = 1;
  p.VoiceVariant = 3;
  // The name is built from set 27, number 10, sex 1 and variant 3, followed by 00105 for list 1
  // and phrase 5 with zeros filled in.
  EXPECT_EQ(PhraseVoice(client, 1, 1, 5), client.sound.VoiceFolder + "v27101300105.wav");
  p.VoiceSet = "../x";
  // A voice set with path characters would lead out of the voice folder, so the result is an empty
  // path.
  EXPECT_TRUE(PhraseVoice(client, 1, 1, 5).isEmpty());
}

TEST(QuickPhraseFile, NoFileOrAHugeNumber) {
  for (const char* ini : {static_cast<const char*>(nullptr), "[Phrase1]\nnum=2147483647\n1=a\n"}) {
    SCOPED_TRACE(ini ? ini : "no file");
    QTemporaryDir dir;
    ChatTable t;
    t.client.connection.ProgramFolder = dir.path();
    if (ini) {
      QFile f(QDir(dir.path()).filePath("chat.ini"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(ini);
    }
    HuifuForm& w = PhraseWindow(t.client);
    // The count in the file is capped at 255 rows, which keeps a huge num from filling the list
    // without end. Without a file the lists are empty.
    EXPECT_EQ(w.List1->ListCount(), ini ? 255 : 0);
    EXPECT_EQ(w.List2->ListCount(), 0);
  }
}

}  // namespace

namespace {

TEST_F(ChatReceive, TheLayoutAndTheCaptionDragHideTheWindows) {
  ShowChatWindow(client);
  ResetTableLayout(client);
  EXPECT_FALSE(ChatWindow(client).isVisible());
  ShowChatWindow(client);
  // Shown directly, because opening it through its click area would hide the chat window and leave
  // only one window to test.
  PhraseWindow(client).show();
  PaintWindowFrame(client);
  form.LbMove->SetVisible(true);
  form.LbMove->MouseDown(forms::ButtonLeft, 0, 1, 1);
  EXPECT_FALSE(ChatWindow(client).isVisible());
  EXPECT_FALSE(PhraseWindow(client).isVisible());
}

// The table simulator's chat against the real client.
TEST_F(QuickPhrases, TableSimRelaysLinesAndItsOpponentsAnswerWithPhrases) {
  // Set after seating, so the simulator handles only packets sent from here on.
  server.onPacket = [this] { table_sim::OnChatPacket(server, server.Packets().last()); };
  Type("hi");
  Enter();
  // The line comes back from the server like any other, so the local nickname has become 你 and the
  // window has added its leading blank.
  ASSERT_TRUE(RunUntil([&] { return TalkLines().contains(" 你说道: hi"); }));
  QByteArray discard = PacketBuilder(CmdDiscard).Seat(4).Param(3, 0x14);  // 20: a multiple of 5
  table_sim::OnChatPacket(server, discard);
  // 20 % 3 = 2: server seat 3 says phrase 3, which this client's list holds as "再见".
  const int side = RelativeSide(4, 8);
  // The simulator's answer arrives through the event loop, so the bubble has to be waited for.
  // Seat bits 4 and 8 give the side on which server seat 3 appears to this client.
  ASSERT_TRUE(RunUntil([&] { return SpeakBoxOf(client, static_cast<int16_t>(side)) != nullptr; }));
  EXPECT_EQ(SpeakBoxOf(client, static_cast<int16_t>(side))->labPhrase->Caption(), "再见");
}

}  // namespace
