#pragma once
// The one random number generator of the program: a 32-bit linear congruential generator,
// seed <- seed*134775813 + 1 (mod 2^32). The climate record resets it to 1 before it draws
// its rain hours and the driver draws from the same sequence, so a run is reproducible.

#include <cstdint>

namespace veldra {

void SetRandSeed(uint32_t seed);
uint32_t RandSeed();

// Uniform in [0, 1): advances the generator once.
double RandomUniform();

// lo + trunc(u*(hi - lo + 1)) with u from RandomUniform.
int RandomInt(int lo, int hi);

}  // namespace veldra
