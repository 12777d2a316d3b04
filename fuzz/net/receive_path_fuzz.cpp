// The receive path: server bytes in arbitrary pieces into the rings, TakePacket on every whole
// packet. Input: byte 0 the local seat bit, byte 1 the plug-in state (low bits), no packets taken
// so the ring fills (bit 6) and the proxy handshake (bit 7), bytes 2-3 the seed of the piece
// sizes, the rest the byte stream.
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fake_platform.h"
#include "net/packet_codec.h"
#include "net/socket_events.h"
#include "plugin/item_plugin.h"
#include "session/packet_intake.h"
#include "state/client.h"

namespace {

class CountingPlugin final : public ItemPluginObject {
 public:
  void Rec_MSG(Packet& packet) override { last = packet[3]; }
  uint8_t last = 0;
};

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (qInstallMessageHandler(Quiet), true);
  (void)quiet;
  if (size < 4) return 0;

  testing_support::FakePlatform fake;
  auto client = std::make_unique<Client>(fake.platform);
  client->connection.LobbyTitle = "lobby";
  client->table.SeatTable[0].SeatBit = data[0] & 15;
  client->social.ItemPluginState = static_cast<int16_t>((data[1] & 3) - 1);
  client->social.ItemPlugin.reset(new CountingPlugin());
  client->connection.ProxyHandshakeDone = (data[1] & 0x80) ? 0 : -1;
  const bool takePackets = (data[1] & 0x40) == 0;
  uint32_t seed = (uint32_t{data[2]} << 8 | data[3]) + 1;

  const char* stream = reinterpret_cast<const char*>(data + 4);
  size_t left = size - 4;
  while (left > 0 && !fake.exit.ended) {
    seed = seed * 1103515245u + 12345u;
    const size_t piece = std::min<size_t>(left, 1 + (seed >> 16) % 600);
    ReceiveBytes(*client, stream, static_cast<qsizetype>(piece));
    stream += piece;
    left -= piece;
    if (fake.exit.ended) break;
    while (takePackets && ReceiveQueuedBytes(*client) >= kPacketSize) TakePacket(*client);
  }
  return 0;
}
