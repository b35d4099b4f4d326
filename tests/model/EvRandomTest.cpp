/*
 * Checks the shared random generator: from seed 1, each draw steps the seed by seed*134775813+1
 * modulo 2^32 and returns it divided by 2^32, and RandomInt(1, 6) stays in range and repeats after
 * reseeding.
 */
#include <gtest/gtest.h>

#include "model/EvRandom.hpp"

namespace veldra {
namespace {

TEST(SharedRandom, LinearCongruentialSequence) {
  SetRandSeed(1);
  EXPECT_EQ(RandomUniform(), 134775814.0 / 4294967296.0);
  EXPECT_EQ(RandSeed(), 134775814u);
  // seed*134775813 + 1 wraps modulo 2^32.
  const uint32_t next = 134775814u * 134775813u + 1u;
  RandomUniform();
  EXPECT_EQ(RandSeed(), next);
}

TEST(SharedRandom, RandomIntStaysInRangeAndRepeatsFromTheSameSeed) {
  SetRandSeed(1);
  int first[200];
  int counts[7] = {};
  for (int& v : first) {
    v = RandomInt(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    ++counts[v];
  }
  // 200 draws give about 33 of each face, so more than 10 shows every face comes up.
  for (int k = 1; k <= 6; ++k) EXPECT_GT(counts[k], 10) << k;
  SetRandSeed(1);
  for (int v : first) EXPECT_EQ(RandomInt(1, 6), v);
  EXPECT_EQ(RandomInt(7, 7), 7);
}

}  // namespace
}  // namespace veldra
