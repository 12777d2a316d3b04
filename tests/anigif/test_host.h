/*
 * Implements the GifHost interface with public fields that a test sets before a load and reads
 * afterwards. Load puts the bytes into the model and runs LoadGif against such a host.
 */
#pragma once
// A control stand-in for the load and the frame build: settable modes, recorded timer calls.

#include <vector>

#include "anigif/gif_model.h"
#include "anigif/gif_reader.h"

namespace gif_test {

class RecordingHost final : public anigif::GifHost {
 public:
  bool runMode = true;
  int delayAnimation = 0;
  int stretch = anigif::StretchAutoSize;
  double clientWidth = 0, clientHeight = 0;
  std::vector<int> timerModes;
  int refreshes = 0;

  bool RunMode() const override { return runMode; }
  int DelayAnimation() const override { return delayAnimation; }
  int Stretch() const override { return stretch; }
  double ClientWidth() const override { return clientWidth; }
  double ClientHeight() const override { return clientHeight; }
  // Keeps the requested modes in call order and starts no timer; the caller gets false.
  bool StartStopTimer(int mode) override {
    timerModes.push_back(mode);
    return false;
  }
  void FreeCallbackThunk() override {}
  void Refresh() override { ++refreshes; }
};

inline int Load(anigif::GifModel& model, const std::vector<uint8_t>& bytes, anigif::GifHost& host) {
  // LoadGif takes no bytes of its own, so they must be in the model before the call.
  model.SourceBytes = bytes;
  return anigif::LoadGif(model, host);
}

}  // namespace gif_test
