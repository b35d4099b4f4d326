// Result graphs filled from the store of whole-farm runs: the ten-paddock dairy farm over ten
// complete years of the Dalby record (so the statistics have data), and a short run of part of
// a year (so they have not). Values are checked against the store itself, read cell by cell:
// a wrong item, day, statistic or scale shows up as a mismatch.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "graphs/ResultGraph.hpp"
#include "graphs/VDGrStuff.hpp"
#include "model/EvDates.hpp"
#include "run/RunTestKit.hpp"

namespace veldra {
namespace {

constexpr int kFirstYear = 1985, kLastYear = 1994;

struct FarmRun {
  std::unique_ptr<TEvsim> sim;
  TStorage store;
  TGrStuff catalogue;
  TRunResult result;

  explicit FarmRun(std::unique_ptr<TEvsim> farm) : sim(std::move(farm)) {
    testing::Recorder recorder;
    result = TRunControl(*sim, store, nullptr).Run(testing::SiloClimate(testing::kDalbySilo), recorder);
    catalogue.IJsim = sim.get();
    catalogue.Init();
  }
};

std::unique_ptr<TEvGraphCore> Filled(FarmRun& run, int grNo, const TGrView& view = {}) {
  auto g = std::make_unique<TEvGraphCore>();
  EXPECT_TRUE(FillResultGraph(*g, run.catalogue, grNo, run.store, view)) << grNo;
  return g;
}

bool AnyFinite(const TEvGraphCore& g, int c) {
  for (int p = 0; p <= g.NoPts(); ++p)
    if (std::isfinite(g.x[c][p]) && std::isfinite(g.y[c][p])) return true;
  return false;
}

bool AnyNonZero(const TEvGraphCore& g, int c) {
  for (int p = 0; p <= g.NoPts(); ++p)
    if (std::isfinite(g.y[c][p]) && g.y[c][p] != 0.0f) return true;
  return false;
}

// The axes of the last drawing are numbers with some span.
void ExpectFiniteAxes(const TEvGraphCore& g) {
  for (double v : {g.xMn, g.xMx, g.yMn, g.yMx, g.xIncr, g.yIncr}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_LT(g.xMn, g.xMx);
  EXPECT_LT(g.yMn, g.yMx);
}

// Stored value times a graph's scale factor, rounded as the graph rounds it.
float Scaled(double v, float sf) { return static_cast<float>(v * sf); }

class TenYearFarm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run = std::make_unique<FarmRun>(
        testing::TenPaddockDairyFarm(EncodeDate(kFirstYear, 1, 1), EncodeDate(kLastYear, 12, 31)));
  }
  static void TearDownTestSuite() { run.reset(); }

  // Whether the series reads anything but 0 for the item on some day of the run.
  static bool StoredNonZero(const TSt_data& s, int item) {
    for (int yr = kFirstYear; yr <= kLastYear; ++yr)
      for (int doy = 1; doy <= 366; ++doy)
        if (s.Getx(item, 0, doy, yr) != 0.0f) return true;
    return false;
  }

