#pragma once
// The example simulations the project ships in examples/, built here so they can be made again
// (make_examples) whenever the file format or the model's defaults change. Both run on the
// example climate beside them: 30 generated years (1990-2019) of a temperate dairy site. They
// use built-in parameter sets only, so they open without any user library.

#include <memory>
#include <string>

#include "files/ClimateSource.hpp"
#include "model/EvSim.hpp"

namespace veldra::examples {

inline constexpr const char* kDairyFarmFile = "dairy_farm.mvsx";
inline constexpr const char* kCuttingTrialFile = "cutting_trial.mvsx";
inline constexpr const char* kClimateFile = "temperate_dairy_30y.txt";

// Ten paddocks of perennial ryegrass and white clover (two with plantain), 75 ha, grazed in
// rotation by pasture mass (a spring-summer and an autumn-winter phase) by 200 dairy cows
// calving in spring (1 September), fed concentrate in the dairy and silage in winter;
// conservation cuts in spring; urea after grazing and after cutting; six paddocks irrigated in
// summer; soil water, soil carbon and nitrogen with urine patches.
std::unique_ptr<TEvsim> DairyFarm();

// One paddock of perennial ryegrass and white clover cut every month to 1 t DM/ha, with urea
// after each cut; soil water and soil carbon and nitrogen.
std::unique_ptr<TEvsim> CuttingTrial();

// The climate source of both: the example climate file, named relative to the simulation file
// so the examples run from any folder and on any machine.
TClimateSource ExampleClimate();

}  // namespace veldra::examples
