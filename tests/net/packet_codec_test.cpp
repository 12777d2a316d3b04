/*
 * Exercises the client's packet path both ways: commands become packets in a send ring, and
 * arriving bytes fill a receive ring from which whole packets are taken and decoded. The wire
 * tests talk to a scripted server over loopback, while the ring tests call the queue functions
 * directly so that they can choose the index positions. Both directions share one connection
 * state, since the session bytes of the last packet taken are stamped on the packets queued after
 * it. Bytes must have arrived before a packet is taken, and queued packets leave only when a test
 * drains the send ring.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fake_platform.h"
#include "net/packet_codec.h"
#include "net/socket_events.h"
#include "packet_builder.h"
#include "plugin/item_plugin.h"
#include "scripted_server.h"
#include "session/packet_intake.h"
#include "state/client.h"
#include "wait_until.h"
#include "warning_capture.h"

namespace {

using testing_support::PacketBuilder;
using testing_support::ToBytes;
using testing_support::ToPacket;
using testing_support::WaitUntil;

// A client connected over loopback to a scripted server.
struct WireTest : ::testing::Test {
  // The title is set before connecting. If the connection fails, the fatal assertion keeps the
  // test body from running.
  void SetUp() override {
    client.connection.LobbyTitle = "lobby";
    ASSERT_TRUE(testing_support::ConnectClient(client, server));
  }

  // Sends bytes from the server and waits until the client's receive ring holds them all.
  void Deliver(const QByteArray& bytes) {
    // Counts what is already queued, so deliveries may follow one another without a take in
    // between. The ring must have room for all the bytes, or the count is not reached and the wait
    // fails.
    const int target = ReceiveQueuedBytes(client) + static_cast<int>(bytes.size());
    server.Send(bytes);
    ASSERT_TRUE(WaitUntil([&] { return ReceiveQueuedBytes(client) == target; }));
  }

  // What the main loop's send step does, for every queued packet; returns what the server got.
  QList<QByteArray> FlushToServer() {
    // Packets the server got earlier are cut off by this count, so a test sees only those of the
    // present flush.
    const qsizetype before = server.Packets().size();
    Packet p;
    qsizetype sent = 0;
    while (TakeSendPacket(client, p)) {
      EXPECT_TRUE(client.connection.Winsock1.SendData(p.data(), kPacketSize));
      ++sent;
    }
    EXPECT_TRUE(server.WaitForPackets(before + sent));
    return server.Packets().mid(before);
  }

  // Seat 4 is the default, which is why most expected packets are built with Seat(4).
  CommandRecord Record(int16_t command, std::array<int16_t, 4> params = {}, uint8_t seat = 4) {
    CommandRecord cmd;
    cmd.Command = command;
    cmd.Seat = seat;
    cmd.Params = params;
    return cmd;
  }

  // Declared before the client, which is built on its platform and so must be destroyed first.
  testing_support::FakePlatform fake;
  Client client{fake.platform};
  testing_support::ScriptedServer server;
};

// A packet that records what reached the plug-in.
class RecordingPlugin final : public ItemPluginObject {
 public:
  // Keeps a reference to the caller's list, so a test can clear that list and go on using the same
  // plug-in.
  explicit RecordingPlugin(QList<QByteArray>& out) : out_(out) {}
  void Rec_MSG(Packet& packet) override { out_.append(ToBytes(packet)); }

 private:
  QList<QByteArray>& out_;
};

TEST_F(WireTest, ReceivedHeadersDecodeAsTheCommandSays) {
  // Parameters start at byte 8, two bytes each, high byte first. Command 17 reads FFFE as -2 and
  // 012C as 300, whereas other commands keep only the low byte and get 254 and 44. Only byte 3
  // gives the command, so 0x0103 arrives as 3, and seat byte 0xF4 gives seat 4.
  struct Row {
    const char* name;
    QByteArray packet;
    int16_t command;
    uint8_t sub, seat, extra;
    std::array<int16_t, 4> params;
  };
  const std::vector<Row> rows = {
      {"command 17 reads signed pairs",
       PacketBuilder(17).Payload(8, QByteArray::fromHex("FFFE012C80007FFF")), 17, 0, 0, 0, {-2, 300, -32768, 32767}},
      {"any other command reads the low bytes",
       PacketBuilder(5).Payload(8, QByteArray::fromHex("FFFE012C80007FFF")), 5, 0, 0, 0, {254, 44, 0, 255}},
      {"byte 2 is ignored", PacketBuilder(0x0103).Seat(0x01), 3, 0, 1, 0, {0, 0, 0, 0}},
      {"the seat is the low nibble; sub and extra are copied",
       PacketBuilder(6).Sub(0xA5).Seat(0xF4).Extra(0x5A), 6, 0xA5, 4, 0x5A, {0, 0, 0, 0}},
  };
  QByteArray all;
  for (const Row& row : rows) all += row.packet;
  // One write carries all rows, so each take must remove exactly one packet for the next row to
  // line up.
  Deliver(all);  // several packets in one write

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TakePacket(client);
    const CommandRecord& cmd = client.connection.CurrentCommand;
    EXPECT_EQ(cmd.Command, row.command);
    EXPECT_EQ(cmd.SubByte, row.sub);
    EXPECT_EQ(cmd.Seat, row.seat);
    EXPECT_EQ(cmd.ExtraByte, row.extra);
    EXPECT_EQ(cmd.Params, row.params);
    EXPECT_EQ(ToBytes(client.connection.CurrentPacket), row.packet);
  }
  EXPECT_EQ(ReceiveQueuedBytes(client), 0);
}

TEST_F(WireTest, SessionBytesFollowEveryReceivedPacketAndStampEveryQueuedOne) {
  Deliver(PacketBuilder(20).Session(0xAB, 0xCD));
  TakePacket(client);
  EXPECT_EQ(client.connection.SessionBytes, (std::array<uint8_t, 2>{0xAB, 0xCD}));

  CommandRecord keepAlive = Record(24);
  SendCommand(client, keepAlive);
  // Built with session bytes of its own, 0x11 and 0x22, to show that queueing overwrites them with
  // those last received.
  Packet raw = PacketBuilder(45).Param(0, 129 * 8).Session(0x11, 0x22).ToPacket();
  QueueRawPacket(client, raw);
  EXPECT_EQ(raw[260], 0xAB);  // the caller's array keeps the stamp
  EXPECT_EQ(raw[261], 0xCD);

  const QList<QByteArray> sent = FlushToServer();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0], PacketBuilder(24).Seat(4).Session(0xAB, 0xCD).Bytes());
  EXPECT_EQ(sent[1], PacketBuilder(45).Param(0, 129 * 8).Session(0xAB, 0xCD).Bytes());

  // Whatever the command, even a chat packet meant for the plug-in.
  Deliver(PacketBuilder(19).PluginMarker(272).Session(0x01, 0x02));
  TakePacket(client);
  EXPECT_EQ(client.connection.SessionBytes, (std::array<uint8_t, 2>{0x01, 0x02}));
}

// Command and parameters go out high byte first. Command 16 puts 00 10 in bytes 2 and 3, and the
// second parameter, -2, puts FF FE in bytes 10 and 11. The command keeps both bytes when sent, so
// 300 is not cut down as it would be on receipt.
TEST_F(WireTest, SendCommandWritesTheHeaderBigEndian) {
  struct Row {
    const char* name;
    CommandRecord cmd;
    QByteArray expected;
  };
  const std::vector<Row> rows = {
      {"ready", Record(16, {0, -2, 0, 1}), PacketBuilder(16).Seat(4).Params(0, -2, 0, 1)},
      {"claim", Record(7, {8, 0x1234, -32768, 32767}, 1), PacketBuilder(7).Seat(1).Params(8, 0x1234, -32768, 32767)},
      {"a command above 255", Record(300), PacketBuilder(300).Seat(4)},
  };
  for (Row row : rows) SendCommand(client, row.cmd);
  // Queueing raises this flag; nothing has been written to the socket yet.
  EXPECT_TRUE(client.connection.SendPending);
  const QList<QByteArray> sent = FlushToServer();
  ASSERT_EQ(sent.size(), static_cast<qsizetype>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(sent[i].toHex(' '), rows[i].expected.toHex(' '));
  }
  EXPECT_EQ(sent[0].mid(2, 2), QByteArray::fromHex("0010"));
  EXPECT_EQ(sent[0].mid(10, 2), QByteArray::fromHex("FFFE"));
}

// The limit counts characters, not bytes: 150 letters give 100 bytes, while 150 Chinese characters
// give 100 pairs, or 200 bytes, which fill 16 to 215. A character without a GBK code becomes a
// question mark.
TEST_F(WireTest, ChatTextIsSentInGbkUpToOneHundredCharacters) {
  struct Row {
    const char* name;
    QString text;
    QByteArray payload;  // bytes from 16 on; the rest of the packet is 0
  };
  const std::vector<Row> rows = {
      {"a then 你", QString::fromUtf8("a你"), QByteArray::fromHex("61C4E3")},
      {"150 letters send 100", QString(150, u'x'), QByteArray(100, 'x')},
      {"150 Chinese characters fill bytes 16 to 215", QString(150, QChar(0x4F60)),
       QByteArray::fromHex("C4E3").repeated(100)},
      {"no GBK code", QString::fromUtf8("a\u0E01b"), QByteArray("a?b")},
  };
  for (const Row& row : rows) {
    client.connection.ChatText = row.text;
    CommandRecord chat = Record(CmdChat, {0, 0, 0, 0});
    SendCommand(client, chat);
    // Sending uses the text up, so each row must set it anew.
    EXPECT_TRUE(client.connection.ChatText.isEmpty());
  }
  const QList<QByteArray> sent = FlushToServer();
  ASSERT_EQ(sent.size(), static_cast<qsizetype>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(sent[i], PacketBuilder(CmdChat).Seat(4).Payload(16, rows[i].payload).Bytes());
  }
}

// The empty text is turned away before anything is written: the pending flag stays down and the
// tick count keeps the 3 it was given.
TEST_F(WireTest, EmptyChatTextQueuesNothingAndChangesNothing) {
  client.connection.SendTicks = 3;
  CommandRecord chat = Record(CmdChat);
  SendCommand(client, chat);
  EXPECT_EQ(SendQueuedBytes(client), 0);
  EXPECT_FALSE(client.connection.SendPending);
  EXPECT_EQ(client.connection.SendTicks, 3);
}

TEST_F(WireTest, PacketsArrivingInOddPiecesStayAligned) {
  QByteArray stream;
  // Command, seat bit and last parameter differ from packet to packet, so a shift by even one byte
  // would show up.
  for (int k = 0; k < 4; ++k) stream += PacketBuilder(40 + k).Seat(uint8_t(1 << k)).Param(3, k).Bytes();
  // 273, 1, 271, then single bytes for the last packet: each piece its own arrival.
  ASSERT_TRUE(server.SendSplit(stream.left(3 * kPacketSize), {273, 1, 271},
                               [&](qint64 sent) { return client.connection.ReceiveWriteIndex == sent; }));
  // Set to 7 so that the reset to 0 by the next arrival can be seen.
  client.connection.ReceiveTicks = 7;
  ASSERT_TRUE(server.SendSplit(stream.mid(3 * kPacketSize), {1}, [&](qint64 sent) {
    return client.connection.ReceiveWriteIndex == 3 * kPacketSize + sent;
  }));
  EXPECT_TRUE(client.connection.ReceivePending);
  EXPECT_EQ(client.connection.ReceiveTicks, 0);

  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ASSERT_GE(ReceiveQueuedBytes(client), kPacketSize);
    TakePacket(client);
    EXPECT_EQ(client.connection.CurrentCommand.Command, 40 + k);
    EXPECT_EQ(client.connection.CurrentCommand.Params[3], k);
    EXPECT_EQ(client.connection.ReceiveReadIndex, (k + 1) * kPacketSize);
  }
}

// The low nibble is a seat bit, and its position is the index: 0x02 and 0x12 both go to entry 1,
// 0x08 to entry 3. Names for the same seat are joined, so ten digits and ten letters would make 20
// characters, of which the last four are dropped.
TEST_F(WireTest, SeatNamesAreAppendedToTheSeatsEntry) {
  Deliver(PacketBuilder(CmdSeatName).Seat(0x02).Payload(16, "alice") +
          PacketBuilder(CmdSeatName).Seat(0x12).Payload(16, "bob") +
          PacketBuilder(CmdSeatName).Seat(0x08).Payload(16, "abcdefghijklmnopqrst") +
          PacketBuilder(CmdSeatName).Seat(0x04).Payload(16, "0123456789") +
          PacketBuilder(CmdSeatName).Seat(0x04).Payload(16, "abcdefghij"));
  for (int k = 0; k < 5; ++k) TakePacket(client);
  const auto& names = client.connection.ServerSeatNames;
  EXPECT_EQ(names[1], "alicebob");
  EXPECT_EQ(names[3], "abcdefghijklmnop");  // 16 characters at most
  EXPECT_EQ(names[2], "0123456789abcdef");  // and an entry never grows past them
  EXPECT_TRUE(names[0].isEmpty());
}

// The side is the local seat's position less the sender's, modulo 4. Local bit 8 is position 3 and
// sender 0x04 is position 2, giving side 1; local 1 and sender 0x02 give 0 - 1, which wraps to 3.
TEST_F(WireTest, ChatLineSeatBecomesTheSendersSideAndBlinksForOthers) {
  struct Row {
    uint8_t localBit, seatByte, seat;
    int16_t blink;
  };
  const std::vector<Row> rows = {
      {1, 0x01, 0, 3},  // the local seat itself: side 0, no blink
      {1, 0x02, 3, 8},  // the next seat plays after us: right
      {8, 0x01, 3, 8},
      {8, 0x04, 1, 8},
      {2, 0xF8, 2, 8},  // high nibble ignored
      {0, 0x04, 4, 8},  // not seated yet: the nibble stays and blinks
      {4, 0x10, 0, 3},  // nibble 0: no side, no blink
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "local " << int(row.localBit) << " seat byte " << int(row.seatByte));
    client.table.SeatTable[0].SeatBit = row.localBit;
    // Starts at 3, a value that is neither 0 nor the 8 of a started blink, so an untouched count
    // can be recognised.
    client.connection.ChatBlinkCount = 3;
    Deliver(PacketBuilder(CmdChat).Seat(row.seatByte).Params(ChatPhraseList1, 0, 0, 2).Payload(16, "hi"));
    TakePacket(client);
    EXPECT_EQ(client.connection.CurrentCommand.Seat, row.seat);
    EXPECT_EQ(client.connection.ChatBlinkCount, row.blink);
  }
}

// Markers 272 and 260 set a chat packet apart for the plug-in, and a state above 0 lets it
// through. In states 0 and -1 it is dropped and not shown as chat: the sender is another seat, so
// an ordinary line would have set the blink count to 8. Marker 273 does just that, even though the
// plug-in runs.
TEST_F(WireTest, PluginMarkedChatIsRelayedWhileThePluginRunsAndDroppedOtherwise) {
  QList<QByteArray> relayed;
  client.social.ItemPlugin.reset(new RecordingPlugin(relayed));
  client.table.SeatTable[0].SeatBit = 1;
  struct Row {
    int16_t state;
    quint32 marker;
    bool relayed;
    int16_t blink;
  };
  const std::vector<Row> rows = {
      {1, 272, true, 0}, {2, 260, true, 0}, {0, 272, false, 0}, {-1, 260, false, 0},
      {1, 273, false, 8},  // no marker: an ordinary chat line from another seat
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "state " << row.state << " marker " << row.marker);
    relayed.clear();
    client.social.ItemPluginState = row.state;
    client.connection.ChatBlinkCount = 0;
    const QByteArray packet = PacketBuilder(CmdChat).Seat(0x04).PluginMarker(row.marker).Payload(16, "x");
    Deliver(packet);
    TakePacket(client);
    EXPECT_EQ(relayed, row.relayed ? QList<QByteArray>{packet} : QList<QByteArray>{});
    EXPECT_EQ(client.connection.ChatBlinkCount, row.blink);
  }
}

// Zero ends the text only where a character would start. In the last row 81 00 is read as a pair,
// so decoding goes on after it with "b", and 80 41 becomes the second replacement character.
TEST(ChatTextDecoding, GbkTextEndsAtItsFirstZeroCharacterOrAfterByte215) {
  struct Row {
    const char* name;
    Packet packet;
    QString text;
  };
  // One letter, 99 pairs and one letter make 200 bytes, exactly 16 to 215; the z that its row puts
  // at 216 must not appear.
  const QByteArray full = QByteArray("a") + QByteArray::fromHex("C4E3").repeated(99) + QByteArray("b");
  const std::vector<Row> rows = {
      {"letter then Chinese", PacketBuilder(19).Payload(16, QByteArray::fromHex("61C4E3")).ToPacket(),
       QString::fromUtf8("a你")},
      {"text after the first 0 is not shown", PacketBuilder(19).Payload(16, QByteArray("ab\0cd", 5)).ToPacket(), "ab"},
      {"200 bytes, 216 onwards ignored",
       PacketBuilder(19).Payload(16, full).Byte(216, 'z').ToPacket(),
       QString("a") + QString(99, QChar(0x4F60)) + "b"},
      {"a lead byte at 215 takes byte 216",
       PacketBuilder(19).Payload(16, QByteArray(199, 'a') + QByteArray::fromHex("C4E3")).ToPacket(),
       QString(199, u'a') + QChar(0x4F60)},
      {"a pair that is no character is one replacement character",
       PacketBuilder(19).Payload(16, QByteArray::fromHex("6181006280416263")).ToPacket(),
       QString("a") + QChar(0xFFFD) + "b" + QChar(0xFFFD) + "bc"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing_support::WarningCapture quiet;
    EXPECT_EQ(DecodeChatText(row.packet), row.text);
  }
}

// Bytes the full ring cannot take wait in the socket, and move in as packets are taken: nothing is
// lost and the program goes on.
TEST_F(WireTest, BytesAFullReceiveRingCannotTakeWaitInTheSocket) {
  QByteArray bytes;
  // One packet more than the ring has places for. The number k is also the command, and only its
  // low byte is read back, so kRingPackets must stay below 256 for the check on each packet to
  // hold.
  for (int k = 0; k < kRingPackets + 1; ++k) bytes += PacketBuilder(k).Seat(1).Bytes();
  // The most the ring can hold: one byte stays free, because equal indices mean an empty ring.
  Deliver(bytes.left(kRingSize - 1));

  server.Send(bytes.mid(kRingSize - 1));
  platform::WinsockControl& socket = client.connection.Winsock1;
  // The total is kRingSize + kPacketSize bytes, and kRingSize - 1 of them are stored, which leaves
  // kPacketSize + 1 in the socket.
  ASSERT_TRUE(WaitUntil([&] { return socket.BytesReceived() == kPacketSize + 1; }));
  EXPECT_EQ(ReceiveQueuedBytes(client), kRingSize - 1);
  EXPECT_FALSE(fake.exit.ended);
  EXPECT_TRUE(fake.lobby.frames.isEmpty());

  for (int k = 0; k < kRingPackets + 1; ++k) {
    ASSERT_TRUE(TakeReceivedPacket(client)) << k;
    EXPECT_EQ(client.connection.CurrentCommand.Command, k);
    // Moves waiting bytes into the room just freed. The server sends nothing more, so without this
    // call the last packets would stay incomplete.
    ReadOnWaitingBytes(client);
  }
  EXPECT_EQ(socket.BytesReceived(), 0);
  EXPECT_EQ(ReceiveQueuedBytes(client), 0);
  EXPECT_FALSE(fake.exit.ended);
}

// The same limit at every read position and for the proxy ring, and the data event's return at
// once: the rest of the arrival is not stored.
TEST(ReceiveRingLimit, EndsWhenTheWriteIndexWouldMeetTheReadIndex) {
  struct Row {
    const char* name;
    int16_t proxyDone;
    int32_t readIndex;
    int capacity;
  };
  // A proxyDone of 0 sends the bytes to the proxy ring and -1 to the packet ring. The wrapping row
  // starts at packet 5, so that its limit lies behind the starting point and not at the ring's
  // end.
  const std::vector<Row> rows = {
      {"receive ring from 0", -1, 0, kRingSize},
      {"receive ring wrapping", -1, 5 * kPacketSize, kRingSize},
      {"proxy ring", 0, 0, kProxyRingSize},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing_support::FakePlatform fake;
    auto client = std::make_unique<Client>(fake.platform);
    ConnectionState& c = client->connection;
    c.LobbyTitle = "lobby";
    c.ProxyHandshakeDone = row.proxyDone;
    c.ReceiveReadIndex = c.ReceiveWriteIndex = row.readIndex;
    const QByteArray bytes(row.capacity + 10, '\x5A');

    // Fills the ring up to its last free byte, which is still allowed.
    ReceiveBytes(*client, bytes.constData(), row.capacity - 1);
    EXPECT_FALSE(fake.exit.ended);
    // The first of these 11 bytes brings the write index onto the read index, which ends the
    // program. Had the other ten been stored too, the index would stand ten further on.
    ReceiveBytes(*client, bytes.constData(), 11);
    EXPECT_EQ(fake.exit.codes.size(), 1);
    ASSERT_EQ(fake.lobby.frames.size(), 1);
    // The lobby window is restored (SC_RESTORE) as the program ends.
    EXPECT_EQ(fake.lobby.frames[0].wparam, 0xF120u);
    if (row.proxyDone == 0) {
      EXPECT_EQ(c.ProxyWriteIndex, c.ProxyReadIndex);
      EXPECT_EQ(c.ReceiveWriteIndex, row.readIndex);  // the packet ring is untouched
      EXPECT_FALSE(c.ReceivePending);
    } else {
      EXPECT_EQ(c.ReceiveWriteIndex, row.readIndex);
      EXPECT_EQ(c.ProxyWriteIndex, 0);
    }
  }
}

// Arrivals that run over the ring's end go on at its start, and the packets come out whole, in
// order, wherever the pieces break.
TEST(ReceiveRingWrap, PacketsRunningOverTheRingsEndComeOutWhole) {
  testing_support::FakePlatform fake;
  auto client = std::make_unique<Client>(fake.platform);
  ConnectionState& c = client->connection;
  // Starts one packet before the ring's end: the first packet fills the last place and the other
  // two go to the start, so the write index finishes at 2 * kPacketSize.
  c.ReceiveReadIndex = c.ReceiveWriteIndex = (kRingPackets - 1) * kPacketSize;
  QByteArray stream;
  for (int k = 0; k < 3; ++k) stream += PacketBuilder(60 + k).Seat(uint8_t(1 << k)).Param(2, 10 + k).Bytes();
  // The pieces of 100, two packets and the remaining kPacketSize - 100 bytes add up to three
  // packets, with no break on a packet boundary.
  ReceiveBytes(*client, stream.constData(), 100);
  ReceiveBytes(*client, stream.constData() + 100, 2 * kPacketSize);  // over the end
  ReceiveBytes(*client, stream.constData() + 100 + 2 * kPacketSize, kPacketSize - 100);
  EXPECT_FALSE(fake.exit.ended);
  EXPECT_EQ(c.ReceiveWriteIndex, 2 * kPacketSize);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(TakeReceivedPacket(*client));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(c.CurrentPacket.data()), kPacketSize),
              stream.mid(k * kPacketSize, kPacketSize));
    EXPECT_EQ(c.CurrentCommand.Command, 60 + k);
    EXPECT_EQ(c.CurrentCommand.Params[2], 10 + k);
  }
  EXPECT_EQ(ReceiveQueuedBytes(*client), 0);
}

TEST(SendRingLimit, AFullRingRefusesTheNewPacketAndKeepsTheQueuedOnes) {
  testing_support::FakePlatform fake;
  auto client = std::make_unique<Client>(fake.platform);
  ConnectionState& c = client->connection;
  c.SendReadIndex = c.SendWriteIndex = 3 * kPacketSize;  // the full ring wraps
  CommandRecord cmd;
  // One place less than the ring has, because filling the last one would make the indices equal
  // and the ring look empty.
  for (int k = 0; k < kRingPackets - 1; ++k) {
    cmd.Params[0] = static_cast<int16_t>(k);
    SendCommand(*client, cmd);
  }
  EXPECT_EQ(SendQueuedBytes(*client), (kRingPackets - 1) * kPacketSize);
  // A copy of the whole ring, compared after the refused sends to show that no queued byte was
  // overwritten, not just that the index stood still.
  const auto ring = c.SendRing;
  const int32_t write = c.SendWriteIndex;

  testing_support::WarningCapture warnings;
  cmd.Params[0] = 999;
  SendCommand(*client, cmd);
  Packet raw = PacketBuilder(45).ToPacket();
  QueueRawPacket(*client, raw);
  // One warning for each refusal: the first from SendCommand, the second from QueueRawPacket.
  EXPECT_EQ(warnings.warnings.size(), 2);
  EXPECT_TRUE(warnings.Contains("send ring full"));
  EXPECT_EQ(c.SendWriteIndex, write);
  EXPECT_EQ(c.SendRing, ring);

  // Every queued packet comes out in order; then there is room again.
  Packet p;
  for (int k = 0; k < kRingPackets - 1; ++k) {
    ASSERT_TRUE(TakeSendPacket(*client, p));
    // Byte 9 is the low byte of the first parameter, where the loop above put k. It is compared
    // modulo 256 because a larger k also uses byte 8.
    EXPECT_EQ(p[9], k & 0xFF);
  }
  EXPECT_FALSE(TakeSendPacket(*client, p));
  SendCommand(*client, cmd);
  EXPECT_EQ(SendQueuedBytes(*client), kPacketSize);
}

// Resetting makes both rings empty by their indices alone. The pending flags stay up and old bytes
// stay in place, as command 24 in byte 3 shows, so neither tells whether a ring holds data.
TEST(Rings, ResetRingsRewindsTheIndicesOnly) {
  testing_support::FakePlatform fake;
  auto client = std::make_unique<Client>(fake.platform);
  ConnectionState& c = client->connection;
  CommandRecord cmd;
  cmd.Command = 24;
  SendCommand(*client, cmd);
  const QByteArray bytes = PacketBuilder(5);
  ReceiveBytes(*client, bytes.constData(), bytes.size());
  ResetRings(*client);
  EXPECT_EQ(c.SendReadIndex + c.SendWriteIndex + c.ReceiveReadIndex + c.ReceiveWriteIndex, 0);
  EXPECT_TRUE(c.SendPending);
  EXPECT_TRUE(c.ReceivePending);
  EXPECT_EQ(c.SendRing[3], 24);
}

}  // namespace
