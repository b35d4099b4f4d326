// "veldra run", as a user runs it: the example farms from any folder, the summary and the CSV
// files tied to the climate file and to each other, the options, failures with exit code 2,
// and Ctrl+C, which stops the run with exit code 130 and writes nothing.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <thread>

#include "CliTestKit.hpp"
#include "cli/RunProgress.hpp"
#include "messages/Messages.hpp"

namespace veldra {
namespace {

using namespace testkit;

const fs::path kExamples = VELDRA_EXAMPLES_DIR;
const std::string kDairyFarm = (kExamples / "dairy_farm.mvsx").string();
const std::string kCuttingTrial = (kExamples / "cutting_trial.mvsx").string();
// The climate the example files use unless --climate is given; the summary's Climate: line must
// name it and the daily rain is checked against it.
const std::string kExampleClimate = (kExamples / "temperate_dairy_30y.txt").string();

// A CSV file as rows of fields (no quoted field holds a comma in the rows checked here).
struct Table {
  // Split from the file's first line with Headings, so a quoted heading that holds a comma stays
  // one field.
  std::vector<std::string> headings;
  // Each data line split at every comma by Split, with no handling of quotes.
  std::vector<std::vector<std::string>> rows;

  // Searches the headings in order and returns the first match; a missing heading records a test
  // failure and falls back to column 0, so the lookup stays in range.
  int Column(const std::string& heading) const {
    for (size_t c = 0; c < headings.size(); ++c)
      if (headings[c] == heading) return static_cast<int>(c);
    ADD_FAILURE() << "no column " << heading;
    return 0;
  }
  // The row index is not checked, and std::stod throws on a cell that does not start with a
  // number.
  double At(size_t row, const std::string& heading) const { return std::stod(rows[row][Column(heading)]); }
};

// Splits a heading row, keeping quoted fields whole (without their quotes).
std::vector<std::string> Headings(const std::string& line) {
  // Starts with one empty field, so an empty line yields one empty heading. Each quote toggles
  // quoting and is dropped, and only an unquoted comma opens a new field: Date,"Soil organic C,
  // 0-10 cm (% of soil)" gives two headings.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

Table ReadCsv(const fs::path& file) {
  std::istringstream in(Slurp(file));
  Table t;
  std::string line;
  // The first line holds the headings; an empty file gives a single empty heading and no rows.
  std::getline(in, line);
  t.headings = Headings(line);
  while (std::getline(in, line)) t.rows.push_back(Split(line));
  return t;
}

// The rain of each day of a SILO file, by its date YYYY-MM-DD (field 8 of a data line).
std::map<std::string, double> SiloRain(const std::string& file) {
  std::map<std::string, double> rain;
  std::istringstream in(Slurp(file));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    // Skips any line with fewer than 14 blank-separated words or whose first word is not eight
    // digits, which passes over the file's heading lines.
    if (f.size() < 14 || f[0].size() != 8 || f[0].find_first_not_of("0123456789") != std::string::npos)
      continue;
    // The eight-digit date 19900101 becomes the key 1990-01-01, the form the CSV files and the
    // summary use.
    rain[f[0].substr(0, 4) + "-" + f[0].substr(4, 2) + "-" + f[0].substr(6, 2)] = std::stod(f[7]);
  }
  return rain;
}

// The cells of the summary's row for a year (or "Mean") in the first table (the farm's).
std::vector<std::string> SummaryRow(const std::string& summary, const std::string& label) {
  // Splits each line at blanks and returns the first whose first word is the label, so a year or
  // "Mean" is found in the farm table, which comes before the paddock table.
  std::istringstream in(summary);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> cells;
    for (std::string w; words >> w;) cells.push_back(w);
    if (!cells.empty() && cells[0] == label) return cells;
  }
  // Records a failure and returns an empty row.
  ADD_FAILURE() << "no summary row " << label;
  return {};
}

// The farm table's columns, in order after the year: grown, eaten, cut, then (with animals)
// milk per cow and per ha, then N leached, N2O-N, CH4-C, CO2e, rain, irrigation, ET,
// drainage, runoff.
enum CuttingTrialColumn { cGrown = 1, cEaten, cCut, cNLeached, cN2O, cCH4, cCO2e, cRain, cIrrigation, cET };

// Runs with the program's library folder already made, so a test can check that nothing was stored
// in it.
class CliRun : public CliWithLibrary {
 protected:
  // File names only, in directory order.
  std::vector<std::string> LibraryFiles() const {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(Library())) files.push_back(e.path().filename().string());
    return files;
  }
};

