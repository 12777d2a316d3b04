#pragma once
// The audio device and our mixer: one effect channel (music, effects, discard and claim voices)
// and one voice channel per side, mixed in the SDL audio callback. Every method is called on the
// UI thread; channel changes take the device lock so the callback sees them whole.
//
// SDL's audio thread wakes for every buffer even while it only writes silence, so after
// kSilenceBeforeCloseFrames of silence the device is closed (from the UI thread's event loop) and
// the next sound opens it again before it starts.
//
// SDL itself is loaded when the device is first opened (sound/sdl_audio.h).

#include <SDL.h>

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sound/sdl_audio.h"

// The mixer's format; SDL converts to the hardware when it differs.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;
inline constexpr int kMixBufferFrames = 1024;
// Two seconds: the device stays open through the pauses of a hand and closes while the table waits.
inline constexpr int kSilenceBeforeCloseFrames = 2 * kMixRate;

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

  // False once the device has been lost (unplugged, sound server gone, output failing, or it
  // would not open again after a silence).
  bool Alive() const;
  // True while the device is open; it is closed after a silence and opened by the next Start.
  bool IsOpen() const { return id_ != 0; }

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
  // Frames the mixer has handed to the device since it first opened, over every reopening; a
  // sound started now begins at this frame of the output.
  uint64_t MixedFrames() const;
  // Closes the device if nothing has played for kSilenceBeforeCloseFrames. The mixer asks for it
  // through the event loop; a test may call it directly.
  void CloseIfSilent();

  SDL_AudioDeviceID Id() const { return id_; }
  const SdlAudio& Sdl() const { return *sdl_; }

 private:
  struct Channel {
    PcmFrames frames;
    bool has_sound = false;
    bool playing = false;
    bool looping = false;
    size_t position = 0;  // in frames
    float gain = 1.0f;
  };

  SoundDevice() = default;
  static void SDLCALL Callback(void* userdata, Uint8* stream, int len);
  void Mix(int16_t* out, int frames);
  // Opens the output device (paused) with want_; false with SDL's reason when it cannot.
  bool OpenDevice(QString* error);
  // Reopens a device closed after a silence; a failure counts as a lost device.
  void Reopen();

  const SdlAudio* sdl_ = nullptr;
  bool audio_initialised_ = false;
  bool lost_ = false;
  SDL_AudioSpec want_{};
  SDL_AudioDeviceID id_ = 0;
  std::array<Channel, kChannelCount> channels_{};
  uint64_t mixed_frames_ = 0;
  // Audio thread, under the device lock: the silence so far, and whether the close was asked for.
  uint64_t silent_frames_ = 0;
  bool close_asked_ = false;
  // Receives the mixer's request to close, on the UI thread.
  QObject ui_thread_;
};

// Holds the device lock: the mixer does not run while it lives, so a test sees several calls
// take effect at one output frame. A closed device has no mixer running and needs no lock.
class SoundMixerLock {
 public:
  explicit SoundMixerLock(const SoundDevice& device) : device_(device), id_(device.Id()) {
    if (id_ != 0) device_.Sdl().LockAudioDevice(id_);
  }
  ~SoundMixerLock() {
    if (id_ != 0) device_.Sdl().UnlockAudioDevice(id_);
  }
  SoundMixerLock(const SoundMixerLock&) = delete;
  SoundMixerLock& operator=(const SoundMixerLock&) = delete;

 private:
  const SoundDevice& device_;
  SDL_AudioDeviceID id_;
};
