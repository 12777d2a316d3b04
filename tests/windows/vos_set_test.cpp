// The sound settings window on real widgets, over the engine on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtEndian>

#include "fake_platform.h"
#include "sound/sound_device.h"
#include "sound/sound_engine.h"
#include "state/client.h"
#include "table/resource_pictures.h"
#include "windows/vos_set.h"

namespace {

// A second of quiet 16-bit stereo at the mixer's rate.
void WriteWave(const QString& path) {
  // Two channels of two bytes make 4 bytes a sample frame, and kMixRate frames last one second.
  const quint32 bytes = kMixRate * 4;
  QByteArray data("RIFF");
  // The parameter is overwritten with its little-endian form so that its own bytes can be
  // appended; WAVE fields are little-endian on any host.
  auto u32 = [&](quint32 v) { data.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
  auto u16 = [&](quint16 v) { data.append(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
  // The RIFF size leaves out the first 8 bytes of the file: the header is 44 bytes long, so 36 of
  // them count, plus the samples.
  u32(36 + bytes);
  data.append("WAVEfmt ");
  // The format chunk is 16 bytes: PCM (1), 2 channels, the rate, bytes a second, 4 bytes a frame,
  // 16 bits a sample.
  u32(16);
  u16(1);
  u16(2);
  u32(kMixRate);
  u32(kMixRate * 4);
  u16(4);
  u16(16);
  data.append("data");
  u32(bytes);
  // Bytes of 1 make each sample 0x0101, which is 257 out of 32767: quiet, yet not silence.
  data.append(QByteArray(bytes, '\1'));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(data);
}

// Sends a left press and release at the control's centre straight to its widget, so the window
// need not be shown. The release lists no held button, because Qt leaves the button just released
// out of that set.
void Click(forms::Control& control) {
  QWidget& w = control.widget();
  const QPointF at(w.width() / 2.0, w.height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w, &release);
}

struct VosSetTest : ::testing::Test {
  // The order matters: QFile creates no folders, so both are made first, and the wave goes to the
  // path that LoadSoundTable has put in the table. The music is started here so that the tests can
  // watch it stop and start again.
  VosSetTest() {
    BuildPictureTables(client);
    QDir(dir.path()).mkpath("bin");
    QDir(dir.path()).mkpath("common/music");
    client.connection.ProgramFolder = dir.path() + "/bin";
    LoadSoundTable(client);
    WriteWave(client.sound.SoundFiles[SoundMusic]);
    InitSound(client);
    PlaySoundFile(client, client.sound.SoundFiles[SoundMusic], -1);
    SetSoundVolume(client, 3000);
  }
  // False as well when there is no sound device.
  bool MusicPlaying() const {
    return client.sound.Device && client.sound.Device->Playing(SoundDevice::kEffectChannel);
  }
  // The DialogButtonPictures entry a toggle shows.
  int Shows(int row) {
    // Looks the picture up backwards: the first entry with the same id wins, and -1 means that
    // none matches.
    for (size_t e = 0; e < client.display.DialogButtonPictures.size(); ++e)
      if (window().Command2(row).PictureId() == client.display.DialogButtonPictures[e]) return static_cast<int>(e);
    return -1;
  }
  // The first call in a test loads the window and later ones return the same object, so state the
  // loading should see must be set before it.
  VosSetWindow& window() { return VosSet(client); }
  QTemporaryDir dir;
  // Declared before the client, which is built from its platform and is destroyed before it.
  testing_support::FakePlatform fake;
  Client client{fake.platform};
};

TEST_F(VosSetTest, LoadsWithEverySwitchShownOnBesideItsLabel) {
  ASSERT_TRUE(client.sound.Device) << "the dummy audio driver opens";
  client.sound.SystemSoundsOn = 0;  // the first showing shows every switch as on all the same
  VosSetWindow& w = window();
  EXPECT_EQ(w.size(), QSize(220, 330));
  EXPECT_EQ(w.Caption(), QString::fromUtf8("音效设置"));
  EXPECT_EQ(w.Alpha(), 200);
  EXPECT_TRUE(w.Borderless());
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(w.Command2(row).Left(), 127);
    // The rows lie 56 pixels apart, at 43, 99, 155 and 211.
    EXPECT_EQ(w.Command2(row).Top(), 43 + 56 * row);
    EXPECT_EQ(QSizeF(w.Command2(row).Width(), w.Command2(row).Height()), QSizeF(65, 30));
    EXPECT_TRUE(w.Command2(row).Visible());
    // Entry 4 is the "on" picture of the first three rows and 5 their "off" picture; the dialect
    // row has entry 7 instead.
    EXPECT_EQ(Shows(row), row == 3 ? 7 : 4);
    EXPECT_EQ(w.ChangedMarks()[static_cast<size_t>(row)], 0);
  }
  EXPECT_EQ(w.Command1(0).Left(), 28);
  EXPECT_DOUBLE_EQ(w.Command1(1).Left(), 119);
  EXPECT_EQ(w.Command1(0).PictureId(), client.display.DialogButtonPictures[0]);
  EXPECT_EQ(w.Command1(1).PictureId(), client.display.DialogButtonPictures[2]);
  EXPECT_EQ(&VosSet(client), &w) << "loaded once";
}

// A row's mark flips between 0 and -1 with each click, so it tells whether the row differs from
// when the window was opened, not how often it was clicked. Cancel flips back the marked rows and
// clears the marks.
TEST_F(VosSetTest, TogglesActAtOnceAndCancelFlipsBackTheChangedRows) {
  VosSetWindow& w = window();
  w.show();
  ASSERT_TRUE(MusicPlaying());
  Click(w.Command2(0));  // music off
  EXPECT_EQ(client.sound.BackgroundMusicOn, 0);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(Shows(0), 5);
  Click(w.Command2(1));  // system sounds off and on again: no change at Cancel
  Click(w.Command2(1));
  Click(w.Command2(2));  // function sounds off
  EXPECT_EQ(client.sound.FunctionSoundsOn, 0);
  EXPECT_EQ(Shows(2), 5);
  // Row 1 went to -1 and back to 0 with its two clicks; rows 0 and 2 were clicked once.
  EXPECT_EQ(w.ChangedMarks(), (std::array<int16_t, 4>{-1, 0, -1, 0}));

  Click(w.Command1(1));  // Cancel
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(client.sound.BackgroundMusicOn, -1);
  EXPECT_TRUE(MusicPlaying()) << "the music starts again";
  EXPECT_EQ(Shows(0), 4);
  EXPECT_EQ(client.sound.SystemSoundsOn, -1);
  EXPECT_EQ(Shows(1), 4);
  EXPECT_EQ(client.sound.FunctionSoundsOn, -1);
  EXPECT_EQ(Shows(2), 4);
  EXPECT_EQ(w.ChangedMarks(), (std::array<int16_t, 4>{}));
}

TEST_F(VosSetTest, OkKeepsTheChanges) {
  VosSetWindow& w = window();
  w.show();
  Click(w.Command2(0));
  Click(w.Command2(1));
  Click(w.Command1(0));  // OK
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(client.sound.BackgroundMusicOn, 0);
  EXPECT_EQ(client.sound.SystemSoundsOn, 0);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(w.ChangedMarks(), (std::array<int16_t, 4>{}));
  // OK has cleared the marks, so this Cancel finds no row to flip back and the switches stay off.
  w.show();
  Click(w.Command1(1));  // a Cancel right after changes nothing
  EXPECT_EQ(client.sound.BackgroundMusicOn, 0);
  EXPECT_EQ(client.sound.SystemSoundsOn, 0);
  EXPECT_EQ(Shows(0), 5);
}

TEST_F(VosSetTest, MusicSwitchedOnPlaysEvenWithTheFunctionSoundsOff) {
  VosSetWindow& w = window();
  // The function sounds go off first, so that the music has to start again while they are off.
  Click(w.Command2(2));
  Click(w.Command2(0));
  EXPECT_FALSE(MusicPlaying());
  Click(w.Command2(0));
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(client.sound.FunctionSoundsOn, 0);
}

TEST_F(VosSetTest, TheDialectRowPutsEverySideOnVoiceSet27) {
  SeatingState& d = client.seating;
  // The sides start on set 31 and number 40, with saved numbers 10, 20, 30 and 40 for sides 0 to
  // 3.
  for (int k = 0; k < 4; ++k) {
    d.SeatInfo[k].VoiceSet = QStringLiteral("31");
    d.SeatInfo[k].VoiceNumber = QStringLiteral("40");
    d.SeatInfo[k].Sex = k % 2;  // sides 1 and 3 male
    d.SavedVoiceNumbers[k] = QString::number(10 * (k + 1));
  }
  const QString folder = client.sound.VoiceFolder;
  // A folder that no code under test would choose shows whether the click writes the real one
  // back.
  client.sound.VoiceFolder = QStringLiteral("/elsewhere/");
  VosSetWindow& w = window();
  Click(w.Command2(3));
  EXPECT_EQ(client.sound.VoiceFolder, folder);
  // The picture stays the same: this row acts on a click but has no on and off to show.
  EXPECT_EQ(Shows(3), 7);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(d.SeatInfo[k].VoiceSet, "27");
    // The odd sides take their saved number, so side 1 goes from 40 to 20, while sides 0 and 2
    // keep 40.
    EXPECT_EQ(d.SeatInfo[k].VoiceNumber, k % 2 ? d.SavedVoiceNumbers[k] : QStringLiteral("40"));
  }
  // Cancel does it once more, without touching the folder.
  d.SeatInfo[0].VoiceSet = QStringLiteral("31");
  client.sound.VoiceFolder = QStringLiteral("/elsewhere/");
  Click(w.Command1(1));
  EXPECT_EQ(d.SeatInfo[0].VoiceSet, "27");
  EXPECT_EQ(client.sound.VoiceFolder, "/elsewhere/");
}

}  // namespace
