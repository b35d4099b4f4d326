#include "graphs/ResultGraph.hpp"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "graphs/VDGrStuff.hpp"
#include "model/EvDates.hpp"
#include "results/EvSimStorage.hpp"

namespace veldra {

namespace {

constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();
constexpr int kMaxPoints = kGrMaxPoint + 1;
static_assert(2 * kGrThinSpans <= kMaxPoints, "a thinned daily series must fit the graph");
constexpr int kDaysOfYearStats = 365;  // day 366 has a value in leap years only

int DaysInYear(int yr) { return IsLeapYear(yr) ? 366 : 365; }

// One curve's values: a stored series of the displayed item times the graph's scale factor,
// in double and rounded once. Without a series every point has no value.
struct TCurveSource {
  const TSt_data* series = nullptr;
  int item = 0;
  double sf = 1.0;
  int statistic = 0;  // statistics graphs: the statistic this curve draws

  float operator()(int sub, int doy, int yr) const {
    return series ? static_cast<float>(series->Getx(item, sub, doy, yr) * sf) : kNoValue;
  }
  float Scaled(double v) const { return series ? static_cast<float>(v * sf) : kNoValue; }
};

// The item of the displayed paddock or stock group in the store the graph reads; -1 when it
// was not stored (a run without stock groups stores none).
int ItemOf(const TStorage& store, int grNo, const TGrView& view) {
  if (grNo >= kGrFirstClimate) return 0;
  const bool animal = grNo >= kGrFirstAnimal;
  if ((animal ? store.NoAns() : store.NoPdks()) == 0) return -1;
  const int shown = animal ? view.Animal : view.Paddock;
  if (shown == 0) return 0;  // the whole farm, all stock groups
  const int item = animal ? store.fnItemNo_an(shown) : store.fnItemNo_pdk(shown);
  return item > 0 ? item : -1;
}

const TSt_data* SeriesOf(const TStorage& store, const TGrData& d, int q, int item) {
  if (q < 0 || item < 0) return nullptr;
  const TSt_data& s = d.GrID >= kGrFirstClimate  ? store.St_clm(q)
                      : d.GrID >= kGrFirstAnimal ? store.St_an(q)
                      : d.GrDepth                ? store.St_pdk_L(q)
                                                 : store.St_pdk(q);
  return s.Allocated() && item <= s.Item_mx() ? &s : nullptr;
}

// The run's days in order, as calendar year and day of the year.
struct TRunDay {
  int yr;
  int doy;
  void Next() {
    if (++doy > DaysInYear(yr)) {
      ++yr;
      doy = 1;
    }
  }
};

// The daily values over the run; the number of points.
int FillDaily(TEvGraphCore& g, int c, const TCurveSource& src, const TStorage_dates& dates) {
  const long days = static_cast<long>(dates.dt_end - dates.dt_start) + 1;
  if (days < 1) return 0;
  TRunDay day{dates.yr_start, DayNoInYear(dates.dt_start)};
  const auto put = [&](int p, long i, float v) {
    g.x[c][p] = static_cast<float>(dates.dt_start + static_cast<double>(i));
    g.y[c][p] = v;
  };
  if (days <= kMaxPoints) {
    for (int i = 0; i < days; ++i, day.Next()) put(i, i, src(0, day.doy, day.yr));
    return static_cast<int>(days);
  }
  // Each span of days gives its lowest and highest day, in date order; a span without any
  // value gives a gap.
  long i = 0;
  for (int span = 0; span < kGrThinSpans; ++span) {
    const long first = i, end = (span + 1) * days / kGrThinSpans;
    long lo = -1, hi = -1;
    float vlo = kNoValue, vhi = kNoValue;
    for (; i < end; ++i, day.Next()) {
      const float v = src(0, day.doy, day.yr);
      if (!std::isfinite(v)) continue;
      if (lo < 0 || v < vlo) lo = i, vlo = v;
      if (hi < 0 || v > vhi) hi = i, vhi = v;
    }
    if (lo < 0) lo = hi = first;
    const bool lowFirst = lo <= hi;
    put(2 * span, lowFirst ? lo : hi, lowFirst ? vlo : vhi);
    put(2 * span + 1, lowFirst ? hi : lo, lowFirst ? vhi : vlo);
  }
  return 2 * kGrThinSpans;
}

// Each year's total, on the year.
int FillAnnual(TEvGraphCore& g, int c, const TCurveSource& src, const TStorage_dates& dates) {
  const int years = std::clamp(dates.yr_end - dates.yr_start + 1, 0, kMaxPoints);
  for (int p = 0; p < years; ++p) {
    const int yr = dates.yr_start + p;
    g.x[c][p] = static_cast<float>(yr);
    g.y[c][p] = src(0, 0, yr);
  }
  return years;
}

// The curve's statistic of the monthly sums, or of each day of the year, over the complete
// years; no value when the run has too few of them.
int FillStatistics(TEvGraphCore& g, int c, const TCurveSource& src, const TStorage_dates& dates,
                   bool months) {
  const bool enough = dates.NoYrs_full >= kMinYearsForStats;
  const int points = months ? 12 : kDaysOfYearStats;
  for (int p = 0; p < points; ++p) {
    const int k = p + 1;
    g.x[c][p] = static_cast<float>(k);
    if (!enough || !src.series) {
      g.y[c][p] = kNoValue;
      continue;
    }
    g.y[c][p] = src.Scaled(months ? src.series->GetStats_mn(src.item, 0, src.statistic, k)
                                  : src.series->GetStats_doy(src.item, 0, src.statistic, k));
  }
  return points;
}

// Each month's sum in the display year, on the 15th; a month the run does not reach has no
// value, one it reaches in part sums the days run.
int FillMonthsOfYear(TEvGraphCore& g, int c, const TCurveSource& src, const TStorage_dates& dates, int yr) {
  for (int m = 1; m <= 12; ++m) {
    const TDateTime first = std::max(EncodeDate(yr, m, 1), dates.dt_start);
    const TDateTime last = std::min(EncodeDate(yr, m, MonthDays(yr, m)), dates.dt_end);
    g.x[c][m - 1] = static_cast<float>(EncodeDate(yr, m, 15));
    if (first > last || !src.series) {
      g.y[c][m - 1] = kNoValue;
      continue;
    }
    double sum = 0.0;
    for (int doy = DayNoInYear(first); doy <= DayNoInYear(last); ++doy)
      sum += src.series->Getx(src.item, 0, doy, yr);
    g.y[c][m - 1] = src.Scaled(sum);
  }
  return 12;
}

// The day of the depth profiles and the layers they show.
struct TProfile {
  const TSoilParams* soil = nullptr;  // the layer grid; none without the run's simulation
  int layers = 0;
  int doy = 1;
  int yr = 0;
};

// The display day within the run, and the layers of the displayed paddock (for the whole farm,
// those every stored paddock has).
TProfile ProfileOf(const TStorage& store, const TGrView& view, int yr) {
  TProfile profile;
  const TEvsim* sim = store.stIJsim();
  if (!sim) return profile;
  const TStorage_dates& dates = store.Dates();
  const TDateTime day = std::clamp(DateOfDayNo(std::clamp(view.DayOfYear, 1, DaysInYear(yr)), yr),
                                   dates.dt_start, dates.dt_end);
  const TEvPaddock& paddock =
      sim->Paddock(std::clamp(view.Paddock > 0 ? view.Paddock : store.fnPdkNo(1), 1, kMaxPaddocks));
  profile.soil = &paddock.SoilParams();
  profile.layers = std::clamp(view.Paddock > 0 ? paddock.NoSoilLayers() : store.NoLayers(), 0, kMaxLayers);
  profile.doy = DayNoInYear(day);
  profile.yr = DecodeDate(day).year;
  return profile;
}

// Each layer's value on the profile's day, down the negative mid-depth of the layer.
int FillProfile(TEvGraphCore& g, int c, const TCurveSource& src, const TProfile& profile) {
  const int layers = src.series ? std::min(profile.layers, src.series->SubItem_mx()) : profile.layers;
  for (int L = 1; L <= layers; ++L) {
    g.x[c][L - 1] = src(L, profile.doy, profile.yr);
    g.y[c][L - 1] = -profile.soil->zm[L];
  }
  return layers;
}

}  // namespace

bool FillResultGraph(TEvGraphCore& g, TGrStuff& catalogue, int grNo, const TStorage& store,
                     const TGrView& view) {
  g.ClearData();
  if (!catalogue.Graph(grNo)) return false;
  // The species graphs name the species of the paddock shown.
  const int speciesPdk = view.Paddock > 0 ? view.Paddock : store.fnPdkNo(1);
  if (catalogue.SpeciesPdkNo() != speciesPdk) catalogue.UpdateSpeciesGraphs(speciesPdk);
  const TGrData& d = *catalogue.Graph(grNo);

  const bool depth = d.GrDepth;
  g.SetGraphType(d.GrType);
  g.SetDepthGraph(depth);
  g.SetDateGraph(!depth && (d.GrKind == kGrKindDaily || d.GrKind == kGrKindMonthOfYear));
  g.SetMonthGraph(d.GrKind == kGrKindMonthStats);
  g.SetYearGraph(d.GrKind == kGrKindAnnual);
  // A profile's values, bars and the statistics of sums and rates stand on 0.
  g.SetXZeroOrigin(depth);
  g.SetYZeroOrigin(d.GrType == TGraphType::Bar || d.GrKind == kGrKindMonthStats ||
                   d.GrKind == kGrKindDayStats);
  g.SetYRangeMn(d.YRangeMn);
  g.LimitPoints = false;
  g.SetTitle(QString::fromStdString(d.CurveTitle[0]));
  g.SetXLegend(QString::fromStdString(d.xLeg));
  g.SetYLegend(QString::fromStdString(d.yLeg));
  g.SetShowKey(d.NoCrvs > 1);

  const TStorage_dates& dates = store.Dates();
  const int item = ItemOf(store, grNo, view);
  const int yr = std::clamp<int>(view.Year, dates.yr_start, dates.yr_end);
  const TProfile profile = depth ? ProfileOf(store, view, yr) : TProfile{};

  int drawn = 0, points = 0;
  for (int n = 1; n <= d.NoCrvs; ++n) {
    if (!d.ImplementCurve[n]) continue;
    const int c = ++drawn;
    g.SetLineColor(c, TEvGraphCore::DefaultLineColor(d.LC[n]));
    g.SetLineType(c, d.LT[n]);
    g.SetKeyText(c, QString::fromStdString(d.CurveLegend[n]));
    g.SetIncludeInKey(c, true);
    TCurveSource src{SeriesOf(store, d, d.CrvID[n], item), item, d.sf, TGrStuff::StatisticOfCurve(n)};
    if (depth) {
      points = FillProfile(g, c, src, profile);
      continue;
    }
    switch (d.GrKind) {
      case kGrKindAnnual: points = FillAnnual(g, c, src, dates); break;
      case kGrKindMonthStats: points = FillStatistics(g, c, src, dates, true); break;
      case kGrKindDayStats: points = FillStatistics(g, c, src, dates, false); break;
      case kGrKindMonthOfYear: points = FillMonthsOfYear(g, c, src, dates, yr); break;
      default: points = FillDaily(g, c, src, dates); break;
    }
  }
  // A graph with no curve to draw, or no point, keeps its axes: one curve without a value.
  if (drawn == 0 || points == 0) {
    drawn = std::max(drawn, 1);
    points = 1;
    for (int c = 1; c <= drawn; ++c) g.x[c][0] = g.y[c][0] = kNoValue;
  }
  g.SetNoCurves(drawn);
  g.SetNoPts(points - 1);
  return true;
}

QString ResultGraphFileName(const TGrStuff& catalogue, int grNo, TGraphFileFormat format) {
  const TGrData* d = catalogue.Graph(grNo);
  if (!d) return {};
  const std::string& title = d->CurveTitle[0];
  QString name;
  for (const QChar ch : QString::fromStdString(title))
    name += ch.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(ch) ? QChar('-') : ch;
  while (name.endsWith(QChar(' ')) || name.endsWith(QChar('.'))) name.chop(1);
  const bool shared = std::any_of(catalogue.GrData.begin(), catalogue.GrData.end(), [&](const auto& other) {
    return other && other->GrID != grNo && other->CurveTitle[0] == title;
  });
  if (shared) name += QStringLiteral(" (%1)").arg(grNo);
  return name + (format == TGraphFileFormat::Png ? QStringLiteral(".png") : QStringLiteral(".svg"));
}

TGraphFileResult DrawResultGraphFile(TGrStuff& catalogue, int grNo, const TStorage& store,
                                     const TGrView& view, const QString& dir, TGraphFileFormat format,
                                     QSize size) {
  const QString name = ResultGraphFileName(catalogue, grNo, format);
  if (name.isEmpty()) return {TGraphFileOutcome::NoSuchGraph, {}};
  const QString path = QDir(dir).filePath(name);
  auto g = std::make_unique<TEvGraphCore>();  // its data arrays are too big for the stack
  g->SetSize(size.width(), size.height());
  FillResultGraph(*g, catalogue, grNo, store, view);
  return {g->SaveToFile(path, format) ? TGraphFileOutcome::Written : TGraphFileOutcome::NotWritten, path};
}

}  // namespace veldra
