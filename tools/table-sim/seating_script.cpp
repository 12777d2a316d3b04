#include "seating_script.h"

#include "packet_builder.h"

namespace {

using testing_support::PacketBuilder;

struct Player {
  QString account, nickname, face;
  quint8 sex;
  quint64 coins;
  QString level;
};

QByteArray Record(const Player& p, quint8 seat) {
  PacketBuilder b(20);
  b.Seat(seat).Gbk(16, p.nickname).Gbk(48, p.face).Byte(64, p.sex).Gbk(112, p.level).Gbk(168, p.account);
  for (int i = 0; i < 8; ++i) b.Byte(96 + i, static_cast<quint8>(p.coins >> (8 * i)));
  return b.Bytes();
}

}  // namespace

QByteArray SeatingPackets(const QString& account) {
  const Player players[4] = {{"sim-east", "东风客", "m3", 1, 5200, "高手"},
                             {"sim-south", "南山客", "w4", 0, 3100, "新手"},
                             {account, account, "m1", 1, 1000, "新手"},
                             {"sim-north", "北海客", "w8", 0, 8800, "雀圣"}};
  QByteArray out = PacketBuilder(18).Param(0, 3).Param(1, 15).Param(3, 1);
  out += Record(players[2], 15) + Record(players[0], 0) + Record(players[1], 0) + Record(players[3], 0);
  out += PacketBuilder(16).Seat(8).Param(3, 2).TableId(0x5151);
  out += PacketBuilder(16).Param(1, 1).Param(3, 0).Byte(16, 1);
  for (int seat = 0; seat < 4; ++seat) out += PacketBuilder(3).Seat(static_cast<quint8>(1 << seat)).Payload(16, players[seat].account.toLatin1().left(16));
  for (int seat : {2, 1, 0, 3}) out += Record(players[seat], static_cast<quint8>(1 << seat));
  return out;
}
