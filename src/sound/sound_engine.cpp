/*
 * Plays the table's sounds through one SoundDevice that InitSound opens and SoundState keeps.
 * PlaySoundFile loads a file and starts it on the effect channel, where StopSound and
 * SetSoundVolume then act. PlayEffect chains the two for a table entry, so LoadSoundTable has to
 * have filled SoundFiles first. Voices run on per-side channels and do not disturb the effect
 * channel. With no device the play, stop and volume calls return without doing anything.
 */
#include "sound/sound_engine.h"

#include <QCoreApplication>
#include <QtDebug>
#include <utility>

#include "sound/sound_device.h"
#include "state/client.h"

namespace {

constexpr int kVoiceAttenuation = -800;  // hundredths of a decibel

// By SoundIndex; 0 and 7 have no file.
const char* const kSoundFileNames[9] = {
    nullptr,     "majiang.wav", "dapai.wav", "qupai.wav",   "xipai.wav",
    "zhise.wav", "tishi.wav",   nullptr,     "lianwex.wav",
};

// An existing buffer on a lost device is the one failure the engine can meet after start-up.
bool EffectBufferFails(SoundState& sound) {
  // A lost device counts as a failure here only while the effect channel holds a sound; with an
  // empty channel the answer is false and FunctionSoundsOn stays as it was.
  SoundDevice* device = sound.Device.get();
  if (!device || !device->HasSound(SoundDevice::kEffectChannel) || device->Alive()) return false;
  qWarning("sound: the audio device was lost; function sounds off");
  sound.FunctionSoundsOn = 0;
  return true;
}

}  // namespace

void SoundDeviceDeleter::operator()(SoundDevice* device) const { delete device; }

void LoadSoundTable(Client& client) {
  SoundState& sound = client.sound;
  const QString music = client.connection.ProgramFolderPath() + "/../common/music/";
  for (size_t i = 0; i < sound.SoundFiles.size(); ++i)
    sound.SoundFiles[i] = kSoundFileNames[i] ? music + kSoundFileNames[i] : QString();
  ResetVoiceFolder(client);
}

void ResetVoiceFolder(Client& client) {
  client.sound.VoiceFolder = client.connection.ProgramFolderPath() + "/../common/dorv/";
}

void InitSound(Client& client) {
  SoundState& sound = client.sound;
  if (sound.Device) return;
  QString error;
  std::unique_ptr<SoundDevice> device = SoundDevice::Open(&error);
  if (!device) {
    qWarning("sound: no audio device (%s); function sounds off", qPrintable(error));
    sound.FunctionSoundsOn = 0;
    return;
  }
  sound.Device.reset(device.release());
}

void PlaySoundFile(Client& client, const QString& file, int16_t looping) {
  SoundState& sound = client.sound;
  SoundDevice* device = sound.Device.get();
  if (!device) return;
  // Asked before Release, which drops the channel's sound: afterwards HasSound would be false and
  // the lost device would go unnoticed here.
  const bool failed = EffectBufferFails(sound);
  device->Release(SoundDevice::kEffectChannel);
  if (failed) return;
  // Nothing is cached: every play reads the file again.
  std::optional<PcmFrames> frames = SoundDevice::LoadWave(file);
  if (!frames) return;
  device->Start(SoundDevice::kEffectChannel, std::move(*frames), looping != 0, 1.0f);
}

void StopSound(Client& client) {
  SoundState& sound = client.sound;
  if (!sound.Device || !sound.Device->HasSound(SoundDevice::kEffectChannel)) return;
  if (EffectBufferFails(sound)) return;
  sound.Device->Stop(SoundDevice::kEffectChannel);
}

void SetSoundVolume(Client& client, int32_t volume) {
  SoundState& sound = client.sound;
  // Volumes outside 0..3000 leave the gain as it is. Inside, 3000 gives 0 and full amplitude,
  // while 2000 gives -1000, that is -10 dB or a factor of about 0.32.
  if (volume < 0 || volume > 3000) return;
  if (!sound.Device || !sound.Device->HasSound(SoundDevice::kEffectChannel)) return;
  if (EffectBufferFails(sound)) return;
  sound.Device->SetGain(SoundDevice::kEffectChannel, GainOfHundredthsDb(volume - 3000));
}

void PlayVoice(Client& client, const QString& file, int side) {
  SoundDevice* device = client.sound.Device.get();
  if (!device || side < 0 || side > 3) return;
  const int channel = SoundDevice::kVoiceChannel0 + side;
  // Released before loading, so an unreadable file still ends the side's previous voice and leaves
  // the channel empty.
  device->Release(channel);
  std::optional<PcmFrames> frames = SoundDevice::LoadWave(file);
  if (!frames) return;
  // The gain goes on with the start, so no frame of the voice plays louder than -8 dB.
  device->Start(channel, std::move(*frames), false, GainOfHundredthsDb(kVoiceAttenuation));
}

void PlayEffect(Client& client, int sound) {
  if (client.sound.FunctionSoundsOn == 0) return;
  if (sound < 0 || sound >= static_cast<int>(client.sound.SoundFiles.size())) return;
  PlaySoundFile(client, client.sound.SoundFiles[static_cast<size_t>(sound)], 0);
  SetSoundVolume(client, 3000);
}
