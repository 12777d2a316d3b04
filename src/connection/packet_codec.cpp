/*
 * Turns command records into 272-byte packets and back, and moves them through the send and
 * receive rings in the client's connection state. Outgoing packets get the stored session bytes,
 * go onto the send ring and are flagged as pending; TakeSendPacket later lifts them off whole.
 * TakePacket consumes incoming bytes and refreshes the session bytes, the current packet and the
 * current command before it handles seat names and chat. Readers check for a whole packet first,
 * because nothing in the stream marks where one starts.
 */
#include "connection/packet_codec.h"

#include <QByteArray>
#include <QtDebug>
#include <algorithm>

#include "app/client.h"
#include "connection/general_helpers.h"
#include "platform/gbk_codec.h"
#include "social/chat_line.h"
#include "social/item_plugin.h"

namespace {

constexpr int kChatTextLast = 215;
constexpr int kChatMaxChars = 100;
constexpr int kChatMaxBytes = 2 * kChatMaxChars;
constexpr int kPluginMarkerAt = 236;
constexpr int kSeatNameLength = 16;

void StampSessionBytes(const ConnectionState& c, Packet& packet) {
  packet[kSessionBytesAt] = c.SessionBytes[0];
  packet[kSessionBytesAt + 1] = c.SessionBytes[1];
}

// A packet that would make the write index meet the read index would leave the ring looking
// empty and lose every unsent packet, so the ring takes at most 127 and refuses the next one.
bool AppendToSendRing(ConnectionState& c, const Packet& packet) {
  // With 126 packets queued the sum is 34,544 and the packet goes in; with 127 it reaches 34,816
  // and is refused. The test comes before the first byte is written, so no packet is ever queued
  // in part.
  if (RingQueuedBytes(c.SendReadIndex, c.SendWriteIndex) + kPacketSize >= kRingSize) {
    qWarning("send ring full (%d packets unsent): packet of command %d refused",
             RingQueuedBytes(c.SendReadIndex, c.SendWriteIndex) / kPacketSize, packet[3]);
    return false;
  }
  for (uint8_t byte : packet) {
    c.SendRing[c.SendWriteIndex] = byte;
    c.SendWriteIndex = (c.SendWriteIndex + 1) % kRingSize;
  }
  return true;
}

// Restarts the tick count with each send request. It also runs after a refused packet, when the
// ring still holds others to send.
void MarkSendPending(ConnectionState& c) {
  c.SendPending = true;
  c.SendTicks = 0;
}

// Appends to the stored name instead of replacing it, so a name may be spread over several packets
// of up to 16 bytes each. Each byte becomes one character with the same code; no GBK decoding
// happens here. Decoding has cut Seat to four bits, so the index stays within 0 to 3.
void AppendSeatName(ConnectionState& c) {
  const Packet& p = c.CurrentPacket;
  QString name;
  for (int i = kPayloadStart; i < kPayloadStart + kSeatNameLength && p[i] != 0; ++i) name.append(QChar(p[i]));
  c.ServerSeatNames[OneHotIndex(c.CurrentCommand.Seat)] += name;
}

// Reads bytes 236 to 239, highest byte first: 0, 0, 1, 16 give 272. They lie behind the last byte
// chat text can use, so text cannot be taken for a marker.
uint32_t PluginMarker(const Packet& p) {
  return (uint32_t{p[kPluginMarkerAt]} << 24) | (uint32_t{p[kPluginMarkerAt + 1]} << 16) |
         (uint32_t{p[kPluginMarkerAt + 2]} << 8) | uint32_t{p[kPluginMarkerAt + 3]};
}

void HandleChatPacket(Client& client) {
  ConnectionState& c = client.connection;
  const uint32_t marker = PluginMarker(c.CurrentPacket);
  // A packet with either marker never appears as chat; while ItemPluginState is 0 or less it is
  // dropped.
  if (marker == 272 || marker == 260) {
    if (client.social.ItemPluginState > 0) RelayToItemPlugin(client, c.CurrentPacket);
    return;
  }
  CommandRecord& cmd = c.CurrentCommand;
  ChatLine line;
  line.text = DecodeChatText(c.CurrentPacket);
  cmd.Seat &= 15;
  const uint8_t local = client.table.SeatTable[0].SeatBit;
  line.fromSide = local != 0 && cmd.Seat != 0;
  // Turns the sender's seat bit into a side relative to the local seat, 0 being the local player.
  // With local bit 1 and sender bit 8 this is (0 + 4 - 3) % 4 = 1; the added 4 keeps the
  // difference from going negative. Without a local seat, Seat keeps its raw bit and fromSide
  // stays false.
  if (line.fromSide) cmd.Seat = static_cast<uint8_t>((OneHotIndex(local) + 4 - OneHotIndex(cmd.Seat)) % 4);
  line.seat = cmd.Seat;
  line.kind = cmd.Params[0];
  line.phrase = cmd.Params[3];
  ShowChatLine(client, line);
  // Any line not from the local seat blinks the chat button, also one that came before seating.
  if (line.seat != 0) c.ChatBlinkCount = 8;
}

}  // namespace

