// A run spreads each day's paddocks over threads; the results must not depend on how many.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "model/EvDates.hpp"
#include "results/EvSimStorage.hpp"
#include "run/RunTestKit.hpp"

namespace veldra {
namespace {

using testing::Recorder;

// The ten-paddock farm (fire, irrigation, fertiliser, two herds) over three years of Dalby.
void RunTenPaddockFarm(int threads, TStorage& store) {
  auto sim = testing::TenPaddockDairyFarm(EncodeDate(1985, 1, 1), EncodeDate(1987, 12, 31));
  TRunControl run(*sim, store, nullptr);
  run.SetThreads(threads);
  Recorder recorder;
  const TRunResult result = run.Run(testing::SiloClimate(testing::kDalbySilo), recorder);
  ASSERT_TRUE(result.Finished()) << result.Message;
}

// Every cell of one series, bit for bit; the first difference is reported.
void ExpectSameBits(const char* what, int q, const TSt_data& one, const TSt_data& two) {
  ASSERT_EQ(one.Allocated(), two.Allocated()) << what << " " << q;
  ASSERT_EQ(one.Item_mx(), two.Item_mx()) << what << " " << q;
  ASSERT_EQ(one.SubItem_mx(), two.SubItem_mx()) << what << " " << q;
  for (int yr = 1985; yr <= 1987; ++yr)
    for (int doy = 0; doy <= 366; ++doy)
      for (int item = 0; item <= one.Item_mx(); ++item)
        for (int sub = 0; sub <= one.SubItem_mx(); ++sub) {
          const float a = one.Getx(item, sub, doy, yr), b = two.Getx(item, sub, doy, yr);
          ASSERT_EQ(std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b))
              << what << " " << q << ", item " << item << ", sub-item " << sub << ", day " << doy << " of "
              << yr << ": " << a << " on one thread, " << b << " on two";
        }
}

TEST(RunThreads, EveryStoredValueIsTheSameOnOneThreadAndOnTwo) {
  TStorage one, two;
  RunTenPaddockFarm(1, one);
  RunTenPaddockFarm(2, two);
  ASSERT_EQ(one.NoPdks(), 10);
  ASSERT_EQ(two.NoPdks(), 10);
  ASSERT_EQ(one.NoAns(), two.NoAns());
  ASSERT_EQ(one.NoLayerQuantities(), two.NoLayerQuantities());
  for (int q = 0; q < kNoPdkQuantities; ++q) ExpectSameBits("paddock quantity", q, one.St_pdk(q), two.St_pdk(q));
  for (int q = 0; q < one.NoLayerQuantities(); ++q)
    ExpectSameBits("layer quantity", q, one.St_pdk_L(q), two.St_pdk_L(q));
  for (int q = 0; q < kNoAnQuantities; ++q) ExpectSameBits("animal quantity", q, one.St_an(q), two.St_an(q));
  for (int q = 0; q < kNoClmQuantities; ++q) ExpectSameBits("climate quantity", q, one.St_clm(q), two.St_clm(q));
}

}  // namespace
}  // namespace veldra
