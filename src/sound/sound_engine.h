#pragma once
// The table's sounds: the looping background music, the effects and the voices. Callers test
// FunctionSoundsOn before playing an effect or a voice; these routines play what they are given.

#include <QString>
#include <cstdint>

struct Client;

// Fills SoundFiles and VoiceFolder from the folders beside the program (ProgramFolderPath()).
void LoadSoundTable(Client& client);
// VoiceFolder from the program folder again, as the sound settings window's dialect reset does.
void ResetVoiceFolder(Client& client);
// Opens the audio device once; without one FunctionSoundsOn goes off.
void InitSound(Client& client);
// Plays a wave file on the effect channel, ending whatever played there (the music included).
void PlaySoundFile(Client& client, const QString& file, int16_t looping);
void StopSound(Client& client);
// volume 0..3000: an attenuation of 3000 - volume hundredths of a decibel on the effect channel.
void SetSoundVolume(Client& client, int32_t volume);
// Plays one of the effects of SoundFiles (SoundDiscard .. SoundWildRun) at full volume while the
// function sounds are on; nothing otherwise.
void PlayEffect(Client& client, int sound);
// Plays a quick-phrase voice once on the channel of side 0..3, at -8 dB.
void PlayVoice(Client& client, const QString& file, int side);
