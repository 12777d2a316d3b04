// The engine through SDL's real audio code: the "disk" driver writes every mixed frame to a file,
// which is compared with the mix computed here from the wave files the test wrote.
#include <SDL.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fake_platform.h"
#include "sound/disk_audio.h"
#include "sound/sound_device.h"
#include "sound/sound_engine.h"
#include "sound/voice_names.h"
#include "state/client.h"

namespace {

using testing_support::Db;
using testing_support::ExpectMix;
using testing_support::Heard;
using testing_support::Samples;
using testing_support::Signal;
using testing_support::WriteWave;

// Each test gets its own client and temporary folder tree, and the sounds a test needs are written
// there before they are played. The member order matters: output is built from dir and disk from
// output, so dir has to be declared before both.
struct SoundEngineTest : ::testing::Test {
  SoundEngineTest() {
    EXPECT_TRUE(dir.isValid());
    // The bin folder has to exist as well as the two sound folders, because the sound paths go
    // through "bin/.." and the system resolves that only for a real directory.
    for (const char* sub : {"bin", "common/music", "common/dorv"}) QDir(dir.path()).mkpath(sub);
    client.connection.ProgramFolder = dir.path() + "/bin";
    LoadSoundTable(client);
  }
  // The device goes first, while the client, the disk driver's settings and the temporary folder
  // still exist. The destructor's body runs before the members are destroyed.
  ~SoundEngineTest() override { client.sound.Device.reset(); }
  // SDL reads this variable when its audio starts, so a change counts only for the next InitSound.
  static void UseDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }

  SoundDevice& Device() { return *client.sound.Device; }

  // Waits on the mixer's own frame count rather than on wall time, so the tests do not depend on
  // how fast the driver runs.
  void WaitForFrame(uint64_t frame) { testing_support::DiskAudio::WaitForFrame(Device(), frame); }
  Samples CloseAndRead() { return disk.CloseAndRead(client); }

  testing_support::FakePlatform fake;
  Client client{fake.platform};
  QTemporaryDir dir;
  QString output = dir.path() + "/out.pcm";
  testing_support::DiskAudio disk{output};
};

