/*
 * Turns command records into packets on the send ring and takes whole packets off both rings,
 * which are empty when read and write index are equal. SendCommand and QueueRawPacket stamp the
 * session bytes, append, and mark a send as pending; TakeSendPacket removes the packets in the
 * same order. The session bytes that TakeReceivedPacket keeps are the ones stamped on packets
 * queued after it.
 */
#include "net/packet_codec.h"

#include <QByteArray>
#include <QtDebug>
#include <algorithm>

#include "net/byte_ring.h"
#include "platform/gbk_codec.h"
#include "state/client.h"

namespace {

constexpr int kChatMaxChars = 100;
constexpr int kChatMaxBytes = 2 * kChatMaxChars;

// A packet that would make the write index meet the read index would leave the ring looking
// empty and lose every unsent packet, so the ring takes at most 127 and refuses the next one.
bool AppendToSendRing(ConnectionState& c, const Packet& packet) {
  if (RingQueuedBytes(c.SendReadIndex, c.SendWriteIndex) + kPacketSize >= kRingSize) {
    qWarning("send ring full (%d packets unsent): packet of command %d refused",
             RingQueuedBytes(c.SendReadIndex, c.SendWriteIndex) / kPacketSize, packet[3]);
    return false;
  }
  byte_ring::Append(c.SendRing, c.SendWriteIndex, c.SendReadIndex, packet.data(), packet.size());
  return true;
}

void MarkSendPending(ConnectionState& c) {
  c.SendPending = true;
  // The count restarts with each packet handed in, not just with the first one waiting.
  c.SendTicks = 0;
}

}  // namespace

int RingQueuedBytes(int32_t readIndex, int32_t writeIndex) {
  // A wrapped write index lies below the read index and makes the first remainder negative, so
  // kRingSize is added: read at kRingSize - 272 and write at 272 give 544.
  return ((writeIndex - readIndex) % kRingSize + kRingSize) % kRingSize;
}

int SendQueuedBytes(const Client& client) {
  return RingQueuedBytes(client.connection.SendReadIndex, client.connection.SendWriteIndex);
}

int ReceiveQueuedBytes(const Client& client) {
  return RingQueuedBytes(client.connection.ReceiveReadIndex, client.connection.ReceiveWriteIndex);
}

void SendCommand(Client& client, CommandRecord& cmd) {
  ConnectionState& c = client.connection;
  Packet packet{};
  const auto command = static_cast<uint16_t>(cmd.Command);
  packet[2] = static_cast<uint8_t>(command >> 8);
  packet[3] = static_cast<uint8_t>(command & 0xFF);
  packet[5] = cmd.SubByte;
  packet[6] = cmd.Seat;
  packet[7] = cmd.ExtraByte;
  for (int i = 0; i < 4; ++i) {
    // Parameters go out high byte first: 0x0102 as the first one puts 1 at byte 8 and 2 at byte 9,
    // and -1 becomes 0xFF twice.
    const auto value = static_cast<uint16_t>(cmd.Params[i]);
    packet[8 + 2 * i] = static_cast<uint8_t>(value >> 8);
    packet[9 + 2 * i] = static_cast<uint8_t>(value & 0xFF);
  }
  if (packet[kCommandAt] == CmdChat) {
    if (c.ChatText.isEmpty()) return;
    // The limit is applied to characters before encoding, so the cut cannot fall between the two
    // bytes of a GBK character.
    const QByteArray text = platform::EncodeGbk(c.ChatText.left(kChatMaxChars));
    std::copy_n(text.constData(), std::min<qsizetype>(text.size(), kChatMaxBytes), packet.begin() + kPayloadStart);
    c.ChatText.clear();
  }
  StampSessionBytes(packet, c.SessionBytes);
  AppendToSendRing(c, packet);
  MarkSendPending(c);
}

void QueueRawPacket(Client& client, Packet& packet) {
  ConnectionState& c = client.connection;
  StampSessionBytes(packet, c.SessionBytes);
  AppendToSendRing(c, packet);
  MarkSendPending(c);
}

bool TakeSendPacket(Client& client, Packet& out) {
  ConnectionState& c = client.connection;
  if (SendQueuedBytes(client) < kPacketSize) return false;
  byte_ring::Copy(c.SendRing, c.SendReadIndex, out.data(), out.size());
  // Only this step gives the packet's room back to AppendToSendRing.
  c.SendReadIndex = (c.SendReadIndex + kPacketSize) % kRingSize;
  return true;
}

bool TakeReceivedPacket(Client& client) {
  ConnectionState& c = client.connection;
  // Returns before anything changes, so CurrentPacket, SessionBytes and CurrentCommand still
  // belong to the previous packet.
  if (ReceiveQueuedBytes(client) < kPacketSize) {
    qWarning("TakePacket: fewer than %d bytes waiting", kPacketSize);
    return false;
  }
  const int32_t r = c.ReceiveReadIndex;
  byte_ring::Copy(c.ReceiveRing, r, c.CurrentPacket.data(), c.CurrentPacket.size());
  c.ReceiveReadIndex = (r + kPacketSize) % kRingSize;

  const Packet& p = c.CurrentPacket;
  c.SessionBytes = {p[kSessionBytesAt], p[kSessionBytesAt + 1]};
  c.CurrentCommand = DecodeCommandRecord(p);
  return true;
}

void ResetRings(Client& client) {
  ConnectionState& c = client.connection;
  c.SendReadIndex = 0;
  c.SendWriteIndex = 0;
  c.ReceiveReadIndex = 0;
  c.ReceiveWriteIndex = 0;
}
