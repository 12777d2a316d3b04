/*
 * Builds the byte stream that answers a login at a simulated table, by appending finished packets
 * to one array in the order they are to arrive. Nothing is kept between calls, so the bytes depend
 * on the arguments alone. LoginAccepted and TableEntered also open the spectator's answer, so a
 * change to either reaches both scripts.
 */
#include "seating_script.h"

#include "core/packet.h"
#include "packet_builder.h"

namespace table_sim {

namespace {

using testing_support::PacketBuilder;

constexpr int kTurnSeconds = 15;
constexpr qint32 kTableId = 0x5151;

}  // namespace

QByteArray LoginAccepted(int idleLimit) {
  return PacketBuilder(CmdLogin).Param(0, idleLimit).Param(1, kTurnSeconds).Param(3, 1);
}

QByteArray TableEntered(quint8 dealerBit) { return PacketBuilder(CmdTableState).Seat(dealerBit).Param(3, 2).TableId(kTableId); }

std::array<SeatPlayer, 4> TablePlayers(const QString& account) {
  return {SeatPlayer{"sim-east", "东风客", "m3", 1, 5200, "高手", "老友", "10"},
          SeatPlayer{"sim-south", "南山客", "w4", 0, 3100, "新手", "会员", "20"},
          SeatPlayer{account, account, "m1", 1, 1000, "入门", "新人", "30"},
          SeatPlayer{"sim-north", "北海客", "w8", 0, 8800, "雀圣", "贵宾", "40"}};
}

QByteArray PlayerRecord(const SeatPlayer& p, quint8 seat) {
  PacketBuilder b(CmdUserInfo);
  b.Seat(seat).Gbk(16, p.nickname).Gbk(48, p.face).Byte(64, p.sex).Gbk(112, p.level).Gbk(168, p.account);
  b.Gbk(184, p.bracket).Gbk(210, QStringLiteral("27")).Gbk(218, p.voiceNumber);
  // A negative balance is sent as 0; cast directly, -1 would become the largest 64-bit value.
  const auto coins = static_cast<quint64>(p.coins < 0 ? 0 : p.coins);
  // Low byte first: 5200 is 0x1450, so byte 96 gets 0x50 and byte 97 gets 0x14.
  for (int i = 0; i < 8; ++i) b.Byte(96 + i, static_cast<quint8>(coins >> (8 * i)));
  return b.Bytes();
}

QByteArray SeatingPackets(const std::array<SeatPlayer, 4>& players, int idleLimit) {
  QByteArray out = LoginAccepted(idleLimit);
  // Sent before the table is entered, so no seat bit appears yet; the last loop repeats all four
  // records with theirs.
  out += PlayerRecord(players[2], 15) + PlayerRecord(players[0], 0) + PlayerRecord(players[1], 0) +
         PlayerRecord(players[3], 0);
  out += TableEntered(8);
  out += PacketBuilder(CmdTableState).Param(1, 1).Param(3, 0).Byte(16, 1);
  // Index 2 gives seat bit 4, the local account's.
  for (int seat = 0; seat < 4; ++seat)
    out += PacketBuilder(CmdSeatName).Seat(static_cast<quint8>(1 << seat)).Payload(16, players[seat].account.toLatin1().left(16));
  for (int seat : {2, 1, 0, 3}) out += PlayerRecord(players[seat], static_cast<quint8>(1 << seat));
  return out;
}

QByteArray SeatingPackets(const QString& account) { return SeatingPackets(TablePlayers(account), 0); }

}  // namespace table_sim
