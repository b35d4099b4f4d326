// Runs the built veldra program as a user would and checks what it prints and how it exits.

#include <gtest/gtest.h>

#include <QSettings>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestKit.hpp"
#include "climate/WeatherGenerator.hpp"
#include "files/EvSimFileHandling.hpp"
#include "messages/Messages.hpp"

namespace veldra {
namespace {

using namespace testkit;

TEST_F(Cli, PrintsTheVersion) {
  const Output o = Run("--version");
  EXPECT_EQ(o.code, 0);
  // The version and its line end are the whole output.
  EXPECT_EQ(o.out, "5.8.2.186\n");
}

TEST_F(Cli, SummarisesASiloFile) {
  // The summary of the SILO test file must leave standard error empty.
  const Output o = Run("climate " + Quote(kDalby));
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(Field(o.out, "Site:"), "latitude -27.18, elevation 344 m");
  EXPECT_EQ(Field(o.out, "Dates:"), "1984-01-01 to 2000-12-31 (6210 days)");
  EXPECT_EQ(Field(o.out, "Complete years:"), "1984 to 2000 (17)");
  EXPECT_EQ(Field(o.out, "Summary:"), "good");
  // Annual rain of the 17 years: mean 646.0; sorted, the 1st, 2nd, 5th, 9th, 13th, 16th and 17th
  // of 405.2 453.0 484.5 501.9 502.2 518.0 527.7 529.6 598.3 685.3 693.6 733.0 796.3 814.7
  // 847.9 848.1 1042.6 are the minimum, the 5th/10th, 25th, 50th, 75th, 90th/95th percentiles and
  // the maximum.
  EXPECT_EQ(Field(o.out, "mean"), "646");
  // Figures are rounded to whole millimetres: 405.2 gives 405 and 1042.6 gives 1043.
  EXPECT_EQ(Field(o.out, "minimum"), "405");
  EXPECT_EQ(Field(o.out, "5th percentile"), "453");
  EXPECT_EQ(Field(o.out, "10th percentile"), "453");
  EXPECT_EQ(Field(o.out, "25th percentile"), "502");
  EXPECT_EQ(Field(o.out, "50th percentile"), "598");
  EXPECT_EQ(Field(o.out, "75th percentile"), "796");
  EXPECT_EQ(Field(o.out, "90th percentile"), "848");
  EXPECT_EQ(Field(o.out, "95th percentile"), "848");
  EXPECT_EQ(Field(o.out, "maximum"), "1043");
  // No line says that any values could not be read.
  EXPECT_EQ(o.out.find("were not read"), std::string::npos);
}

// The lines of a summary that do not name the files read or written.
std::string WithoutFileNames(const std::string& out) {
  // Lines naming files differ between runs that read or write different files; every other line is
  // kept for an exact comparison.
  std::istringstream in(out);
  std::string kept, line;
  // rfind with position 0 tests only whether the line starts with the label.
  while (std::getline(in, line))
    if (line.rfind("Climate file:", 0) != 0 && line.rfind("Worksheet:", 0) != 0 &&
        line.rfind("Daily series:", 0) != 0)
      kept += line + "\n";
  return kept;
}

// One column of a daily CSV file, by its header.
std::vector<std::string> CsvColumn(const std::string& csv, const std::string& name) {
  // The header is split on commas, and at becomes the index of name, or the header size when name
  // is absent.
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> header;
  std::istringstream h(line);
  for (std::string cell; std::getline(h, cell, ',');) header.push_back(cell);
  const auto at = static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  std::vector<std::string> column;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string cell;
    // The empty loop reads at + 1 cells, leaving the wanted one in cell: with at 2, "d,1,2,3"
    // gives "2".
    for (std::size_t i = 0; i <= at && std::getline(row, cell, ','); ++i) {
    }
    column.push_back(cell);
  }
  return column;
}

TEST_F(Cli, SummarisesTheDalbyWorkbookAsItsSiloTwin) {
  // The workbook, given the SILO file's latitude and elevation, must produce the same summary and
  // daily file.
  const Output silo = Run("climate " + Quote(kDalby) + " --daily " + Quote(Path("silo.csv")));
  const Output excel = Run("climate " + Quote(kDalbyWorkbook) + " --lat -27.18 --elevation 344 --daily " +
                           Quote(Path("excel.csv")));
  ASSERT_EQ(silo.code, 0) << silo.err;
  ASSERT_EQ(excel.code, 0) << excel.err;
  EXPECT_EQ(excel.err, "");
  // With no --sheet option the sheet "Site" is read.
  EXPECT_EQ(Field(excel.out, "Worksheet:"), "Site");
  EXPECT_EQ(WithoutFileNames(excel.out), WithoutFileNames(silo.out));
  // The daily files must match byte for byte, not only in figures.
  EXPECT_EQ(Slurp(Path("excel.csv")), Slurp(Path("silo.csv")));
}

TEST_F(Cli, ExcelColumnsUnitsAndWindFollowTheOptions) {
  const Output plain = Run("climate " + Quote(kDalbyWorkbook) + " --daily " + Quote(Path("plain.csv")));
  // Column keys and letters are case-insensitive; rain from column C and tmin from B swap the two
  // defaults.
  const Output mapped =
      Run("climate " + Quote(kDalbyWorkbook) +
          " --columns RAIN=c,tmin=B --kpa --wind-from-sheet --co2 500 --daily " + Quote(Path("mapped.csv")));
  ASSERT_EQ(plain.code, 0) << plain.err;
  ASSERT_EQ(mapped.code, 0) << mapped.err;
  const std::string a = Slurp(Path("plain.csv")), b = Slurp(Path("mapped.csv"));
  EXPECT_EQ(CsvColumn(b, "Rain"), CsvColumn(a, "Tmn"));
  EXPECT_EQ(CsvColumn(b, "Tmn"), CsvColumn(a, "Rain"));
  const auto vpA = CsvColumn(a, "VP"), vpB = CsvColumn(b, "VP");
  ASSERT_EQ(vpA.size(), 6210u);
  ASSERT_EQ(vpB.size(), 6210u);
  // Daily VP is written in Pa: 20.3 hPa gives 2030 and the same figure read as kPa gives 20300.
  EXPECT_EQ(vpA.front(), "2030");             // 20.3 hPa
  EXPECT_EQ(vpB.front(), "20300");            // 20.3 kPa
  // With --wind-from-sheet the sheet's wind column is written instead of a fixed wind speed.
  EXPECT_EQ(CsvColumn(b, "WS").back(), "2");  // the sheet's column, which holds 2.0
  EXPECT_EQ(CsvColumn(b, "CO2").back(), "500");
}

TEST_F(Cli, ExcelClimateWithoutColumnsTakesTheMappingSavedInTheOptions) {
  const Output defaults = Run("climate " + Quote(kDalbyWorkbook) + " --daily " + Quote(Path("defaults.csv")));
  ASSERT_EQ(defaults.code, 0) << defaults.err;
  {
    // The user's saved default, as the desktop program stores it: rain and minimum temperature
    // swapped, vapour pressure in kPa.
    QSettings store(QString::fromStdString((FDir / "config" / "Orrin" / "mv5.conf").string()),
                    QSettings::IniFormat);
    // Columns are stored by number: 3 is column C and 2 is column B, the same swap as the
    // --columns test.
    store.beginGroup("Climate file");
    store.setValue("Column: rain", 3);
    store.setValue("Column: Tmn", 2);
    store.setValue("VP kPa", true);
    store.endGroup();
  }
  // The settings object above went out of scope, so its values are written to the file before this
  // run reads them.
  const Output saved = Run("climate " + Quote(kDalbyWorkbook) + " --daily " + Quote(Path("saved.csv")));
  ASSERT_EQ(saved.code, 0) << saved.err;
  const std::string a = Slurp(Path("defaults.csv")), b = Slurp(Path("saved.csv"));
  EXPECT_EQ(CsvColumn(b, "Rain"), CsvColumn(a, "Tmn"));
  // VP read as kPa, as with --kpa.
  EXPECT_EQ(CsvColumn(b, "VP").front(), "20300");  // 20.3 kPa
}

TEST_F(Cli, ExcelClimateProblemsGiveTheirMessages) {
  const std::string wb = Quote(kDalbyWorkbook);
  const std::string junk = Path("junk.xlsx");
  // A text file with the extension of a workbook, which must be refused as not being a workbook.
  std::ofstream(junk) << "Date,Rain\n";
  struct Case {
    std::string args;
    std::vector<std::string> says;
  };
  const std::vector<Case> cases = {
      {"climate " + wb + " --sheet Weather",
       {"Can't find Worksheet:  Weather\n", std::string(msg::kCantFindWorksheetHint),
        "worksheets are: Site"}},
      {"climate " + wb + " --columns date=B",
       {std::string(msg::kExcelClimateProblem), std::string(msg::kExcelClimateTenYears),
        std::string(msg::kExcelClimateBefore1901)}},
      {"climate " + wb + " --columns vp=A",
       {std::string(msg::kExcelClimateProblem), "A2: the cell does not hold a number"}},
      {"climate " + Quote(junk), {"Unable to open: " + junk, std::string(msg::kWorkbookNotAWorkbook)}},
      {"climate " + Quote(kDalby) + " --sheet Site", {std::string(msg::kCliExcelOnlyOption) + "--sheet"}},
      {"climate " + wb + " --columns rain", {std::string(msg::kCliColumnsNotKeyEqualsColumn)}},
      {"climate " + wb + " --columns rain=B,rain=C", {std::string(msg::kCliColumnsRepeated)}},
      {"climate " + wb + " --wind-from-sheet --wind 3", {"excludes"}},
      {"climate " + wb + " --kpa --hpa", {"excludes"}},
  };
  // Every case must fail with exit code 2 and print nothing on standard output.
  for (const Case& c : cases) {
    const Output o = Run(c.args);
    EXPECT_EQ(o.code, 2) << c.args;
    EXPECT_EQ(o.out, "") << c.args;
    for (const std::string& text : c.says)
      EXPECT_NE(o.err.find(text), std::string::npos) << c.args << "\n" << o.err;
  }
}

TEST_F(Cli, ConvertsAMetFileToOneItReadsAndSaysWhatItAssumed) {
  const std::string met = Path("site.met"), out = Path("site.txt");
  // Day 60 of 2001, which is not a leap year, is 1 March; the file gives no vapour pressure and no
  // elevation.
  std::ofstream(met) << "[weather.met.weather]\nlatitude = -35.5 (DECIMAL DEGREES)\n"
                        "year day radn maxt mint rain\n() () (MJ/m^2) (oC) (oC) (mm)\n"
                        "2001 60 15 20 10 0\n2001 61 16 21 11 2.25\n2001 62 17 22 12 0\n";
  const Output o = Run("climate convert " + Quote(met) + " --out " + Quote(out));
  ASSERT_EQ(o.code, 0) << o.err;
  // The conversion reports that VP is derived from Tmin and that an elevation was assumed.
  EXPECT_NE(o.out.find(msg::kConvertVPFromTmin), std::string::npos) << o.out;
  EXPECT_NE(o.out.find(msg::kConvertElevationAssumed), std::string::npos) << o.out;
  EXPECT_EQ(Field(o.out, "Climate file:"), out);
  EXPECT_EQ(Field(o.out, "Dates:"), "2001-03-01 to 2001-03-03 (3 days)");
  const Output again = Run("climate " + Quote(out) + " --daily " + Quote(Path("d.csv")));
  ASSERT_EQ(again.code, 0) << again.err;
  // The assumed elevation is 0 m.
  EXPECT_EQ(Field(again.out, "Site:"), "latitude -35.5, elevation 0 m");
  // Rain values survive the conversion exactly, 2.25 included.
  EXPECT_EQ(CsvColumn(Slurp(Path("d.csv")), "Rain"), (std::vector<std::string>{"0", "2.25", "0"}));
}

TEST_F(Cli, AConversionThatFailsWritesNothing) {
  const std::string csv = Path("w.csv"), out = Path("out.txt");
  // Two consecutive days of valid data, still lacking a latitude.
  std::ofstream(csv) << "date,rain,tmin,tmax,radn\n2001-03-01,0,1,2,3\n2001-03-02,0,1,2,3\n";
  const std::string bad = Path("bad.csv");
  std::ofstream(bad) << "date,rain,tmin,tmax,radn\n2001-03-01,0,1,2,3\n2001-03-05,0,1,2,3\n";
  const std::string old = Path("old.csv");
  std::ofstream(old) << "date,rain,tmin,tmax,radn\n1880-03-01,0,1,2,3\n1880-03-02,0,1,2,3\n";
  const std::string noExtension = Path("weather");
  // No extension, so the format cannot be told from the name and --format is asked for.
  std::ofstream(noExtension) << "date,rain,tmin,tmax,radn\n";
  const std::string to = " --out " + Quote(out);
  struct Case {
    std::string args, says;
  };
  // Missing latitude, a northern latitude, broken dates, dates too early, an unknown format, a
  // missing file and a missing output folder each give their message.
  for (const Case& c : std::vector<Case>{
           {"climate convert " + Quote(csv) + to, std::string(msg::kConvertNoLatitude)},
           {"climate convert " + Quote(csv) + to + " --lat 10", std::string(msg::kConvertNorthern)},
           {"climate convert " + Quote(bad) + to + " --lat -30",
            "line 3: " + std::string(msg::kWeatherTextDateSequence)},
           {"climate convert " + Quote(old) + to + " --lat -30", std::string(msg::kConvertUnreadable)},
           {"climate convert " + Quote(noExtension) + to + " --lat -30", "--format"},
           {"climate convert " + Quote(Path("missing.met")) + to, std::string(msg::kUnableToLocateFile)},
           {"climate convert " + Quote(csv) + " --lat -30 --out /nonexistent-veldra-folder/x.txt",
            std::string(msg::kConvertNotWritten)},
       }) {
    const Output o = Run(c.args);
    EXPECT_EQ(o.code, 2) << c.args;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << c.args << "\n" << o.err;
    // No failed conversion may leave the output file behind.
    EXPECT_FALSE(fs::exists(out)) << c.args;
  }
  // With the format given, a file holding only a header still fails because it has no data.
  EXPECT_EQ(Run("climate convert " + Quote(noExtension) + to + " --lat -30 --format csv").code,
            2);  // no data
  // The same file converts once latitude and elevation are given.
  ASSERT_EQ(Run("climate convert " + Quote(csv) + to + " --lat -30 --elevation 120").code, 0);
  EXPECT_TRUE(fs::exists(out));
}

TEST_F(Cli, WritesTheDailySeriesWithTheSiteOptions) {
  const std::string csv = Path("daily.csv");
  const Output o =
      Run("climate " + Quote(kDalby) + " --daily " + Quote(csv) + " --rain-hours 24 --wind 3.5 --co2 450");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);  // no temporary left

