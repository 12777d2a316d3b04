#pragma once
#include <QByteArray>
#include <QString>
#include <array>

namespace table_sim {

// One of the four players at the simulated table, as its information record carries it.
struct SeatPlayer {
  QString account, nickname, face;
  quint8 sex;
  qint64 coins;
  QString level, bracket, voiceNumber;
};

// The table's four players by server seat 0..3 (seat bits 1, 2, 4, 8): three scripted opponents
// and the local account at server seat 2, each with its own bracket text, level, sex and voice.
std::array<SeatPlayer, 4> TablePlayers(const QString& account);

// The player's information record (command 20) with the given seat byte.
QByteArray PlayerRecord(const SeatPlayer& player, quint8 seat);

// The login accepted, with the idle limit (turn time-outs in a row before the client hides itself,
// 0 none) and the table's turn seconds.
QByteArray LoginAccepted(int idleLimit);
// The table entered (command 16, sub-command 2): the dealer's seat bit and the table's id.
QByteArray TableEntered(quint8 dealerBit);

// What the simulated server answers to a login: the login accepted (with the idle limit: turn
// time-outs in a row before the client hides itself, 0 none), the local player's record and three
// scripted opponents arriving, the table entered and its rules, the four seat names with the local
// account at server seat 2, and the four records by seat bit.
QByteArray SeatingPackets(const std::array<SeatPlayer, 4>& players, int idleLimit);
QByteArray SeatingPackets(const QString& account);

}  // namespace table_sim
