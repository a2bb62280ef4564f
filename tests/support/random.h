#pragma once
// A seeded random source for the property tests: the same seed gives the same cases on every run
// and platform, so a failure names a seed that reproduces it.
#include <cstdint>
#include <random>
#include <vector>

namespace testsupport {

class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  int32_t Between(int32_t low, int32_t high) {
    return std::uniform_int_distribution<int32_t>(low, high)(engine_);
  }
  bool Chance(int32_t percent) { return Between(1, 100) <= percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<size_t>(Between(0, static_cast<int32_t>(items.size()) - 1))];
  }

 private:
  std::mt19937 engine_;
};

}  // namespace testsupport