  std::ifstream in(csv);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  std::string expectedHeader =
      "date,Rain,RS,Tmn,Tmx,Tmean,Tday,Tnight,VP,WS,CO2,FAO56,dvp_day,dvp_night,JsPPF,JdPPF,EvapDay,"
      "EvapNight,"
      "TranspC3,TranspC4,SunSecs,RHmn,RHmx,DayLength,SinSolarElevation,RSclear";
  // One RainSubDay column per hour of --rain-hours, here 24.
  for (int h = 1; h <= 24; ++h) expectedHeader += ",RainSubDay" + std::to_string(h);
  ASSERT_EQ(line, expectedHeader);
  const std::vector<std::string> header = Split(line);
  auto col = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };

  int rows = 0;
  std::vector<std::string> jan3;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Split(line);
    // Each row must have as many cells as the header.
    ASSERT_EQ(f.size(), header.size()) << line;
    if (f[0] == "1984-01-03") jan3 = f;
    ++rows;
  }
  EXPECT_EQ(rows, 6210);
  ASSERT_FALSE(jan3.empty());
  EXPECT_EQ(jan3[col("Tmx")], "32");
  EXPECT_EQ(jan3[col("Tmn")], "17");
  // Tmean is the mean of Tmx and Tmn: (32 + 17) / 2 = 24.5.
  EXPECT_EQ(jan3[col("Tmean")], "24.5");
  EXPECT_EQ(jan3[col("RS")], "20000000");
  EXPECT_EQ(jan3[col("VP")], "2530");
  // WS and CO2 are the fixed values from the options.
  EXPECT_EQ(jan3[col("WS")], "3.5");
  EXPECT_EQ(jan3[col("CO2")], "450");
  EXPECT_EQ(jan3[col("EvapNight")], "0");
  // 3.4 mm spread over all 24 hours.
  EXPECT_EQ(jan3[col("Rain")], "3.4000001");
  for (int h = 1; h <= 24; ++h)
    EXPECT_NEAR(std::stod(jan3[col("RainSubDay" + std::to_string(h))]), 3.4 / 24, 1e-6);
  // 13 hours is 46,800 seconds.
  EXPECT_GT(std::stoi(jan3[col("DayLength")]), 13 * 3600);  // a January day at 27 S
}

