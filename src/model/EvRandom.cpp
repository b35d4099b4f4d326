#include "model/EvRandom.hpp"

namespace veldra {

namespace {
// One sequence per thread: runs made at once on several threads (a batch) each draw their own.
thread_local uint32_t g_seed = 0;
}

void SetRandSeed(uint32_t seed) { g_seed = seed; }

uint32_t RandSeed() { return g_seed; }

double RandomUniform() {
  g_seed = g_seed * 134775813u + 1u;
  return static_cast<double>(g_seed) / 4294967296.0;
}

int RandomInt(int lo, int hi) {
  const double u = RandomUniform();
  return lo + static_cast<int>(u * static_cast<double>(hi - lo + 1));
}

}  // namespace veldra
