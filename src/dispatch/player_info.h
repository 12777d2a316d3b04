#pragma once
#include <QString>

#include "net/packet_codec.h"

struct Client;
namespace platform {
class Random;
}

// CmdUserInfo (20): byte 6 the player's seat (15 the local player's own record, 0 a player not
// seated yet, else a SeatBit), bytes 16..233 the record (seat_info_record.h), 168..183 the account,
// 208 ready flag, 234..237 wealth value (32-bit little-endian), 255 not 0: no item plug-in.
void HandleUserInfo(Client& client, const CommandRecord& cmd);
// Every side's voice set, number and variant, by sex, from the slots still free.
void PickVoices(Client& client, platform::Random& random);