TEST_F(Cli, TransmissivityScalesTheClearSkyRadiation) {
  // Writes the daily file with the given option and returns RSclear from its first row.
  auto rsclear = [&](const std::string& option) {
    const std::string csv = Path("t.csv");
    const Output o = Run("climate " + Quote(kDalby) + " --daily " + Quote(csv) + " " + option);
    EXPECT_EQ(o.code, 0) << o.err;
    std::ifstream in(csv);
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    const std::vector<std::string> h = Split(header), f = Split(first);
    const auto column = static_cast<std::size_t>(std::find(h.begin(), h.end(), "RSclear") - h.begin());
    EXPECT_LT(column, f.size()) << "no RSclear value in the first row";
    return column < f.size() ? std::stod(f[column]) : 0.0;
  };
  // RSclear scales with tau: --tau 0.6 against the default 0.73 gives a ratio of about 0.822.
  EXPECT_NEAR(rsclear("--tau 0.6") / rsclear(""), 0.6 / 0.73, 1e-6);
}

TEST_F(Cli, ABrokenClimateFileIsReportedWithExitCodeTwo) {
  const std::string bad = Path("bad.txt");
  std::ofstream(bad) << "this is not a climate file\n";
  const Output o = Run("climate " + Quote(bad));
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.out, "");
  // Standard error must begin with the message and then the file's path, each on its own line.
  EXPECT_EQ(o.err.rfind(std::string(msg::kClimateFileProblem) + "\n" + bad + "\n", 0), 0u) << o.err;

  const Output missing = Run("climate " + Quote(Path("missing.txt")));
  EXPECT_EQ(missing.code, 2);
  // A missing file gives exactly the message and the path.
  EXPECT_EQ(missing.err, std::string(msg::kUnableToLocateFile) + "\n" + Path("missing.txt") + "\n");
}

