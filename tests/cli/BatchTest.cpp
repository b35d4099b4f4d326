/*
 * Tests the batch command from plan text to summary file. cli::ParsePlan turns CSV text into a
 * TPlan whose rows keep their spreadsheet row number, cells and a Problem string;
 * cli::ApplyPlanRow writes one row into a simulation, its run overrides and options, and
 * cli::InputHash shows whether the farm changed. The run tests write a plan with WritePlan, start
 * the built program through the CliWithLibrary fixture, and read back out/summary.csv with
 * SummaryRows or compare whole output folders with FilesUnder. A fault in the plan as a whole
 * makes ParsePlan return false, while a fault in one row only fills that row's Problem and is
 * reported against its row number.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "CliTestKit.hpp"
#include "ExampleFarms.hpp"
#include "cli/BatchPlan.hpp"
#include "cli/BatchRun.hpp"
#include "files/EvSimFileHandling.hpp"
#include "files/FileProps.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

using namespace testkit;
using cli::TPlan;

// Plans written by the run tests live in FDir, not in the examples folder, so their rows name the
// farm by this full path.
const fs::path kExamples = VELDRA_EXAMPLES_DIR;
const std::string kDairyFarm = (kExamples / "dairy_farm.mvsx").string();

// The summary's rows, each a map from its heading to its cell (cells hold no commas here).
std::vector<std::map<std::string, std::string>> SummaryRows(const fs::path& file) {
  // The first line is the header; every later line becomes one row keyed by those headings.
  std::istringstream in(Slurp(file));
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = Split(line);
  std::vector<std::map<std::string, std::string>> rows;
  while (std::getline(in, line)) {
    std::vector<std::string> cells = Split(line);
    // Pads short lines with empty cells so that at() finds every heading, and drops cells beyond
    // the header; "2" under "Row,Status" reads as Row "2", Status "".
    cells.resize(header.size());
    std::map<std::string, std::string> row;
    for (size_t c = 0; c < header.size(); ++c) row[header[c]] = cells[c];
    rows.push_back(row);
  }
  return rows;
}

// Every file under folder with its bytes, by path relative to folder.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
  // Keys are relative to folder, so two output folders with different names compare equal when
  // they hold the same files and bytes; folders themselves are left out.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = Slurp(e.path());
  return files;
}

// Adds plan writing to the fixture that provides a library folder through Library().
class CliBatch : public CliWithLibrary {
 protected:
  std::string WritePlan(const std::string& text, const std::string& name = "plan.csv") const {
    // Binary mode keeps each "\n" as written; writing the same name again replaces the earlier
    // plan.
    std::ofstream(FDir / name, std::ios::binary) << text;
    return (FDir / name).string();
  }
};

// ---- the plan ---------------------------------------------------------------------------------

TEST_F(CliBatch, EveryColumnChangesItsSettingOfTheSimulation) {
  // Made from built-in type 2 and saved in the library as "Stony", so the soil_water cell "stony"
  // below must resolve to this user set.
  TEvwater stony(2);  // "*Medium", saved as a user set of its own name
  stony.SetName("Stony");
  ASSERT_TRUE(SaveWaterFile((Library() / "Stony.hyx").string(), {}, stony));
  TVDFrmOptions options(kModelMilvane);
  // One plan column with one cell, and what must hold afterwards in the simulation or in the run
  // overrides; from, to, loops and climate land in the overrides, every other column in the
  // simulation.
  struct Case {
    const char* column;
    const char* cell;
    std::function<bool(const TEvsim&, const cli::TRunOverrides&)> holds;
  };
  // Worked numbers: stocking_rate 3.3 on 75 ha is 247.5 head, which gives 248; fertiliser cells
  // are scaled so that 55 becomes 0.0055 and 10 becomes 0.001; nutrient_removed 5 becomes 0.05;
  // the climate cell is resolved against the folder passed to ParsePlan.
  const Case cases[] = {
      {"from", "2001-02-03", [](auto&, auto& r) { return r.From == EncodeDate(2001, 2, 3); }},
      {"to", "2002-12-31", [](auto&, auto& r) { return r.To == EncodeDate(2002, 12, 31); }},
      {"loops", "3", [](auto&, auto& r) { return r.Loops == 3; }},
      {"climate", "temperate_dairy_dry_30y.txt",
       [](auto&, auto& r) { return r.Climate == (kExamples / "temperate_dairy_dry_30y.txt").string(); }},
      {"animals", "150", [](auto& s, auto&) { return s.NoAnimals_init(s.AnimalCategory(), 1) == 150; }},
      // 75 ha at 3.3 head/ha.
      {"stocking_rate", "3.3", [](auto& s, auto&) { return s.NoAnimals_init(s.AnimalCategory(), 1) == 248; }},
      {"fert3", "on", [](auto& s, auto&) { return s.Fertilizer(3).Params().Implement; }},
      {"fert1", "no", [](auto& s, auto&) { return !s.Fertilizer(1).Params().Implement; }},
      {"fert2_nh4", "55",
       [](auto& s, auto&) { return std::abs(s.Fertilizer(2).Params().Amount[csNH4] - 0.0055f) < 1e-7f; }},
      {"fert4_no3", "10",
       [](auto& s, auto&) { return std::abs(s.Fertilizer(4).Params().Amount[csNO3] - 0.001f) < 1e-8f; }},
      {"irrigation", "off", [](auto& s, auto&) { return !s.Irrigation(1).Params().Implement; }},
      {"irrig1_mm", "35", [](auto& s, auto&) { return s.Irrigation(1).Params().Amount == 35; }},
      {"soil_water", "heavy", [](auto& s, auto&) { return s.Paddock(7).Water().Name() == "*Heavy"; }},
      {"soil_water", "stony",
       [](auto& s, auto&) {
         // WaterType 0 with the saved name shows the paddock took the library set, not built-in
         // type 2 it was made from.
         return s.Paddock(2).Water().WaterType() == 0 && s.Paddock(2).Water().Name() == "Stony";
       }},
      {"soil_nutrients", "*High OM",
       [](auto& s, auto&) { return s.Paddock(1).Nutrient().Name() == "*High OM"; }},
      {"urine_patches", "false", [](auto& s, auto&) { return !s.VDOptions().IncludePatches; }},
      {"nutrient_removed", "5", [](auto& s, auto&) { return std::abs(s.NuRemoved() - 0.05f) < 1e-7f; }},
      {"n2o_co2e", "298", [](auto& s, auto&) { return s.GHGfactors().N2OtoCO2e == 298.0f; }},
  };
  // Each case parses a one-row plan such as "simulation,loops\ndairy_farm.mvsx,3\n" and applies it
  // to a fresh farm, so no case sees another's change.
  for (const Case& c : cases) {
    TPlan plan;
    std::string error;
    ASSERT_TRUE(cli::ParsePlan(std::string("simulation,") + c.column + "\ndairy_farm.mvsx," + c.cell + "\n",
                               kExamples.string(), options, plan, &error))
        << error;
    ASSERT_EQ(plan.Rows.size(), 1u);
    ASSERT_EQ(plan.Rows[0].Problem, "") << c.column;
    const std::unique_ptr<TEvsim> sim = examples::DairyFarm();
    const TClimateSource climate = examples::ExampleClimate();
    // Hashed before the row is applied, against the same fixed climate and options, so that a farm
    // change shows as a changed hash.
    const std::string before = cli::InputHash(*sim, climate, options);
    cli::TRunOverrides run;
    cli::TPlanTarget target{*sim, run, options};
    cli::ApplyPlanRow(plan.Rows[0], target);
    EXPECT_TRUE(c.holds(*sim, run)) << c.column << " = " << c.cell;
    // Run overrides leave the simulation as it is, so the hash is compared only for cases that set
    // none of them.
    const bool changesTheFarm = run.Climate.empty() && !run.From && !run.To && !run.Loops;
    if (changesTheFarm) {
      EXPECT_NE(cli::InputHash(*sim, climate, options), before) << c.column;
    }
  }
}

TEST_F(CliBatch, APlanFaultStopsThePlanAndARowFaultOnlyItsRow) {
  // Unterminated XML, so loading this water set fails; the "broken" cell below must report it by
  // file name.
  std::ofstream(Library() / "Broken.hyx") << "<Veldra Module=\"evWater\"><evWater>";
  const TVDFrmOptions options(kModelMilvane);
  // Each plan text with a part of the error it must give: no header, no simulation column, an
  // unknown heading, and two headings that both resolve to loops.
  const std::pair<const char*, const char*> planFaults[] = {
      {"", "no header row"},
      {"name,from\nx,2001-01-01\n", "no column \"simulation\""},
      {"simulation,stocking\ndairy_farm.mvsx,2\n", "\"stocking\""},
      {"simulation,Loops,loops (times)\ndairy_farm.mvsx,1,2\n", "twice: loops"},
  };
  for (const auto& [text, fault] : planFaults) {
    TPlan plan;
    std::string error;
    EXPECT_FALSE(cli::ParsePlan(text, kExamples.string(), options, plan, &error)) << text;
    EXPECT_NE(error.find(fault), std::string::npos) << error;
  }

  // Each line fills the five columns of the header below, except the last, which has a sixth cell.
  const std::pair<const char*, const char*> rowFaults[] = {
      {"missing.mvsx,,,,", "simulation: there is no file missing.mvsx"},
      {",,,,", "names no simulation file"},
      {"dairy_farm.mvsx,2019-02-30,,,", "from: '2019-02-30' is not a date"},
      {"dairy_farm.mvsx,,0,,", "loops: the value must be from 1 to 1000, not 0"},
      {"dairy_farm.mvsx,,2.5,,", "loops: '2.5' is not a whole number"},
      {"dairy_farm.mvsx,,,maybe,", "irrigation: 'maybe' is neither on nor off"},
      {"dairy_farm.mvsx,,,,Peat", "soil_water: there is no soil water set called Peat"},
      {"dairy_farm.mvsx,,,,broken", "Broken.hyx: "},
      {"dairy_farm.mvsx,,,,,", "more cells than the plan has columns"},
  };
  std::string text = "simulation,from,loops,irrigation,soil_water\n";
  for (const auto& row : rowFaults) text += std::string(row.first) + "\n";
  // A valid row with quoted cells, after all the faulty ones, shows that row faults neither stop
  // parsing nor spoil later rows.
  text += "\"dairy_farm.mvsx\",\"2019-01-01\",1,on,\"*Light\"\n";
  TPlan plan;
  std::string error;
  ASSERT_TRUE(cli::ParsePlan(text, kExamples.string(), options, plan, &error)) << error;
  ASSERT_EQ(plan.Rows.size(), std::size(rowFaults) + 1);
  for (size_t r = 0; r < std::size(rowFaults); ++r) {
    // The header is row 1, so plan row r is spreadsheet row r + 2.
    EXPECT_EQ(plan.Rows[r].Row, static_cast<int>(r) + 2) << "numbered as a spreadsheet numbers its rows";
    EXPECT_NE(plan.Rows[r].Problem.find(rowFaults[r].second), std::string::npos) << plan.Rows[r].Problem;
  }
  EXPECT_EQ(plan.Rows.back().Problem, "") << "quoted cells read as plain ones";
}

TEST_F(CliBatch, RowNumbersFollowTheSpreadsheetThroughBlankLinesAndQuotedLineBreaks) {
  const TVDFrmOptions options(kModelMilvane);
  TPlan plan;
  std::string error;
  // A byte-order mark, CRLF line ends, a quoted cell holding a line break and doubled quotes, and
  // a blank line; the last line has no line end.
  ASSERT_TRUE(cli::ParsePlan(
      "\xEF\xBB\xBFname,simulation\r\n\"two\nlines, and \"\"quotes\"\"\",dairy_farm.mvsx\r\n\r\n"
      "third,dairy_farm.mvsx",
      kExamples.string(), options, plan, &error))
      << error;
  ASSERT_EQ(plan.Rows.size(), 2u);
  EXPECT_EQ(plan.Header[0], "name") << "the byte-order mark is no part of the first heading";
  EXPECT_EQ(plan.Rows[0].Cells[0], "two\nlines, and \"quotes\"");
  EXPECT_EQ(plan.Rows[0].Row, 2);
  EXPECT_EQ(plan.Rows[1].Row, 5);
}

// ---- runs -------------------------------------------------------------------------------------

TEST_F(CliBatch, EachRowIsTheRunOfItsSettingsInPlanOrderAndFailuresAreReportedByRow) {
  const std::string period = ",2018-01-01,2019-12-31\n";
  // The trailing comments give each line's spreadsheet row; rows 2 and 6 have an empty loops cell.
  const std::string plan = WritePlan("simulation,from,to,loops\n" + kDairyFarm + period +  // 2
                                     "missing.mvsx" + period +                             // 3
                                     kDairyFarm + ",2018-01-01,2019-12-31,x\n" +           // 4
                                     kDairyFarm + ",1980-01-01,1980-12-31\n" +             // 5
                                     kDairyFarm + period);                                 // 6
  const Output o = Run("batch " + Quote(plan) + " --out " + Quote(Path("out")));
  // Exit code 1 when some rows fail; rows 3 and 4 fail when parsed, row 5 only when checked
  // against the climate, whose data start in 1990.
  EXPECT_EQ(o.code, 1) << o.err;
  for (const char* line : {"Plan row 3: simulation: there is no file", "Plan row 4: loops:",
                           "Plan row 5: Invalid dates.  Climate data are from 1990 to 2019"})
    EXPECT_NE(o.err.find(line), std::string::npos) << o.err;

  const auto rows = SummaryRows(FDir / "out" / "summary.csv");
  ASSERT_EQ(rows.size(), 5u);
  // Rows with a parse problem are "not run"; row 5 passed parsing and is "failed".
  const char* statuses[] = {"done", "not run", "not run", "failed", "done"};
  for (size_t r = 0; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].at("Row"), std::to_string(r + 2));
    EXPECT_EQ(rows[r].at("Status"), statuses[r]);
  }
  // A 16-character hash, equal for rows 2 and 6 because they hold the same settings.
  EXPECT_EQ(rows[0].at("Input hash").size(), 16u);
  EXPECT_EQ(rows[0].at("Input hash"), rows[4].at("Input hash")) << "the same settings, the same hash";
  EXPECT_EQ(rows[3].at("Input hash").size(), 16u) << "a run that fails its checks still has its inputs";
  EXPECT_EQ(rows[0].at("Period"), "2018-01-01 to 2019-12-31");
  EXPECT_EQ(rows[0].at("Complete years"), "2");

  // The row holds the mean line of `veldra run`'s summary of the same run, figure for figure.
  const Output single = Run("run " + Quote(kDairyFarm) + " --from 2018-01-01 --to 2019-12-31");
  ASSERT_EQ(single.code, 0) << single.err;
  // The text after "Mean" is read as whitespace-separated values in the order of figures, so each
  // figure must match its column in both rows exactly as printed.
  std::istringstream mean(Field(single.out, "Mean"));
  const char* figures[] = {"Grown (t DM/ha)", "Eaten (t DM/ha)",     "Cut (t DM/ha)",   "Milk (L/cow)",
                           "Milk (L/ha)",     "N leached (kg N/ha)", "N2O-N (kg N/ha)", "CH4-C (kg C/ha)",
                           "CO2e (t/ha)",     "Rain (mm)",           "Irrigation (mm)", "ET (mm)",
                           "Drainage (mm)",   "Runoff (mm)"};
  for (const char* f : figures) {
    std::string value;
    mean >> value;
    EXPECT_EQ(rows[0].at(f), value) << f;
    EXPECT_EQ(rows[4].at(f), value) << f;
  }
}

TEST_F(CliBatch, WorkersAndMpiRanksWriteTheBytesOfTheSingleRun) {
  // Four rows differing only in stocking rate, over one year each.
  std::string text = "simulation,from,to,stocking_rate\n";
  for (const char* rate : {"2", "2.5", "3", "3.5"})
    text += kDairyFarm + ",2019-01-01,2019-12-31," + rate + "\n";
  const std::string plan = WritePlan(text);
  // One worker with --csv gives the reference output, including a daily folder per row.
  const Output one = Run("batch " + Quote(plan) + " --csv --workers 1 --out " + Quote(Path("one")));
  ASSERT_EQ(one.code, 0) << one.err;
  const auto expected = FilesUnder(FDir / "one");
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir / "one" / "daily"), fs::directory_iterator()), 4)
      << "a folder of daily series per run";

  // A repeat with one worker and a run with two workers, then MPI runs with two and three ranks,
  // must all write byte-identical folders, so nothing in the output may depend on which worker
  // finishes first.
  std::vector<std::pair<std::string, std::string>> runs = {
      {"again", "batch " + Quote(plan) + " --csv --workers 1 --out "},
      {"two", "batch " + Quote(plan) + " --csv --workers 2 --out "},
  };
#ifdef VELDRA_MPI
  // Run as root (as CI does), on more ranks than this machine has cores.
  const std::string mpirun = "mpirun --allow-run-as-root --oversubscribe -np ";
  runs.push_back({"np2", mpirun + "2 " + Quote(VELDRA_EXE) + " batch " + Quote(plan) + " --csv --out "});
  runs.push_back({"np3", mpirun + "3 " + Quote(VELDRA_EXE) + " batch " + Quote(plan) + " --csv --out "});
#endif
  for (const auto& [name, command] : runs) {
    const std::string cmd = command + Quote(Path(name));
    // Names beginning "np" hold a whole mpirun command line and go through the shell; the others
    // are arguments to the program.
    const Output o = name.rfind("np", 0) == 0 ? Shell(cmd) : Run(cmd);
    ASSERT_EQ(o.code, 0) << name << ": " << o.err;
    EXPECT_TRUE(FilesUnder(FDir / name) == expected) << name << " wrote other files or other bytes";
  }
}

TEST_F(CliBatch, TheExamplePlanRunsEveryFarmOnBothClimates) {
  // The example plan over its last two years, its files named from the examples folder.
  std::istringstream in(Slurp(kExamples / "dairy_plan.csv"));
  std::string line, text;
  std::getline(in, line);
  text = line + ",from,to\n";
  while (std::getline(in, line)) {
    std::vector<std::string> cells = Split(line);
    cells[1] = (kExamples / cells[1]).string();
    cells[2] = (kExamples / cells[2]).string();
    // Each row gains the two period cells after its own cells, limiting every run to 2018 and
    // 2019.
    for (const std::string& c : cells) text += c + ",";
    text += "2018-01-01,2019-12-31\n";
  }
  const Output o = Run("batch " + Quote(WritePlan(text)) + " --out " + Quote(Path("out")));
  ASSERT_EQ(o.code, 0) << o.err;
  const auto rows = SummaryRows(FDir / "out" / "summary.csv");
  ASSERT_EQ(rows.size(), 12u);
  std::set<std::string> hashes;
  for (size_t r = 0; r < 6; ++r) {
    // Rows 0 to 5 pair with rows 6 to 11: the same farm on the wetter and on the drier climate.
    const auto &wet = rows[r], &dry = rows[r + 6];
    EXPECT_EQ(wet.at("Status"), "done");
    EXPECT_EQ(dry.at("Status"), "done");
    // The dry climate's rain must be under 80% of the wet one's for the same farm.
    EXPECT_LT(std::stod(dry.at("Rain (mm)")), 0.8 * std::stod(wet.at("Rain (mm)"))) << "row " << r + 2;
    hashes.insert(wet.at("Input hash"));
    hashes.insert(dry.at("Input hash"));
  }
  // The climate is part of the input hash, so each of the 12 rows hashes differently.
  EXPECT_EQ(hashes.size(), 12u) << "every row runs a farm of its own";
  // More cows on the same farm eat more of its pasture.
  EXPECT_LT(std::stod(rows[0].at("Eaten (t DM/ha)")), std::stod(rows[4].at("Eaten (t DM/ha)")));
}

// Ctrl+C on one machine; under mpirun (which ends a job on Ctrl+C) SIGUSR1, which it passes on.
TEST_F(CliBatch, AStopKeepsTheFinishedRowsAndMarksTheOthers) {
  // Four identical rows, so the stop can come after the first run finishes and before all are
  // done.
  std::string text = "simulation\n";
  for (int r = 0; r < 4; ++r) text += kDairyFarm + "\n";
  const std::string plan = WritePlan(text);
  struct Case {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    int signal;
  };
  // Each case gives the process to start, its arguments and the signal that stops it.
  std::vector<Case> cases = {
      {"one", VELDRA_EXE, {"batch", plan, "--workers", "1", "--out", Path("one")}, SIGINT},
  };
#ifdef VELDRA_MPI
  cases.push_back({"np2",
                   "mpirun",
                   {"--allow-run-as-root", "--oversubscribe", "-np", "2", VELDRA_EXE, "batch", plan,
                    "--workers", "1", "--out", Path("np2")},
                   SIGUSR1});
#endif
  for (const Case& c : cases) {
    // Start's error output is polled from this file, so a previous case's text must not satisfy
    // the wait below.
    fs::remove(FDir / "stderr.txt");  // the last case's lines are not this one's
    const pid_t pid = Start(c.args, FDir, c.program);
    ASSERT_GT(pid, 0);
    // Polls every 20 ms until the first run is reported finished, or for at most 300 s, then sends
    // the signal either way.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (Slurp(FDir / "stderr.txt").find("Runs: 1 of") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(kill(pid, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Exiting normally shows the program caught the signal and wrote its summary before ending.
    ASSERT_TRUE(WIFEXITED(status)) << c.name << ": the program ends by itself, not killed by the signal";
    // 130 is the shell's code for an interrupt (128 + SIGINT), also used when mpirun passes
    // SIGUSR1.
    EXPECT_EQ(WEXITSTATUS(status), 130) << c.name;
    const auto rows = SummaryRows(FDir / c.name / "summary.csv");
    ASSERT_EQ(rows.size(), 4u) << c.name;
    EXPECT_EQ(rows[0].at("Status"), "done") << c.name;
    EXPECT_NE(rows[0].at("Grown (t DM/ha)"), "");
    int stopped = 0;
    // Every row is either done with its figures or stopped with an empty figure, and at least one
    // row must be stopped.
    for (const auto& row : rows) {
      const bool done = row.at("Status") == "done";
      EXPECT_TRUE(done || row.at("Status") == "stopped") << c.name;
      EXPECT_EQ(row.at("Grown (t DM/ha)").empty(), !done) << c.name;
      stopped += !done;
    }
    EXPECT_GE(stopped, 1) << c.name << ": the rows not finished at the stop are marked";
  }
}

}  // namespace
}  // namespace veldra
