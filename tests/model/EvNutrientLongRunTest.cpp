// Seventeen years of the nutrient component under a grazed pasture: the daily books close, no
// store goes negative, and soil carbon stays plausible from every built-in soil.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "EvNutrientScenario.hpp"
#include "climate/SiloFile.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

const TDateTime kFirst = EncodeDate(1984, 1, 1);
const TDateTime kLast = EncodeDate(2000, 12, 31);

// The Dalby record, 1984-2000, read once for the whole file.
TClimate& Dalby() {
  static const std::unique_ptr<TClimate> climate = [] {
    auto c = std::make_unique<TClimate>();
    const std::string file = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";
    EXPECT_EQ(ReadSILOFile(*c, file), kSiloLoaded);
    return c;
  }();
  return *climate;
}

// The smallest amount found in any store, and the worst daily balance error relative to the
// tolerance (1e-9 kg/m2 or 1e-7 of the element's stock, whichever is larger).
struct TRunRecord {
  float minStore = 0.0f;
  double worstBalance[2] = {0.0, 0.0};
  float C30_start = 0.0f;
  float C30_end = 0.0f;
  float C30_min = 1e30f;
  float C30_max = 0.0f;
};

// The dissolved amounts are those of the present state.
float SmallestStore(TEvnutrient& nu) {
  nu.CalcSolution();
  const TNuVars& v = nu.Vars();
  const int nL = nu.SoilParams().NoSoilLayers;
  float m = std::min({v.WLitter[elC], v.WLitter[elN], v.WDung[elC], v.WDung[elN]});
  for (int L = 1; L <= nL; ++L) {
    for (int p = 0; p < kNoOMPools; ++p) m = std::min({m, v.WOrg[p][elC][L], v.WOrg[p][elN][L]});
    for (int b = 0; b < kNoPatchClasses; ++b)
      for (int cs : {csNO3, csNH4}) m = std::min({m, v.WInorg[b][cs][L], v.WInorgSoln[b][cs][L]});
  }
  return m;
}

TRunRecord Run17Years(int nutrientType, const testing::TScenario& scenario, bool patches = true) {
  TEvnutrient nu(nutrientType);
  TVDOptions o = nu.VDOptions();
  o.IncludePatches = patches;
  nu.SetVDOptions(o);
  nu.Init();
  testing::TNutrientRun run(nu, Dalby(), scenario);
  TRunRecord rec;
  rec.C30_start = nu.Vars().WOrg_Tot_30[elC];
  rec.minStore = SmallestStore(nu);
  for (TDateTime d = kFirst; d <= kLast; d += 1.0) {
    run.Day(d);
    const TNuVars& v = nu.Vars();
    TElArrayD stock{};
    nu.fn_Wnu_tot(stock);
    for (int el : {elC, elN}) {
      const double tol = std::max(1e-9, 1e-7 * stock[el]);
      rec.worstBalance[el] = std::max(rec.worstBalance[el], std::fabs(v.Balance[el]) / tol);
    }
    rec.minStore = std::min(rec.minStore, SmallestStore(nu));
    rec.C30_min = std::min(rec.C30_min, v.WOrg_Tot_30[elC]);
    rec.C30_max = std::max(rec.C30_max, v.WOrg_Tot_30[elC]);
  }
  rec.C30_end = nu.Vars().WOrg_Tot_30[elC];
  return rec;
}

TEST(EvNutrientLongRun, DailyBooksCloseAndNoStoreGoesNegative) {
  struct Case {
    const char* name;
    int type;
    bool patches;
    float fert;
    float urineC;
  };
  const Case cases[] = {
      {"medium OM, urine patches", 2, true, 0.0f, 0.0f},
      {"low OM, no patches, fertiliser", 1, false, 0.003f, 0.0f},
      {"high OM, patches, fertiliser, urine carbon", 3, true, 0.003f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TScenario s;
    s.fert_NH4 = c.fert;
    s.urine_C = c.urineC;
    const TRunRecord r = Run17Years(c.type, s, c.patches);
    EXPECT_LE(r.worstBalance[elC], 1.0) << "carbon books off by more than the tolerance";
    EXPECT_LE(r.worstBalance[elN], 1.0) << "nitrogen books off by more than the tolerance";
    EXPECT_GE(r.minStore, 0.0f);
  }
}

TEST(EvNutrientLongRun, TopsoilCarbonStaysPlausibleFromEveryPreset) {
  for (int type = 1; type <= 3; ++type) {
    SCOPED_TRACE(type);
    const TRunRecord r = Run17Years(type, testing::TScenario{});
    EXPECT_GT(r.C30_min, 0.6f * r.C30_start);
    EXPECT_LT(r.C30_max, 1.4f * r.C30_start);
  }
}

}  // namespace
}  // namespace veldra
