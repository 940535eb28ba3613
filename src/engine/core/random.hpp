#pragma once

#include <cstdint>
#include <random>

namespace fw {

// The one shared random generator; seeded from the clock unless a seed is given.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  void seed(std::uint64_t seed) { engine_.seed(seed); }
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);

 private:
  std::mt19937_64 engine_;
};

}  // namespace fw