  static inline std::unique_ptr<FarmRun> run;
};

TEST_F(TenYearFarm, EveryCatalogueGraphIsDrawnWithItsStoredCurves) {
  ASSERT_TRUE(run->result.Finished()) << run->result.Message;
  ASSERT_EQ(run->store.Dates().NoYrs_full, 10);
  const TStorage& store = run->store;
  int graphs = 0;
  for (int no = 0; no < run->catalogue.GrStuffNo; ++no) {
    if (!run->catalogue.Graph(no)) continue;
    ++graphs;
    SCOPED_TRACE(no);
    auto g = std::make_unique<TEvGraphCore>();
    ASSERT_TRUE(FillResultGraph(*g, run->catalogue, no, store, TGrView{3, 1, 1990, 200}));
    const TGrData& d = *run->catalogue.Graph(no);
    const QImage image = g->DrawImage();
    ASSERT_FALSE(image.isNull());
    ExpectFiniteAxes(*g);
    EXPECT_EQ(g->GraphErrors, 0);

    bool stored = false;
    for (int c = 1; c <= g->NoCurves(); ++c) stored = stored || AnyFinite(*g, c);
    EXPECT_TRUE(stored) << "no curve of graph " << no << " has a value";
    EXPECT_EQ(g->Title().toStdString(), d.CurveTitle[0]);
    EXPECT_EQ(g->YLegend().toStdString(), d.yLeg);

    // A series the run moved away from 0 is not drawn as 0 (daily, annual and statistics
    // graphs read the whole run).
    const bool wholeRun = !d.GrDepth && d.GrKind != kGrKindMonthOfYear;
    const int item = no >= kGrFirstClimate  ? 0
                     : no >= kGrFirstAnimal ? store.fnItemNo_an(1)
                                            : store.fnItemNo_pdk(3);
    const TSt_data& first = no >= kGrFirstClimate  ? store.St_clm(d.CrvID[1])
                            : no >= kGrFirstAnimal ? store.St_an(d.CrvID[1])
                                                   : store.St_pdk(d.CrvID[1]);
    if (wholeRun && StoredNonZero(first, item)) {
      EXPECT_TRUE(AnyNonZero(*g, 1)) << "graph " << no << " drew 0";
    }
  }
  EXPECT_EQ(graphs, 149);
}

TEST_F(TenYearFarm, ADailySeriesLongerThanTheGraphKeepsEveryPeakOnItsDate) {
  const auto g = Filled(*run, 701);  // daily rain
  const TSt_data& rain = run->store.St_clm(cqRain);
  const int days = static_cast<int>(EncodeDate(kLastYear, 12, 31) - EncodeDate(kFirstYear, 1, 1)) + 1;
  ASSERT_GT(days, kGrMaxPoint + 1);
  ASSERT_EQ(g->NoPts(), 2 * kGrThinSpans - 1);
  ASSERT_TRUE(g->DateGraph());

  float wettest = 0.0f;
  TDateTime wettestDay = 0.0;
  for (TDateTime d = EncodeDate(kFirstYear, 1, 1); d <= EncodeDate(kLastYear, 12, 31); d += 1.0) {
    const float v = rain.Getx(0, 0, DayNoInYear(d), DecodeDate(d).year);
    if (v > wettest) wettest = v, wettestDay = d;
  }
  ASSERT_GT(wettest, 50.0f);  // mm in a day: Dalby has its storms
  bool wettestShown = false;
  for (int p = 0; p <= g->NoPts(); ++p) {
    const TDateTime d = g->x[1][p];
    ASSERT_EQ(g->y[1][p], rain.Getx(0, 0, DayNoInYear(d), DecodeDate(d).year)) << p;  // on its own day
    if (p > 0) {
      ASSERT_GE(g->x[1][p], g->x[1][p - 1]) << p;
    }
    wettestShown = wettestShown || (d == wettestDay && g->y[1][p] == wettest);
    // Each span of days gives its extremes: the first span's points lie in its first days.
    if (p < 2) {
      EXPECT_LT(d, EncodeDate(kFirstYear, 1, 1) + days / kGrThinSpans + 1);
    }
  }
  EXPECT_TRUE(wettestShown);
  EXPECT_GE(g->x[1][g->NoPts()], EncodeDate(kLastYear, 12, 31) - days / kGrThinSpans);
}

TEST_F(TenYearFarm, AnnualBarsAreEachYearsTotalOfTheDisplayedPaddockScaled) {
  const TStorage& store = run->store;
  struct Row {
    int no, paddock, item, quantity;
    float sf;
  };
  // Paddock 2 lies on the heavy soil: its runoff is not the farm's.
  for (const Row& r : {Row{109, 2, store.fnItemNo_pdk(2), pqRunoff, 1.0f}, Row{109, 0, 0, pqRunoff, 1.0f},
                       Row{401, 4, store.fnItemNo_pdk(4), pqCO2e, 0.001f}, Row{707, 5, 0, -1, 1.0f}}) {
    SCOPED_TRACE(r.no);
    const auto g = Filled(*run, r.no, TGrView{r.paddock, 0, 0, 1});
    const TSt_data& s = r.quantity >= 0 ? store.St_pdk(r.quantity) : store.St_clm(cqRain);
    EXPECT_EQ(g->GraphType(), TGraphType::Bar);
    EXPECT_TRUE(g->YearGraph());
    ASSERT_EQ(g->NoPts(), kLastYear - kFirstYear);
    for (int p = 0; p <= g->NoPts(); ++p) {
      EXPECT_EQ(g->x[1][p], kFirstYear + p);
      EXPECT_EQ(g->y[1][p], Scaled(s.Getx(r.item, 0, 0, kFirstYear + p), r.sf));
    }
  }
  const auto farm = Filled(*run, 109, TGrView{0, 0, 0, 1});
  const auto heavy = Filled(*run, 109, TGrView{2, 0, 0, 1});
  EXPECT_NE(farm->y[1][5], heavy->y[1][5]);
}

// Statistic p (the percentile rule of the store) of values, worked out here from the sorted
// values: the value at index round((n - 1)(p - 1)/99), halves to even.
double PercentileOf(std::vector<double> v, int p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(std::nearbyint((v.size() - 1) * (p - 1) / 99.0))];
}

