#pragma once
// One run of a simulation, the same for the desktop program and the command line: the saved
// initial conditions, the checks of the set-up, the initialisation of the model and of the
// result store, the day loop repeated Loops times with the results stored in the last loop,
// progress, the year, a stop request polled once a day, and the totals at the end.
//
// The model runs on the thread that calls Run, which spreads each day's paddocks over Threads
// threads of its own (see SetThreads). A window runs it on a worker thread and answers the
// observer's calls from there (StopRequested must be safe to call from that thread); the
// command line answers them directly.

#include <string>

#include "files/ClimateSource.hpp"
#include "messages/UserMessage.hpp"
#include "model/EvSim.hpp"
#include "results/EvSimStorage.hpp"

namespace veldra {

// The user's library of saved paddock initial-condition sets.
class TPdkVarsICLibrary {
 public:
  virtual ~TPdkVarsICLibrary() = default;
  // The file of the set called name; empty when the library has none.
  virtual std::string FindPdkVarsIC(const std::string& name) const = 0;
  // Reads the set in fileName; false when the file does not hold one.
  virtual bool LoadPdkVarsIC(const std::string& fileName, TPdkVars_IC& ic) const = 0;
};

// What a run tells its caller as it goes.
class TRunObserver {
 public:
  virtual ~TRunObserver() = default;
  // Per cent of the run done: 0 at the start, then every 365 simulated days, 100 at the end
  // (0 again when stopped).
  virtual void Progress(int percent) = 0;
  // The calendar year of a simulated 1 January.
  virtual void Year(int year) = 0;
  // Asked once after every simulated day; true ends the run.
  virtual bool StopRequested() = 0;
};

enum class TRunOutcome {
  Finished,  // the store holds the run's results, with totals
  Stopped,   // the store holds part of the run: not valid results
  // The checks, in the order they are made. The store is left as it was.
  InitFileMissing,
  InitFileUnreadable,
  TooFewPaddocks,
  NoSoilCN,
  NoClimate,
  SiloProblem,
  ExcelNotRead,
  NoRotationPhase,
  DatesOutsideClimate,
  EndBeforeStart,
  // The store could not get the memory; it holds nothing.
  InsufficientMemory,
};

struct TRunResult {
  TRunOutcome Outcome = TRunOutcome::Finished;
  std::string Message;  // for the user; empty when finished
  TMessageKind Kind = TMessageKind::Information;
  bool Finished() const { return Outcome == TRunOutcome::Finished; }
};

class TRunControl {
 public:
  // library may be null when no set can be found (a run using one then fails its check).
  TRunControl(TEvsim& sim, TStorage& store, const TPdkVarsICLibrary* library);

  TRunResult Run(const TClimateSource& climate, TRunObserver& observer);

  // Threads the run spreads each day's paddocks over: 0 (the default) all the processor's
  // cores, 1 the calling thread alone. A batch that runs one simulation on each core sets 1,
  // so its runs do not compete for the cores; a run called inside an OpenMP parallel region
  // stays on its calling thread whatever the setting. The results are the same, bit for bit,
  // for every count.
  int Threads() const { return FThreads; }
  void SetThreads(int value) { FThreads = value < 0 ? 0 : value; }

 private:
  bool LoadSavedInitialConditions(TRunResult& failure);
  bool CheckSetUp(const TClimateSource& climate, TRunResult& failure);
  bool ClimateCovers(TRunResult& failure) const;
  void IncludeInStore();
  // The day loops; false when stopped.
  bool RunLoops(TRunObserver& observer);

  TEvsim& FSim;
  TStorage& FStore;
  const TPdkVarsICLibrary* FLibrary;
  int FThreads = 0;
};

}  // namespace veldra