// The working folder is the test's own and not the examples', so the climate named by the example
// file must still be found and printed as its full path.
TEST_F(CliRun, RunsTheExampleDairyFarmFromAnyFolder) {
  const Output o = Run("run " + Quote(kDairyFarm) + " --from 2018-01-01 --to 2019-12-31", FDir.string());
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(Field(o.out, "Climate:"), kExampleClimate);
  // 2018-01-01 to 2019-12-31 counts as two complete calendar years.
  EXPECT_EQ(Field(o.out, "Period:"), "2018-01-01 to 2019-12-31, 2 complete years");
  EXPECT_EQ(Field(o.out, "Farm:"), "10 paddocks, 75.0 ha, 200 animals at the start");
  EXPECT_NE(o.out.find("Whole farm, per calendar year\n"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("Paddocks, mean of the complete years\n"), std::string::npos) << o.out;
  // 15 cells: the year, then grown, eaten, cut, milk per cow and per ha, N leached, N2O-N, CH4-C,
  // CO2e, rain, irrigation, ET, drainage and runoff.
  EXPECT_EQ(SummaryRow(o.out, "2018").size(), 15u) << "the year and 14 figures";
  EXPECT_EQ(SummaryRow(o.out, "Mean").size(), 15u);
  // The label "10" can only match the paddock table, since the farm table's rows start with
  // four-digit years or "Mean".
  EXPECT_EQ(SummaryRow(o.out, "10").size(), 13u) << "paddock 10: number, area and 11 figures";
  // Standard error is no terminal here: one line per new percentage, ending at 100.
  EXPECT_EQ(o.err.substr(0, 3), "0%\n") << o.err;
  EXPECT_EQ(o.err.substr(o.err.size() - 5), "100%\n") << o.err;
  // The examples use built-in sets only, so the run must not store anything in the library.
  EXPECT_TRUE(LibraryFiles().empty()) << "the examples use built-in sets only";
}

// The relative "out" folder is made in the working folder, which is the test's own.
TEST_F(CliRun, SummaryAndCsvFilesAreTheStoredSeriesOfTheClimateAndTheModel) {
  const Output o =
      Run("run " + Quote(kCuttingTrial) + " --from 2016-01-01 --to 2019-12-31 --csv out", FDir.string());
  ASSERT_EQ(o.code, 0) << o.err;
  const fs::path out = FDir / "out";
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(out)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files,
            (std::vector<std::string>{"climate.csv", "farm.csv", "layers_ammonium.csv", "layers_nitrate.csv",
                                      "layers_soil_water_content.csv", "paddock_01.csv"}))
      << "no stock on a cutting trial, no urine-patch layers without patches";

  const Table climate = ReadCsv(out / "climate.csv");
  const Table farm = ReadCsv(out / "farm.csv");
  // 1461 days are 2016 to 2019, three years of 365 days and the leap year 2016 of 366.
  ASSERT_EQ(climate.rows.size(), 1461u);
  ASSERT_EQ(farm.rows.size(), 1461u);
  EXPECT_EQ(climate.headings[0], "Date");
  EXPECT_EQ(climate.rows.front()[0], "2016-01-01");
  EXPECT_EQ(farm.rows.back()[0], "2019-12-31");
  // One column for the date and 178 for the stored paddock quantities; every row must have the
  // same count.
  EXPECT_EQ(farm.headings.size(), 179u) << "the date and every stored paddock quantity";
  for (const auto& row : farm.rows) ASSERT_EQ(row.size(), farm.headings.size());
  // With a single paddock the farm's area-weighted mean is that paddock's series, so the rows
  // match exactly.
  EXPECT_EQ(ReadCsv(out / "paddock_01.csv").rows, farm.rows) << "one paddock is the whole farm";
  // This heading holds a comma, which is why Headings keeps quoted fields whole.
  EXPECT_NE(Slurp(out / "farm.csv").find(",\"Soil organic C, 0-10 cm (% of soil)\","), std::string::npos);

  // Rain is the climate file's, day by day; the summary's annual figures are the sums of the
  // daily series.
  const std::map<std::string, double> rain = SiloRain(kExampleClimate);
  // Sums of the daily series by calendar year, compared below with the summary's printed annual
  // figures.
  std::map<std::string, double> yearRain, yearGrowth, yearCut, yearET;
  for (size_t r = 0; r < climate.rows.size(); ++r) {
    const std::string& date = climate.rows[r][0];
    // The climate CSV's rain must equal the climate file's for every date in the run.
    ASSERT_NEAR(climate.At(r, "Rain (mm/day)"), rain.at(date), 1e-4) << date;
    const std::string year = date.substr(0, 4);
    yearRain[year] += climate.At(r, "Rain (mm/day)");
    yearGrowth[year] += farm.At(r, "Net positive growth rate (kg DM/ha/day)");
    yearCut[year] += farm.At(r, "Yield cut (t DM/ha)");
    yearET[year] += farm.At(r, "Evapotranspiration (mm/day)");
  }
  for (const auto& [year, sum] : yearRain) {
    SCOPED_TRACE(year);
    const std::vector<std::string> row = SummaryRow(o.out, year);
    // With no stock the two milk columns are absent, which is why the column numbers after cCut
    // run on with no gap for milk.
    ASSERT_EQ(row.size(), 13u) << "the year and 12 figures: no milk without stock";
    // The tolerances allow for the summary's rounding: 0.5 mm for rain and ET, 0.005 t/ha for
    // growth and cut.
    EXPECT_NEAR(std::stod(row[cRain]), sum, 0.5);
    // Daily growth is in kg DM/ha, so the year's sum is divided by 1000 to compare with the
    // summary's t/ha.
    EXPECT_NEAR(std::stod(row[cGrown]), yearGrowth[year] / 1000.0, 0.005);
    EXPECT_NEAR(std::stod(row[cCut]), yearCut[year], 0.005);
    EXPECT_NEAR(std::stod(row[cET]), yearET[year], 0.5);
    EXPECT_GT(std::stod(row[cCut]), 3.0) << "twelve cuts a year";
  }
  const std::vector<std::string> mean = SummaryRow(o.out, "Mean");
  double grown = 0.0;
  // The mean of the four complete years: each year's sum in t/ha divided by 4.
  for (const auto& [year, sum] : yearGrowth) grown += sum / 1000.0 / 4.0;
  EXPECT_NEAR(std::stod(mean[cGrown]), grown, 0.01);

  const Table water = ReadCsv(out / "layers_soil_water_content.csv");
  EXPECT_EQ(water.headings[1], "Soil water content, layer 1 (m3/m3)");
  // A water content above 0.05 m3/m3 shows the layer series holds real values and not zeros.
  EXPECT_GT(water.At(0, "Soil water content, layer 1 (m3/m3)"), 0.05);
}