int RingQueuedBytes(int32_t readIndex, int32_t writeIndex) {
  // The second modulo handles a write index that has wrapped behind the read index: read 34,544
  // and write 272 give -34,272, then 544, which is two packets.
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
    const auto value = static_cast<uint16_t>(cmd.Params[i]);
    packet[8 + 2 * i] = static_cast<uint8_t>(value >> 8);
    packet[9 + 2 * i] = static_cast<uint8_t>(value & 0xFF);
  }
  // Only the low command byte is compared. An empty text returns before anything is queued or
  // marked as pending.
  if (packet[3] == kCmdChat) {
    if (c.ChatText.isEmpty()) return;
    // A hundred characters of at most two GBK bytes each fill bytes 16 to 215, exactly the range
    // DecodeChatText reads. Clearing ChatText below also discards anything beyond the hundredth
    // character.
    const QByteArray text = platform::EncodeGbk(c.ChatText.left(kChatMaxChars));
    std::copy_n(text.constData(), std::min<qsizetype>(text.size(), kChatMaxBytes), packet.begin() + kPayloadStart);
    c.ChatText.clear();
  }
  StampSessionBytes(c, packet);
  AppendToSendRing(c, packet);
  MarkSendPending(c);
}

// Bytes 260 and 261 of the caller's own packet are overwritten; the rest is queued untouched.
void QueueRawPacket(Client& client, Packet& packet) {
  ConnectionState& c = client.connection;
  StampSessionBytes(c, packet);
  AppendToSendRing(c, packet);
  MarkSendPending(c);
}

// When it returns false, neither out nor the read index has changed.
bool TakeSendPacket(Client& client, Packet& out) {
  ConnectionState& c = client.connection;
  if (SendQueuedBytes(client) < kPacketSize) return false;
  for (uint8_t& byte : out) {
    byte = c.SendRing[c.SendReadIndex];
    c.SendReadIndex = (c.SendReadIndex + 1) % kRingSize;
  }
  return true;
}

void TakePacket(Client& client) {
  ConnectionState& c = client.connection;
  // Too few bytes leave the ring, CurrentPacket and CurrentCommand as they were, so a caller has
  // to check the count first or it would act on the previous command again.
  if (ReceiveQueuedBytes(client) < kPacketSize) {
    qWarning("TakePacket: fewer than %d bytes waiting", kPacketSize);
    return;
  }
  const int32_t r = c.ReceiveReadIndex;
  for (int i = 0; i < kPacketSize; ++i) c.CurrentPacket[i] = c.ReceiveRing[(r + i) % kRingSize];
  c.ReceiveReadIndex = (r + kPacketSize) % kRingSize;

  const Packet& p = c.CurrentPacket;
  // Kept before any handler runs, so packets queued from then on carry the newest bytes received.
  c.SessionBytes = {p[kSessionBytesAt], p[kSessionBytesAt + 1]};
  c.CurrentCommand = DecodeCommandRecord(p);
  const CommandRecord& cmd = c.CurrentCommand;

  if (cmd.Command == kCmdSeatName) {
    AppendSeatName(c);
  } else if (cmd.Command == kCmdChat) {
    HandleChatPacket(client);
  }
}

CommandRecord DecodeCommandRecord(const Packet& p) {
  CommandRecord cmd;
  cmd.Command = p[3];  // byte 2 is ignored
  cmd.SubByte = p[5];
  cmd.Seat = p[6] & 15;
  cmd.ExtraByte = p[7];
  for (int i = 0; i < 4; ++i) {
    const uint8_t hi = p[8 + 2 * i];
    const uint8_t lo = p[9 + 2 * i];
    // For command 17 the bytes 0xFF and 0xFE give -2; for any other command the same pair gives
    // 254.
    cmd.Params[i] = cmd.Command == kCmdSignedParams ? static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo)) : lo;
  }
  return cmd;
}

// Equal indices mean an empty ring, so the old bytes can stay in the arrays.
void ResetRings(Client& client) {
  ConnectionState& c = client.connection;
  c.SendReadIndex = 0;
  c.SendWriteIndex = 0;
  c.ReceiveReadIndex = 0;
  c.ReceiveWriteIndex = 0;
}

// The packet fixes where each character starts (a byte of 0x80 or above always takes the next
// one), so a pair that is no GBK character becomes one U+FFFD and the text goes on after it.
QString DecodeChatText(const Packet& packet) {
  QByteArray bytes;
  bytes.reserve(kChatTextLast - kPayloadStart + 2);
  int pairs = 0;
  for (int i = kPayloadStart; i <= kChatTextLast;) {
    const uint8_t byte = packet[i];
    if (byte == 0) break;
    bytes.append(static_cast<char>(byte));
    if (byte >= 0x80) {
      bytes.append(static_cast<char>(packet[i + 1]));  // a lead byte at 215 takes byte 216
      ++pairs;
      i += 2;
    } else {
      ++i;
    }
  }
  bool ok = true;
  QString text = platform::DecodeGbk(bytes, &ok);
  // Each pair should decode to one character, so three bytes holding one pair must give two
  // characters. Any other count means the decoder grouped the bytes differently, and the text is
  // decoded again pair by pair below.
  if (ok && text.size() == bytes.size() - pairs) return text;

  qWarning("chat text holds bytes that are no GBK character");
  text.clear();
  for (qsizetype i = 0; i < bytes.size();) {
    const auto byte = static_cast<uint8_t>(bytes[i]);
    if (byte < 0x80) {
      text.append(QChar(byte));
      ++i;
      continue;
    }
    bool pairOk = false;
    const QString c = platform::DecodeGbk(bytes.mid(i, 2), &pairOk);
    text.append(pairOk && c.size() == 1 ? c.at(0) : QChar(QChar::ReplacementCharacter));
    i += 2;
  }
  return text;
}
