#pragma once
// Run state of the sound engine: the effect files, the voice folder, the three switches and the
// audio device with its mixer.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class SoundDevice;  // sound/sound_device.h
class VosSetWindow;  // sound/vos_set.h

// Entries of SoundFiles; 0 and 7 stay empty.
enum SoundIndex : int {
  SoundMusic = 1,
  SoundDiscard = 2,
  SoundDeal = 3,
  SoundWallBuild = 4,
  SoundDice = 5,
  SoundAlert = 6,
  SoundWildRun = 8,
};

struct SoundDeviceDeleter {
  void operator()(SoundDevice* device) const;
};
struct VosSetDeleter {
  void operator()(VosSetWindow* window) const;
};

struct SoundState {
  std::array<QString, 9> SoundFiles{};
  QString VoiceFolder;  // ends in "/"
  int16_t BackgroundMusicOn = -1;
  int16_t SystemSoundsOn = -1;
  int16_t FunctionSoundsOn = -1;
  // The opened audio device with the effect channel and the four voice channels; none until
  // InitSound succeeds.
  std::unique_ptr<SoundDevice, SoundDeviceDeleter> Device;
  // The sound settings window, once loaded.
  std::unique_ptr<VosSetWindow, VosSetDeleter> VosSet;
};
