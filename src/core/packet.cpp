#include "core/packet.h"

#include <QByteArray>
#include <QtDebug>

#include "platform/gbk_codec.h"

namespace {

constexpr int kChatTextLast = 215;

}  // namespace

CommandRecord DecodeCommandRecord(const Packet& p) {
  CommandRecord cmd;
  cmd.Command = p[kCommandAt];  // byte 2 is ignored
  cmd.SubByte = p[5];
  cmd.Seat = p[kSeatAt] & 15;
  cmd.ExtraByte = p[7];
  for (int i = 0; i < 4; ++i) {
    const uint8_t hi = p[8 + 2 * i];
    const uint8_t lo = p[9 + 2 * i];
    cmd.Params[i] = cmd.Command == CmdResultItems ? static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo)) : lo;
  }
  return cmd;
}

void StampSessionBytes(Packet& packet, const std::array<uint8_t, 2>& sessionBytes) {
  packet[kSessionBytesAt] = sessionBytes[0];
  packet[kSessionBytesAt + 1] = sessionBytes[1];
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