// Two months of the dairy farm, so every per-paddock, per-herd and urine-patch file is written but
// the run stays short.
TEST_F(CliRun, TheDairyFarmsCsvFilesHoldEveryPaddockAndHerdAndTheFarmIsTheirAreaWeightedMean) {
  const Output o =
      Run("run " + Quote(kDairyFarm) + " --from 2019-11-01 --to 2019-12-31 --csv " + Quote(Path("out")));
  ASSERT_EQ(o.code, 0) << o.err;
  for (const char* file : {"farm.csv", "animals.csv", "animal_01.csv", "climate.csv", "paddock_10.csv",
                           "layers_nitrate_urine_patches.csv", "layers_ammonium_background_soil.csv"})
    EXPECT_TRUE(fs::exists(FDir / "out" / file)) << file;
  // The farm has ten paddocks, so no file is written for an eleventh.
  EXPECT_FALSE(fs::exists(FDir / "out" / "paddock_11.csv"));
  // The ten paddock areas in order; they add up to 75.0 ha, the farm area used as the divisor
  // below.
  const float areas[] = {6.5f, 7.0f, 7.5f, 8.0f, 7.0f, 8.5f, 7.5f, 6.0f, 8.0f, 9.0f};
  const Table farm = ReadCsv(FDir / "out" / "farm.csv");
  const std::string q = "Shoot dry weight (t DM/ha)";
  double weighted = 0.0;
  for (int pdk = 1; pdk <= 10; ++pdk) {
    // Numbers below 10 get a leading zero: paddock 1 is paddock_01.csv, paddock 10 is
    // paddock_10.csv.
    const Table paddock = ReadCsv(
        FDir / "out" / ("paddock_" + std::string(pdk < 10 ? "0" : "") + std::to_string(pdk) + ".csv"));
    // Row 60 is the 61st day from 2019-11-01, which is 2019-12-31, the run's last day.
    weighted += paddock.At(60, q) * areas[pdk - 1] / 75.0;
  }
  // The tolerance is relative, one part in 100000 of the expected value.
  EXPECT_NEAR(farm.At(60, q), weighted, 1e-5 * weighted);
  // The herd's first day holds the 200 animals the farm starts with.
  EXPECT_EQ(ReadCsv(FDir / "out" / "animal_01.csv").At(0, "Number of animals (head)"), 200.0);
}

