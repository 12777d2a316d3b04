#include "hand_end_script.h"

#include "core/packet.h"
#include "packet_builder.h"
#include "scripted_server.h"

namespace table_sim {

void SendDrawnHandEnd(testing_support::ScriptedServer& server, const std::function<void(const QString&)>& log) {
  for (quint8 seat : {1, 2, 4, 8}) {
    // Params(1) 1: the coin result (0) as it stands; Params(3) no fan.
    server.Send(testing_support::PacketBuilder(CmdHandScore).Seat(seat).Param(1, 1));
  }
  if (log) log(QStringLiteral("hand: drawn, four hand scores of 0"));
}

}  // namespace table_sim