TEST_F(Cli, BadArgumentsExitWithCodeTwoAndAMessage) {
  const std::string file = Quote(kDalby);
  const std::string out = Quote(Path("x.txt"));
  const std::string noFolder = "/nonexistent-veldra-folder/x.txt";
  // Each case is a missing command or file, an unknown option, a value outside its range or of the
  // wrong kind, an option without its value, a missing output folder, or an extra argument.
  const std::string cases[] = {
      "",
      "bogus",
      "--bogus",
      "climate",
      "climate " + file + " --tau 0",
      "climate " + file + " --tau 1.5",
      "climate " + file + " --tau abc",
      "climate " + file + " --rain-hours 0",
      "climate " + file + " --rain-hours 25",
      "climate " + file + " --rain-hours 2.5",
      "climate " + file + " --co2 nan",
      "climate " + file + " --co2 50",
      "climate " + file + " --wind -1",
      "climate " + file + " --wind 31",
      "climate " + file + " --daily",
      "climate " + file + " --daily " + noFolder,
      "climate " + file + " extra",
      "climate synth --years 0 --out " + out,
      "climate synth --years 111 --out " + out,
      "climate synth --out " + out,
      "climate synth --years 2",
      "climate synth --years 2 --out " + out + " --seed -5",
      "climate synth --years 2 --out " + out + " --seed x",
      "climate synth --years 2 --out " + noFolder,
      "climate " + file + " synth --years 2 --out " + out,
  };
  for (const std::string& args : cases) {
    const Output o = Run(args);
    EXPECT_EQ(o.code, 2) << "veldra " << args;
    EXPECT_FALSE(o.err.empty()) << "veldra " << args;
    // "terminate" would mean an uncaught exception ended the program instead of a handled error.
    EXPECT_EQ(o.err.find("terminate"), std::string::npos) << o.err;
  }
  // No failed synth case may have created its output file.
  EXPECT_FALSE(fs::exists(Path("x.txt")));
}

