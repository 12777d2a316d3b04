/*
 * Sends restore, minimise and posted messages to a fake lobby that records them, and checks when a
 * missing lobby ends the program.
 */
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "lobby/lobby_window.h"
#include "state/client.h"

namespace {

struct LobbyWindowTest : ::testing::Test {
  testing_support::FakePlatform fake;
  Client client{fake.platform};
};

TEST_F(LobbyWindowTest, RestoreAndMinimiseSendTheSysCommands) {
  client.connection.LobbyTitle = "lobby";
  RestoreLobbyWindow(client);
  MinimizeLobbyWindow(client);
  ASSERT_EQ(fake.lobby.frames.size(), 2);
  EXPECT_EQ(fake.lobby.frames[0].msg, 0x112u);
  // 0xF120 is SC_RESTORE and 0xF020 is SC_MINIMIZE, in call order.
  EXPECT_EQ(fake.lobby.frames[0].wparam, 0xF120u);
  EXPECT_EQ(fake.lobby.frames[1].wparam, 0xF020u);
  EXPECT_FALSE(fake.exit.ended);
}

TEST_F(LobbyWindowTest, BlankTitleDoesNothingAndAGoneLobbyEndsTheProgram) {
  client.connection.LobbyTitle = "   ";
  // With the lobby gone as well, only an early return on the blank title keeps the program
  // running.
  fake.lobby.present = false;
  RestoreLobbyWindow(client);
  EXPECT_FALSE(fake.exit.ended);
  EXPECT_TRUE(fake.lobby.titles.isEmpty());

  client.connection.LobbyTitle = "lobby";
  MinimizeLobbyWindow(client);
  EXPECT_TRUE(fake.exit.ended);
}

// Unlike restoring or minimising, posting to a missing lobby is dropped and the program goes on.
TEST_F(LobbyWindowTest, PostToAGoneLobbyPostsNothing) {
  client.connection.LobbyTitle = "lobby";
  PostToLobby(client, LobbyMsgEntered);
  fake.lobby.present = false;
  PostToLobby(client, LobbyMsgFree);
  EXPECT_EQ(fake.lobby.Messages(), QList<quint32>{LobbyMsgEntered});
  EXPECT_FALSE(fake.exit.ended);
}

}  // namespace
