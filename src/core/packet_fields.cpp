/*
 * Turns fixed byte ranges of a received packet into numbers and text. The readers ask InRange
 * before they touch the array, so their loops can index it without further checks. The two GBK
 * readers cut a field into one- or two-byte units and have GbkUnit decode them one at a time, so a
 * bad character spoils itself and not the rest of the text.
 */
#include "core/packet_fields.h"

#include <QByteArray>
#include <QtDebug>

#include "platform/gbk_codec.h"

namespace {

// The text of one or two GBK bytes (a pair of two ASCII bytes is those two characters, a 0 byte
// adds nothing); bytes that are no GBK character become one U+FFFD.
QString GbkUnit(const QByteArray& unit) {
  bool ok = false;
  QString c = platform::DecodeGbk(unit, &ok);
  if (!ok) return QString(QChar(QChar::ReplacementCharacter));
  c.remove(QChar(0));
  return c;
}

}  // namespace

bool PacketFields::InRange(int offset, int length) const {
  if (offset >= 0 && length >= 0 && offset + length <= kPacketSize) return true;
  qWarning("packet field %d..%d lies outside the packet", offset, offset + length - 1);
  return false;
}

uint8_t PacketFields::Byte(int offset) const { return InRange(offset, 1) ? p_[offset] : 0; }

uint32_t PacketFields::U32(int offset) const {
  if (!InRange(offset, 4)) return 0;
  uint32_t v = 0;
  // Starts at the highest byte because the lowest comes first in the packet: 01 02 00 00 gives
  // 0x0201, which is 513.
  for (int i = 3; i >= 0; --i) v = (v << 8) | p_[offset + i];
  return v;
}

uint64_t PacketFields::U64(int offset) const {
  if (!InRange(offset, 8)) return 0;
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p_[offset + i];
  return v;
}

QString PacketFields::Latin1(int offset, int length) const {
  QString text;
  if (!InRange(offset, length)) return text;
  for (int i = offset; i < offset + length && p_[i] != 0; ++i) text.append(QChar(p_[i]));
  return text;
}

QString PacketFields::MixedGbk(int offset, int length) const {
  QString text;
  if (!InRange(offset, length)) return text;
  const int end = offset + length;
  for (int i = offset; i < end && p_[i] != 0;) {
    // A lead byte in the field's last place is decoded alone, so the first byte of the next field
    // is not pulled into this text.
    const int size = p_[i] >= 0x80 && i + 1 < end ? 2 : 1;
    text.append(GbkUnit(QByteArray(reinterpret_cast<const char*>(&p_[i]), size)));
    i += size;
  }
  return text;
}

QString PacketFields::PairedGbk(int offset, int length) const {
  QString text;
  if (!InRange(offset, length)) return text;
  // With an odd length the last byte has no partner and stays unread.
  for (int i = offset; i + 1 < offset + length && p_[i] != 0; i += 2)
    text.append(GbkUnit(QByteArray(reinterpret_cast<const char*>(&p_[i]), 2)));
  return text;
}
