#pragma once
#include <QStringList>
#include <functional>

#include "manual_clock.h"
#include "platform/platform.h"

namespace testing_support {

class RecordingExit final : public platform::ProcessExit {
 public:
  void End(int code) override {
    ended = true;
    codes.append(code);
  }
  bool Ended() const override { return ended; }
  bool ended = false;
  QList<int> codes;
};

class RecordingBoxes final : public platform::MessageBoxes {
 public:
  void Show(const QString& text, const QString&) override {
    texts.append(text);
    if (whileShown) whileShown();
  }
  QStringList texts;
  // What happens while the box waits for OK (the event loop runs on meanwhile).
  std::function<void()> whileShown;
};

// A lobby that is there (or not) and records every frame sent to it.
class FakeLobby final : public platform::LobbyLink {
 public:
  struct Frame {
    quint32 msg, wparam, lparam;
  };
  bool Find(const QString& title) override {
    titles.append(title);
    return present;
  }
  bool Send(quint32 msg, quint32 wparam, quint32 lparam) override {
    if (!present) return false;
    frames.append({msg, wparam, lparam});
    return true;
  }
  QList<quint32> Messages() const {
    QList<quint32> m;
    for (const Frame& f : frames) m.append(f.msg);
    return m;
  }
  bool present = true;
  QStringList titles;
  QList<Frame> frames;
};

// Records every page the web panels were sent to.
class RecordingWeb final : public platform::WebPanels {
 public:
  struct Visit {
    platform::WebPanel panel;
    QUrl address;
  };
  void Navigate(platform::WebPanel panel, const QUrl& address) override { visits.append({panel, address}); }
  QList<Visit> visits;
};

// Fakes for every platform service, wired into one Platform for a Client under test.
struct FakePlatform {
  FakePlatform() {
    platform.clock = &clock;
    platform.exit = &exit;
    platform.boxes = &boxes;
    platform.lobby = &lobby;
    platform.web = &web;
    platform.random.Seed(12345);
  }
  ManualClock clock;
  RecordingExit exit;
  RecordingBoxes boxes;
  FakeLobby lobby;
  RecordingWeb web;
  platform::Platform platform;
};

}  // namespace testing_support