// Writes two runs with the same arguments to separate folders and compares every file byte for
// byte.
TEST_F(CliRun, TheSameRunTwiceWritesTheSameBytes) {
  const std::string args = "run " + Quote(kCuttingTrial) + " --from 2018-06-01 --to 2019-12-31 --csv ";
  ASSERT_EQ(Run(args + Quote(Path("a"))).code, 0);
  ASSERT_EQ(Run(args + Quote(Path("b"))).code, 0);
  size_t compared = 0;
  for (const auto& e : fs::directory_iterator(FDir / "a")) {
    EXPECT_EQ(Slurp(e.path()), Slurp(FDir / "b" / e.path().filename())) << e.path().filename();
    ++compared;
  }
  // Six files, the same set the cutting trial writes in the test above.
  EXPECT_EQ(compared, 6u);
}

// --from, --to, --loops and --climate replace the file's settings; the saved name holds a space,
// so it must reach the program quoted.
TEST_F(CliRun, OptionsOverrideTheFileAndSaveTheSimulationAsRun) {
  const Output o =
      Run("run " + Quote(kCuttingTrial) + " --from 1990-01-01 --to 1991-12-31 --loops 2 --climate " +
          Quote(kDalby) + " --save " + Quote(Path("as run.mvsx")));
  ASSERT_EQ(o.code, 0) << o.err;
  // The program prints the climate path in its normalised form.
  EXPECT_EQ(Field(o.out, "Climate:"), fs::path(kDalby).lexically_normal().string());
  EXPECT_EQ(Field(o.out, "Period:"),
            "1990-01-01 to 1991-12-31, 2 complete years (results of the last of 2 loops)");
  const std::map<std::string, double> dalby = SiloRain(kDalby);
  double rain1990 = 0.0;
  // rfind with position 0 tests whether the date starts with 1990.
  for (const auto& [date, mm] : dalby)
    if (date.rfind("1990", 0) == 0) rain1990 += mm;
  EXPECT_NEAR(std::stod(SummaryRow(o.out, "1990")[cRain]), rain1990, 0.5);
  EXPECT_NE(o.err.find("Simulation saved: " + Path("as run.mvsx")), std::string::npos) << o.err;

  // The saved simulation runs as this one did, from wherever it was saved.
  const Output again = Run("run " + Quote(Path("as run.mvsx")));
  ASSERT_EQ(again.code, 0) << again.err;
  // Everything from the Climate: line on must match; lines before it are not compared.
  EXPECT_EQ(again.out.substr(again.out.find("\nClimate:")), o.out.substr(o.out.find("\nClimate:")));
}

TEST_F(CliRun, AnExcelClimateIsReadWithTheDefaultMapping) {
  const Output o = Run("run " + Quote(kCuttingTrial) + " --from 1990-01-01 --to 1990-12-31 --climate " +
                       Quote(kDalbyWorkbook));
  ASSERT_EQ(o.code, 0) << o.err;
  // A workbook climate is named with the worksheet it was read from.
  EXPECT_EQ(Field(o.out, "Climate:"),
            fs::path(kDalbyWorkbook).lexically_normal().string() + " (worksheet Site)");
  double rain1990 = 0.0;
  for (const auto& [date, mm] : SiloRain(kDalby))
    if (date.rfind("1990", 0) == 0) rain1990 += mm;
  EXPECT_NEAR(std::stod(SummaryRow(o.out, "1990")[cRain]), rain1990, 0.5)
      << "the workbook holds Dalby's record";
}