TEST_F(TenYearFarm, StatisticsCurvesAreTheirStatisticOverTheCompleteYears) {
  TGrData& monthlyRain = *run->catalogue.GrData[704];
  monthlyRain.ImplementCurve.fill(true);  // every statistic, as a user turns them on
  const auto g = Filled(*run, 704);
  monthlyRain.ImplementCurve.fill(false);
  monthlyRain.ImplementCurve[1] = true;
  ASSERT_TRUE(g->MonthGraph());
  ASSERT_EQ(g->NoCurves(), 8);
  ASSERT_EQ(g->NoPts(), 11);
  const TSt_data& rain = run->store.St_clm(cqRain);
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    std::vector<double> sums;
    for (int yr = kFirstYear; yr <= kLastYear; ++yr) {
      double sum = 0.0;
      for (int day = 1; day <= MonthDays(yr, m); ++day)
        sum += rain.Getx(0, 0, DayNoInYear(EncodeDate(yr, m, day)), yr);
      sums.push_back(sum);
    }
    double mean = 0.0;
    for (double s : sums) mean += s / sums.size();
    // Mean, median, maximum, 90th, 75th, 25th, 10th percentile, minimum.
    const double expected[8] = {mean,
                                PercentileOf(sums, 50),
                                PercentileOf(sums, 100),
                                PercentileOf(sums, 90),
                                PercentileOf(sums, 75),
                                PercentileOf(sums, 25),
                                PercentileOf(sums, 10),
                                PercentileOf(sums, 1)};
    for (int c = 1; c <= 8; ++c) {
      EXPECT_EQ(g->x[c][m - 1], m);
      EXPECT_NEAR(g->y[c][m - 1], expected[c - 1], 1e-4 * (1.0 + expected[c - 1])) << "curve " << c;
    }
  }
  EXPECT_LT(g->y[8][0], g->y[3][0]);  // the wettest January is wetter than the driest

  // Day-of-year statistics: the mean dry weight of paddock 5 on day 100 of the ten years.
  const auto dw = Filled(*run, 31, TGrView{5, 0, 0, 1});
  ASSERT_EQ(dw->NoPts(), 364);
  const TSt_data& shoot = run->store.St_pdk(pqShootDW);
  double mean = 0.0;
  for (int yr = kFirstYear; yr <= kLastYear; ++yr)
    mean += shoot.Getx(run->store.fnItemNo_pdk(5), 0, 100, yr) / 10.0;
  EXPECT_EQ(dw->x[1][99], 100.0f);
  EXPECT_NEAR(dw->y[1][99], mean, 1e-5 * mean);
  EXPECT_GT(mean, 0.1);

  // Monthly N2O in g N/ha: 1000 times the store's kg.
  const auto n2o = Filled(*run, 202);
  EXPECT_EQ(n2o->y[1][6], Scaled(run->store.St_pdk(pqN2O).GetStats_mn(0, 0, stMean, 7), 1000.0f));
  EXPECT_GT(n2o->y[1][6], 0.0f);
}