TEST_F(Cli, WritesASyntheticFileThatItCanRead) {
  const std::string file = Path("synth.txt");
  // The file written must match byte for byte what WriteSyntheticWeather gives for seed 5 and 12
  // years.
  const Output o = Run("climate synth --years 12 --out " + Quote(file) + " --seed 5");
  ASSERT_EQ(o.code, 0) << o.err;
  TWeatherGenSettings s;
  s.Seed = 5;
  s.Years = 12;
  std::ostringstream expected;
  ASSERT_TRUE(WriteSyntheticWeather(expected, s));
  EXPECT_EQ(Slurp(file), expected.str());

  const Output summary = Run("climate " + Quote(file));
  ASSERT_EQ(summary.code, 0) << summary.err;
  // Settings left at their defaults give this site; 12 years from 1990 end in 2001.
  EXPECT_EQ(Field(summary.out, "Site:"), "latitude -37.8, elevation 40 m");
  EXPECT_EQ(Field(summary.out, "Complete years:"), "1990 to 2001 (12)");
  EXPECT_EQ(Field(summary.out, "Summary:"), "good");
}

TEST_F(Cli, SaysWhenTheRecordWasCut) {
  // 151 years from 1901: 55,152 days, more than the record's 54,900.
  TWeatherGenSettings s;
  s.FirstYear = 1901;
  s.Years = 151;
  const std::string file = Path("long.txt");
  std::string error;
  ASSERT_TRUE(WriteSyntheticWeatherFile(file, s, &error)) << error;
  const Output o = Run("climate " + Quote(file));
  ASSERT_EQ(o.code, 0) << o.err;
  // Reading stops at 54,900 days, whose last day is 2051-04-23; the message names the first day
  // dropped.
  EXPECT_EQ(Field(o.out, "Dates:"), "1901-01-01 to 2051-04-23 (54900 days)");
  EXPECT_NE(o.out.find(std::string(msg::kRecordCutFull) + "2051-04-24" + std::string(msg::kRecordCutTail)),
            std::string::npos)
      << o.out;
  // 2051 was cut short, so the complete years stop at 2050.
  EXPECT_EQ(Field(o.out, "Complete years:"), "1901 to 2050 (150)");
}

