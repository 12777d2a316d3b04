#pragma once
// The game server's command numbers (byte 3 of a packet) and the sub-commands of command 16.

#include <cstdint>

enum ServerCommand : int16_t {
  CmdDealFour = 1,
  CmdDiscard = 2,
  CmdSeatName = 3,
  CmdHandStart = 4,
  CmdDrawOne = 5,
  CmdTurnPrompt = 6,
  CmdAction = 7,
  CmdHandScore = 9,
  CmdWildTile = 14,
  CmdRevealHand = 15,
  CmdTableState = 16,
  CmdResultItems = 17,
  CmdLogin = 18,
  CmdChat = 19,
  CmdUserInfo = 20,
  CmdPlayerLeft = 21,
  CmdServerText = 22,
  CmdPlayerReady = 23,
  CmdKeepAlive = 24,
  CmdReconnect = 28,
  CmdReconnectResult = 29,
  CmdRestoreState = 40,
  CmdRestoreHeader = 41,
  CmdPluginData = 44,
  CmdPluginMessage = 45,
  CmdPluginScoreReady = 46,
};

// Params(3) of CmdTableState; every other value is TableOutOfCoins.
enum TableStateSub : int16_t { TableStateInfo = 0, TableStatePlayersLeft = 1, TableStateEntered = 2 };
