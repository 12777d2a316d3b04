/*
 * Number draws share one engine, seeded from the steady clock.
 */
#include "platform/random.h"

#include <chrono>

namespace platform {

Random::Random() : engine_(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

double Random::Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

int Random::Below(int bound) {
  // Returns without a draw, since the distribution needs 0 <= bound - 1.
  if (bound <= 0) return 0;
  return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

}  // namespace platform