class CliParams : public CliWithLibrary {
 protected:
  // File properties written into every library file the tests save; only Author is read back.
  static inline const TFileProps kProps{"MV", "5.8.2.186", "Bob", "1/2/2003; 4.5.6"};
};

TEST_F(CliParams, ListsTheBuiltInAndUserSetsOfEachKind) {
  // Saved in the library under its own name, so it must be listed among the pasture sets.
  TEvPlant mine(8, 0);
  mine.SetName("My rye");
  ASSERT_TRUE(SavePlantFile((Library() / "My rye.plx").string(), kProps, mine));
  const Output pasture = Run("params pasture");
  ASSERT_EQ(pasture.code, 0) << pasture.err;
  // Names are listed indented by two spaces; built-in names begin with "*".
  EXPECT_NE(pasture.out.find("\n  *P ryegrass\n"), std::string::npos) << pasture.out;
  EXPECT_NE(pasture.out.find("\n  My rye\n"), std::string::npos) << pasture.out;
  // Asking for one kind lists no other kind.
  EXPECT_EQ(pasture.out.find("crop ("), std::string::npos);

  const Output all = Run("params");
  ASSERT_EQ(all.code, 0) << all.err;
  // With no kind given, every kind is listed under a heading with its file extension.
  for (const char* heading :
       {"pasture (.plx)", "crop (.crx)", "water (.hyx)", "nutrient (.nux)", "animal (.anx)", "pdk (.pdkx)"})
    EXPECT_NE(all.out.find(heading), std::string::npos) << heading;
  EXPECT_NE(all.out.find("  *Dairy\n"), std::string::npos);
  EXPECT_EQ(all.out.find("*Sheep"), std::string::npos) << "the dairy edition offers dairy cows only";
}

