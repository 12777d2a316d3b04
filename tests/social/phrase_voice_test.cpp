// A received quick phrase plays the sender's voice, heard through SDL's disk audio driver.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "chat_table.h"
#include "disk_audio.h"
#include "social/quick_phrases.h"
#include "sound/sound_device.h"
#include "sound/sound_engine.h"

namespace {

using testing_support::Db;
using testing_support::ExpectMix;
using testing_support::Samples;
using testing_support::Signal;
using testing_support::WriteWave;

// The voice is expected at one gain on both channels, and the file name it is read from is checked
// first.
TEST(PhraseVoiceHeard, AReceivedPhrasePlaysTheSendersVoiceOnItsSide) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* sub : {"bin", "common/music", "common/dorv"}) QDir(dir.path()).mkpath(sub);
  // Sets SDL's environment, so it has to exist before InitSound() opens the device.
  testing_support::DiskAudio disk(dir.path() + "/out.pcm");
  ChatTable t;
  t.client.connection.ProgramFolder = dir.path() + "/bin";
  {
    // The inner scope closes the file, which flushes it, before LoadSoundTable() runs.
    QFile ini(dir.path() + "/bin/chat.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Phrase1]\nnum=1\n1=hello\n");
  }
  LoadSoundTable(t.client);
  ASSERT_TRUE(t.Seated());
  PlayerInfo& sender = t.client.seating.SeatInfo[3];
  sender.VoiceSet = "27";
  sender.VoiceNumber = "10";
  sender.Sex = 1;
  sender.VoiceVariant = 3;
  const QString file = PhraseVoice(t.client, 3, 1, 1);
  // After the v come the set, number, sex and variant given above: 27, 10, 1, 3, then 00101.
  ASSERT_EQ(file, t.client.sound.VoiceFolder + "v2710130010" "1.wav");
  const Samples voice = Signal(6000, 9, 8000);
  WriteWave(file, kMixRate, 2, voice);
  InitSound(t.client);
  ASSERT_TRUE(t.client.sound.Device);

  ASSERT_TRUE(t.Serve(PacketBuilder(19).Seat(t.client.table.SeatTable[3].SeatBit).Param(0, 1).Param(3, 1).Gbk(16, "x")));
  // 9000 frames outlast the 6000-frame voice, so its whole length is written even when it starts a
  // little late.
  const Samples written = disk.Drain(t.client, 9000);
  // Db(-800) is 10^(-0.4), about 0.398, so a sample of 1000 is expected near 398.
  ExpectMix(written, {{&voice, 0, 6000, Db(-800), false}}, 6000);
}

}  // namespace
