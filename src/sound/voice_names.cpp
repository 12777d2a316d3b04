#include "sound/voice_names.h"

#include <QtDebug>

#include "app/client.h"

namespace {

bool DigitsOnly(const QString& text) {
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

QString VoiceFileName(const Client& client, const QString& voiceSet, const QString& voiceNumber, uint8_t sex,
                      uint8_t voiceVariant, const QString& ending) {
  if (!DigitsOnly(voiceSet) || !DigitsOnly(voiceNumber)) {
    qWarning("sound: voice fields are not digits; no voice");
    return QString();
  }
  if (ending.isEmpty()) return QString();
  return client.sound.VoiceFolder + "v" + voiceSet + voiceNumber + QString::number(sex) +
         QString::number(voiceVariant) + ending;
}

QString DiscardVoiceEnding(TileCode tile) {
  const int suit = (tile >> 4) & 0x0F;
  const int rank = tile & 0x0F;
  int digit = 0;
  switch (suit) {
    case SuitHonour: digit = 1; break;
    case SuitBamboo: digit = 2; break;
    case SuitCharacter: digit = 8; break;
    case SuitDot: digit = 4; break;
    default: break;
  }
  if (tile < 0 || tile > 0xFF || digit == 0 || rank < 1 || rank > 9) {
    qWarning("sound: tile code %d has no discard voice", tile);
    return QString();
  }
  return QString::number(digit) + QString::number(rank) + ".wav";
}

QString PhraseVoiceEnding(int list, int number) {
  if ((list != 1 && list != 2) || number < 0 || number > 255) return QString();
  return (list == 1 ? "0010" : "0020") + QString::number(number) + ".wav";
}
