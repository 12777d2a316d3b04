/*
 * Builds the names of voice files as text. VoiceFileName joins the folder, the speaker's fields
 * and an ending such as DiscardVoiceEnding or PhraseVoiceEnding returns; an empty string stands
 * for no voice, so an empty ending carries through to an empty name.
 */
#include "sound/voice_names.h"

#include <QtDebug>

#include "core/general_helpers.h"
#include "core/tiles.h"
#include "state/client.h"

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
  if (!IsTileCode(tile)) {
    qWarning("sound: tile code %d has no discard voice", tile);
    return QString();
  }
  int digit = 0;
  switch ((tile >> 4) & 0x0F) {
    case SuitHonour: digit = 1; break;
    case SuitBamboo: digit = 2; break;
    case SuitCharacter: digit = 8; break;
    case SuitDot: digit = 4; break;
    default: break;
  }
  return QString::number(digit) + QString::number(tile & 0x0F) + ".wav";
}

QString PhraseVoiceEnding(int list, int number) {
  if ((list != 1 && list != 2) || number < 0 || number > 255) return QString();
  // The number is not padded: list 2 with number 7 gives 00207.wav, with number 12 it gives
  // 002012.wav.
  return (list == 1 ? "0010" : "0020") + QString::number(number) + ".wav";
}
