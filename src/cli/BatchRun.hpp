#pragma once
// One row of a batch plan run end to end: the simulation file opened, the row's settings
// applied, the input hash taken, the run made through the run control, and what the summary
// and the daily files need kept. A row runs on the thread that calls it; rows share nothing
// while they run, so a batch may run many at once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/BatchPlan.hpp"
#include "files/ClimateSource.hpp"
#include "files/VDFrmOptions.hpp"
#include "model/EvSim.hpp"

namespace veldra::cli {

enum class TBatchStatus { Done, Failed, Skipped, Stopped };

struct TBatchResult {
  TBatchStatus Status = TBatchStatus::Stopped;
  std::string Message;    // why the row failed or was not run
  std::string InputHash;  // empty when the row never got as far as a run
  std::string Period;     // "YYYY-MM-DD to YYYY-MM-DD"
  int CompleteYears = 0;
  std::vector<std::string> Figures;  // as FarmMeanFigures gives them
};

// A hash of everything a run's results follow from: every setting of the simulation (after
// the row's changes), the climate data it reads, and the program's version; 16 hexadecimal
// digits. The file names of the simulation and the climate do not count: the same farm on the
// same weather gives the same hash in any folder and on any machine.
std::string InputHash(const TEvsim& sim, const TClimateSource& climate, const TVDFrmOptions& options);

// The simulation of a row opened and changed, ready to run, with the options as they were then
// (the run reads its library of saved initial conditions from them).
struct TPreparedRun {
  std::unique_ptr<TEvsim> Sim;
  TClimateSource Climate;
  std::optional<TVDFrmOptions> Options;
};

// Opens and changes the row's simulation and takes its input hash. The library of options may
// gain the file's embedded sets, so one row at a time prepares. False, with result's status and
// message set, when the file does not open or its climate cannot be loaded.
bool PrepareRow(const TPlanRow& row, TVDFrmOptions& options, TPreparedRun& run, TBatchResult& result);

// Runs a prepared row; when csvFolder is not empty, its daily series go there (see
// WriteResultsCsv). Ctrl+C stops the run after the day in progress (status Stopped).
void RunRow(TPreparedRun& run, const std::string& csvFolder, TBatchResult& result);

}  // namespace veldra::cli
