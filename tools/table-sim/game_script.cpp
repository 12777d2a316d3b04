#include "game_script.h"

#include "core/packet.h"
#include "packet_builder.h"
#include "restore_script.h"
#include "scripted_server.h"

namespace table_sim {

namespace {

using testing_support::PacketBuilder;

bool IsReady(const QByteArray& p) {
  return static_cast<uint8_t>(p[kCommandAt]) == CmdTableState && static_cast<uint8_t>(p[15]) == 1;
}

}  // namespace

GameScript::GameScript(testing_support::ScriptedServer& server, const Options& options)
    : server_(server), options_(options) {}

std::array<qint64, 4> GameScript::Coins() const {
  std::array<qint64, 4> coins{};
  for (size_t i = 0; i < 4; ++i) coins[i] = players_[i].coins;
  return coins;
}

void GameScript::OnPacket(const QByteArray& packet) {
  const int command = static_cast<uint8_t>(packet[kCommandAt]);
  if (command == CmdLogin) {
    // A login seats the player for a new game, whatever came before.
    players_ = TablePlayers(QString::fromLatin1(packet.mid(16, 16).constData()));
    hand_.reset();
    hands_played_ = 0;
    game_over_ = false;
    next_pending_ = false;
    dealer_ = 0;
    seated_ = true;
    server_.Send(SeatingPackets(players_, options_.idleLimit));
    Say(QStringLiteral("game: %1 hands, idle limit %2").arg(options_.hands).arg(options_.idleLimit));
    if (options_.seatOnly) return;
    NewHand();
    StartHandLater(nullptr);
    return;
  }
  if (!seated_ || options_.seatOnly) return;
  if (hand_ && IsReconnect(packet)) server_.Send(RestorePackets(*hand_, kPlayerBit));
  // The player's ready after a finished hand: the next hand, or the end of the game.
  if (!IsReady(packet) || !hand_ || !hand_->Finished() || next_pending_ || game_over_) return;
  Settle();
  if (Over()) {
    BreakUp();
    return;
  }
  StartHandLater([this] {
    // The records of the new hand carry the coins as the last hand left them.
    QByteArray records;
    for (uint8_t bit : {1, 2, 4, 8}) records += PlayerRecord(players_[static_cast<size_t>(HandScript::IndexOf(bit))], bit);
    server_.Send(records);
    NewHand();
  });
}

// The next hand starts after the pause a server leaves, unless the client has gone by then;
// `beforeHand` runs first (the records and the hand of a later deal).
void GameScript::StartHandLater(std::function<void()> beforeHand) {
  next_pending_ = true;
  later(options_.handStartDelayMs, [this, beforeHand = std::move(beforeHand)] {
    next_pending_ = false;
    if (!server_.Connected()) {
      Say(QStringLiteral("game: the client left before the hand"));
      return;
    }
    if (beforeHand) beforeHand();
    hand_->Start();
    Settle();
  });
}

void GameScript::OnPacketsRead() {
  if (!hand_ || options_.seatOnly) return;
  hand_->OnClientPackets();
  Settle();
}

void GameScript::NewHand() {
  const int number = hands_played_ + 1;
  hand_ = std::make_unique<HandScript>(server_, kPlayerBit, options_.seed + static_cast<quint32>(hands_played_));
  hand_->log = log;
  if (dealer_) hand_->SetDealer(dealer_);
  if (options_.winDemo && number == 1) hand_->PlanWinDemo();
  dealer_ = hand_->DealerBit();
  hand_->endTexts.handText = QStringLiteral("第%1局").arg(number);
  for (size_t i = 0; i < 4; ++i) hand_->endTexts.levelTitles[i] = players_[i].level;
  settled_ = false;
  Say(QStringLiteral("game: hand %1 of %2").arg(number).arg(options_.hands));
}

void GameScript::Settle() {
  if (!hand_ || settled_ || !hand_->Finished()) return;
  settled_ = true;
  ++hands_played_;
  const auto& result = hand_->Result();
  if (result)
    for (size_t i = 0; i < 4; ++i) players_[i].coins += result->scores[i].coins;
  if (!result || result->win.winner != dealer_) dealer_ = HandScript::NextSeat(dealer_);
  Say(QStringLiteral("game: after hand %1 the coins are %2 %3 %4 %5, the next dealer seat %6")
          .arg(hands_played_)
          .arg(players_[0].coins)
          .arg(players_[1].coins)
          .arg(players_[2].coins)
          .arg(players_[3].coins)
          .arg(dealer_));
}

bool GameScript::Over() const {
  if (hands_played_ >= options_.hands) return true;
  for (const SeatPlayer& p : players_)
    if (p.coins <= 0) return true;
  return false;
}

void GameScript::BreakUp() {
  game_over_ = true;
  // The three opponents leave: the seat byte is 15 less the seats that left.
  constexpr uint8_t kLeft = 15 - kPlayerBit;
  Say(QStringLiteral("game: over after %1 hands; the table breaks up").arg(hands_played_));
  if (server_.Connected())
    server_.Send(PacketBuilder(CmdTableState).Seat(static_cast<quint8>(15 - kLeft)).Param(3, 1));
}

}  // namespace table_sim
