#include "run/RunControl.hpp"

#include <algorithm>
#include <cmath>

#include "climate/SiloFile.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {

namespace {

// Library code that runs before or between the simulated days (the settings store, a window's
// signals) may leave the upper halves of the processor's AVX registers in use. Until they are
// cleared, every SSE instruction of the model waits on them: on Intel processors with AVX-512
// the whole run then takes about four times as long. Clearing them costs one instruction.
void ClearUpperVectorState() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) __asm__ volatile("vzeroupper" ::: "memory");
#endif
}

TRunResult Refusal(TRunOutcome outcome, std::string message, TMessageKind kind = TMessageKind::Information) {
  return {outcome, std::move(message), kind};
}

}  // namespace

TRunControl::TRunControl(TEvsim& sim, TStorage& store, const TPdkVarsICLibrary* library)
    : FSim(sim), FStore(store), FLibrary(library) {}

TRunResult TRunControl::Run(const TClimateSource& climate, TRunObserver& observer) {
  TRunResult failure;
  if (FSim.VDOptions().UseUserPdkVars_IC && !LoadSavedInitialConditions(failure)) return failure;

  // A single-paddock simulation runs its own paddock alone.
  if (FSim.Single_pdk_sim())
    for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) FSim.SetImplementPaddock(pdk, pdk == FSim.Single_pdk());
  FSim.SetThreads(FThreads);
  FSim.SetToday(FSim.Dates().dt_start);
  FSim.Init();
  if (!CheckSetUp(climate, failure)) return failure;

  IncludeInStore();
  if (!FStore.Init()) return Refusal(TRunOutcome::InsufficientMemory, std::string(msg::kInsufficientMemory));

  observer.Progress(0);
  if (!RunLoops(observer)) {
    observer.Progress(0);
    return Refusal(TRunOutcome::Stopped, std::string(msg::kSimulationStopped));
  }
  FStore.CalcTotals();
  observer.Progress(100);
  return {};
}

bool TRunControl::LoadSavedInitialConditions(TRunResult& failure) {
  const std::string& name = FSim.VDOptions().UserPdkVars_IC_name;
  const std::string file = FLibrary ? FLibrary->FindPdkVarsIC(name) : std::string();
  if (file.empty()) {
    failure = Refusal(TRunOutcome::InitFileMissing, std::string(msg::kCantFindInitFile) + name);
    return false;
  }
  TPdkVars_IC ic;
  if (!FLibrary->LoadPdkVarsIC(file, ic)) {
    failure = Refusal(TRunOutcome::InitFileUnreadable, std::string(msg::kErrorOpeningFile) + file,
                      TMessageKind::Error);
    return false;
  }
  FSim.SetPdkVars_IC(ic);
  return true;
}

// The checks after Init (which counts the paddocks and settles which options hold), in order.
bool TRunControl::CheckSetUp(const TClimateSource& climate, TRunResult& failure) {
  if (!FSim.Single_pdk_sim() && FSim.NoPaddocks() < 2) {
    failure = Refusal(TRunOutcome::TooFewPaddocks, std::string(msg::kTwoPaddocks));
    return false;
  }
  if (FSim.AnimalSim() && !FSim.VDOptions().IncludeNutrient) {
    failure = Refusal(TRunOutcome::NoSoilCN, std::string(msg::kSoilCNForGrazing));
    return false;
  }
  if (!climate.SiloLoaded && !climate.ExcelLoaded) {
    failure = Refusal(TRunOutcome::NoClimate, std::string(msg::kOpenClimateFile));
    return false;
  }
  // The SILO file is read again, so the run uses what the file holds now.
  if (climate.SourceIsSilo && ReadSILOFile(FSim.Climate(), climate.SiloFileName) != kSiloLoaded) {
    failure = Refusal(TRunOutcome::SiloProblem, std::string(msg::kSiloClimateProblem), TMessageKind::Error);
    return false;
  }
  if (!climate.SourceIsSilo && !climate.ExcelRead) {
    failure = Refusal(TRunOutcome::ExcelNotRead, std::string(msg::kReadExcelClimate), TMessageKind::Error);
    return false;
  }
  if (FSim.ManOption() == 2) {
    bool anyPhase = false;
    for (int k = 1; k <= kNoRotationPhases; ++k) anyPhase = anyPhase || FSim.MP_implement_phase(k);
    if (!anyPhase) {
      failure = Refusal(TRunOutcome::NoRotationPhase, std::string(msg::kRotationPhase));
      return false;
    }
  }
  return ClimateCovers(failure);
}

// The run's days must lie inside the climate record, and the run must have at least one.
bool TRunControl::ClimateCovers(TRunResult& failure) const {
  const TClimateDates& record = FSim.Climate().Dates();
  const double start = std::floor(FSim.Dates().dt_start), end = std::floor(FSim.Dates().dt_end);
  if (start < std::floor(record.dt_start) || end > std::floor(record.dt_end)) {
    failure = Refusal(TRunOutcome::DatesOutsideClimate,
                      std::string(msg::kInvalidDates) + std::to_string(record.yr_start) +
                          std::string(msg::kInvalidDatesTo) + std::to_string(record.yr_end));
    return false;
  }
  if (end < start) {
    failure = Refusal(TRunOutcome::EndBeforeStart, std::string(msg::kEndBeforeStart));
    return false;
  }
  return true;
}

void TRunControl::IncludeInStore() {
  FStore.SetstIJsim(&FSim);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) FStore.SetIncludePdk(pdk, FSim.ImplementPaddock(pdk));
  const int cat = FSim.AnimalCategory();
  for (int id = 1; id <= kMaxAnimals; ++id) FStore.SetIncludeAn(id, FSim.ImplementAnimalSysNo(cat, id));
}

bool TRunControl::RunLoops(TRunObserver& observer) {
  const int first = static_cast<int>(std::floor(FSim.Dates().dt_start));
  const int last = static_cast<int>(std::floor(FSim.Dates().dt_end));
  const long long days = last - first + 1;
  // The Loops box is disabled while a run goes, so its value holds for the whole run.
  const int loops = std::max(FSim.VDOptions().SimLoops, 1);
  const bool resetYearly = FSim.VDOptions().ResetUserPdkVars_IC;
  const TDecodedDate start = DecodeDate(first);
  long long count = 0;
  for (int loop = 1; loop <= loops; ++loop) {
    for (int day = first; day <= last; ++day) {
      const TDecodedDate date = DecodeDate(day);
      // Saved initial conditions come back on every anniversary of the start, never on it.
      if (resetYearly && day > first && date.month == start.month && date.day == start.day)
        FSim.ReSetPdkVars_IC();
      ClearUpperVectorState();
      FSim.SetToday(day);
      FSim.RunOneDay();
      if (loop == loops) FStore.SetStData();
      if (++count % 365 == 0) observer.Progress(static_cast<int>(count * 100 / (days * loops)));
      if (date.month == 1 && date.day == 1) observer.Year(date.year);
      if (observer.StopRequested()) return false;
    }
  }
  return true;
}

}  // namespace veldra