TEST_F(SoundEngineTest, EffectEndsTheMusicAndSideVoicesOverlap) {
  // The first argument is the length in frames. Each sound has a signal of its own, so a wrong,
  // missing or shifted one shows up in the mix.
  const Samples music = Signal(1500, 1, 6000);
  const Samples deal = Signal(4000, 2, 9000);
  const Samples voice1 = Signal(8000, 3, 7000);
  const Samples voice2 = Signal(8000, 4, 7000);
  WriteWave(client.sound.SoundFiles[SoundMusic], kMixRate, 2, music);
  WriteWave(client.sound.SoundFiles[SoundDeal], kMixRate, 2, deal);
  const QString phrase1 = VoiceFileName(client, "27", "10", 1, 3, PhraseVoiceEnding(1, 5));
  const QString phrase2 = VoiceFileName(client, "27", "20", 0, 2, PhraseVoiceEnding(2, 1));
  WriteWave(phrase1, kMixRate, 2, voice1);
  WriteWave(phrase2, kMixRate, 2, voice2);

  InitSound(client);
  ASSERT_TRUE(client.sound.Device);
  ASSERT_EQ(client.sound.FunctionSoundsOn, -1);
  uint64_t musicAt, dealAt, voice1At, voice2At;
  {  // start-up
    // While the lock is held the mixer cannot advance. The frame count read here is therefore
    // exactly the frame at which the sounds started below are first mixed, which the comparison
    // sample by sample relies on.
    SoundMixerLock lock(Device());
    musicAt = Device().MixedFrames();
    StopSound(client);
    PlaySoundFile(client, client.sound.SoundFiles[SoundMusic], -1);
    SetSoundVolume(client, 3000);
  }
  WaitForFrame(musicAt + 3 * 1500);  // the music loops twice at least
  {
    SoundMixerLock lock(Device());
    dealAt = Device().MixedFrames();
    PlaySoundFile(client, client.sound.SoundFiles[SoundDeal], 0);
    // The volume runs from 0 to 3000 in hundredths of a decibel below full, so 2000 is (2000 -
    // 3000) / 100 = -10 dB, the Db(-1000) of the expected mix.
    SetSoundVolume(client, 2000);  // -10 dB
  }
  // At least one frame of the effect is mixed before the first voice starts, so the two get
  // different start frames.
  WaitForFrame(dealAt + 1);
  {
    SoundMixerLock lock(Device());
    voice1At = Device().MixedFrames();
    PlayVoice(client, phrase1, 1);
  }
  WaitForFrame(voice1At + 1);
  {
    SoundMixerLock lock(Device());
    voice2At = Device().MixedFrames();
    PlayVoice(client, phrase2, 2);
  }
  // The end lies 3000 frames after the last sound can finish, so the comparison also covers the
  // silence behind it. The first voice needs no term, as it starts earlier than the second and is
  // just as long.
  const uint64_t end = std::max(dealAt + 4000, voice2At + 8000) + 3000;
  WaitForFrame(end);
  ASSERT_LT(voice2At, voice1At + 8000) << "the machine was too slow for the voices to overlap";
  EXPECT_EQ(client.sound.FunctionSoundsOn, -1);

  const Samples written = CloseAndRead();
  // Each row gives a signal, its first frame, the frame where it is cut off, its gain and whether
  // it repeats. The music ends at dealAt because the deal sound takes over the one effect channel,
  // while the voices of sides 1 and 2 have channels of their own and add up.
  ExpectMix(written,
            {{&music, musicAt, dealAt, 1.0, true},
             {&deal, dealAt, end, Db(-1000), false},
             {&voice1, voice1At, end, Db(-800), false},
             {&voice2, voice2At, end, Db(-800), false}},
            end);
}

TEST_F(SoundEngineTest, SameSideVoiceCutsTheFirstAndStopSilencesTheEffect) {
  // The first voice is 20000 frames long so that it is still sounding when the second one cuts it.
  // The assertion on secondAt below fails the test if a slow machine let it run out.
  const Samples first = Signal(20000, 5, 8000);
  const Samples second = Signal(2000, 6, 8000);
  const Samples alert = Signal(700, 7, 5000);
  const QString firstName = dir.path() + "/first.wav", secondName = dir.path() + "/second.wav";
  WriteWave(firstName, kMixRate, 2, first);
  WriteWave(secondName, kMixRate, 2, second);
  WriteWave(client.sound.SoundFiles[SoundAlert], kMixRate, 2, alert);

  InitSound(client);
  ASSERT_TRUE(client.sound.Device);
  uint64_t firstAt, secondAt, stopAt;
  {
    SoundMixerLock lock(Device());
    firstAt = Device().MixedFrames();
    PlayVoice(client, firstName, 0);
  }
  WaitForFrame(firstAt + 1);
  {
    SoundMixerLock lock(Device());
    secondAt = Device().MixedFrames();
    PlayVoice(client, secondName, 0);
    // A loop argument of 1 repeats the sound just as -1 does: the expected mix has the 700 frames
    // of the alert repeating until stopAt.
    PlaySoundFile(client, client.sound.SoundFiles[SoundAlert], 1);
    SetSoundVolume(client, 0);  // -30 dB
  }
  WaitForFrame(secondAt + 1);
  {
    SoundMixerLock lock(Device());
    stopAt = Device().MixedFrames();
    StopSound(client);
  }
  // Stopping silences the effect channel but leaves its sound loaded, so HasSound stays true while
  // Playing turns false. A failed load, in contrast, leaves no sound at all.
  EXPECT_TRUE(Device().HasSound(SoundDevice::kEffectChannel));
  EXPECT_FALSE(Device().Playing(SoundDevice::kEffectChannel));
  // Either the stop or the end of the second voice may come last, depending on how far the mixer
  // ran between the locks.
  const uint64_t end = std::max(stopAt, secondAt + 2000) + 3000;
  WaitForFrame(end);
  ASSERT_LT(secondAt, firstAt + 20000);

  const Samples written = CloseAndRead();
  ExpectMix(written,
            {{&first, firstAt, secondAt, Db(-800), false},
             {&second, secondAt, end, Db(-800), false},
             {&alert, secondAt, stopAt, Db(-3000), true}},
            end);
}

