/*
 * Tests of TRunControl driving whole simulation runs over a TEvsim, a TStorage and a Recorder
 * observer. Each test sets up a farm and a climate source, calls TRunControl(sim, store,
 * library).Run(climate, recorder), and checks the TRunResult's outcome, message and kind against
 * what the store and recorder hold afterwards. The Recorder's StopRequested is called once per
 * simulated day, so its day count measures the run and its stopAfter ends it on a chosen day. The
 * tests cover repeated loops, stops, single-paddock runs, the order of the checks that refuse a
 * run, saved initial conditions, and a memory failure inside a death-test child.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "RunTestKit.hpp"
#include "climate/SiloFile.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"
#include "model/TestClimate.hpp"
#include "run/RunControl.hpp"

namespace veldra {
namespace {

using testing::ExcelClimate;
using testing::Recorder;
using testing::SiloClimate;

// A cut trial of one paddock without the soil components: the quickest whole run there is.
struct CutTrial {
  // Fills climate for 1990 to 2000 so that any trial dates inside that span have weather, and
  // turns soil water and nutrient off to keep the run short.
  CutTrial(TDateTime first, TDateTime last) {
    testing::FillSeasonalClimate(sim->Climate(), EncodeDate(1990, 1, 1), EncodeDate(2000, 12, 31));
    sim->SetDates({first, last});
    sim->SetManOption(0);
    TVDOptions o;
    o.IncludeSoilWater = false;
    o.IncludeNutrient = false;
    sim->SetVDOptions(o);
  }
  // Rewrites only SimLoops on the current options, so the soil components the constructor switched
  // off stay off.
  void SetLoops(int loops) {
    TVDOptions o = sim->VDOptions();
    o.SimLoops = loops;
    sim->SetVDOptions(o);
  }
  // A fresh TRunControl is built on each call over the same sim and store, so results left by one
  // run stay in the store for the next; a null library means no saved initial-condition sets can
  // be found.
  TRunResult Run(const TPdkVarsICLibrary* library = nullptr) {
    return TRunControl(*sim, store, library).Run(climate, recorder);
  }
  // Reads paddock 1's stored shoot dry weight on the day of the year and the year of d.
  float StoredShootDW(TDateTime d) const {
    return store.St_pdk(pqShootDW).Getx(1, 0, DayNoInYear(d), DecodeDate(d).year);
  }

  std::unique_ptr<TEvsim> sim = std::make_unique<TEvsim>(kModelMilvane);
  TStorage store;
  Recorder recorder;
  TClimateSource climate = ExcelClimate();
};

TEST(RunControl, LoopsRepeatTheRunAndOnlyTheLastIsStored) {
  const TDateTime first = EncodeDate(1991, 1, 1), last = EncodeDate(2000, 12, 31);
  CutTrial t(first, last);
  t.SetLoops(3);
  std::vector<float> shootOnFirstDay;  // the model's shoot on 1 January 1991, each loop
  t.recorder.AfterDay = [&] {
    // Wtot[0][elC] is taken on the first day of each loop, so the three values show whether loops
    // start from different states.
    if (t.sim->Today() == first) shootOnFirstDay.push_back(t.sim->Paddock(1).Vars().Wtot[0][elC]);
  };
  const TRunResult r = t.Run();
  ASSERT_TRUE(r.Finished()) << r.Message;
  EXPECT_TRUE(r.Message.empty());

  // 10 × 365 + 3 leap days (1992, 1996, 2000) = 3653.
  const long long days = 3653;  // 1991..2000, three leap years
  // StopRequested is called once per day, so three loops give 3 × 3653 = 10,959 calls.
  EXPECT_EQ(t.recorder.days, 3 * days);
  EXPECT_EQ(t.store.Dates().NoYrs_full, 10);
  ASSERT_EQ(shootOnFirstDay.size(), 3u);
  EXPECT_NE(shootOnFirstDay[0], shootOnFirstDay[2]);
  // The stored value is the last loop's model value scaled by 10 / 0.45, which also shows that
  // earlier loops did not overwrite it.
  EXPECT_EQ(t.StoredShootDW(first), shootOnFirstDay[2] * (10.0f / 0.45f));

  // Progress: 0, then every 365 of the 10,959 days Trunc(count x 100 / 10959), then 100.
  const std::vector<int>& p = t.recorder.progress;
  // 32 = the opening 0, 30 reports at 365, 730, ... 10,950 days (a 31st would fall at 11,315, past
  // 10,959) and the closing 100.
  ASSERT_EQ(p.size(), 32u);
  EXPECT_EQ(p.front(), 0);
  EXPECT_EQ(p[1], 3);    // 36,500 / 10,959 = 3.33
  EXPECT_EQ(p[15], 49);  // 547,500 / 10,959 = 49.96
  EXPECT_EQ(p[30], 99);  // 1,095,000 / 10,959 = 99.92
  EXPECT_EQ(p.back(), 100);
  EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
  // Each 1 January, in every loop.
  ASSERT_EQ(t.recorder.years.size(), 30u);
  // The years restart each loop: index k gives 1991 + k % 10, so 20 gives 1991 again.
  for (int k = 0; k < 30; ++k) EXPECT_EQ(t.recorder.years[k], 1991 + k % 10);
}

TEST(RunControl, AStopInTheSecondLoopLeavesNoResults) {
  const TDateTime first = EncodeDate(1995, 7, 1), last = EncodeDate(1997, 6, 30);
  CutTrial t(first, last);
  t.SetLoops(3);
  // 1 July 1995 to 30 June 1997 spans 730 days, plus one for the last day, giving 731; the leap
  // day of 1996 is inside.
  const long long days = static_cast<long long>(last - first) + 1;
  // 731 + 10 = 741, so the stop comes on the tenth day of the second loop.
  t.recorder.stopAfter = days + 10;
  const TRunResult r = t.Run();
  EXPECT_EQ(r.Outcome, TRunOutcome::Stopped);
  EXPECT_FALSE(r.Finished());
  EXPECT_EQ(r.Message, msg::kSimulationStopped);
  EXPECT_EQ(r.Kind, TMessageKind::Information);
  EXPECT_EQ(t.recorder.days, days + 10);  // the stop is heard on the day it is asked
  EXPECT_EQ(t.recorder.progress.back(), 0);
  // Only the last loop stores, and it was never reached.
  for (TDateTime d = first; d <= last; d += 1.0) ASSERT_EQ(t.StoredShootDW(d), 0.0f);
  EXPECT_EQ(t.store.St_clm(cqRain).Getx(0, 0, 0, 1996), 0.0f);

  // A stop in the last loop leaves the days stored so far, and no totals.
  CutTrial u(first, last);
  u.recorder.stopAfter = 100;
  EXPECT_EQ(u.Run().Outcome, TRunOutcome::Stopped);
  // With the stop after 100 days, days first to first + 99 are stored and first + 100 is not.
  EXPECT_GT(u.StoredShootDW(first + 99), 0.0f);
  EXPECT_EQ(u.StoredShootDW(first + 100), 0.0f);
  EXPECT_EQ(u.store.St_clm(cqTmax).Getx(0, 0, 0, 1995), 0.0f);
}

TEST(RunControl, ASinglePaddockSimulationRunsItsPaddockAlone) {
  CutTrial t(EncodeDate(1995, 1, 1), EncodeDate(1995, 3, 31));
  // Every paddock is switched on before the run, so the check below shows the run switching all
  // but paddock 3 off.
  t.sim->SetSingle_pdk(3);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) t.sim->SetImplementPaddock(pdk, true);
  ASSERT_TRUE(t.Run().Finished());
  // January 31 + February 28 + March 31 = 90 days.
  EXPECT_EQ(t.recorder.days, 90);  // Loops 0, the default, runs once
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) EXPECT_EQ(t.sim->ImplementPaddock(pdk), pdk == 3) << pdk;
  EXPECT_EQ(t.store.NoPdks(), 1);
  // The store holds one paddock, and its index 1 maps back to paddock number 3.
  EXPECT_EQ(t.store.fnPdkNo(1), 3);
  // Day 90 of 1995 is 31 March, the last simulated day.
  EXPECT_GT(t.store.St_pdk(pqShootDW).Getx(1, 0, 90, 1995), 0.0f);
}

// A SILO file holding the first years of the Dalby record: it loads, but is too short for a
// climate summary.
std::string ShortSiloFile(int years) {
  // The process id in the file name keeps concurrent test processes from writing the same file;
  // the caller removes it.
  const auto path =
      std::filesystem::temp_directory_path() / ("veldra_short_silo_" + std::to_string(getpid()));
  std::ifstream in(testing::kDalbySilo);
  std::ofstream out(path);
  std::string line;
  while (std::getline(in, line)) {
    // A prefix test on "19": the first data line whose year is 1984 + years or later ends the
    // copy, so years = 5 keeps the header and 1984 to 1988, and nothing after the break is
    // written.
    if (line.rfind("19", 0) == 0 && std::stoi(line.substr(0, 4)) >= 1984 + years) break;
    out << line << '\n';
  }
  return path.string();
}

// Each step mends the set-up's first fault; the next check then speaks, in the order they run,
// and a refused run leaves the store's earlier results as they were.
TEST(RunControl, ChecksRefuseTheRunInOrderWithTheirMessages) {
  // One 1 ha paddock and one herd of 30 head: each fault below is built into this set-up on
  // purpose.
  auto sim = testing::DairyRotation({1.0f}, {30});
  ASSERT_EQ(ReadSILOFile(sim->Climate(), testing::kDalbySilo), kSiloLoaded);
  // A start in December 1983 lies before the Dalby record's 1984, which the dates check reports
  // once the earlier faults are mended.
  sim->SetDates({EncodeDate(1983, 12, 1), EncodeDate(1984, 3, 31)});
  TVDOptions o = sim->VDOptions();
  o.IncludeNutrient = false;
  sim->SetVDOptions(o);
  // Every rotation phase is off, which trips the rotation-phase check.
  for (int k = 1; k <= kNoRotationPhases; ++k) sim->SetMP_implement_phase(k, false);
  TClimateSource climate;  // nothing loaded

  // Earlier results in the store.
  TStorage store;
  // This earlier run leaves 1995 rain in the shared store; each refused run below must leave that
  // value unchanged.
  CutTrial earlier(EncodeDate(1995, 1, 1), EncodeDate(1995, 1, 31));
  ASSERT_TRUE(TRunControl(*earlier.sim, store, nullptr).Run(earlier.climate, earlier.recorder).Finished());
  const float earlierRain = store.St_clm(cqRain).Getx(0, 0, 0, 1995);
  const std::string shortSilo = ShortSiloFile(5);

  struct Step {
    std::function<void()> mend;  // mends the previous step's fault
    TRunOutcome outcome;
    std::string message;
    TMessageKind kind;
  };
  using enum TRunOutcome;
  const Step steps[] = {
      {[] {}, TooFewPaddocks, std::string(msg::kTwoPaddocks), TMessageKind::Information},
      {[&] {
         // The comma operator runs both calls; a second paddock satisfies the two-paddock check.
         testing::Pasture(sim->Paddock(2), {testing::kRyegrass}, 1.0f), sim->SetImplementPaddock(2, true);
       },
       NoSoilCN, std::string(msg::kSoilCNForGrazing), TMessageKind::Information},
      {[&] { o.IncludeNutrient = true, sim->SetVDOptions(o); }, NoClimate, std::string(msg::kOpenClimateFile),
       TMessageKind::Information},
      {[&] { climate = SiloClimate(testing::kDalbySilo + ".missing"); }, SiloProblem,
       std::string(msg::kSiloClimateProblem), TMessageKind::Error},
      {[&] { climate = SiloClimate(shortSilo); }, SiloProblem, std::string(msg::kSiloClimateProblem),
       TMessageKind::Error},
      {[&] { climate.ExcelLoaded = true, climate.SourceIsSilo = false; }, ExcelNotRead,
       std::string(msg::kReadExcelClimate), TMessageKind::Error},
      {[&] { climate = SiloClimate(testing::kDalbySilo); }, NoRotationPhase, std::string(msg::kRotationPhase),
       TMessageKind::Information},
      {[&] { sim->SetMP_implement_phase(3, true); }, DatesOutsideClimate,
       "Invalid dates.  Climate data are from 1984 to 2000", TMessageKind::Information},
      {[&] {
         // An end in 2001 runs past the record's end in 2000, so the dates check still refuses.
         sim->SetDates({EncodeDate(2000, 12, 1), EncodeDate(2001, 1, 1)});
       },
       DatesOutsideClimate, "Invalid dates.  Climate data are from 1984 to 2000", TMessageKind::Information},
      {[&] {
         // Both dates now lie inside the record, but the end comes before the start.
         sim->SetDates({EncodeDate(2000, 12, 1), EncodeDate(2000, 11, 30)});
       },
       EndBeforeStart, std::string(msg::kEndBeforeStart), TMessageKind::Information},
  };
  Recorder recorder;
  for (const Step& s : steps) {
    s.mend();
    // One recorder serves every attempt, so the totals checked after the loop cover all of them.
    const TRunResult r = TRunControl(*sim, store, nullptr).Run(climate, recorder);
    EXPECT_EQ(r.Outcome, s.outcome) << s.message;
    EXPECT_EQ(r.Message, s.message);
    EXPECT_EQ(r.Kind, s.kind) << s.message;
    EXPECT_EQ(store.St_clm(cqRain).Getx(0, 0, 0, 1995), earlierRain) << s.message;
  }
  // No refused run simulated a day or reported progress.
  EXPECT_EQ(recorder.days, 0);
  EXPECT_TRUE(recorder.progress.empty());
  std::filesystem::remove(shortSilo);

  // December 2000 passes every check; the successful run replaces the store's contents, so the
  // earlier 1995 rain reads 0 and two paddocks are held.
  sim->SetDates({EncodeDate(2000, 12, 1), EncodeDate(2000, 12, 31)});
  const TRunResult r = TRunControl(*sim, store, nullptr).Run(climate, recorder);
  EXPECT_TRUE(r.Finished()) << r.Message;
  EXPECT_EQ(store.St_clm(cqRain).Getx(0, 0, 0, 1995), 0.0f);
  EXPECT_EQ(store.NoPdks(), 2);
}

// A library of saved initial-condition sets held in memory.
struct FakeLibrary : TPdkVarsICLibrary {
  // Keys are full paths of the form "/library/<name>.pdkx", which FindPdkVarsIC builds from the
  // bare name.
  std::map<std::string, TPdkVars_IC> sets;  // by file name
  bool readable = true;
  // Mutable because the const lookup records each name it is asked for.
  mutable std::vector<std::string> asked;
  std::string FindPdkVarsIC(const std::string& name) const override {
    asked.push_back(name);
    return sets.count("/library/" + name + ".pdkx") ? "/library/" + name + ".pdkx" : "";
  }
  bool LoadPdkVarsIC(const std::string& fileName, TPdkVars_IC& ic) const override {
    // With readable false, a name that was found still fails to load; otherwise at() throws if the
    // name is not held.
    if (!readable) return false;
    ic = sets.at(fileName);
    return true;
  }
};

struct SavedStart : CutTrial {
  SavedStart(TDateTime first, TDateTime last) : CutTrial(first, last) {
    testing::Pasture(sim->Paddock(1), {testing::kRyegrass}, 1.0f);
    // A default-built TVDOptions replaces CutTrial's, so both soil components are back on.
    TVDOptions o;  // both soil components
    o.UseUserPdkVars_IC = true;
    o.UserPdkVars_IC_name = "Deep litter";
    sim->SetVDOptions(o);
    // The saved state of a fresh paddock, with far more litter than a pasture ever holds.
    sim->SetToday(first);
    // Init at the first day gives a fresh paddock's initial state, which is copied into the set
    // before its litter is raised.
    sim->Init();
    TPdkVars_IC ic;
    ic.WaterVars_IC = sim->Paddock(1).Water().GetVars_IC();
    ic.NuVars_IC = sim->Paddock(1).Nutrient().GetVars_IC();
    ic.NuVars_IC.WLitter[elC] = kLitter;
    library.sets["/library/Deep litter.pdkx"] = ic;
  }
  static constexpr float kLitter = 1.0f;  // kg C/m2
  FakeLibrary library;
};

TEST(RunControl, SavedInitialConditionsMustBeFoundAndRead) {
  SavedStart t(EncodeDate(1995, 1, 1), EncodeDate(1995, 1, 31));
  TVDOptions o = t.sim->VDOptions();
  o.UserPdkVars_IC_name = "Gone";
  t.sim->SetVDOptions(o);
  TRunResult r = t.Run(&t.library);
  EXPECT_EQ(r.Outcome, TRunOutcome::InitFileMissing);
  EXPECT_EQ(r.Message, "Can't find the initialisation file: \n\r\n\rGone");
  EXPECT_EQ(t.library.asked.back(), "Gone");
  // Without a library, even a held name cannot be found.
  EXPECT_EQ(t.Run(nullptr).Outcome, TRunOutcome::InitFileMissing);

  o.UserPdkVars_IC_name = "Deep litter";
  t.sim->SetVDOptions(o);
  t.library.readable = false;
  r = t.Run(&t.library);
  EXPECT_EQ(r.Outcome, TRunOutcome::InitFileUnreadable);
  // Once the name is found but cannot be loaded, the message carries the full path and the kind is
  // Error.
  EXPECT_EQ(r.Message, "Error opening file: \n\r\n\r/library/Deep litter.pdkx");
  EXPECT_EQ(r.Kind, TMessageKind::Error);
  // None of the three refused runs simulated a day.
  EXPECT_EQ(t.recorder.days, 0);
}

TEST(RunControl, SavedInitialConditionsStartTheRunAndReturnOnEveryAnniversary) {
  const TDateTime first = EncodeDate(1995, 3, 15), last = EncodeDate(1998, 3, 14);
  SavedStart t(first, last);
  TVDOptions o = t.sim->VDOptions();
  o.ResetUserPdkVars_IC = true;
  o.SimLoops = 2;
  t.sim->SetVDOptions(o);
  // The litter jumps back up only where the saved state is put back.
  std::vector<std::pair<int, TDateTime>> resets;  // loop, day
  float yesterday = 0.0f;
  t.recorder.AfterDay = [&] {
    const float litter = t.sim->Paddock(1).Nutrient().Vars().WLitter[elC];
    // Each loop is 1096 days (15 March 1995 to 14 March 1998), so any count past that is the
    // second loop.
    const int loop = t.recorder.days > static_cast<long long>(last - first) + 1 ? 2 : 1;
    if (t.recorder.days == 1)
      EXPECT_NEAR(litter, SavedStart::kLitter, 0.05f);  // started from the set
    else if (litter > yesterday + 0.3f)
      resets.emplace_back(loop, t.sim->Today());
    yesterday = litter;
  };
  ASSERT_TRUE(t.Run(&t.library).Finished());
  // The simulation still holds the saved set's litter after the run.
  EXPECT_EQ(t.sim->PdkVars_IC().NuVars_IC.WLitter[elC], SavedStart::kLitter);
  const std::vector<std::pair<int, TDateTime>> anniversaries = {{1, EncodeDate(1996, 3, 15)},
                                                                {1, EncodeDate(1997, 3, 15)},
                                                                {2, EncodeDate(1996, 3, 15)},
                                                                {2, EncodeDate(1997, 3, 15)}};
  // Only the 15 March anniversaries inside each loop appear, two per loop.
  EXPECT_EQ(resets, anniversaries);
}

// The resident size of this process's address space, in bytes.
std::size_t AddressSpace() {
  // Reads the first field of /proc/self/statm, the program's size in pages, and multiplies it by
  // the page size; it gives 0 if the file cannot be opened or read.
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A death test runs the body in a child process, so the address-space limit cannot reach the test
// runner.
TEST(RunControlDeathTest, AStoreThatCannotHaveItsMemorySaysSoAndHoldsNothing) {
  // In a child limited to 400 MB more than it has: a 30-paddock century needs about 1.9 GB.
  const auto run = [] {
    auto sim =
        testing::DairyRotation(std::vector<float>(kMaxPaddocks, 1.0f), std::vector<int>(kMaxAnimals, 10));
    testing::FillSeasonalClimate(sim->Climate(), EncodeDate(1901, 1, 1), EncodeDate(2000, 12, 31));
    sim->SetDates({EncodeDate(1901, 1, 1), EncodeDate(2000, 12, 31)});
    TStorage store;
    Recorder recorder;
    // 400u << 20 is 419,430,400 bytes above the child's present size; the hard limit is left
    // unlimited.
    const rlimit limit{AddressSpace() + (400u << 20), RLIM_INFINITY};
    // Each failed check exits with its own code, so the parent's failure shows which one broke.
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(10);
    const TRunResult r = TRunControl(*sim, store, nullptr).Run(ExcelClimate(), recorder);
    if (r.Outcome != TRunOutcome::InsufficientMemory || r.Message != msg::kInsufficientMemory) _exit(11);
    // After the failed run the store holds no bytes or paddocks and no day was simulated.
    if (store.Bytes() != 0 || store.NoPdks() != 0 || recorder.days != 0) _exit(12);
    // What the failed Init took came back: fifteen years (about 290 MB) fit under the same limit.
    sim->SetDates({EncodeDate(1986, 1, 1), EncodeDate(2000, 12, 31)});
    sim->SetImplementPaddock(1, true);
    // Stopping after three days keeps the run short; Stopped rather than InsufficientMemory shows
    // that the store's allocation succeeded.
    recorder.stopAfter = 3;
    if (TRunControl(*sim, store, nullptr).Run(ExcelClimate(), recorder).Outcome != TRunOutcome::Stopped)
      _exit(13);
    if (store.NoPdks() != kMaxPaddocks) _exit(14);
    // _exit leaves the child without running destructors or atexit handlers.
    _exit(0);
  };
  // The empty pattern accepts any stderr output, so only the exit code is checked.
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace veldra
