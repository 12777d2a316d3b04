#pragma once
// A chat line received from the server, decoded by the packet codec and shown here.
//
// For now this shows nothing: the quick-phrase bubble and voice, the replacement of the local
// nickname by "你", the word filter, the chat window list and the two-line system box all belong
// to the chat window and its system box, which the chat work adds to ShowChatLine. The codec
// already does the packet side (text decoding, seat to side, the plug-in marker, the chat button's
// blink count).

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

void ShowChatLine(Client& client, const ChatLine& line);