TEST_F(TenYearFarm, ADepthProfileShowsTheLayersOfTheDisplayDay) {
  const TStorage& store = run->store;
  const TEvPaddock& paddock = run->sim->Paddock(2);
  const auto g = Filled(*run, 118, TGrView{2, 0, 1990, 200});
  ASSERT_TRUE(g->DepthGraph());
  ASSERT_EQ(g->NoPts(), paddock.NoSoilLayers() - 1);
  const TSt_data& water = store.St_pdk_L(lqWater);
  for (int L = 1; L <= paddock.NoSoilLayers(); ++L) {
    EXPECT_EQ(g->x[1][L - 1], Scaled(water.Getx(store.fnItemNo_pdk(2), L, 200, 1990), 100.0f)) << L;
    EXPECT_EQ(g->y[1][L - 1], -paddock.SoilParams().zm[L]) << L;
  }
  EXPECT_GT(g->x[1][0], 1.0f);  // % by volume

  // A display day after the run shows the run's last day: nitrate of the average, the
  // background and the patch soil.
  const auto late = Filled(*run, 281, TGrView{0, 0, 2050, 366});
  ASSERT_EQ(late->NoCurves(), 3);
  EXPECT_EQ(late->NoPts(), store.NoLayers() - 1);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(late->x[c][2], store.St_pdk_L(c).Getx(0, 3, 365, kLastYear)) << c;
}

TEST_F(TenYearFarm, SpeciesGraphsShowTheSpeciesOfTheDisplayedPaddock) {
  const TStorage& store = run->store;
  const auto five = Filled(*run, 19, TGrView{1, 0, 0, 1});
  ASSERT_EQ(five->NoCurves(), 6);  // the total and five species
  EXPECT_EQ(five->KeyText(6).toStdString(), run->sim->Paddock(1).GetSpNames(5));
  const auto two = Filled(*run, 19, TGrView{3, 0, 0, 1});
  ASSERT_EQ(two->NoCurves(), 3);
  EXPECT_EQ(two->KeyText(3).toStdString(), run->sim->Paddock(3).GetSpNames(2));
  // Curve 3 is the clover of paddock 3.
  for (int p = 0; p <= two->NoPts(); p += 50) {
    const TDateTime d = two->x[3][p];
    EXPECT_EQ(
        two->y[3][p],
        store.St_pdk(pqShootDW_sp(2)).Getx(store.fnItemNo_pdk(3), 0, DayNoInYear(d), DecodeDate(d).year));
  }
  // The whole farm names the species of its first paddock.
  EXPECT_EQ(Filled(*run, 19)->NoCurves(), 6);
}

