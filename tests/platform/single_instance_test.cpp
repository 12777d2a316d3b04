// The single-instance lock: one holder at a time, free again when the holder goes.

#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <memory>

namespace {

TEST(SingleInstance, OneHolderAtATimeAndALeftoverFileIsTakenOver) {
  const QString name = QStringLiteral("mj-single-instance-test");
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  // Has to be the path SingleInstance itself builds from the name, or the leftover would not be in
  // its way.
  QFile leftover(dir + QLatin1Char('/') + name + QStringLiteral(".lock"));
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.write("4242\ncrashed\n");
  leftover.close();

  auto first = std::make_unique<platform::SingleInstance>(name);
  EXPECT_TRUE(first->Acquire()) << "a file with no living holder is no lock";
  // Acquiring again while holding succeeds, yet another object in the same process is refused: the
  // lock belongs to the object, not to the process.
  EXPECT_TRUE(first->Acquire());
  platform::SingleInstance second(name);
  EXPECT_FALSE(second.Acquire());
  first.reset();
  EXPECT_TRUE(second.Acquire()) << "free once its holder has gone";
  QFile::remove(leftover.fileName());
}

}  // namespace
