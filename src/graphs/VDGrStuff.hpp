#pragma once
// The catalogue of result graphs a user can choose after a run: for each graph number what it
// plots (stored quantities and how they are read), how (line or bar), with which axis labels,
// scale factor, curve legends, titles, menu texts and colours. It holds no data: the caller
// reads the store as a graph's kind prescribes, scales by sf and fills the graph control.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphs/GraphType.hpp"

namespace veldra {

class TEvsim;

inline constexpr int kGrMaxCrvs = 40;

// How a graph's values are taken from the store (GrKind).
inline constexpr int kGrKindAnnual = 0;       // year axis: each year's total (day 0), as bars
inline constexpr int kGrKindMonthStats = 1;   // month axis: statistics of the monthly sums
inline constexpr int kGrKindDaily = 2;        // date axis: the daily values over the run
inline constexpr int kGrKindMonthOfYear = 3;  // date axis: the chosen year's months, on the 15th
inline constexpr int kGrKindDayStats = 4;     // day-of-year axis: statistics of each day

// Graph numbers below this read paddock quantities (layer quantities for depth graphs), up to
// kGrFirstClimate animal quantities, from there climate quantities.
inline constexpr int kGrFirstAnimal = 599;
inline constexpr int kGrFirstClimate = 699;

// One graph of the catalogue. Curve arrays run 1..40; text lists hold entry 0 for the graph as
// a whole and entries 1..NoCrvs for its curves.
struct TGrData {
  int GrID = 0;
  int NoCrvs = 0;
  std::array<bool, kGrMaxCrvs + 1> ImplementCurve;  // the curve is drawn
  std::array<int, kGrMaxCrvs + 1> CrvID{};          // stored quantity each curve reads; -1 none
  TGraphType GrType = TGraphType::Line;
  int GrKind = kGrKindAnnual;
  bool GrDepth = false;  // depth profile: x the value of each layer, y the depth
  bool GrSpInfo = false;
  float sf = 1.0f;  // scale factor applied to every stored value
  float YRangeMn = 0.15f;
  bool reciprocate = false;
  std::string xLeg, yLeg;
  std::vector<std::string> CurveLegend, CurveTitle, CurveText_mnu;
  std::array<int, kGrMaxCrvs + 1> LC{};      // colour index of each curve
  std::array<uint8_t, kGrMaxCrvs + 1> LT{};  // line style: 0 solid, else dashed
  std::array<bool, kGrMaxCrvs + 1> ShowCurve{};

  TGrData() { ImplementCurve.fill(true); }
};

class TGrStuff {
 public:
  TGrStuff() = default;

  bool MilkUnits_L = true;  // milk graphs in litres, else in kg of milk solids
  int GrStuffNo = 710;      // length of GrData
  // The simulation (not owned): its greenhouse-gas factors, milk composition, urine-patch
  // option and paddock species shape the definitions. Without one the default factors,
  // litres and urine patches are assumed.
  const TEvsim* IJsim = nullptr;
  // By graph number; numbers without a graph hold no definition.
  std::vector<std::unique_ptr<TGrData>> GrData;

  // Builds every definition, with the species graphs of paddock 1.
  void Init();
  // Turns graph grNo into an 8-curve statistics graph: mean (drawn, dashed), median, maximum,
  // 90th, 75th, 25th, 10th percentile and minimum of its first quantity.
  void SetPercentiles(int grNo);
  // The number of the graph with GrID id, or 1 when there is none.
  int fn_gr_index(int id) const;
  // Rebuilds the per-species graphs (19, 20, 21, 23, 28) for the species of paddock pdkNo.
  void UpdateSpeciesGraphs(int pdkNo);
  // The paddock whose species the per-species graphs show.
  int SpeciesPdkNo() const { return FSpeciesPdkNo; }

  // The definition of graph number no, or null.
  const TGrData* Graph(int no) const;
  // The statistic index (store numbering) of curve 1..8 of a statistics graph.
  static int StatisticOfCurve(int curve);

 private:
  int FSpeciesPdkNo = 0;
};

}  // namespace veldra