TEST_F(SoundEngineTest, TheDeviceClosesInASilenceAndTheNextEffectIsHeardAtOnce) {
  const Samples music = Signal(1500, 11, 6000);
  const Samples deal = Signal(3000, 12, 9000);
  WriteWave(client.sound.SoundFiles[SoundMusic], kMixRate, 2, music);
  WriteWave(client.sound.SoundFiles[SoundDeal], kMixRate, 2, deal);
  InitSound(client);
  ASSERT_TRUE(client.sound.Device);

  // Looping music is never a silence: the device stays open however long it plays.
  PlaySoundFile(client, client.sound.SoundFiles[SoundMusic], -1);
  // This waits one buffer longer than the silence that closes the device, so a mixer that took the
  // looping music for silence would have asked for the close by now.
  WaitForFrame(Device().MixedFrames() + kSilenceBeforeCloseFrames + kMixBufferFrames);
  QCoreApplication::processEvents();
  // Asking directly must be refused too, and not just the request that the mixer would have
  // queued.
  Device().CloseIfSilent();
  EXPECT_TRUE(Device().IsOpen());

  // Once it stops, the mixer asks the event loop to close the device after the silence.
  StopSound(client);
  // The second spare buffer allows for a stop that falls in the middle of a buffer. The events
  // must then be run, because the close happens on this thread and not in the mixer.
  WaitForFrame(Device().MixedFrames() + kSilenceBeforeCloseFrames + 2 * kMixBufferFrames);
  QCoreApplication::processEvents();
  EXPECT_FALSE(Device().IsOpen());
  // A closed device is no lost one: the calls on the effect channel keep the sounds on.
  SetSoundVolume(client, 3000);
  StopSound(client);
  EXPECT_TRUE(Device().Alive());
  EXPECT_EQ(client.sound.FunctionSoundsOn, -1);

  // The next effect opens it again and its first frames are in the device's first buffers.
  const uint64_t dealAt = Device().MixedFrames();
  PlayEffect(client, SoundDeal);
  EXPECT_TRUE(Device().IsOpen());
  const uint64_t end = dealAt + 3000 + 2 * kMixBufferFrames;
  WaitForFrame(end);
  // The driver's file begins again at the reopening: its frame 0 is frame dealAt of the mixer.
  const Samples written = CloseAndRead();
  // Counts the leading zero samples. Two samples make a frame, so onset / 2 is the delay in
  // frames, and it may be one buffer at most.
  size_t onset = 0;
  while (onset < written.size() && written[onset] == 0) ++onset;
  EXPECT_LE(onset / 2, static_cast<size_t>(kMixBufferFrames)) << "the effect started late";
  // The times are shifted by dealAt, because the file starts at the reopening while the mixer's
  // count went on from before.
  ExpectMix(written, {{&deal, 0, end - dealAt, 1.0, false}}, end - dealAt);
}

