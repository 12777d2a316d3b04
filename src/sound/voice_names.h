#pragma once
// Names of the voice files: VoiceFolder & "v" & VoiceSet & VoiceNumber & Sex & VoiceVariant &
// an ending, from the speaking side's player information.

#include <QString>
#include <cstdint>

#include "core/tiles.h"

struct Client;

// Claim voice endings; which kong ending a claim takes is the claim display's choice.
inline constexpr const char* ClaimChiEnding = "01.wav";
inline constexpr const char* ClaimPengEnding = "02.wav";
inline constexpr const char* ClaimKongEnding = "03.wav";
inline constexpr const char* ClaimRedKongEnding = "04.wav";
inline constexpr const char* ClaimWildKongEnding = "05.wav";
inline constexpr const char* ClaimHuEnding = "09.wav";

// voiceSet and voiceNumber come from the server: anything but digits gives an empty name (the
// play then plays nothing). An empty ending gives an empty name too.
QString VoiceFileName(const Client& client, const QString& voiceSet, const QString& voiceNumber, uint8_t sex,
                      uint8_t voiceVariant, const QString& ending);

// The suit digit (1 honours, 2 bamboo, 8 characters, 4 dots), the rank and ".wav"; empty for a
// tile code that is no tile.
QString DiscardVoiceEnding(TileCode tile);

// "0010" (list 1) or "0020" (list 2), the phrase number and ".wav"; empty for another list.
QString PhraseVoiceEnding(int list, int number);
