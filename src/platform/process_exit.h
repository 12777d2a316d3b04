#pragma once

namespace platform {

// "The program ends": the process exits on the spot, with no clean-up. The test fake records the
// call and returns, so every caller returns at once after calling End().
class ProcessExit {
 public:
  virtual ~ProcessExit() = default;
  virtual void End(int code) = 0;
};

class RealProcessExit final : public ProcessExit {
 public:
  void End(int code) override;
};

}  // namespace platform
