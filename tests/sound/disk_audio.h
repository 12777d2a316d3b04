#pragma once
// SDL's "disk" audio driver as a test's sound device: every mixed frame goes to a file, which a
// test compares with the mix it expects from the wave files it wrote.
#include <SDL.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtEndian>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "sound/sound_device.h"
#include "state/client.h"

namespace testing_support {

using Samples = std::vector<int16_t>;  // interleaved

// A 16-bit PCM wave file.
inline void WriteWave(const QString& path, int rate, int channels, const Samples& samples) {
  QByteArray data;
  auto u32 = [&](quint32 v) { data.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
  auto u16 = [&](quint16 v) { data.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
  const quint32 bytes = static_cast<quint32>(samples.size() * 2);
  data.append("RIFF");
  u32(36 + bytes);
  data.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(static_cast<quint16>(channels));
  u32(static_cast<quint32>(rate));
  u32(static_cast<quint32>(rate * channels * 2));
  u16(static_cast<quint16>(channels * 2));
  u16(16);
  data.append("data");
  u32(bytes);
  for (int16_t s : samples) u16(static_cast<quint16>(s));
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(data);
}

// Stereo frames whose values differ from frame to frame and never are 0, so a shifted or
// repeated frame shows, and each seed gives a sound of its own.
inline Samples Signal(int frames, int seed, int amplitude) {
  Samples s;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < 2; ++c) {
      const int h = ((i + 1) * 7919 + seed * 104729 + c * 31337) % (2 * amplitude);
      const int v = h - amplitude;
      s.push_back(static_cast<int16_t>(v == 0 ? 1 : v));
    }
  }
  return s;
}

// The gain of an attenuation in hundredths of a decibel.
inline double Db(double hundredths) { return std::pow(10.0, hundredths / 2000.0); }

// One sound as it should appear in the output: from frame start to end (exclusive), looping or not.
struct Heard {
  const Samples* samples;
  uint64_t start, end;
  double gain;
  bool looping;
};

// The driver writes silence while the device is still paused, before our mixer's first frame;
// the first sound starts with a frame that is not silent, which fixes the alignment.
inline void ExpectMix(const Samples& written, const std::vector<Heard>& heard, uint64_t end) {
  const uint64_t first = heard.front().start;
  size_t onset = 0;
  while (onset < written.size() && written[onset] == 0) ++onset;
  ASSERT_LT(onset, written.size()) << "nothing was heard";
  ASSERT_EQ(onset % 2, 0u);
  ASSERT_GE(onset / 2, first);
  const uint64_t shift = onset / 2 - first;
  ASSERT_GE(written.size() / 2, shift + end) << "the output is too short";
  int mismatches = 0;
  for (uint64_t f = first; f < end; ++f) {
    for (int c = 0; c < 2; ++c) {
      double expected = 0;
      for (const Heard& h : heard) {
        if (f < h.start || f >= h.end) continue;
        uint64_t i = f - h.start;
        const uint64_t length = h.samples->size() / 2;
        if (h.looping) i %= length;
        if (i < length) expected += (*h.samples)[i * 2 + c] * h.gain;
      }
      const int got = written[(shift + f) * 2 + c];
      if (std::abs(got - std::lround(expected)) > 1 && ++mismatches <= 5)
        ADD_FAILURE() << "frame " << f << " channel " << c << ": got " << got << ", expected " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// Points SDL at the disk driver writing to `output` while it lives; InitSound opens it.
class DiskAudio {
 public:
  explicit DiskAudio(const QString& output) : output_(output) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", QFile::encodeName(output).constData(), 1);
    // Each 1024-frame buffer takes 3 ms: about 8 times real time, slow enough that a test
    // reaches its next step within a buffer or two.
    setenv("SDL_DISKAUDIODELAY", "3", 1);
  }
  ~DiskAudio() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }
  DiskAudio(const DiskAudio&) = delete;
  DiskAudio& operator=(const DiskAudio&) = delete;

  // Waits (bounded) for the audio thread to mix up to the given frame.
  // The program loads SDL itself, so this waits without calling it.
  static void WaitForFrame(const SoundDevice& device, uint64_t frame) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (device.MixedFrames() < frame) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the mixer stalled at " << device.MixedFrames();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Closes the client's device (the driver flushes its file) and returns the frames it wrote.
  Samples CloseAndRead(Client& client) const {
    client.sound.Device.reset();
    QFile file(output_);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    Samples s(static_cast<size_t>(bytes.size()) / 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return s;
  }

  // Lets the mixer run `frames` past its present frame, then closes the device and returns what
  // was written: what the calls before it played, and silence after.
  Samples Drain(Client& client, uint64_t frames) const {
    if (const SoundDevice* device = client.sound.Device.get()) WaitForFrame(*device, device->MixedFrames() + frames);
    return CloseAndRead(client);
  }

 private:
  QString output_;
};

}  // namespace testing_support
