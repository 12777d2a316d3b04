/*
 * Checks how sound file names are put together from the program folder, a player's voice fields
 * and an ending for a tile, phrase or claim. The fixture sets the folder and then loads the sound
 * table, which fixes both the effect names and the voice folder. The name tests feed endings from
 * the ending functions into VoiceFileName, where an empty ending or a bad voice field gives an
 * empty name. No sound is played and no file is read, so the folder need not exist.
 */
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "sound/sound_engine.h"
#include "sound/voice_names.h"
#include "state/client.h"

namespace {

struct VoiceNamesTest : ::testing::Test {
  VoiceNamesTest() {
    client.connection.ProgramFolder = "/opt/mj/bin";
    LoadSoundTable(client);
  }
  testing_support::FakePlatform fake;
  Client client{fake.platform};
};

TEST_F(VoiceNamesTest, SoundTableHangsBesideTheProgram) {
  const QString music = "/opt/mj/bin/../common/music/";
  // Entries 0 and 7 of the table have no file and stay empty.
  const QString expected[9] = {"",           music + "majiang.wav", music + "dapai.wav",
                               music + "qupai.wav", music + "xipai.wav",  music + "zhise.wav",
                               music + "tishi.wav", "",                   music + "lianwex.wav"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(client.sound.SoundFiles[i], expected[i]) << i;
  EXPECT_EQ(client.sound.VoiceFolder, "/opt/mj/bin/../common/dorv/");
}

TEST_F(VoiceNamesTest, NamesJoinTheFieldsAndTheEnding) {
  // A name is "v", set, number, sex and variant in plain decimal, then the ending: 27, 10, 0 and 2
  // give v271002. The numbers are not padded, so sex 200 and variant 255 give v2740200255.
  struct Row {
    const char* set;
    const char* number;
    uint8_t sex, variant;
    // Tile endings swap two suit digits: characters 3 is 0x43 but ends in 83, and dots 5 is 0x85
    // but ends in 45, while bamboo and honours keep theirs. The whole code is checked and not just
    // its low byte, since 0x185 and -0x77 would otherwise pass for 0x85 and 0x89. A phrase ending
    // is 00, the list, 0 and the phrase, so list 2 with phrase 12 gives 002012.
    QString ending;
    const char* name;  // after VoiceFolder; "" for no name
  } rows[] = {
      {"27", "10", 0, 2, DiscardVoiceEnding(0x85), "v271002" "45.wav"},  // dots 5
      {"27", "10", 1, 3, DiscardVoiceEnding(0x43), "v271013" "83.wav"},  // characters 3
      {"27", "10", 1, 3, DiscardVoiceEnding(0x49), "v271013" "89.wav"},  // characters 9
      {"27", "10", 1, 3, DiscardVoiceEnding(0x89), "v271013" "49.wav"},  // dots 9
      {"27", "10", 1, 3, DiscardVoiceEnding(0x11), "v271013" "11.wav"},  // East
      {"27", "20", 1, 3, DiscardVoiceEnding(0x27), "v272013" "27.wav"},  // bamboo 7
      {"27", "10", 1, 3, PhraseVoiceEnding(1, 5), "v271013" "00105.wav"},
      {"27", "30", 0, 2, PhraseVoiceEnding(2, 12), "v273002" "002012.wav"},
      {"27", "40", 1, 3, ClaimHuEnding, "v274013" "09.wav"},
      {"27", "40", 200, 255, ClaimChiEnding, "v2740200255" "01.wav"},
      // Voice fields from the server that are not digits name no file, nor do empty ones.
      {"", "", 1, 3, ClaimPengEnding, ""},
      {"27", "", 1, 3, ClaimPengEnding, ""},
      {"27/..", "10", 1, 3, ClaimChiEnding, ""},
      {"27", "1 0", 1, 3, ClaimChiEnding, ""},
      {"27", "\xd6\xd0", 1, 3, ClaimChiEnding, ""},
      // Tile codes that are no tile and lists that do not exist name no file.
      {"27", "10", 1, 3, DiscardVoiceEnding(0x30), ""},
      {"27", "10", 1, 3, DiscardVoiceEnding(0x1A), ""},
      {"27", "10", 1, 3, DiscardVoiceEnding(0x18), ""},  // honour ranks 8 and 9 are no tiles
      {"27", "10", 1, 3, DiscardVoiceEnding(0x19), ""},
      {"27", "10", 1, 3, DiscardVoiceEnding(0x17), "v271013" "17.wav"},  // white dragon
      {"27", "10", 1, 3, DiscardVoiceEnding(0x40), ""},
      {"27", "10", 1, 3, DiscardVoiceEnding(-0x77), ""},
      {"27", "10", 1, 3, DiscardVoiceEnding(0x185), ""},
      {"27", "10", 1, 3, PhraseVoiceEnding(0, 1), ""},
      {"27", "10", 1, 3, PhraseVoiceEnding(3, 1), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Latin-1 turns each byte into one character, so the two bytes above 0x7F reach the digit
    // check as two characters that are not digits.
    const QString name = VoiceFileName(client, QString::fromLatin1(row.set), QString::fromLatin1(row.number),
                                       row.sex, row.variant, row.ending);
    if (*row.name == 0)
      EXPECT_TRUE(name.isEmpty()) << name.toStdString();
    else
      EXPECT_EQ(name, client.sound.VoiceFolder + row.name);
  }
}

}  // namespace
