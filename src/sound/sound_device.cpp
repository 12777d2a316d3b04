#include "sound/sound_device.h"

#include <dlfcn.h>

#include <QFile>
#include <QtGlobal>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Converted sizes are ints in SDL; a wave file bigger than this is not played.
constexpr int kMaxWaveBytes = INT_MAX;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib prints every step of a failed open to standard error (eight lines on a machine without
// a sound card) before SDL gives its one reason; its error handler takes them instead. The library
// is looked up at run time, so a system without it, or an SDL that never loads it, needs nothing.
void QuietAlsaErrors() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);  // kept open: SDL may load it later
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
}

}  // namespace

float GainOfHundredthsDb(int hundredths) { return static_cast<float>(std::pow(10.0, hundredths / 2000.0)); }

std::unique_ptr<SoundDevice> SoundDevice::Open(QString* error) {
  const SdlAudio* sdl = LoadSdlAudio(error);
  if (!sdl) return nullptr;
  // SDL's audio brings up its event queue, which would otherwise take SIGINT and SIGTERM from the
  // program: Ctrl-C would no longer end the client.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QuietAlsaErrors();
  if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = QString::fromUtf8(sdl->GetError());
    return nullptr;
  }
  // The device object must exist before the callback can run, so it is made first and handed to
  // SDL as the callback's user data.
  std::unique_ptr<SoundDevice> device(new SoundDevice);
  device->sdl_ = sdl;
  device->audio_initialised_ = true;
  SDL_AudioSpec& want = device->want_;
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = kMixChannels;
  want.samples = kMixBufferFrames;
  want.callback = &SoundDevice::Callback;
  want.userdata = device.get();
  if (!device->OpenDevice(error)) return nullptr;
  sdl->PauseAudioDevice(device->id_, 0);
  return device;
}

bool SoundDevice::OpenDevice(QString* error) {
  SDL_AudioSpec have{};
  id_ = sdl_->OpenAudioDevice(nullptr, 0, &want_, &have, 0);
  if (id_ == 0 && error) *error = QString::fromUtf8(sdl_->GetError());
  return id_ != 0;
}

void SoundDevice::Reopen() {
  if (id_ != 0 || lost_) return;
  QString error;
  if (!OpenDevice(&error)) {
    qWarning("sound: the audio device did not open again (%s)", qPrintable(error));
    lost_ = true;
    return;
  }
  silent_frames_ = 0;
  close_asked_ = false;
}

void SoundDevice::CloseIfSilent() {
  if (id_ == 0) return;
  {
    SoundMixerLock lock(*this);
    close_asked_ = false;
    // A sound started since the mixer asked, or a device already lost, stays as it is.
    if (silent_frames_ < kSilenceBeforeCloseFrames || sdl_->GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED) return;
  }
  // Outside the lock: closing waits for the audio thread, which takes the lock to mix.
  sdl_->CloseAudioDevice(id_);
  id_ = 0;
}

SoundDevice::~SoundDevice() {
  if (id_ != 0) sdl_->CloseAudioDevice(id_);
  if (audio_initialised_) sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<PcmFrames> SoundDevice::LoadWave(const QString& file) {
  if (file.isEmpty()) return std::nullopt;
  const SdlAudio* sdl = LoadSdlAudio();
  if (!sdl) return std::nullopt;
  SDL_AudioSpec wave{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!sdl->LoadWAV_RW(sdl->RWFromFile(QFile::encodeName(file).constData(), "rb"), 1, &wave, &data, &length))
    return std::nullopt;
  std::optional<PcmFrames> result;
  // One conversion of the whole file: SDL's audio stream drops the resampler's last block on flush.
  SDL_AudioCVT cvt{};
  const int built =
      sdl->BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, AUDIO_S16SYS, kMixChannels, kMixRate);
  const int multiple = built > 0 ? cvt.len_mult : 1;
  if (built >= 0 && multiple > 0 && length <= static_cast<Uint32>(kMaxWaveBytes / multiple)) {
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(multiple));
    std::memcpy(work.data(), data, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    cvt.len_cvt = cvt.len;
    if (built == 0 || sdl->ConvertAudio(&cvt) == 0) {
      const size_t frames = static_cast<size_t>(cvt.len_cvt) / (sizeof(int16_t) * kMixChannels);
      PcmFrames pcm(frames * kMixChannels);
      std::memcpy(pcm.data(), work.data(), pcm.size() * sizeof(int16_t));
      result = std::move(pcm);
    }
  }
  sdl->FreeWAV(data);
  return result;
}

