#pragma once
// The summary of a finished run, as text: for the whole farm, each calendar year of the run and
// the mean over its complete years; for each paddock, the mean over the complete years (and,
// on request, each year). Every figure is read from the result store:
//
//   Grown       net positive shoot growth summed over the year, t DM/ha
//   Eaten       pasture eaten, t DM/ha
//   Cut         cut yield (every cut of the year), t DM/ha
//   Milk L/cow  the stock groups' milk (yield per head x head count, day by day) over the
//               year's mean head count (farm only)
//   Milk L/ha   the same milk over the farm's area (farm only)
//   N leached   nitrate and ammonium leached below the profile, kg N/ha
//   N2O-N       N2O from the soil and from fire, kg N/ha
//   CH4-C       methane from the animals and from fire, kg C/ha
//   CO2e        net CO2-equivalent emission, t CO2e/ha
//   Rain, Irrigation, ET, Drainage, Runoff: the water balance, mm
//
// Farm figures per hectare are the paddocks' weighted by their area.

#include <ostream>
#include <string>
#include <vector>

#include "results/EvSimStorage.hpp"

namespace veldra::cli {

// What the summary says about the run besides its results.
struct TRunDescription {
  std::string SimulationFile;
  std::string ClimateFile;
  int Loops = 1;
};

void WriteRunSummary(std::ostream& out, const TStorage& store, const TRunDescription& run, bool byPaddock);

// Every figure of the whole farm's table, in its order: its name and unit.
struct TSummaryFigureName {
  std::string Name, Unit;
};
std::vector<TSummaryFigureName> SummaryFigureNames();

// The whole farm's mean over the complete years, figure by figure as SummaryFigureNames lists
// them, written as the summary writes them; empty for a figure the farm does not have (milk
// without animals) and for every figure when the run has no complete year.
std::vector<std::string> FarmMeanFigures(const TStorage& store);

}  // namespace veldra::cli
