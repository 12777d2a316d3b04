#pragma once
// The audio device and our mixer: one effect channel (music, effects, discard and claim voices)
// and one voice channel per side, mixed in the SDL audio callback. Every method is called on the
// UI thread; channel changes take the device lock so the callback sees them whole.

#include <SDL.h>

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The mixer's format; SDL converts to the hardware when it differs.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;
inline constexpr int kMixBufferFrames = 1024;

// Interleaved stereo 16-bit frames at kMixRate.
using PcmFrames = std::vector<int16_t>;

// Linear amplitude factor of an attenuation given in hundredths of a decibel (0 or negative).
float GainOfHundredthsDb(int hundredths);

class SoundDevice {
 public:
  static constexpr int kEffectChannel = 0;
  static constexpr int kVoiceChannel0 = 1;  // the voice of side s is channel kVoiceChannel0 + s
  static constexpr int kChannelCount = 5;

  // Opens the default output device and starts the mixer; null (with SDL's reason) when there is
  // no audio device.
  static std::unique_ptr<SoundDevice> Open(QString* error);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Reads a wave file and converts it to the mixer's format; nothing when it cannot be read.
  static std::optional<PcmFrames> LoadWave(const QString& file);

  // False once the device has been lost (unplugged, sound server gone, output failing).
  bool Alive() const;

  // Puts a new sound on the channel, playing from its start at the given gain.
  void Start(int channel, PcmFrames frames, bool looping, float gain);
  // Stops the channel and drops its sound.
  void Release(int channel);
  // Stops the channel and rewinds it; the sound stays.
  void Stop(int channel);
  void SetGain(int channel, float gain);

  bool HasSound(int channel) const;
  bool Playing(int channel) const;
  float Gain(int channel) const;
  // Frames the mixer has handed to the device since it opened; a sound started now begins at
  // this frame of the output.
  uint64_t MixedFrames() const;

  SDL_AudioDeviceID Id() const { return id_; }

 private:
  struct Channel {
    PcmFrames frames;
    bool has_sound = false;
    bool playing = false;
    bool looping = false;
    size_t position = 0;  // in frames
    float gain = 1.0f;
  };

  explicit SoundDevice(SDL_AudioDeviceID id) : id_(id) {}
  static void SDLCALL Callback(void* userdata, Uint8* stream, int len);
  void Mix(int16_t* out, int frames);

  SDL_AudioDeviceID id_ = 0;
  std::array<Channel, kChannelCount> channels_{};
  uint64_t mixed_frames_ = 0;
};

// Holds the device lock: the mixer does not run while it lives, so a test sees several calls
// take effect at one output frame.
class SoundMixerLock {
 public:
  explicit SoundMixerLock(const SoundDevice& device) : id_(device.Id()) { SDL_LockAudioDevice(id_); }
  ~SoundMixerLock() { SDL_UnlockAudioDevice(id_); }
  SoundMixerLock(const SoundMixerLock&) = delete;
  SoundMixerLock& operator=(const SoundMixerLock&) = delete;

 private:
  SDL_AudioDeviceID id_;
};
