/*
 * Feeds the dispatcher the server's answers to a login (command 18) and to a reconnect (command
 * 29) and checks how the client is admitted, refused or resumed. The result travels in parameter
 * 3. Either login answer resets the counters; acceptance also stores the timing and opens the
 * table's page, while a refusal restores the lobby and ends the program. The lobby, web panel,
 * message boxes and exit are fakes that record what reaches them, so comparing a whole list also
 * proves that nothing extra happened.
 */
#include <gtest/gtest.h>

#include "dispatch_fixture.h"
#include "lobby/lobby_window.h"

namespace {

using testing_support::PacketBuilder;

// Inheriting the table gives each TEST_F a fresh client, but rows looped inside one test share it.
struct LoginAnswer : DispatchTable, ::testing::Test {
  PacketBuilder Answer(int result) { return PacketBuilder(18).Param(3, result); }
};

TEST_F(LoginAnswer, AcceptedAdmitsWithTheTablesTimingAndPage) {
  client.loop.HeldOutgoing129[5] = 9;
  client.results.RunningTotals = {1, 2, 3, 4};
  client.hand.HandsPlayed = 3;
  client.loop.LoginPending = -1;
  form.Chat->SetText("typed");
  client.loop.Hold129Armed = -1;
  client.loop.Hold386Armed = -1;
  client.social.WhisperPrefix = "你对右说: ";
  client.social.WhisperTarget = 8;
  // Parameter 0 is the idle limit, and parameter 1 holds the turn seconds in its low nibble: 0x1A
  // & 0x0F is 10.
  Deliver(Answer(1).Param(0, 3).Param(1, 0x1A).Payload(16, "http://127.0.0.1/t"));
  EXPECT_EQ(client.loop.Hold129Armed, 0);
  EXPECT_EQ(client.loop.Hold386Armed, 0) << "nothing parked after the login";
  EXPECT_TRUE(client.social.WhisperPrefix.isEmpty()) << "no whisper survives the login";
  EXPECT_EQ(client.social.WhisperTarget, 0);
  EXPECT_EQ(client.hand.TableInputEnabled, -1);
  EXPECT_EQ(client.hand.IdleTimeoutLimit, 3);
  EXPECT_EQ(client.loop.TurnTimeout, 10) << "the high nibble of byte 11 is dropped";
  EXPECT_EQ(client.loop.LoggedIn, -1);
  EXPECT_EQ(client.loop.LoginPending, 0);
  EXPECT_EQ(client.loop.HeldOutgoing129[5], 0);
  EXPECT_EQ(client.results.RunningTotals, (std::array<double, 4>{}));
  EXPECT_EQ(client.hand.HandsPlayed, 0);
  EXPECT_TRUE(client.loop.TimerKeepAlive.Enabled());
  EXPECT_EQ(Line(0), "连接服务器成功！");
  EXPECT_TRUE(Line(1).startsWith("欢迎进入Morvane "));
  EXPECT_TRUE(form.Chat->Text().isEmpty());
  EXPECT_EQ(fake.lobby.Messages(), QList<quint32>{LobbyMsgEntered});
  EXPECT_EQ(client.seating.PageAddress, "http://127.0.0.1/t");
  EXPECT_EQ(client.seating.SeatChangePage, "http://127.0.0.1/t.gamead");
  ASSERT_EQ(fake.web.visits.size(), 1);
  EXPECT_EQ(fake.web.visits[0].panel, platform::WebPanel::Notice);
  EXPECT_EQ(fake.web.visits[0].address, QUrl("http://127.0.0.1/t"));
  EXPECT_TRUE(form.WebBrowser1->Visible());
  EXPECT_FALSE(fake.exit.ended);
}

TEST_F(LoginAnswer, PageAddressesAndTurnSeconds) {
  struct Row {
    const char* name;
    QByteArray page;
    bool quick;
    QString pageAddress, seatChangePage;
    int visits;
    int16_t turn;
  };
  // The 10-character prefix and 90 letters make 100 bytes with no terminator, so reading must stop
  // by length.
  const QByteArray hundred = "https://h/" + QByteArray(90, 'p');
  const std::vector<Row> rows = {
      {"100 bytes without a 0 byte", hundred, false, QString(hundred), QString(hundred) + ".gamead", 1, 10},
      {"an empty page leaves the panel and the seat-change page", "", false, "", "old", 0, 10},
      {"an address that is no web page is not loaded", "file:///etc/passwd", false, "file:///etc/passwd", "", 0, 10},
      {"a script address is not loaded", "javascript:alert(1)", false, "javascript:alert(1)", "", 0, 10},
      {"a file address with a host is not loaded", "file://host/etc/passwd", false, "file://host/etc/passwd", "", 0, 10},
      {"an ftp address is not loaded", "ftp://127.0.0.1/t", false, "ftp://127.0.0.1/t", "", 0, 10},
      {"quick mode takes 2 s whatever byte 11 holds", "", true, "", "old", 0, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fake.web.visits.clear();
    // Reset for each row because the client is shared. Finding "old" afterwards means the field
    // was left alone, as with an empty page, while an address that is not loaded clears it.
    client.seating.SeatChangePage = "old";
    client.loop.QuickMode = row.quick ? -1 : 0;
    PacketBuilder answer = Answer(1).Param(1, 0x1A);
    if (!row.page.isEmpty()) answer.Payload(16, row.page);
    Deliver(answer);
    // The address is stored as received even when its scheme keeps it from being loaded.
    EXPECT_EQ(client.seating.PageAddress, row.pageAddress);
    EXPECT_EQ(client.seating.SeatChangePage, row.seatChangePage);
    EXPECT_EQ(fake.web.visits.size(), row.visits);
    EXPECT_EQ(client.loop.TurnTimeout, row.turn);
  }
}

TEST_F(LoginAnswer, RefusedAnswersTellTheLobbyRestoreItAndEnd) {
  struct Row {
    int result;
    const char* text;
  };
  for (const Row& row : {Row{2, "启动游戏失败，请重新在大厅就座后进入游戏！"}, Row{3, "验证错误，请重新登陆游戏！"}}) {
    SCOPED_TRACE(row.result);
    // A refusal ends the program, so each row needs its own exit flag and lobby record.
    DispatchTable t;
    t.client.results.RunningTotals[2] = 5;
    t.Deliver(Answer(row.result).Param(1, 5));
    // The comparison fixes the order too: the connect message first, then the restore.
    EXPECT_EQ(t.LobbyFrames(), (QList<quint32>{LobbyMsgConnect, SC_RESTORE_CMD}));
    EXPECT_EQ(t.Line(0), row.text);
    EXPECT_EQ(t.Line(1), "");
    EXPECT_TRUE(t.fake.exit.ended);
    EXPECT_EQ(t.client.results.RunningTotals[2], 0) << "counters reset by every answer";
    EXPECT_TRUE(t.client.loop.TimerKeepAlive.Enabled());
    EXPECT_EQ(t.client.hand.TableInputEnabled, 0);
  }
}

TEST_F(LoginAnswer, ReconnectAcceptedResumesAndRefusedEnds) {
  // The plug-in has to be running, or the accepted reconnect would make no call to record.
  RunPlugin();
  Deliver(PacketBuilder(29).Param(3, 1));
  EXPECT_EQ(Line(0), "正在重连服务器，请等待...！");
  EXPECT_TRUE(client.connection.SendPending);
  EXPECT_EQ(client.hand.Reconnected, -1);
  EXPECT_EQ(client.hand.TableInputEnabled, -1);
  EXPECT_EQ(pluginCalls, QStringList{"rec_state 3 1 0"});

  pluginCalls.clear();
  client.social.ItemPluginState = 0;
  Deliver(PacketBuilder(29).Param(3, 1));
  EXPECT_TRUE(pluginCalls.isEmpty()) << "no call while the plug-in is stopped";

  // Running again, so that the refusal has a plug-in to tell to exit.
  client.social.ItemPluginState = 1;
  Deliver(PacketBuilder(29).Param(3, 0));
  EXPECT_EQ(pluginCalls, QStringList{"Exit 0"});
  // One text in total means the two accepted answers showed no box.
  EXPECT_EQ(fake.boxes.texts, QStringList{"重连服务器失败，退出后请重新入座！"});
  EXPECT_EQ(LobbyFrames(), QList<quint32>{SC_RESTORE_CMD});
  EXPECT_TRUE(fake.exit.ended);
}

}  // namespace
