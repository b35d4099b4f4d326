/*
 * Builds the graph catalogue's runtime definitions from the static catalogue, reading the
 * simulation's greenhouse-gas factors, milk solids, urine-patch option and paddock species when a
 * simulation is attached. Init fills GrData by graph number. For statistics kinds it hands off to
 * SetPercentiles, and it finishes by laying out the per-species graphs for paddock 1. Each TGrData
 * keeps text entry 0 for the graph itself, and entries 1..NoCrvs must match its curves. Every
 * builder therefore appends curve texts in curve order after entry 0.
 */
#include "graphs/VDGrStuff.hpp"

#include <algorithm>

#include "graphs/GrCatalogue.hpp"
#include "model/EvSim.hpp"
#include "results/StoredQuantities.hpp"

namespace veldra {

namespace {

// One row of the statistics table. Curve n of a statistics graph uses row n-1 for its texts, its
// colour index and the store's statistic index.
struct TStatisticCurve {
  const char* legend;
  const char* title;
  const char* menu;
  int colour;
  int statistic;  // index of the statistic in the result store
};

// The eight curves of a statistics graph, in order.
constexpr TStatisticCurve kStatisticCurves[8] = {
    {"Mean --", "mean", "Mean", 2, 0},
    {"Median", "median", "Median", 2, 5},
    {"Max", "Maximum", "Maximum", 1, 1},
    {"90 %ile", "90 percentile", "90 percentile", 3, 3},
    {"75 %ile", "75 percentile", "75 percentile", 4, 4},
    {"25 %ile", "25 percentile", "25 percentile", 5, 6},
    {"10 %ile", "10 percentile", "10 percentile", 6, 7},
    {"Min", "Minimum", "Minimum", 7, 9},
};

// Daily and Depth both fall through to the daily kind.
int KindNumber(TGrDefKind kind) {
  switch (kind) {
    case TGrDefKind::Annual: return kGrKindAnnual;
    case TGrDefKind::MonthStats: return kGrKindMonthStats;
    case TGrDefKind::MonthOfYear: return kGrKindMonthOfYear;
    case TGrDefKind::DayStats: return kGrKindDayStats;
    case TGrDefKind::Daily:
    case TGrDefKind::Depth: break;
  }
  return kGrKindDaily;  // a depth profile shows the layers on one day of the run
}

const char* XLegendOf(const TGrDef& def) {
  switch (def.kind) {
    case TGrDefKind::Annual: return "Year";
    case TGrDefKind::MonthStats: return "Month";
    case TGrDefKind::DayStats: return "Day of year";
    case TGrDefKind::Depth: return def.xLeg;
    case TGrDefKind::Daily:
    case TGrDefKind::MonthOfYear: break;
  }
  return "Date";
}

bool IsStatistics(TGrDefKind kind) { return kind == TGrDefKind::MonthStats || kind == TGrDefKind::DayStats; }

void AddTexts(TGrData& d, const std::string& legend, const std::string& title, const std::string& menu) {
  d.CurveLegend.push_back(legend);
  d.CurveTitle.push_back(title);
  d.CurveText_mnu.push_back(menu);
}

}  // namespace

void TGrStuff::Init() {
  GrData.clear();
  GrData.resize(static_cast<size_t>(GrStuffNo));
  const TGHGfactors ghg = IJsim ? IJsim->GHGfactors() : TGHGfactors{};
  const bool patches = IJsim ? IJsim->VDOptions().IncludePatches : true;
  const float milkSolids = IJsim ? IJsim->Animal(1).Params().fMilkSolids : 1.0f;

  for (const TGrDef& def : GraphCatalogue()) {
    auto d = std::make_unique<TGrData>();
    d->GrID = def.no;
    d->GrKind = KindNumber(def.kind);
    d->GrType = def.kind == TGrDefKind::Annual ? TGraphType::Bar : TGraphType::Line;
    d->GrDepth = def.kind == TGrDefKind::Depth;
    d->YRangeMn = def.yRangeMn;
    // Milk solids apply only when milk is not shown in litres. Only then do the solids legend and
    // the fMilkSolids factor replace the plain ones.
    const bool solids = def.scaleBy == TGrScaleBy::MilkSolids && !MilkUnits_L;
    d->yLeg = solids ? def.yLegSolids : def.yLeg;
    d->xLeg = XLegendOf(def);
    switch (def.scaleBy) {
      case TGrScaleBy::None: d->sf = def.sf; break;
      case TGrScaleBy::CH4toCO2e: d->sf = def.sf * ghg.CH4toCO2e; break;
      case TGrScaleBy::N2OtoCO2e: d->sf = def.sf * ghg.N2OtoCO2e; break;
      case TGrScaleBy::MilkSolids: d->sf = solids ? def.sf * milkSolids : def.sf; break;
    }
    // Text entry 0 describes the whole graph. For a depth graph it pairs the title with the x
    // legend, since the value lies on x; otherwise it uses the y legend.
    AddTexts(*d, std::string(def.title) + ", " + (d->GrDepth ? d->xLeg : d->yLeg), def.title, def.menu);

    if (IsStatistics(def.kind)) {
      d->CrvID[1] = def.curves[0].q;
      // The definition must be stored before SetPercentiles, which finds it through GrData.
      GrData[static_cast<size_t>(def.no)] = std::move(d);
      SetPercentiles(def.no);
      continue;
    }
    for (const TGrCurveDef& c : def.curves) {
      // A negative quantity ends the curve list early. Otherwise every entry of def.curves becomes
      // a curve.
      if (c.q < 0) break;
      const int n = ++d->NoCrvs;
      // A layer quantity the layout does not keep reads no series (-1).
      d->CrvID[n] = d->GrDepth ? LayerQuantityNo(static_cast<TLayerQuantity>(c.q), patches) : c.q;
      d->LC[n] = n;
      const std::string legend = c.legend ? c.legend : def.menu;
      // A curve without its own legend takes the menu text as legend and the bare graph title as
      // title.
      AddTexts(*d, legend, c.legend ? std::string(def.title) + ": " + legend : def.title, legend);
    }
    // A daily graph of several curves shows its first curve until the user adds others.
    if (def.kind == TGrDefKind::Daily) {
      for (int n = 2; n <= d->NoCrvs; ++n) d->ImplementCurve[n] = false;
    }
    GrData[static_cast<size_t>(def.no)] = std::move(d);
  }
  UpdateSpeciesGraphs(1);
}

// The graph must exist and hold only text entry 0, so the eight appended texts become entries
// 1..8. Every curve reads the quantity in CrvID[1], and only the mean starts drawn.
void TGrStuff::SetPercentiles(int grNo) {
  TGrData& d = *GrData[static_cast<size_t>(grNo)];
  d.NoCrvs = 8;
  d.ImplementCurve[1] = true;
  d.LT[1] = 1;
  for (int n = 2; n <= d.NoCrvs; ++n) {
    d.ImplementCurve[n] = false;
    d.CrvID[n] = d.CrvID[1];
  }
  for (int n = 1; n <= 8; ++n) {
    const TStatisticCurve& s = kStatisticCurves[n - 1];
    AddTexts(d, s.legend, d.CurveTitle[0] + ": " + s.title, s.menu);
    d.LC[n] = s.colour;
  }
}

// For example, an id with no definition, or one past GrData's end, gives 1.
int TGrStuff::fn_gr_index(int id) const { return Graph(id) ? id : 1; }

const TGrData* TGrStuff::Graph(int no) const {
  if (no < 0 || no >= static_cast<int>(GrData.size())) return nullptr;
  return GrData[static_cast<size_t>(no)].get();
}

// Out-of-range curves are clamped. Curve 2 gives the median, statistic 5, while curve 0 and curve
// 9 give the mean (0) and the minimum (9).
int TGrStuff::StatisticOfCurve(int curve) { return kStatisticCurves[std::clamp(curve, 1, 8) - 1].statistic; }

void TGrStuff::UpdateSpeciesGraphs(int pdkNo) {
  FSpeciesPdkNo = pdkNo;
  // Only the paddock lookup is clamped; SpeciesPdkNo keeps pdkNo as given. Without a simulation
  // only the total curve is built.
  const TEvPaddock* paddock = IJsim ? &IJsim->Paddock(std::clamp(pdkNo, 1, kMaxPaddocks)) : nullptr;
  for (const TGrDef& def : GraphCatalogue()) {
    if (def.speciesFirst < 0 || !Graph(def.no)) continue;
    TGrData& d = *GrData[static_cast<size_t>(def.no)];
    // The graph keeps its own texts (entry 0); its curves are laid out again.
    const std::string legend = d.CurveLegend[0], title = d.CurveTitle[0], menu = d.CurveText_mnu[0];
    d.CurveLegend.clear();
    d.CurveTitle.clear();
    d.CurveText_mnu.clear();
    AddTexts(d, legend, title, menu);
    d.ImplementCurve.fill(false);
    d.ShowCurve.fill(false);
    d.NoCrvs = 0;
    if (def.totalTitle) {
      d.NoCrvs = 1;
      d.CrvID[1] = def.curves[0].q;
      d.LC[1] = 1;
      d.ImplementCurve[1] = true;
      AddTexts(d, def.curves[0].legend, def.totalTitle, def.curves[0].legend);
    }
    // Each implemented pasture slot p reads quantity speciesFirst + p - 1 in colour p + 1. With
    // slots 1 and 3 implemented and a total, the curves are the total (colour 1), then slot 1
    // (colour 2) and slot 3 (colour 4).
    for (int p = 1; paddock && p <= kMaxPastureSlots; ++p) {
      if (!paddock->GetImplement_ps(p)) continue;
      const int n = ++d.NoCrvs;
      d.CrvID[n] = def.speciesFirst + p - 1;
      d.LC[n] = p + 1;
      d.ImplementCurve[n] = true;
      d.ShowCurve[n] = true;
      const std::string& name = paddock->GetSpNames(p);
      AddTexts(d, name, def.speciesPrefix + name, name);
    }
  }
}

}  // namespace veldra
