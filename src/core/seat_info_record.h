#pragma once
// The player-information record and the pure rules that read it: the decoder of its packet and the
// portrait a face code picks.

#include <QString>
#include <cstdint>

#include "core/packet.h"

// One player-information record, by RelativeSide.
struct PlayerInfo {
  QString Nickname;
  QString FaceCode;  // "m1".."m10", "w1".."w10"
  uint8_t Sex = 0;   // 1 male voices, 0 female voices
  QString PlayerLocation;
  // The three 8-byte numbers of the record; points and coins as the results boards settle them.
  double Points = 0;
  uint64_t Credit = 0;
  double Coins = 0;
  QString LevelTitle;
  int32_t Logins = 0;
  int32_t Drops = 0;
  int32_t Wins = 0;
  int32_t Losses = 0;
  QString Account;
  QString BracketText;
  QString VoiceSet;     // ASCII digits
  QString VoiceNumber;  // "10", "20", "30" or "40"
  uint8_t VoiceVariant = 0;
  double UserId = 0;
};

// Fills a player-information record from a CmdUserInfo packet; every field but VoiceVariant is
// overwritten. Fields: 16..47 nickname (mixed GBK), 48..63 face code ("m1" when empty), 64 sex,
// 72..79 location (pairs), 80..87 points, 88..95 credit, 96..103 coins (unsigned 64-bit
// little-endian), 112..127 level title (pairs), 152..167 logins, drops, wins, losses (32-bit),
// 168..183 account, 184..207 bracket text (pairs), 210..217 voice set, 218..225 voice number,
// 226..233 user id.
void DecodeSeatInfo(PlayerInfo& info, const Packet& packet);
// The FacePictures entry of a face code: "m1".."m10" give 0..9, "w1".."w10" 10..19; a code outside
// that rule takes 0 ("w": 10).
int PortraitIndex(const QString& faceCode);