TEST_F(TenYearFarm, AGraphFileIsNamedAfterItsTitle) {
  const struct {
    int no;
    TGraphFileFormat format;
    const char* name;
  } rows[] = {
      {118, TGraphFileFormat::Png, "Soil water content.png"},
      {220, TGraphFileFormat::Svg, "C-N (30 cm).svg"},     // ":" is no file-name character
      {12, TGraphFileFormat::Png, "Dry weight (12).png"},  // two graphs are titled "Dry weight"
      {31, TGraphFileFormat::Png, "Dry weight (31).png"},
      {600, TGraphFileFormat::Png, "Annual intake (600).png"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(ResultGraphFileName(run->catalogue, r.no, r.format).toStdString(), r.name);
  EXPECT_TRUE(ResultGraphFileName(run->catalogue, 50, TGraphFileFormat::Png).isEmpty());

  QTemporaryDir dir;
  const TGraphFileResult png = DrawResultGraphFile(run->catalogue, 702, run->store, {}, dir.path(),
                                                   TGraphFileFormat::Png, QSize(640, 400));
  ASSERT_EQ(png.Outcome, TGraphFileOutcome::Written);
  EXPECT_EQ(png.Path, QDir(dir.path()).filePath("Temperature.png"));
  const QImage image(png.Path);
  EXPECT_EQ(image.size(), QSize(640, 400));
  const TGraphFileResult svg = DrawResultGraphFile(run->catalogue, 702, run->store, {}, dir.path(),
                                                   TGraphFileFormat::Svg, QSize(640, 400));
  ASSERT_EQ(svg.Outcome, TGraphFileOutcome::Written);
  QFile file(svg.Path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("<svg"));

  EXPECT_EQ(DrawResultGraphFile(run->catalogue, 51, run->store, {}, dir.path(), TGraphFileFormat::Png,
                                QSize(100, 100))
                .Outcome,
            TGraphFileOutcome::NoSuchGraph);
  const QString missing = QDir(dir.path()).filePath("no such folder");
  const TGraphFileResult lost = DrawResultGraphFile(run->catalogue, 702, run->store, {}, missing,
                                                    TGraphFileFormat::Png, QSize(100, 100));
  EXPECT_EQ(lost.Outcome, TGraphFileOutcome::NotWritten);
  EXPECT_FALSE(QDir(missing).exists());
}

// A short run, from 15 March to 31 December 1990: no complete year, so no statistics; and
// no urine patches, so the soil keeps no background or patch nitrate.
class ShortRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto sim = testing::DairyRotation({2.0f, 1.0f}, {40});
    TVDOptions options = sim->VDOptions();
    options.IncludePatches = false;
    sim->SetVDOptions(options);
    sim->SetDates({EncodeDate(1990, 3, 15), EncodeDate(1990, 12, 31)});
    run = std::make_unique<FarmRun>(std::move(sim));
  }
  static void TearDownTestSuite() { run.reset(); }
  static inline std::unique_ptr<FarmRun> run;
};

TEST_F(ShortRun, DailyValuesAreDrawnDayByDay) {
  ASSERT_TRUE(run->result.Finished()) << run->result.Message;
  const auto g = Filled(*run, 102, TGrView{2, 0, 0, 1});  // daily evapotranspiration
  const int days = static_cast<int>(EncodeDate(1990, 12, 31) - EncodeDate(1990, 3, 15)) + 1;
  ASSERT_EQ(g->NoPts(), days - 1);
  const TSt_data& et = run->store.St_pdk(pqET);
  const int first = DayNoInYear(EncodeDate(1990, 3, 15));
  for (int p = 0; p < days; ++p) {
    ASSERT_EQ(g->x[1][p], EncodeDate(1990, 3, 15) + p);
    ASSERT_EQ(g->y[1][p], et.Getx(run->store.fnItemNo_pdk(2), 0, first + p, 1990)) << p;
  }
}

