#pragma once
// The one message format between client and game server, the two packet rings and the codec.
// A packet is 272 bytes in both directions, with no length field, delimiter or checksum: a packet
// boundary is found only by counting 272 bytes from the start of the connection.

#include <QString>
#include <array>
#include <cstdint>

struct Client;

inline constexpr int kPacketSize = 272;
inline constexpr int kRingPackets = 128;
inline constexpr int kRingSize = kPacketSize * kRingPackets;  // 34,816
inline constexpr int kProxyRingSize = 1024;

using Packet = std::array<uint8_t, kPacketSize>;

// The in-memory form of a packet header.
struct CommandRecord {
  int16_t Command = 0;
  uint8_t SubByte = 0;
  uint8_t Seat = 0;  // a SeatBit or seat mask; for a received chat line possibly the sender's side
  uint8_t ExtraByte = 0;
  std::array<int16_t, 4> Params{};
};

// Header and payload offsets used by more than one module.
inline constexpr int kCmdSeatName = 3;
inline constexpr int kCmdSignedParams = 17;
inline constexpr int kCmdChat = 19;
inline constexpr int kPayloadStart = 16;
inline constexpr int kSessionBytesAt = 260;
inline constexpr int kTableIdAt = 268;

enum ChatKind : int16_t { ChatFreeText = 0, ChatPhraseList1 = 1, ChatPhraseList2 = 2 };

// Builds a packet from cmd (and ChatText for command 19), stamps SessionBytes and queues it on the
// send ring. Command 19 with an empty ChatText queues nothing.
void SendCommand(Client& client, CommandRecord& cmd);
// Stamps SessionBytes into the caller's packet and queues it as it stands.
void QueueRawPacket(Client& client, Packet& packet);
// Takes one packet off the receive ring into CurrentPacket, decodes CurrentCommand, keeps the
// SessionBytes and handles seat names and chat lines.
void TakePacket(Client& client);
// The header of a received packet: byte 3 the command, the seat nibble, Params signed for command 17
// and their low byte for every other command.
CommandRecord DecodeCommandRecord(const Packet& packet);
// Empties both rings (by their indices) before a new connection.
void ResetRings(Client& client);

// Bytes waiting in a ring between its read and write index.
int RingQueuedBytes(int32_t readIndex, int32_t writeIndex);
int SendQueuedBytes(const Client& client);
int ReceiveQueuedBytes(const Client& client);
// Moves the next whole packet off the send ring (the main loop's send step); false when fewer
// than 272 bytes are queued.
bool TakeSendPacket(Client& client, Packet& out);

// The chat text of a received command-19 packet: GBK from byte 16, a byte of 0x80 or above taking
// the next byte with it, ending before the first 0 character or after byte 215.
QString DecodeChatText(const Packet& packet);
