#pragma once

namespace platform {

// "The program ends": the process exits on the spot, with no clean-up. The test fake records the
// call and returns, so every caller returns at once after calling End().
class ProcessExit {
 public:
  virtual ~ProcessExit() = default;
  virtual void End(int code) = 0;
  // True once End() has been called (only ever seen when End returns, as the test fake does).
  virtual bool Ended() const { return false; }
};

class RealProcessExit final : public ProcessExit {
 public:
  void End(int code) override;
};

}  // namespace platform
