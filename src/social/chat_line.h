#pragma once
// Chat lines received from the server and shown in the chat window and the two-line system box.
// The packet intake decodes the packet (text, seat to side, the plug-in marker, the blink count).

#include <QString>
#include <cstdint>

struct Client;

struct ChatLine {
  QString text;        // decoded, ending before its first 0 character
  int16_t kind = 0;    // ChatKind, from Params(0)
  int16_t phrase = 0;  // the quick phrase's number counted from 1, from Params(3)
  uint8_t seat = 0;    // the sender's RelativeSide when fromSide, else the packet's seat nibble
  bool fromSide = false;  // both the local SeatBit and the seat nibble were set
};

// The received line: the quick-phrase step, the local nickname as "你", the filter, the display.
void ShowReceivedChat(Client& client, const ChatLine& line);

// The text without the words of the table's filter list.
QString FilterChat(const QString& text);

// The line wrapped at width display columns into the chat window, its first 45 characters into
// the system box.
void ShowChatLine(Client& client, const QString& text, int16_t width);
// A line into the two-line system box; the two latest lines show, the older on top.
void PushSystemLine(Client& client, const QString& text);
// Adds a line to the chat window's list as it stands (no wrapping) and scrolls it to the end;
// the list keeps its latest 1000 lines.
void AddChatWindowLine(Client& client, const QString& text);
