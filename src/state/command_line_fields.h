#pragma once
// The fields of the lobby's command line, as start-up reads them (session/command_line.h).

#include <QString>
#include <cstdint>

inline constexpr int16_t ConnectDirect = 0;
inline constexpr int16_t ConnectSocks5 = 5;

struct CommandLineFields {
  QString LoginAccount;
  QString LoginPassword;  // held in memory only; never logged
  QString ServerHost;
  int16_t ServerPort = 0;
  QString RoomText;
  int16_t ConnectMode = ConnectDirect;
  QString ProxyHost;
  int16_t ProxyPort = 0;
  QString ProxyUser;
  uint8_t ProxyUserLength = 0;
  QString ProxyPassword;  // held in memory only; never logged
  uint8_t ProxyPasswordLength = 0;
  int16_t CustomLobbyMode = 0;
  QString LobbyTitle;  // blank until the line gives it; the default title replaces it after start-up
  QString WindowCaption;
  int16_t ItemPluginAllowed = 0;
  int16_t ItemPluginArg = 0;

  int16_t WatchMode = 0;  // -1: spectator
  double WatchedUserId = 0;
};