TEST_F(ShortRun, MonthsOfTheDisplayYearSumTheDaysRunOnThe15th) {
  // The catalogue's only graph of this kind reads the cut growth rate, 0 without cuts: read
  // drainage through it instead.
  TGrData& months = *run->catalogue.GrData[17];
  const int cut = months.CrvID[1];
  months.CrvID[1] = pqDrainage;
  const auto g = Filled(*run, 17, TGrView{0, 0, 1990, 1});
  months.CrvID[1] = cut;
  ASSERT_TRUE(g->DateGraph());
  ASSERT_EQ(g->NoPts(), 11);
  const TSt_data& drainage = run->store.St_pdk(pqDrainage);
  EXPECT_TRUE(std::isnan(g->y[1][0]));  // January and February were not run
  EXPECT_TRUE(std::isnan(g->y[1][1]));
  for (int m = 3; m <= 12; ++m) {
    double sum = 0.0;
    for (int day = m == 3 ? 15 : 1; day <= MonthDays(1990, m); ++day)
      sum += drainage.Getx(0, 0, DayNoInYear(EncodeDate(1990, m, day)), 1990);
    EXPECT_EQ(g->x[1][m - 1], EncodeDate(1990, m, 15));
    EXPECT_NEAR(g->y[1][m - 1], sum, 1e-5 * (1.0 + sum)) << m;
  }
}

TEST_F(ShortRun, MissingDataDrawAnEmptyGraphWithItsAxes) {
  const struct {
    int no;
    TGrView view;
  } rows[] = {
      {704, {}},             // statistics without ten complete years
      {31, {}},              //
      {12, {20, 0, 0, 1}},   // a paddock that was not stored
      {607, {0, 9, 0, 1}},   // a stock group that was not stored
      {118, {25, 0, 0, 1}},  // a depth profile of a paddock not stored
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.no);
    auto g = std::make_unique<TEvGraphCore>();
    ASSERT_TRUE(FillResultGraph(*g, run->catalogue, r.no, run->store, r.view));
    for (int c = 1; c <= g->NoCurves(); ++c) EXPECT_FALSE(AnyFinite(*g, c)) << c;
    EXPECT_FALSE(g->DrawImage().isNull());
    ExpectFiniteAxes(*g);
  }

  // Nitrate of the background and the patch soil is not kept without urine patches: those
  // curves are empty, never ammonium drawn as nitrate.
  const auto nitrate = Filled(*run, 281, TGrView{0, 0, 1990, 200});
  ASSERT_EQ(nitrate->NoCurves(), 3);
  EXPECT_EQ(nitrate->x[1][0], run->store.St_pdk_L(LayerQuantityNo(lqNO3, false)).Getx(0, 1, 200, 1990));
  EXPECT_GT(nitrate->x[1][0], 0.0f);
  EXPECT_FALSE(AnyFinite(*nitrate, 2));
  EXPECT_FALSE(AnyFinite(*nitrate, 3));

  // A store that holds no run draws every graph empty, with its axes.
  TStorage empty;
  for (int no = 0; no < run->catalogue.GrStuffNo; ++no) {
    if (!run->catalogue.Graph(no)) continue;
    SCOPED_TRACE(no);
    auto g = std::make_unique<TEvGraphCore>();
    ASSERT_TRUE(FillResultGraph(*g, run->catalogue, no, empty, {}));
    EXPECT_FALSE(g->DrawImage().isNull());
    ExpectFiniteAxes(*g);
  }
}

TEST_F(ShortRun, MilkIsDrawnInLitresOrKilogramsOfSolids) {
  TGrStuff solids;
  solids.IJsim = run->sim.get();
  solids.MilkUnits_L = false;
  solids.Init();
  const auto litres = Filled(*run, 611);
  auto kg = std::make_unique<TEvGraphCore>();
  ASSERT_TRUE(FillResultGraph(*kg, solids, 611, run->store, {}));
  const float perLitre = run->sim->Animal(1).Params().fMilkSolids;
  ASSERT_GT(perLitre, 0.0f);
  const TSt_data& milk = run->store.St_an(aqMilk);
  for (int p : {0, 100, 200}) {
    const TDateTime d = litres->x[1][p];
    const float stored = milk.Getx(0, 0, DayNoInYear(d), 1990);
    EXPECT_EQ(litres->y[1][p], stored);
    EXPECT_EQ(kg->y[1][p], Scaled(stored, perLitre));
  }
  EXPECT_EQ(kg->YLegend(), "( kg solids / animal ) / day");
}

}  // namespace
}  // namespace veldra