TEST_F(CliParams, ExportsABuiltInSetWithEveryParameter) {
  // A built-in set named with its "*"; --author is stored in the file's properties.
  const Output o = Run("params export pasture '*P ryegrass' " + Quote(Path("rye.plx")) + " --author Ann");
  ASSERT_EQ(o.code, 0) << o.err;
  TEvPlant read;
  TFileProps props;
  ASSERT_TRUE(LoadPlantFile(Path("rye.plx"), kPlantModule, props, read));
  EXPECT_EQ(read.Params(), TEvPlant(7, 0).Params());
  // The name is written without the leading "*".
  EXPECT_EQ(read.Name(), "P ryegrass");
  EXPECT_EQ(props.Author, "Ann");

  // "dairy" without the "*" finds the built-in dairy set.
  ASSERT_EQ(Run("params export animal dairy " + Quote(Path("cow.anx"))).code, 0);
  TEvanimal cow(1);
  ASSERT_TRUE(LoadAnimalFile(Path("cow.anx"), kAnimalModule, props, cow));
  EXPECT_EQ(cow.AnimalType(), 0) << "written as a user set, parameters and all";
  EXPECT_EQ(cow.CoreAnimalType(), 3);
  EXPECT_EQ(cow.Params(), TEvanimal(3).Params());
}

TEST_F(CliParams, AUserSetIsCopiedAndTakesPrecedenceOverTheBuiltInOfTheSameName) {
  // Built-in nutrient type 2 with one parameter changed, saved as a user set named like the
  // built-in.
  TEvnutrient mine(2);
  TNuParams p = mine.Params();
  p.kDung = 0.0125f;
  mine.SetParams(p);
  const std::string library = (Library() / "Medium OM.nux").string();
  ASSERT_TRUE(SaveNutrientFile(library, kProps, mine));

  // "medium om" matches the user file regardless of case, and the export is a copy of that file's
  // bytes.
  ASSERT_EQ(Run("params export nutrient 'medium om' " + Quote(Path("user.nux"))).code, 0);
  EXPECT_EQ(Slurp(Path("user.nux")), Slurp(library));
  // With the "*" the built-in set is chosen, so its parameters are the unchanged ones.
  ASSERT_EQ(Run("params export nutrient '*Medium OM' " + Quote(Path("builtin.nux"))).code, 0);
  TEvnutrient read(0);
  TFileProps props;
  ASSERT_TRUE(LoadNutrientFile(Path("builtin.nux"), kNutrientModule, props, read));
  EXPECT_EQ(read.Params(), TEvnutrient(2).Params());
}

TEST_F(CliParams, BadRequestsExitWithCodeTwoAndWriteNothing) {
  // An unterminated file, so exporting the water set "broken" fails to open it.
  std::ofstream(Library() / "Broken.hyx") << "<Veldra><evWater><Properties/>";
  const struct {
    std::string args;
    std::string message;
  } cases[] = {
      {"params export water Nowhere " + Quote(Path("out.hyx")), std::string(msg::kParamsUnknownSet)},
      {"params export water broken " + Quote(Path("out.hyx")), std::string(msg::kErrorOpeningWaterFile)},
      {"params export soil '*Light' " + Quote(Path("out.hyx")), "soil"},
      {"params export water '*Light' " + Quote(Path("no folder/out.hyx")),
       std::string(msg::kErrorSavingFile)},
      {"params export pdk '*Light' " + Quote(Path("out.hyx")), std::string(msg::kParamsUnknownSet)},
  };
  for (const auto& c : cases) {
    const Output o = Run(c.args);
    EXPECT_EQ(o.code, 2) << c.args;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args << "\n" << o.err;
    // No failed export may leave the output file behind.
    EXPECT_FALSE(fs::exists(Path("out.hyx"))) << c.args;
  }
}

}  // namespace
}  // namespace veldra