TEST_F(CliRun, FailuresPrintTheirMessageAndExitWithCodeTwo) {
  const std::string good = Slurp(kDairyFarm);
  // Replaces only the first occurrence; when the text is not found it records a failure and
  // returns the good file unchanged.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  // Ten thousand nested elements, which must be refused with the too-deep message.
  std::string deep = "<Veldra><Evsim>";
  for (int k = 0; k < 10000; ++k) deep += "<e>";
  for (int k = 0; k < 10000; ++k) deep += "</e>";
  deep += "</Evsim></Veldra>";
  const std::map<std::string, std::string> files = {
      {"text.mvsx", "just text\n"},
      {"text.xlsx", "not a workbook\n"},
      {"plant.mvsx", "<Veldra Module=\"evPlant\"><evPlant/></Veldra>"},
      {"truncated.mvsx", good.substr(0, good.size() / 3)},
      {"number.mvsx",
       replaced("<tau Type=\"Single\">0.730000019073486</tau>", "<tau Type=\"Single\">0.7.3</tau>")},
      {"count.mvsx", replaced("<CutDateCount Type=\"Integer\">0</CutDateCount>",
                              "<CutDateCount Type=\"Integer\">2</CutDateCount>")},
      {"paddock.mvsx",
       replaced(
           "<CutDateCount Type=\"Integer\">0</CutDateCount>\n      <Residual "
           "Type=\"Single\">0.0450000017881393</Residual>\n"
           "      <CutDate Type=\"Integer array\"></CutDate>\n      <PdkNo_cut Type=\"Integer "
           "array\"></PdkNo_cut>",
           "<CutDateCount Type=\"Integer\">1</CutDateCount><CutDate Type=\"Integer array\">40000; </CutDate>"
           "<PdkNo_cut Type=\"Integer array\">0; </PdkNo_cut>")},
      {"deep.mvsx", deep},
  };
  // Each broken file is written into the test's folder before any case runs.
  for (const auto& [name, text] : files) std::ofstream(Path(name), std::ios::binary) << text;
  struct Case {
    std::string args, message;
  };
  const std::string problem = "There is a problem with file:\n\n";
  // Each case pairs the arguments with text that must appear in standard error.
  const Case cases[] = {
      {"run " + Quote(Path("missing.mvsx")), problem + Path("missing.mvsx") + "\nthe file cannot be opened"},
      {"run " + Quote(Path("text.mvsx")), std::string(msg::kXmlMalformed)},
      {"run " + Quote(Path("plant.mvsx")), std::string(msg::kNotASimulationFile)},
      {"run " + Quote(Path("truncated.mvsx")), std::string(msg::kXmlMalformed)},
      {"run " + Quote(Path("number.mvsx")), "tau: not a number: \"0.7.3\""},
      {"run " + Quote(Path("count.mvsx")), "CutDate: the list holds fewer values than its count"},
      {"run " + Quote(Path("paddock.mvsx")), "PdkNo_cut: not a paddock number (1 to 30): 0"},
      {"run " + Quote(Path("deep.mvsx")), std::string(msg::kXmlTooDeep)},
      {"run " + Quote(kDairyFarm) + " --from 1985-01-01",
       "Invalid dates.  Climate data are from 1990 to 2019"},
      {"run " + Quote(kDairyFarm) + " --from 2019-01-01 --to 2018-01-01", std::string(msg::kEndBeforeStart)},
      {"run " + Quote(kDairyFarm) + " --climate " + Quote(Path("nowhere.txt")),
       "Unable to locate the file:\n\n" + Path("nowhere.txt")},
      {"run " + Quote(kDairyFarm) + " --climate " + Quote(Path("text.mvsx")),
       std::string(msg::kClimateFileProblem)},
      {"run " + Quote(kDairyFarm) + " --climate " + Quote(Path("text.xlsx")),
       "Unable to open: " + Path("text.xlsx")},
      {"run " + Quote(kDairyFarm) + " --from 2019-02-30", "not a date written YYYY-MM-DD"},
      {"run " + Quote(kDairyFarm) + " --loops 0", "--loops"},
      {"run " + Quote(kDairyFarm) + " --graphs g --layout Nope",
       "There is no summary layout named Nope; the layouts are \"Cut trial\""},
      {"run " + Quote(kDairyFarm) + " --graphs g --graph 5 --graph 999",
       "There is no result graph numbered 999"},
      {"run " + Quote(kDairyFarm) + " --graphs g --size 50x600", "--size"},
      {"run " + Quote(kDairyFarm) + " --graphs g --format gif", "--format"},
      {"run", "FILE is required"},
  };
  // Every failure must exit with code 2, print its message on standard error and print nothing on
  // standard output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Output o = Run(c.args);
    EXPECT_EQ(o.code, 2);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
  // No failure may leave anything in the library.
  EXPECT_TRUE(LibraryFiles().empty());
}

