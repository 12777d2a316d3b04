#pragma once
#include <QStringList>

#include "manual_clock.h"
#include "platform/platform.h"

namespace testing_support {

class RecordingExit final : public platform::ProcessExit {
 public:
  void End(int code) override {
    ended = true;
    codes.append(code);
  }
  bool ended = false;
  QList<int> codes;
};

class RecordingBoxes final : public platform::MessageBoxes {
 public:
  void Show(const QString& text, const QString&) override { texts.append(text); }
  QStringList texts;
};

// Fakes for every platform service, wired into one Platform for a Client under test.
struct FakePlatform {
  FakePlatform() {
    platform.clock = &clock;
    platform.exit = &exit;
    platform.boxes = &boxes;
    platform.random.Seed(12345);
  }
  ManualClock clock;
  RecordingExit exit;
  RecordingBoxes boxes;
  platform::Platform platform;
};

}  // namespace testing_support
