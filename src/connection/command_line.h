#pragma once
// The lobby's command line: the trimmed argument text cut at each "$" into fifteen fields. A line
// that does not end in "$" starts the spectator mode.

#include <QString>
#include <array>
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

enum class CommandLineError { None, Empty, BadField };

// Fills the fields from the line. Empty: the trimmed line is empty. BadField: a numeric field is not
// a 16-bit number, a proxy field is longer than 255 characters, or a spectator's user id is not a
// number; the fields read before the bad one are kept (start-up then restores the lobby with them).
CommandLineError ReadCommandLine(const QString& line, CommandLineFields& fields);

// The basic CInt of a text: a number rounded half to even into -32768..32767; false when the text is
// empty, not a number, or out of range.
bool ToInt16(const QString& text, int16_t& value);
// The basic Val of a text: its leading decimal number, 0 when it has none.
double LeadingNumber(const QString& text);
