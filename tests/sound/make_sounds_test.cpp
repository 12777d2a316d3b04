// The set-up script makes every file the engine names, in a form the engine reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "fake_platform.h"
#include "sound/sound_device.h"
#include "sound/sound_engine.h"
#include "sound/voice_names.h"
#include "state/client.h"

namespace {

TEST(MakeSoundsScript, MakesEveryEffectAndEveryPickedVoice) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString bin = dir.path() + "/bin";
  ASSERT_TRUE(QDir().mkpath(bin));
  {
    // One quick phrase per list, in the file's GBK: 快点 (list 1, phrase 1), 再见 (list 2, phrase 1).
    QFile ini(bin + "/chat.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Phrase1]\r\nnum=1\r\n1=\xbf\xec\xb5\xe3\r\n[Phrase2]\r\nnum=1\r\n1=\xd4\xd9\xbc\xfb\r\n");
  }
  const QString script = QStringLiteral(MJ_MAKE_SOUNDS_SCRIPT);
  QProcess run;
  run.start("bash", {script, bin});
  // Four minutes are allowed because QProcess gives up after 30 seconds by default. The wait is
  // asserted first, since the exit code means something only once the process has ended.
  ASSERT_TRUE(run.waitForFinished(240000));
  ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

  testing_support::FakePlatform fake;
  Client client{fake.platform};
  client.connection.ProgramFolder = bin;
  // ProgramFolder must be set before this, because the table's paths are built from it.
  LoadSoundTable(client);
  QStringList files;
  for (int i : {SoundMusic, SoundDiscard, SoundDeal, SoundWallBuild, SoundDice, SoundAlert, SoundWildRun})
    files << client.sound.SoundFiles[i];

  QStringList endings = {ClaimChiEnding,      ClaimPengEnding,     ClaimKongEnding,
                         ClaimRedKongEnding,  ClaimWildKongEnding, ClaimHuEnding,
                         PhraseVoiceEnding(1, 1), PhraseVoiceEnding(2, 1)};
  // The suit goes into the high four bits and the rank into the low four, so suit 8 with rank 5
  // gives 0x85.
  auto tile = [](int suit, int rank) { return static_cast<TileCode>(suit << 4 | rank); };
  for (int suit : {SuitBamboo, SuitCharacter, SuitDot})
    for (int rank = 1; rank <= 9; ++rank) endings << DiscardVoiceEnding(tile(suit, rank));
  for (int rank = 1; rank <= 7; ++rank) endings << DiscardVoiceEnding(tile(SuitHonour, rank));
  // What the voice pick gives: female voices 10, 20, 30 with variant 2, male 10 to 40 with variant 3.
  for (const char* number : {"10", "20", "30"})
    for (const QString& ending : endings) files << VoiceFileName(client, "27", number, 0, 2, ending);
  for (const char* number : {"10", "20", "30", "40"})
    for (const QString& ending : endings) files << VoiceFileName(client, "27", number, 1, 3, ending);

  for (const QString& file : files) {
    // A file that cannot be read gives an empty optional, so the check tests pcm before its size.
    // The size counts samples, two to a stereo frame, so more than 1000 means over 500 frames.
    const std::optional<PcmFrames> pcm = SoundDevice::LoadWave(file);
    EXPECT_TRUE(pcm && pcm->size() > 1000) << file.toStdString();
  }
  // Six claims, two phrases, 27 suited tiles and seven honours make 42 endings. Three female and
  // four male voices use each ending, so with the seven effects the list holds 7 + 294 = 301
  // files.
  EXPECT_EQ(files.size(), 7 + 7 * 42);
}

}  // namespace
