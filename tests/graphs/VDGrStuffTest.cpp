/*
 * Checks the graph catalogue that TGrStuff builds from a Milvane simulation: which graph numbers
 * hold a graph, and how each graph's curves, legends, colours, axes and scale factors are set. The
 * Catalogue fixture links a TEvsim to TGrStuff and calls Init. Tests that change the simulation's
 * factors, options or paddock species call Init or UpdateSpeciesGraphs again before reading
 * graphs, because the graph data are built at those calls. Graphs are read by number through
 * Graph, which returns null where no graph exists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "graphs/VDGrStuff.hpp"
#include "model/EvSim.hpp"
#include "results/StoredQuantities.hpp"

namespace veldra {
namespace {

// Inclusive at both ends, so Range(0, 35) gives 36 numbers; with first > last the vector is empty.
std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int n = first; n <= last; ++n) v.push_back(n);
  return v;
}

struct Catalogue {
  // The simulation lives on the heap, so gr.IJsim keeps a fixed address. sim is declared before
  // gr, so it is built first and destroyed last.
  std::unique_ptr<TEvsim> sim = std::make_unique<TEvsim>(kModelMilvane);
  TGrStuff gr;
  explicit Catalogue(bool litres = true) {
    gr.IJsim = sim.get();
    gr.MilkUnits_L = litres;
    // Init reads IJsim and MilkUnits_L, so both must be set before it runs.
    gr.Init();
  }
  // Dereferences Graph(no) without a check; use it only for numbers that hold a graph.
  const TGrData& operator[](int no) const { return *gr.Graph(no); }
};

TEST(TGrStuff, HoldsThe149GraphsAtTheirNumbers) {
  const Catalogue c;
  std::set<int> want;
  // The seven ranges hold 36 + 19 + 23 + 27 + 18 + 17 + 9 = 149 numbers.
  for (const auto& range : {Range(0, 35), Range(100, 118), Range(200, 222), Range(281, 307), Range(400, 417),
                            Range(600, 616), Range(701, 709)}) {
    want.insert(range.begin(), range.end());
  }
  ASSERT_EQ(want.size(), 149u);
  // GrData has a slot for every number from 0 to 709, whether or not a graph is there.
  ASSERT_EQ(c.gr.GrData.size(), 710u);
  for (int no = 0; no < 710; ++no) {
    SCOPED_TRACE(no);
    const TGrData* d = c.gr.Graph(no);
    ASSERT_EQ(d != nullptr, want.count(no) == 1);
    if (!d) continue;
    EXPECT_EQ(d->GrID, no);
    EXPECT_GE(d->NoCrvs, 1);
    // Curve arrays are indexed from 1, with index 0 holding the graph's own title, so they have
    // NoCrvs + 1 entries.
    EXPECT_EQ(d->CurveTitle.size(), static_cast<size_t>(d->NoCrvs) + 1);
    EXPECT_EQ(d->CurveLegend.size(), d->CurveTitle.size());
    EXPECT_EQ(d->CurveText_mnu.size(), d->CurveTitle.size());
    EXPECT_FALSE(d->CurveTitle[0].empty());
    EXPECT_FALSE(d->yLeg.empty());
    EXPECT_FALSE(d->xLeg.empty());
    EXPECT_TRUE(d->ImplementCurve[1]);
    // A graph is a bar graph exactly when it is of the annual kind.
    EXPECT_EQ(d->GrType == TGraphType::Bar, d->GrKind == kGrKindAnnual);
    for (int n = 1; n <= d->NoCrvs; ++n) EXPECT_GE(d->LC[n], 1);
  }
}

// One expected graph: its number, kind, type, curve quantity IDs in order, y legend and scale
// factor.
struct TellingRow {
  int no, kind;
  TGraphType type;
  std::vector<int> crvID;
  const char* yLeg;
  float sf;
};

TEST(TGrStuff, DefinesTheTellingGraphsAsDescribed) {
  const TellingRow rows[] = {
      {0, 0, TGraphType::Bar, {pqCutYield}, "( t dwt / ha ) / yr", 1.0f},
      {1, 0, TGraphType::Bar, {pqNetPhotosynthesis}, "( t C / ha ) / yr", 0.001f},
      {5, 1, TGraphType::Line, std::vector<int>(8, pqCutGrowthRate), "( kg dwt / ha ) / day", 1.0f},
      {12, 2, TGraphType::Line, {0, 1, 2, 3, 4, 5, 6, 7}, "Dry weight, t / ha", 1.0f},
      {17, 3, TGraphType::Line, {pqCutGrowthRate}, "Growth rate, ( kg dwt / ha ) / d", 1.0f},
      {22, 2, TGraphType::Line, {78, 79, 80, 81}, "N concentration, %", 1.0f},
      {31, 4, TGraphType::Line, std::vector<int>(8, pqShootDW), "Dry weight, t / ha", 1.0f},
      {118, 2, TGraphType::Line, {lqWater}, "Depth, m", 100.0f},
      {202, 1, TGraphType::Line, std::vector<int>(8, pqN2O), "( g N / ha ) / month", 1000.0f},
      {218, 2, TGraphType::Line, {136, 137, 138, 139}, "% carbon", 1.0f},
      {401, 0, TGraphType::Bar, {pqCO2e}, "( t CO2e / ha ) / yr", 0.001f},
      {607, 2, TGraphType::Line, {16, 17, 18, 19}, "kg", 1.0f},
      {702, 2, TGraphType::Line, {1, 2, 3}, "Temp, \u00B0C", 1.0f},
  };
  const Catalogue c;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.no);
    const TGrData& d = c[r.no];
    EXPECT_EQ(d.GrKind, r.kind);
    EXPECT_EQ(d.GrType, r.type);
    ASSERT_EQ(d.NoCrvs, static_cast<int>(r.crvID.size()));
    // CrvID counts curves from 1, while the row's vector counts from 0.
    for (int n = 1; n <= d.NoCrvs; ++n) EXPECT_EQ(d.CrvID[n], r.crvID[n - 1]);
    EXPECT_EQ(d.yLeg, r.yLeg);
    EXPECT_FLOAT_EQ(d.sf, r.sf);
  }
  // Graph 118 is drawn against depth, so its x axis carries the quantity.
  EXPECT_TRUE(c[118].GrDepth);
  EXPECT_EQ(c[118].xLeg, "Soil water content, % (vol)");
  EXPECT_FLOAT_EQ(c[300].YRangeMn, 1.0f);
  EXPECT_FLOAT_EQ(c[12].YRangeMn, 0.15f);
  // A daily graph of several curves draws its first curve only, at first.
  EXPECT_FALSE(c[12].ImplementCurve[2]);
  EXPECT_FALSE(c[702].ImplementCurve[3]);
}

TEST(TGrStuff, GreenhouseGasScalesFollowTheSimulationsFactors) {
  Catalogue c;
  TGHGfactors f;
  f.CH4toCO2e = 25.0f;
  f.N2OtoCO2e = 298.0f;
  c.sim->SetGHGfactors(f);
  // Scale factors are taken from the simulation at Init, so Init must run again after
  // SetGHGfactors.
  c.gr.Init();
  const struct {
    int no;
    float sf;
  } rows[] = {
      {403, 298.0f * 0.001f * 44 / 28},
      {417, 298.0f * 0.001f * 44 / 28},
      {405, 25.0f * 0.001f * 16 / 12},
      {415, 25.0f * 0.001f * 16 / 12},
      {409, 25.0f * 16 / 12},
      {411, 298.0f * 1000 * 44 / 28},
      {413, -0.001f * 44 / 12},
      {400, -0.001f},
      {412, -0.001f},
      {404, 16.0f / 12},
      {408, 16.0f / 12},
      {414, 16.0f / 12},
      {615, 4000.0f / 3},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.no);
    // The tolerance is relative, 1e-5 of the expected magnitude. This works here because no
    // expected factor is zero.
    EXPECT_NEAR(c[r.no].sf, r.sf, 1e-5 * std::fabs(r.sf));
  }
}

TEST(TGrStuff, MilkGraphsReadLitresOrSolidsByTheOptions) {
  const Catalogue litres(true), solids(false);
  // In solids mode the milk graphs scale by animal 1's milk solids per litre; in litres mode they
  // scale by 1.
  const float perLitre = litres.sim->Animal(1).Params().fMilkSolids;
  ASSERT_GT(perLitre, 0.0f);
  for (int no = 610; no <= 614; ++no) {
    SCOPED_TRACE(no);
    EXPECT_FLOAT_EQ(litres[no].sf, 1.0f);
    EXPECT_FLOAT_EQ(solids[no].sf, perLitre);
    EXPECT_NE(litres[no].yLeg.find("L"), std::string::npos);
    EXPECT_NE(solids[no].yLeg.find("solids"), std::string::npos);
  }
  EXPECT_EQ(litres[610].yLeg, "( L / animal ) / year");
  EXPECT_EQ(solids[610].yLeg, "( kg solids / animal ) / year");
  EXPECT_EQ(litres[610].CrvID[1], aqMilk);
  EXPECT_EQ(litres[613].CrvID[1], aqMilkPerIntake);
}

TEST(TGrStuff, StatisticsGraphsDrawTheMeanFirstAndTitleEachCurve) {
  const Catalogue c;
  const TGrData& rain = c[704];
  ASSERT_EQ(rain.CurveTitle[0], "Monthly rain");
  ASSERT_EQ(rain.NoCrvs, 8);
  const char* titles[] = {"mean",          "median",        "Maximum",       "90 percentile",
                          "75 percentile", "25 percentile", "10 percentile", "Minimum"};
  const char* legends[] = {"Mean --", "Median", "Max", "90 %ile", "75 %ile", "25 %ile", "10 %ile", "Min"};
  const int colours[] = {2, 2, 1, 3, 4, 5, 6, 7};
  // StatisticOfCurve maps a curve number to a statistic index; for example, curve 2, the median,
  // gives 5.
  const int statistics[] = {0, 5, 1, 3, 4, 6, 7, 9};
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(rain.CurveTitle[n], std::string("Monthly rain: ") + titles[n - 1]);
    EXPECT_EQ(rain.CurveLegend[n], legends[n - 1]);
    EXPECT_EQ(rain.LC[n], colours[n - 1]);
    EXPECT_EQ(rain.CrvID[n], cqRain);
    // Only the mean curve starts out implemented.
    EXPECT_EQ(rain.ImplementCurve[n], n == 1);
    EXPECT_EQ(TGrStuff::StatisticOfCurve(n), statistics[n - 1]);
  }
  EXPECT_EQ(rain.LT[1], 1);
  EXPECT_EQ(rain.LT[2], 0);
}

TEST(TGrStuff, AGraphNumberWithoutAGraphGivesGraph1) {
  const Catalogue c;
  // A number that holds a graph maps to itself; a gap (50), a negative number or one past 709 maps
  // to 1.
  EXPECT_EQ(c.gr.fn_gr_index(118), 118);
  EXPECT_EQ(c.gr.fn_gr_index(50), 1);
  EXPECT_EQ(c.gr.fn_gr_index(-3), 1);
  EXPECT_EQ(c.gr.fn_gr_index(5000), 1);
}

TEST(TGrStuff, SpeciesGraphsFollowThePaddocksSpecies) {
  Catalogue c;
  TEvPaddock& paddock = c.sim->Paddock(4);
  // Only slots 1 and 3 of paddock 4 are implemented.
  for (int p = 1; p <= kMaxPastureSlots; ++p) paddock.SetImplement_ps(p == 1 || p == 3, p);
  c.gr.UpdateSpeciesGraphs(4);

  const TGrData& dw = c[19];
  // A total curve plus one curve for each implemented species gives 1 + 2 = 3.
  ASSERT_EQ(dw.NoCrvs, 3);
  EXPECT_EQ(dw.CrvID[1], pqShootDW);
  EXPECT_EQ(dw.CrvID[2], pqShootDW_sp1);
  EXPECT_EQ(dw.CrvID[3], pqShootDW_sp(3));
  EXPECT_EQ(dw.LC[1], 1);
  EXPECT_EQ(dw.LC[2], 2);
  // A species curve's colour is its slot number plus one: slot 1 gives 2 and slot 3 gives 4.
  EXPECT_EQ(dw.LC[3], 4);
  EXPECT_TRUE(dw.ImplementCurve[1] && dw.ImplementCurve[2] && dw.ImplementCurve[3]);
  // The total curve is implemented but hidden, while the species curves are shown.
  EXPECT_FALSE(dw.ShowCurve[1]);
  EXPECT_TRUE(dw.ShowCurve[2] && dw.ShowCurve[3]);
  EXPECT_FALSE(dw.ImplementCurve[4]);
  EXPECT_EQ(dw.CurveLegend[1], "Total");
  EXPECT_EQ(dw.CurveTitle[1], "Total dry weight");
  EXPECT_EQ(dw.CurveLegend[3], paddock.GetSpNames(3));
  EXPECT_EQ(dw.CurveTitle[3], "Dry weight: " + paddock.GetSpNames(3));
  EXPECT_EQ(dw.CurveTitle[0], "Total dry weight by species");

  const TGrData& share = c[20];
  // The share graph has no total curve, so it holds only the two species.
  ASSERT_EQ(share.NoCrvs, 2);
  EXPECT_EQ(share.CrvID[1], pqShootShare_sp1);
  EXPECT_EQ(share.CrvID[2], pqShootShare_sp(3));
  EXPECT_EQ(share.LC[1], 2);
  EXPECT_EQ(share.LC[2], 4);
  EXPECT_FLOAT_EQ(share.sf, 100.0f);

  for (int no : {21, 23, 28}) {
    SCOPED_TRACE(no);
    EXPECT_EQ(c[no].NoCrvs, 3);
    // Three curves plus the title slot at index 0 give 4 entries.
    EXPECT_EQ(c[no].CurveTitle.size(), 4u);
  }
  EXPECT_EQ(c[28].CrvID[3], pqGLF_N_sp(3));
  EXPECT_EQ(c[23].CurveTitle[2], "N%: " + paddock.GetSpNames(1));
}

TEST(TGrStuff, MineralNitrogenProfilesFollowTheStoresLayerNumbering) {
  Catalogue c;
  EXPECT_EQ(c[222].CrvID[2], lqNH4);
  EXPECT_EQ(c[281].CrvID[2], lqNO3_background);
  EXPECT_EQ(c[282].CrvID[3], lqNH4_patch);
  TVDOptions options = c.sim->VDOptions();
  // With patches excluded, the layer quantity numbers change, so Init rebuilds the profiles from
  // the new options.
  options.IncludePatches = false;
  c.sim->SetVDOptions(options);
  c.gr.Init();
  EXPECT_TRUE(c[222].GrDepth);
  EXPECT_EQ(c[222].CrvID[1], LayerQuantityNo(lqNO3, false));
  EXPECT_EQ(c[222].CrvID[2], LayerQuantityNo(lqNH4, false));
  EXPECT_EQ(c[222].CrvID[2], 2);
  // Background and patch soil are not kept: those curves read nothing, never ammonium as nitrate.
  EXPECT_EQ(c[281].CrvID[1], 1);
  // A curve ID of -1 marks a curve that reads no quantity.
  EXPECT_EQ(c[281].CrvID[2], -1);
  EXPECT_EQ(c[281].CrvID[3], -1);
  EXPECT_EQ(c[282].CrvID[1], 2);
  EXPECT_EQ(c[282].CrvID[2], -1);
}

}  // namespace
}  // namespace veldra
