/*
 * Feeds hand-built server packets to the dispatcher on a laid-out table, with no socket or main
 * loop in between. A test builds bytes with a packet builder or `UserInfo` and passes them to
 * `Deliver`, which stores the packet, decodes its command record and dispatches it before
 * returning. Results are then read from `client`, `form`, the lobby frames or `pluginCalls`. To
 * watch plug-in traffic, call `RunPlugin` before `Deliver`; to fix which seat bit belongs to which
 * side, call `Seat` first.
 */
#pragma once
// A laid-out table client that takes server packets straight into the dispatcher, the way the main
// loop hands them on after TakePacket.

#include <QList>
#include <memory>
#include <QString>

#include <gtest/gtest.h>

#include "dispatch/dispatcher.h"
#include "packet_builder.h"
#include "plugin/item_plugin.h"
#include "table/table_fixture.h"
#include "windows/exit_dialogs.h"

// A plug-in that records the calls it gets.
class RecordingPlugin final : public ItemPluginObject {
 public:
  // The list is borrowed by reference, so it has to be alive whenever a call reaches the plug-in.
  explicit RecordingPlugin(QStringList& calls) : calls_(calls) {}
  void Rec_MSG(Packet& packet) override { calls_.append(QStringLiteral("Rec_MSG %1").arg(packet[3])); }
  int16_t Start() override {
    calls_.append(QStringLiteral("Start"));
    return 1;
  }
  void Exit(int16_t code) override { calls_.append(QStringLiteral("Exit %1").arg(code)); }
  // Records the arguments in call order with flags as numbers: bit 4, side 0, credit true and sex
  // 1 appear as "4 0 1 1" between the account and the bracket. The result is `acceptPlayers`,
  // which a test clears to play a plug-in that refuses the player.
  bool SetUserinfo(const QString& nickname, const QString& account, uint8_t seatBit, int16_t side, bool hasCredit,
                   uint8_t sex, const QString& bracket, const QString& face) override {
    calls_.append(QStringLiteral("SetUserinfo %1 %2 %3 %4 %5 %6 %7 %8")
                      .arg(nickname, account)
                      .arg(int{seatBit})
                      .arg(side)
                      .arg(int{hasCredit})
                      .arg(int{sex})
                      .arg(bracket, face));
    return acceptPlayers;
  }
  void ClearUser(int16_t side) override { calls_.append(QStringLiteral("ClearUser %1").arg(side)); }
  void rec_state(int16_t kind, bool flag, int16_t side) override {
    calls_.append(QStringLiteral("rec_state %1 %2 %3").arg(kind).arg(flag).arg(side));
  }
  bool Ainit(const QString& file) override {
    calls_.append(QStringLiteral("Ainit ") + file);
    return true;
  }
  void InitShowNext(bool on) override { calls_.append(QStringLiteral("InitShowNext %1").arg(on)); }
  void InitShowEnd() override { calls_.append(QStringLiteral("InitShowEnd")); }
  void SetKeyDown(int16_t key) override { calls_.append(QStringLiteral("SetKeyDown %1").arg(key)); }
  void setbankstate(int16_t state) override { calls_.append(QStringLiteral("setbankstate %1").arg(state)); }
  bool ShowVqxVideo(int16_t index, bool show, int16_t zero) override {
    calls_.append(QStringLiteral("ShowVqxVideo %1 %2 %3").arg(index).arg(show).arg(zero));
    return true;
  }
  bool acceptPlayers = true;

 private:
  QStringList& calls_;
};

struct DispatchTable : LaidOutTable {
  DispatchTable() : LaidOutTable(1.0f) {
    client.connection.LobbyTitle = QStringLiteral("lobby");
    client.table.SeatTable[0].AccountName = QStringLiteral("me");
  }
  // The packet as the main loop hands it to the dispatcher.
  void Deliver(const QByteArray& bytes) {
    // The packet is stored first because the record is decoded from the stored copy, and the
    // dispatcher is then given the stored record.
    client.connection.CurrentPacket = testing_support::ToPacket(bytes);
    client.connection.CurrentCommand = DecodeCommandRecord(client.connection.CurrentPacket);
    DispatchServerCommand(client, client.connection.CurrentCommand);
  }
  // A running plug-in whose calls land in pluginCalls.
  RecordingPlugin& RunPlugin(int16_t state = 1) {
    // `ItemPlugin` takes ownership, so a second call destroys the earlier recorder and leaves its
    // returned reference dangling. `pluginCalls` is not cleared here; lines of an earlier run stay
    // until the test clears them.
    auto* plugin = new RecordingPlugin(pluginCalls);
    client.social.ItemPlugin.reset(plugin);
    RecordingPlugin& ref = *plugin;
    client.social.ItemPluginState = state;
    return ref;
  }
  // Seats the local player at seatBit with the given account names of sides 0..3.
  void Seat(uint8_t localBit, const QStringList& accounts = {"me", "left", "top", "right"}) {
    for (int side = 0; side < 4; ++side) {
      // Seat bits fall by one place per side, and the + 4 keeps the remainder from going negative.
      // For local bit 4 (index 2), sides 0 to 3 get bits 4, 2, 1 and 8.
      client.table.SeatTable[side].SeatBit = static_cast<uint8_t>(1 << ((OneHotIndexOf(localBit) - side + 4) % 4));
      client.table.SeatTable[side].AccountName = accounts.value(side);
    }
  }
  static int OneHotIndexOf(uint8_t bit) { return bit == 8 ? 3 : bit == 4 ? 2 : bit == 2 ? 1 : 0; }
  QString Line(int line) { return form.Sysmsg(line).ListCount() ? form.Sysmsg(line).List(0) : QString(); }
  // A frame of message 0x112 is listed by its wparam and other frames by their message number, so
  // one list shows both kinds in order.
  QList<quint32> LobbyFrames() const {
    QList<quint32> out;
    for (const auto& f : fake.lobby.frames) out.append(f.msg == 0x112 ? f.wparam : f.msg);
    return out;
  }

  QStringList pluginCalls;
};

// A CmdUserInfo packet: the fields a test names, all others 0.
struct UserInfo {
  quint8 seat = 0;
  QString nickname = QStringLiteral("nick");
  QString face = QStringLiteral("m1");
  quint8 sex = 1;
  quint64 coins = 0;
  QString account;
  QString level;
  QString bracket;
  quint32 wealth = 0;
  bool ready = false;
  bool pluginOff = false;
  QByteArray Bytes() const {
    testing_support::PacketBuilder b(20);
    b.Seat(seat).Gbk(16, nickname).Gbk(48, face).Byte(64, sex).Gbk(112, level).Gbk(184, bracket).Gbk(168, account);
    // Both amounts are written low byte first: 1500 coins put 0xDC in byte 96 and 0x05 in byte 97.
    // Coins take eight bytes, wealth four.
    for (int i = 0; i < 8; ++i) b.Byte(96 + i, static_cast<quint8>(coins >> (8 * i)));
    for (int i = 0; i < 4; ++i) b.Byte(234 + i, static_cast<quint8>(wealth >> (8 * i)));
    if (ready) b.Byte(208, 1);
    if (pluginOff) b.Byte(255, 1);
    return b.Bytes();
  }
};
