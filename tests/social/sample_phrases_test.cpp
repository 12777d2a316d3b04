// The sample chat.ini that scripts/run.sh puts beside the program holds the phrases table-sim's
// opponents say, so at the table each one shows its own words in a bubble (and gets its voice).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "chat_script.h"
#include "chat_table.h"
#include "social/speech_bubbles.h"

namespace {

TEST(SamplePhraseFile, TableSimsOpponentsShowTheirOwnWords) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString sample = qEnvironmentVariable("MJ_SOURCE_DIR") + "/tools/table-sim/chat.ini";
  ASSERT_TRUE(QFile::copy(sample, QDir(folder.path()).filePath("chat.ini"))) << sample.toStdString();
  ChatTable t;
  t.client.connection.ProgramFolder = folder.path();
  ASSERT_TRUE(t.Seated());
  // Each opponent seat says one of the three phrases table-sim uses.
  const int serverSeats[3] = {0, 1, 3};
  for (int number = 1; number <= 3; ++number) {
    SCOPED_TRACE(number);
    const QByteArray line = table_sim::OpponentPhrase(serverSeats[number - 1], number);
    ASSERT_TRUE(t.Serve(line));
    const QString said = ChatTable::TextOf(line).section(QStringLiteral("说道: "), 1);
    const int side = RelativeSide(t.client.table.SeatTable[0].SeatBit, static_cast<quint8>(1 << serverSeats[number - 1]));
    SpeakBoxForm* bubble = SpeakBoxOf(t.client, static_cast<int16_t>(side));
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->labPhrase->Caption().toStdString(), said.toStdString());
  }
}

}  // namespace