TEST_F(SoundEngineTest, VolumeMissingFilesAndSidesOutOfRange) {
  const QString deal = client.sound.SoundFiles[SoundDeal];
  WriteWave(deal, kMixRate, 2, Signal(500, 8, 1000));
  InitSound(client);
  ASSERT_TRUE(client.sound.Device);
  const int effect = SoundDevice::kEffectChannel;

  PlaySoundFile(client, deal, 0);
  ASSERT_TRUE(Device().HasSound(effect));
  EXPECT_FLOAT_EQ(Device().Gain(effect), 1.0f);  // a new sound starts at full volume
  // The gain is 10 to the power (volume - 3000) / 2000, so 2400 gives 10^-0.3 = 0.501187 and 0
  // gives 10^-1.5 = 0.0316228. Values outside 0 to 3000, here 3001 and -1, are as quiet as 0 and
  // not clamped to the nearer end.
  struct Row {
    int32_t volume;
    float gain;
  } rows[] = {{0, 0.0316228f}, {3001, 0.0316228f}, {-1, 0.0316228f}, {2400, 0.501187f}, {3000, 1.0f}};
  for (const Row& row : rows) {
    SetSoundVolume(client, row.volume);
    EXPECT_NEAR(Device().Gain(effect), row.gain, 1e-6) << row.volume;
  }

  // A missing file and an empty name end what played and leave the channel without a sound.
  for (const QString& name : {client.sound.SoundFiles[SoundDice], QString()}) {
    PlaySoundFile(client, deal, -1);
    PlaySoundFile(client, name, 0);
    EXPECT_FALSE(Device().HasSound(effect));
    // With no sound on the channel these two calls do nothing, and they must not be taken for a
    // lost device that turns the sounds off.
    SetSoundVolume(client, 1000);
    StopSound(client);
    EXPECT_EQ(client.sound.FunctionSoundsOn, -1);
  }

  PlayVoice(client, deal, 3);
  EXPECT_TRUE(Device().HasSound(SoundDevice::kVoiceChannel0 + 3));
  // Voices play at -8 dB, and 10^(-800/2000) is 0.398107.
  EXPECT_NEAR(Device().Gain(SoundDevice::kVoiceChannel0 + 3), 0.398107f, 1e-6);
  PlayVoice(client, client.sound.VoiceFolder + "missing.wav", 3);
  EXPECT_FALSE(Device().HasSound(SoundDevice::kVoiceChannel0 + 3));
  // Only sides 0 to 3 have a channel. The steps above have emptied the effect channel and side 3,
  // so a sound found on any channel afterwards could only come from these two calls.
  for (int side : {4, -1}) PlayVoice(client, deal, side);
  for (int channel = 0; channel < SoundDevice::kChannelCount; ++channel)
    EXPECT_FALSE(Device().HasSound(channel)) << channel;
}

TEST_F(SoundEngineTest, WaveFilesOfOtherFormatsAreConverted) {
  struct Row {
    int rate, channels;
  } rows[] = {{kMixRate, 1}, {22050, 1}, {22050, 2}, {48000, 2}, {8000, 1}};
  for (const Row& row : rows) {
    // Rate and channels share one number in the trace: 22050 in stereo shows as 220502.
    SCOPED_TRACE(row.rate * 10 + row.channels);
    // Multiplying before dividing keeps the integer result exact to within one frame, and for the
    // mixer's own rate it gives 3000 exactly.
    const size_t in = 3000 * static_cast<size_t>(row.rate) / kMixRate;  // 3000 frames at the mixer's rate
    const QString name = dir.path() + "/in.wav";
    WriteWave(name, row.rate, row.channels, Samples(in * row.channels, 12000));
    const std::optional<PcmFrames> out = SoundDevice::LoadWave(name);
    ASSERT_TRUE(out);
    EXPECT_NEAR(static_cast<double>(out->size() / 2), 3000, 2);
    // A steady level stays the same level, away from the resampler's edges.
    const double tolerance = row.rate == kMixRate ? 1 : 60;
    for (size_t i = out->size() / 4; i < out->size() * 3 / 4; ++i) ASSERT_NEAR((*out)[i], 12000, tolerance) << i;
  }
  EXPECT_FALSE(SoundDevice::LoadWave(dir.path() + "/none.wav"));
  QFile junk(dir.path() + "/junk.wav");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  // The length is passed because the text holds zero bytes, at the first of which a plain string
  // would end. The 20 bytes break off inside the format chunk's header.
  junk.write("RIFF\x10\0\0\0WAVEfmt junk", 20);
  // Closing flushes the bytes to disk, without which LoadWave might find an empty file.
  junk.close();
  EXPECT_FALSE(SoundDevice::LoadWave(junk.fileName()));
}

