#include "chat_script.h"

#include <QString>

#include "core/packet.h"
#include "packet_builder.h"
#include "scripted_server.h"

namespace table_sim {

namespace {

// The opponents' nicknames as the seating gives them, by server seat.
const char* const kOpponents[4] = {"东风客", "南山客", nullptr, "北海客"};
// What the opponents' own lists hold; the receiving client shows its own phrase of the number.
const char* const kPhrases[3] = {"大家好！", "快点吧，等得花儿都谢了", "再见了，我还会回来的"};

}  // namespace

QByteArray OpponentPhrase(int serverSeat, int number) {
  if (serverSeat < 0 || serverSeat > 3 || !kOpponents[serverSeat] || number < 1 || number > 3) return {};
  const QString text = QString::fromUtf8(kOpponents[serverSeat]) + QStringLiteral("说道: ") +
                       QString::fromUtf8(kPhrases[number - 1]);
  return testing_support::PacketBuilder(CmdChat)
      .Seat(static_cast<quint8>(1 << serverSeat))
      .Param(0, 1)
      .Param(3, number)
      .Gbk(16, text);
}

void OnChatPacket(testing_support::ScriptedServer& server, const QByteArray& packet) {
  if (packet.size() < kPacketSize) return;
  const int command = static_cast<quint8>(packet[kCommandAt]);
  if (command == CmdChat) {
    QByteArray relayed = packet;
    relayed[kSessionBytesAt] = 0;  // the server's packets carry no session bytes of the client's
    relayed[kSessionBytesAt + 1] = 0;
    server.Send(relayed);
    return;
  }
  if (command != CmdDiscard) return;
  const int tile = static_cast<quint8>(packet[15]);
  if (tile == 0 || tile % 5 != 0) return;
  const int seats[3] = {0, 1, 3};
  server.Send(OpponentPhrase(seats[tile % 3], tile % 3 + 1));
}

}  // namespace table_sim
