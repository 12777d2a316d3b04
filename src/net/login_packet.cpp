/*
 * Fills a zeroed local packet and copies it to the caller's only when both texts fit, so a refused
 * login leaves the caller's packet as it was.
 */
#include "net/login_packet.h"

namespace {

bool PutSingleBytes(const QString& text, Packet& packet, int at, int room) {
  if (text.size() > room) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c >= 0x80) return false;  // no single-byte code in the code page
    packet[static_cast<size_t>(at + i)] = static_cast<uint8_t>(c);
  }
  return true;
}

}  // namespace

bool BuildLoginPacket(const QString& account, const QString& password, Packet& packet) {
  Packet p{};
  p[2] = 0;
  p[kCommandAt] = CmdLogin;
  p[14] = 1;
  // Bytes behind a shorter text stay 0 from the initialisation above.
  if (!PutSingleBytes(account, p, 16, 16) || !PutSingleBytes(password, p, 32, 240)) return false;
  packet = p;
  return true;
}