bool SoundDevice::Alive() const {
  if (lost_) return false;
  return id_ == 0 || sdl_->GetAudioDeviceStatus(id_) != SDL_AUDIO_STOPPED;
}

void SoundDevice::Start(int channel, PcmFrames frames, bool looping, float gain) {
  Channel fresh;
  fresh.frames = std::move(frames);
  fresh.has_sound = true;
  fresh.playing = !fresh.frames.empty();
  fresh.looping = looping;
  fresh.gain = gain;
  const bool reopened = id_ == 0 && !lost_;
  Reopen();
  {
    SoundMixerLock lock(*this);
    std::swap(channels_[channel], fresh);
    silent_frames_ = 0;
  }
  // A reopened device starts paused, so that its first buffer already holds the sound.
  if (reopened && id_ != 0) sdl_->PauseAudioDevice(id_, 0);
  // The sound that was there is freed here, outside the lock.
}

void SoundDevice::Release(int channel) {
  Channel empty;
  SoundMixerLock lock(*this);
  std::swap(channels_[channel], empty);
}

void SoundDevice::Stop(int channel) {
  SoundMixerLock lock(*this);
  channels_[channel].playing = false;
  channels_[channel].position = 0;
}

void SoundDevice::SetGain(int channel, float gain) {
  SoundMixerLock lock(*this);
  channels_[channel].gain = gain;
}

bool SoundDevice::HasSound(int channel) const { return channels_[channel].has_sound; }

bool SoundDevice::Playing(int channel) const {
  SoundMixerLock lock(*this);
  return channels_[channel].playing;
}

float SoundDevice::Gain(int channel) const { return channels_[channel].gain; }

uint64_t SoundDevice::MixedFrames() const {
  SoundMixerLock lock(*this);
  return mixed_frames_;
}

void SDLCALL SoundDevice::Callback(void* userdata, Uint8* stream, int len) {
  auto* device = static_cast<SoundDevice*>(userdata);
  device->Mix(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t) * kMixChannels));
}

// Runs on SDL's audio thread with the device lock held.
void SoundDevice::Mix(int16_t* out, int frames) {
  // Most of a table's time nothing plays: silence costs one fill instead of a mix per frame.
  bool any = false;
  for (const Channel& ch : channels_) any = any || (ch.playing && !ch.frames.empty());
  if (!any) {
    std::memset(out, 0, static_cast<size_t>(frames) * kMixChannels * sizeof(int16_t));
    mixed_frames_ += static_cast<uint64_t>(frames);
    silent_frames_ += static_cast<uint64_t>(frames);
    if (silent_frames_ >= kSilenceBeforeCloseFrames && !close_asked_) {
      close_asked_ = true;
      QMetaObject::invokeMethod(&ui_thread_, [this] { CloseIfSilent(); }, Qt::QueuedConnection);
    }
    return;
  }
  silent_frames_ = 0;
  for (int f = 0; f < frames; ++f) {
    float sum[kMixChannels] = {};
    for (Channel& ch : channels_) {
      const size_t length = ch.frames.size() / kMixChannels;
      if (!ch.playing || length == 0) continue;
      const int16_t* frame = ch.frames.data() + ch.position * kMixChannels;
      for (int c = 0; c < kMixChannels; ++c) sum[c] += static_cast<float>(frame[c]) * ch.gain;
      if (++ch.position == length) {
        ch.position = 0;
        ch.playing = ch.looping;
      }
    }
    for (int c = 0; c < kMixChannels; ++c) {
      const long v = std::lrint(sum[c]);
      out[f * kMixChannels + c] = static_cast<int16_t>(qBound(-32768L, v, 32767L));
    }
  }
  mixed_frames_ += static_cast<uint64_t>(frames);
}
