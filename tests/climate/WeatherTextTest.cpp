/*
 * Checks two readers of weather text, the .met layout and CSV with named columns, and the writer
 * that turns their TWeatherText into SILO text. Each passing case makes the same round trip:
 * ReadMetText or ReadWeatherCsv fills a TWeatherText, AsSilo writes it with a test site, and
 * ReadSILOStream loads it into a TClimate whose days are compared with expected values. For the
 * Dalby record, the expected values come from reading the original SILO file directly. Inputs that
 * are malformed must fail and report the line, the message and the item at fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "climate/Fao56.hpp"
#include "climate/SiloFile.hpp"
#include "climate/WeatherText.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

// VELDRA_DATA_DIR is supplied by the build, so the test reads the data folder wherever the tree is
// checked out.
const std::string kDalby = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";

// The Dalby record in the .met layout, made from the SILO file's own fields.
std::string DalbyMet() {
  std::ifstream in(kDalby);
  // The header follows the .met layout: site lines, a blank line, the column names and a row of
  // units. A fixed code of 000000 is written at the end of each day.
  std::string met =
      "[weather.met.weather]\n!station number = 041023\n!station name = DALBY POST OFFICE\n"
      "latitude = -27.18  (DECIMAL DEGREES)\nlongitude = 151.26  (DECIMAL DEGREES)\n"
      "tav = 19.5 (oC) ! annual average ambient temperature\n\n"
      "year day radn maxt mint rain pan vp code\n() () (MJ/m^2) (oC) (oC) (mm) (mm) (hPa) ()\n";
  std::string line;
  // n counts lines from 1. The first 18 lines are skipped as the SILO header, and every later line
  // becomes one day.
  for (int n = 1; std::getline(in, line); ++n) {
    if (n <= 18) continue;
    std::istringstream f(line);
    // v has 15 slots so the fields can be addressed from 1 to 14. A short line leaves the
    // remaining slots as empty strings.
    std::string v[15];
    for (int i = 1; i <= 14; ++i) f >> v[i];
    // Fields are written in the order of the .met columns: the first four characters of field 1 as
    // the year, then fields 2, 12, 4, 6, 8, 10 and 14.
    met += v[1].substr(0, 4) + " " + v[2] + " " + v[12] + " " + v[4] + " " + v[6] + " " + v[8] + " " + v[10] +
           " " + v[14] + " 000000\n";
  }
  return met;
}

std::string AsSilo(const TWeatherText& text, double lat, int elevation) {
  // The third site field is left empty. Only the name, the latitude and the elevation come from
  // the caller.
  TSiloSite site{"000000 TEST", lat, std::nullopt, elevation};
  std::ostringstream out;
  WriteWeatherTextAsSilo(out, text, site, {"converted"});
  return out.str();
}

TEST(WeatherText, DalbyAsMetConvertsToTheSameRecordAsItsSiloFile) {
  std::istringstream in(DalbyMet());
  TWeatherText text;
  TWeatherTextFault fault;
  ASSERT_TRUE(ReadMetText(in, text, fault)) << fault.Line << " " << fault.What << fault.Item;
  EXPECT_EQ(text.Station, "041023 DALBY POST OFFICE");
  EXPECT_EQ(text.Lat, -27.18);
  EXPECT_EQ(text.Long, 151.26);
  // The .met text has no elevation line, so the value 344 passed to AsSilo below is what makes the
  // two elevations agree.
  EXPECT_FALSE(text.Elevation);
  EXPECT_TRUE(text.HasVP);
  EXPECT_TRUE(text.HasEvap);
  // 6210 days are the 17 years from 1984 to 2000: 17 × 365 = 6205, plus 5 leap days.
  ASSERT_EQ(text.Days.size(), 6210u);

  auto direct = std::make_unique<TClimate>(), converted = std::make_unique<TClimate>();
  ASSERT_EQ(ReadSILOFile(*direct, kDalby), kSiloLoaded);
  std::istringstream silo(AsSilo(text, *text.Lat, 344));
  ASSERT_EQ(ReadSILOStream(*converted, silo), kSiloLoaded);
  ASSERT_EQ(converted->NoDays(), direct->NoDays());
  EXPECT_EQ(converted->Dates().dt_start, direct->Dates().dt_start);
  EXPECT_EQ(converted->Params().lat, direct->Params().lat);
  EXPECT_EQ(converted->Params().elevation, direct->Params().elevation);
  int differing = 0;
  for (int i = 0; i < direct->NoDays(); ++i) {
    direct->SetToday(direct->Dates().dt_start + i);
    converted->SetToday(direct->Dates().dt_start + i);
    // The comparisons are exact float equality, so the conversion must reproduce every day's value
    // bit for bit.
    differing += converted->Rain() != direct->Rain() || converted->RS() != direct->RS() ||
                 converted->Tmn() != direct->Tmn() || converted->Tmx() != direct->Tmx() ||
                 converted->VP() != direct->VP() || converted->FAO56() != direct->FAO56();
  }
  EXPECT_EQ(differing, 0);
  // The yearly rain statistics in the summary must come out the same as well.
  EXPECT_EQ(converted->Summary().yrRainStats, direct->Summary().yrRainStats);
}

// Three days of one CSV layout, read and written as SILO text, then read back.
struct TCsvCase {
  std::string name, csv;
  // Expected vapour pressure in Pa. A column given in kPa (1.5) and one with no unit (15) must
  // both give 1500.
  double vp;  // Pa, on the second day
  double rain;
};

TEST(WeatherText, CsvFilesWithNamedColumnsInTheirOwnSpellings) {
  const std::vector<TCsvCase> cases = {
      {"ISO dates, units in parentheses, vapour pressure in kPa",
       "Date,Rain (mm),Tmin (°C),Tmax (C),Radiation (MJ/m2/d),VP (kPa)\n"
       "2001-03-01,0,10,20,15,1.2\n2001-03-02,2.25,11,21,16,1.5\n2001-03-03,0,12,22,17,1.3\n",
       1500.0, 2.25},
      {"day-first dates, semicolons and comma decimals",
       "date;rain;mint;maxt;radn;vp\n1/03/2001;0;10;20;15;12\n2/03/2001;2,5;11;21;16;15\n3/03/"
       "2001;0;12;22;17;13\n",
       1500.0, 2.5},
      {"year, month and day, quoted names, other columns",
       "\"Year\",\"Month\",\"Day\",\"T.Max\",\"T.Min\",\"Rainfall\",\"Solar radiation\",\"Wind\",\"Vapour "
       "pressure\"\n"
       "2001,3,1,20,10,0,15,2,12\n2001,3,2,21,11,7,16,2,15\n2001,3,3,22,12,0,17,2,13\n",
       1500.0, 7.0},
      {"year and day of the year, comments, no vapour pressure",
       "# made by "
       "hand\nyear,doy,tmax,tmin,rain,srad\n2001,60,20,10,0,15\n2001,61,21,11,1,16\n2001,62,22,12,0,17\n",
       100.0 * RoundToTenth(SatVPhPa(11.0)), 1.0},
  };
  for (const TCsvCase& c : cases) {
    std::istringstream in(c.csv);
    TWeatherText text;
    TWeatherTextFault fault;
    ASSERT_TRUE(ReadWeatherCsv(in, text, fault))
        << c.name << ": line " << fault.Line << " " << fault.What << fault.Item;
    ASSERT_EQ(text.Days.size(), 3u) << c.name;
    EXPECT_EQ(text.Days.front().Date, EncodeDate(2001, 3, 1)) << c.name;
    auto climate = std::make_unique<TClimate>();
    std::istringstream silo(AsSilo(text, -35.0, 100));
    // Three days are too short a record for a summary, so the expected result is
    // kSiloLoadedNoSummary rather than kSiloLoaded.
    ASSERT_EQ(ReadSILOStream(*climate, silo), kSiloLoadedNoSummary) << c.name;
    climate->SetToday(EncodeDate(2001, 3, 2));
    EXPECT_EQ(climate->VP(), static_cast<float>(c.vp)) << c.name;
    EXPECT_EQ(climate->Rain(), static_cast<float>(c.rain)) << c.name;
    EXPECT_EQ(climate->Tmx(), 21.0f) << c.name;
    EXPECT_EQ(climate->Tmn(), 11.0f) << c.name;
    // A radiation value of 16 MJ is read back in RS as 16e6.
    EXPECT_EQ(climate->RS(), 16e6f) << c.name;
  }
}

TEST(WeatherText, FaultsNameTheLineAndWhatIsWrong) {
  const std::string header = "date,rain,tmin,tmax,radn\n";
  struct Case {
    std::string csv;
    int line;
    std::string_view what;
    std::string item;
  };
  for (const Case& c : std::vector<Case>{
           {"date,rain,tmin,tmax\n", 1, msg::kWeatherTextMissingColumn, "radn"},
           {"rain,tmin,tmax,radn\n", 1, msg::kWeatherTextMissingColumn, "date (or year and day)"},
           {"date,rain,tmin,tmax,radn,precip\n", 1, msg::kWeatherTextRepeatedColumn, "precip"},
           {"date,rain,tmin,tmax,radn (W/m2)\n", 1, msg::kWeatherTextBadUnit, "W/m2"},
           {header + "2001-02-29,0,1,2,3\n", 2, msg::kWeatherTextBadDate, "2001-02-29"},
           {header + "2001-03-01,0,1,2,3\n2001-03-03,0,1,2,3\n", 3, msg::kWeatherTextDateSequence, ""},
           {header + "2001-03-01,0,1,2,3\n2001-03-01,0,1,2,3\n", 3, msg::kWeatherTextDateSequence, ""},
           {header + "2001-03-01,,1,2,3\n", 2, msg::kWeatherTextBadValue, "rain"},
           {header + "2001-03-01,0,1,2\n", 2, msg::kWeatherTextBadValue, "the line has too few values"},
           {header, 0, msg::kWeatherTextNoData, ""},
           {"", 0, msg::kCsvNoHeader, ""},
           {header + std::string(70000, '1'), 2, msg::kWeatherTextLineTooLong, ""},
       }) {
    std::istringstream in(c.csv);
    TWeatherText text;
    TWeatherTextFault fault;
    EXPECT_FALSE(ReadWeatherCsv(in, text, fault)) << c.csv.substr(0, 60);
    EXPECT_EQ(fault.Line, c.line) << c.csv.substr(0, 60);
    EXPECT_EQ(fault.What, c.what) << c.csv.substr(0, 60);
    EXPECT_EQ(fault.Item, c.item) << c.csv.substr(0, 60);
  }
  // For the .met reader, only the kind of fault is checked, not its line or item.
  for (const auto& [met, what] : std::vector<std::pair<std::string, std::string_view>>{
           {"latitude = -27.18\n", msg::kMetNoHeader},
           {"latitude = south\nyear day radn maxt mint rain\n", msg::kWeatherTextBadSite},
           {"year day radn maxt mint rain\n2001 366 1 2 3 4\n", msg::kWeatherTextBadDate},
           {"year day radn maxt mint rain vp\n() () (MJ/m2) (oC) (oC) (mm) (psi)\n",
            msg::kWeatherTextBadUnit}}) {
    std::istringstream in(met);
    TWeatherText text;
    TWeatherTextFault fault;
    EXPECT_FALSE(ReadMetText(in, text, fault)) << met;
    EXPECT_EQ(fault.What, what) << met;
  }
}

}  // namespace
}  // namespace veldra
