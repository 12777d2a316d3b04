// main() of every GoogleTest binary: a QApplication on the offscreen platform unless the
// environment already names one, so widget tests run without a display.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // No test plays through a real sound card; the sound tests pick their own driver.
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  if (qEnvironmentVariableIsEmpty("MJ_SOURCE_DIR")) qputenv("MJ_SOURCE_DIR", MJ_SOURCE_DIR_DEFAULT);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