TEST_F(SoundEngineTest, NoAudioDeviceTurnsFunctionSoundsOff) {
  UseDriver("nonexistent");
  WriteWave(client.sound.SoundFiles[SoundMusic], kMixRate, 2, Signal(500, 9, 1000));
  InitSound(client);
  EXPECT_FALSE(client.sound.Device);
  // A failed start turns off the function sounds alone; the setting for background music keeps its
  // value.
  EXPECT_EQ(client.sound.FunctionSoundsOn, 0);
  EXPECT_EQ(client.sound.BackgroundMusicOn, -1);
  // With no device each of these calls must return quietly, without touching the null pointer and
  // without trying to open a device.
  StopSound(client);
  PlaySoundFile(client, client.sound.SoundFiles[SoundMusic], -1);
  SetSoundVolume(client, 3000);
  PlayVoice(client, client.sound.SoundFiles[SoundMusic], 1);
  EXPECT_FALSE(client.sound.Device);
  // The failed start must not leave SDL's audio subsystem initialised.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

  // The next test's device opens as if this one never was.
  UseDriver("disk");
  InitSound(client);
  EXPECT_TRUE(client.sound.Device);
}

TEST_F(SoundEngineTest, OpeningTheDeviceLeavesSignalsToTheProgram) {
  InitSound(client);
  ASSERT_TRUE(client.sound.Device);
  for (int signal : {SIGINT, SIGTERM}) {
    // Passing a null new action makes sigaction only report the current one. SDL can install its
    // own handlers for these two signals when its event subsystem comes up along with audio, and
    // then Ctrl+C would no longer end the program.
    struct sigaction action {};
    ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << signal;
  }
}

TEST_F(SoundEngineTest, LostDeviceTurnsFunctionSoundsOffAtTheNextCall) {
  // Writing to a full disk is how the disk driver loses its device.
  setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
  WriteWave(client.sound.SoundFiles[SoundMusic], kMixRate, 2, Signal(500, 10, 1000));
  struct Row {
    const char* call;
    void (*run)(Client&);
  } rows[] = {
      {"SetSoundVolume", [](Client& c) { SetSoundVolume(c, 3000); }},
      {"StopSound", [](Client& c) { StopSound(c); }},
      {"PlaySoundFile", [](Client& c) { PlaySoundFile(c, c.sound.SoundFiles[SoundMusic], 0); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    // The row before left the sounds off and closed its device, so each row switches them on again
    // and opens a new one.
    client.sound.FunctionSoundsOn = -1;
    InitSound(client);
    ASSERT_TRUE(client.sound.Device);
    PlaySoundFile(client, client.sound.SoundFiles[SoundMusic], -1);
    PlayVoice(client, client.sound.SoundFiles[SoundMusic], 2);  // voices ignore the loss
    const Uint64 deadline = SDL_GetTicks64() + 20000;
    // The loss happens on SDL's audio thread, so the test has to poll for it; the deadline of 20
    // seconds turns a loss that never comes into a failure instead of a hang.
    while (Device().Alive()) {
      ASSERT_LT(SDL_GetTicks64(), deadline);
      SDL_Delay(1);
    }
    // Losing the device changes no setting by itself. The next call on the effect channel notices
    // the loss and turns the sounds off, which is why the flag is checked on both sides of the
    // call.
    EXPECT_EQ(client.sound.FunctionSoundsOn, -1);
    row.run(client);
    EXPECT_EQ(client.sound.FunctionSoundsOn, 0);
    client.sound.Device.reset();
  }
}

}  // namespace