TEST_F(CliRun, GraphsOfTheLayoutOrOfTheCatalogueAreDrawnIntoFilesNamedAfterTheirTitles) {
  const Output layout =
      Run("run " + Quote(kCuttingTrial) + " --from 2018-01-01 --graphs " + Quote(Path("layout")));
  ASSERT_EQ(layout.code, 0) << layout.err;
  // The layout's count is reported on standard error along with the folder.
  EXPECT_NE(layout.err.find("9 graphs drawn in "), std::string::npos) << layout.err;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Path("layout"))) {
    names.push_back(e.path().filename().string());
    // The eight bytes every PNG file starts with.
    EXPECT_EQ(Slurp(e.path()).substr(0, 8), "\x89PNG\r\n\x1a\n") << e.path();
  }
  std::sort(names.begin(), names.end());
  // "Cut trial": graphs 5, 6, 0 / 114, 111, 102 / 101, 100, 112.
  const std::vector<std::string> cutTrial = {"Annual cut yield.png",
                                             "Annual drainage.png",
                                             "Annual evapotranspiration.png",
                                             "Daily drainage.png",
                                             "Daily evapotranspiration.png",
                                             "Daily runoff.png",
                                             "Monthly cut growth rate.png",
                                             "Monthly evapotranspiration.png",
                                             "Net growth rate.png"};
  EXPECT_EQ(names, cutTrial);

  const Output one = Run("run " + Quote(kCuttingTrial) + " --from 2018-01-01 --graphs " + Quote(Path("one")) +
                         " --graph 0 --format SVG --size 400x300");
  ASSERT_EQ(one.code, 0) << one.err;
  const std::string svg = Slurp(Path("one") + "/Annual cut yield.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("width=\"400"), std::string::npos) << svg.substr(0, 400);
  // Only the one graph asked for is drawn.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("one")), fs::directory_iterator()), 1);
}

TEST_F(CliRun, CtrlCStopsTheRunCleanlyAndWritesNothing) {
  // Started without the shell, its output going to files in the test's folder that are read while
  // it runs.
  const pid_t pid = Start({"run", kDairyFarm, "--csv", Path("out"), "--save", Path("saved.mvsx")}, FDir);
  ASSERT_GT(pid, 0);
  // Interrupted once the run is under way.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // Polls standard error every 20 ms for up to 120 s until progress reaches 3%; when the deadline
  // passes the signal is sent anyway.
  while (Slurp(FDir / "stderr.txt").find("3%") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(kill(pid, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The program must catch the interrupt and exit with a code of its own, not die from the signal.
  ASSERT_TRUE(WIFEXITED(status)) << "the program ends by itself, not killed by the signal";
  EXPECT_EQ(WEXITSTATUS(status), 130);
  const std::string err = Slurp(FDir / "stderr.txt");
  EXPECT_EQ(err.substr(err.size() - std::string("Simulation stopped\n").size()), "Simulation stopped\n")
      << err;
  EXPECT_EQ(Slurp(FDir / "stdout.txt"), "");
  // Neither the CSV folder nor the saved simulation may exist after an interrupted run.
  EXPECT_FALSE(fs::exists(FDir / "out"));
  EXPECT_FALSE(fs::exists(FDir / "saved.mvsx"));
}

TEST(RunProgress, DrawsABarOnATerminalAndPlainLinesElsewhere) {
  std::ostringstream terminal, log;
  {
    // The block ends before the checks so both objects are destroyed first, and the bar's
    // destructor writes its final clearing.
    cli::RunProgress bar(terminal, true), lines(log, false);
    for (cli::RunProgress* p : {&bar, &lines}) {
      p->Progress(0);
      p->Year(1990);
      p->Progress(50);
      // A repeated percentage writes nothing new, so each plain line appears once.
      p->Progress(50);
      p->Year(2005);
      p->Progress(100);
    }
  }
  EXPECT_EQ(log.str(), "0%\n50%\n100%\n");
  const std::string t = terminal.str();
  EXPECT_EQ(t.find('\n'), std::string::npos) << "redrawn in place";
  // At 50% the 40-character bar has 20 marks, followed by the last year given before that call.
  EXPECT_NE(t.find("\rRunning [####################....................] 50%  1990"), std::string::npos) << t;
  EXPECT_NE(t.find("] 100%  2005"), std::string::npos) << t;
  // On a terminal every draw starts with a carriage return and no newline is ever written, so the
  // text ends with the return that clears the bar.
  EXPECT_EQ(t.back(), '\r') << "the bar is cleared at the end";
}

}  // namespace
}  // namespace veldra
