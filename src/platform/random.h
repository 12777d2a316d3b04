#pragma once
#include <cstdint>
#include <random>

namespace platform {

// The client's one random generator; tests seed it for repeatable animations.
class Random {
 public:
  Random();
  void Seed(uint32_t seed) { engine_.seed(seed); }
  // Uniform in [0, 1), like the basic Rnd function.
  double Uniform();
  // Uniform integer in [0, bound), 0 when bound <= 0.
  int Below(int bound);

 private:
  std::mt19937 engine_;
};

}  // namespace platform
