/*
 * Copies the fields of one player's packet into a record and works out the portrait from a face
 * code. The fields are read independently of each other, so a count that is out of range becomes 0
 * without stopping the rest.
 */
#include "core/seat_info_record.h"

#include <QtDebug>

#include "core/general_helpers.h"
#include "core/packet_fields.h"

namespace {

// The 4-byte counts fit a signed 32-bit field only up to 2^31 - 1; a larger one is out of range.
int32_t Count(const PacketFields& f, int offset) {
  const uint32_t v = f.U32(offset);
  if (v > 0x7FFFFFFFu) {
    qWarning("player record: count at byte %d out of range, taken as 0", offset);
    return 0;
  }
  return static_cast<int32_t>(v);
}

}  // namespace

void DecodeSeatInfo(PlayerInfo& info, const Packet& packet) {
  const PacketFields f(packet);
  info.Account = f.Latin1(168, 16);
  info.Nickname = f.MixedGbk(16, 32);
  info.FaceCode = f.Latin1(48, 16);
  if (info.FaceCode.isEmpty()) info.FaceCode = QStringLiteral("m1");
  info.Sex = f.Byte(64);
  info.PlayerLocation = f.PairedGbk(72, 8);
  // Points and Coins are doubles, so values above 2^53 may be rounded; Credit stays a whole 64-bit
  // number.
  info.Points = f.U64(80);
  info.Credit = f.U64(88);
  info.Coins = f.U64(96);
  info.LevelTitle = f.PairedGbk(112, 16);
  info.Logins = Count(f, 152);
  info.Drops = Count(f, 156);
  info.Wins = Count(f, 160);
  info.Losses = Count(f, 164);
  info.BracketText = f.PairedGbk(184, 24);
  info.VoiceSet = f.Latin1(210, 8);
  info.VoiceNumber = f.Latin1(218, 8);
  info.UserId = static_cast<double>(f.U64(226));
}

int PortraitIndex(const QString& faceCode) {
  const QString number = faceCode.mid(1);
  // At most two digits reach toInt. "m10" gives 9; "m0" gives -1 and "m11" gives 10, and both fall
  // back to 0. "w3" gives 2 here and 12 after the offset below.
  int index = (number.size() == 1 || number.size() == 2) && DigitsOnly(number) ? number.toInt() - 1 : -1;
  if (index < 0 || index >= 10) index = 0;
  if (!faceCode.isEmpty() && faceCode.at(0) == QLatin1Char('w')) index += 10;
  return index;
}
