/*
 * Tests the SILO text reader on a real station file and on generated files built from an
 * eighteen-line header and fixed-layout data lines. Read wraps a string in a stream for
 * ReadSILOStream, and ReadSILOFile opens a path. The cases cover the accepted date window (1901
 * through 2099, capped by the record's day capacity), the line ends and number forms that must
 * still load, and each kind of broken input. For every broken input the reader must report a fault
 * message and a line in TSiloReadInfo, and leave an earlier good load untouched. A stream buffer
 * that throws part-way through, and a missing file, cover read and open failures.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "climate/SiloFile.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

// A station file from 1984 to 2000, read in full by the first test.
const std::string kDalby = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";

// The fourteenth line of a file. The reader takes the latitude from the number after "Lat:", and
// the rejection cases show it must be negative and within the pole.
const char* const kLatLine =
    " * Patched Point data for station: 041023 DALBY POST OFFICE                        Lat: -27.18 Long: "
    "151.26";
// The fifteenth line, giving the elevation as whole metres between ":" and "m".
const char* const kElevationLine = " * Elevation:  344m";

// Lines 1..18 of a SILO file: 13 comment lines, latitude, elevation, " *" and the two headers.
std::string Header(const std::string& latLine = kLatLine, const std::string& elevationLine = kElevationLine) {
  std::string s;
  for (int i = 1; i <= 13; ++i) s += " * comment line " + std::to_string(i) + "\n";
  s += latLine + "\n" + elevationLine + "\n *\n";
  s += "Date       Day Date2      T.Max Smx T.Min Smn Rain   Srn  Evap Sev Radn   Ssl VP    Svp RHmaxT "
       "RHminT  FAO56\n";
  s += "(yyyymmdd)  () (ddmmyyyy)  (oC)  ()  (oC)  ()   (mm)  ()  (mm)  () (MJ/m2) () (hPa)  ()   (%)    (%) "
       "   (mm)\n";
  return s;
}

// Tmx of a day depends on the date, so a test can tell which line a value came from.
double TmxOf(TDateTime date) { return 10.0 + static_cast<long>(date) % 200 / 10.0; }

// One data line in the file's column layout.
std::string DataLine(TDateTime date, double tmx, double tmn = 9.5, double rain = 1.2, double radn = 14.0,
                     double vp = 12.3) {
  const TDecodedDate d = DecodeDate(date);
  char buf[160];
  // The columns follow the header: the date, the day of year and the d-mm-yyyy date, then each
  // value with its small integer column. Evap, the two RH columns and FAO56 are fixed at 3.0, 90,
  // 50 and 3.0. The 160-byte buffer holds any line these arguments produce.
  std::snprintf(buf, sizeof buf,
                "%04d%02d%02d %5d %2d-%02d-%04d %5.1f   0 %5.1f   0 %6.1f   0   3.0   0 %5.1f   2 %5.1f   0 "
                "%6.1f %6.1f %6.1f\n",
                d.year, d.month, d.day, DayNoInYear(date), d.day, d.month, d.year, tmx, tmn, rain, radn, vp,
                90.0, 50.0, 3.0);
  return buf;
}

std::string DataLines(TDateTime start, int days) {
  std::string s;
  // TmxOf gives 10.0 to 29.9 in tenths, repeating every 200 days, so each day's Tmx traces back to
  // its line.
  for (int i = 0; i < days; ++i) s += DataLine(start + i, TmxOf(start + i));
  return s;
}

// Returns the reader's status code. info, when given, receives the fault or the cut.
int Read(TClimate& c, const std::string& text, TSiloReadInfo* info = nullptr) {
  std::istringstream in(text);
  return ReadSILOStream(c, in, info);
}

TEST(SiloFile, ReadsTheDalbyRecord) {
  auto c = std::make_unique<TClimate>();
  // Site values a SILO file does not carry stay as they were; wind speed and CO2 become constant.
  TClimateParams p = c->Params();
  p.tau = 0.6f;
  p.WS_const = false;
  p.CO2_const = false;
  p.WS_const_value = 3.5f;
  c->SetParams(p);

  TSiloReadInfo info;
  ASSERT_EQ(ReadSILOFile(*c, kDalby, &info), kSiloLoaded) << info.Fault << " line " << info.FaultLine;
  EXPECT_EQ(info.Cut, TSiloCut::None);
  EXPECT_TRUE(info.Fault.empty());
  EXPECT_TRUE(c->ClimateSet());
  EXPECT_EQ(c->Dates().dt_start, EncodeDate(1984, 1, 1));
  EXPECT_EQ(c->Dates().dt_end, EncodeDate(2000, 12, 31));
  // Seventeen years from 1984 include five leap years (1984, 1988, 1992, 1996 and 2000), so the
  // record holds 17 * 365 + 5 = 6210 days.
  EXPECT_EQ(c->NoDays(), 6210);
  EXPECT_EQ(c->Dates().yr_start, 1984);
  EXPECT_EQ(c->Dates().yr_end, 2000);
  EXPECT_EQ(c->Params().lat, -27.18f);
  EXPECT_EQ(c->Params().elevation, 344.0f);
  EXPECT_EQ(c->Params().tau, 0.6f);
  EXPECT_TRUE(c->Params().WS_const);
  EXPECT_TRUE(c->Params().CO2_const);

  c->SetToday(EncodeDate(1984, 1, 1));
  EXPECT_EQ(c->VP(), 2030.0f);  // 20.3 hPa, converted before rounding to single precision
  c->SetToday(EncodeDate(1984, 1, 3));
  EXPECT_FLOAT_EQ(c->Tmx(), 32.0f);
  EXPECT_FLOAT_EQ(c->Tmn(), 17.0f);
  EXPECT_FLOAT_EQ(c->Rain(), 3.4f);
  // The file's 20 MJ/m2 of radiation is stored as 20e6.
  EXPECT_EQ(c->RS(), 20.0e6f);
  EXPECT_EQ(c->VP(), 2530.0f);
  EXPECT_EQ(c->WS(), 3.5f);
  // With CO2_const on, every day reads the constant 380.
  EXPECT_EQ(c->CO2(), 380.0f);
  c->SetToday(EncodeDate(2000, 12, 31));  // the last line
  EXPECT_FLOAT_EQ(c->Tmx(), 30.0f);
  EXPECT_FLOAT_EQ(c->Tmn(), 17.5f);
  EXPECT_EQ(c->RS(), 29.0e6f);
  EXPECT_EQ(c->VP(), 1700.0f);

  // Annual rain as listed with the data.
  const TClimateSummary& s = c->Summary();
  ASSERT_TRUE(s.GoodSummary);
  const double annual[] = {847.9, 529.6, 518.0, 598.3, 1042.6, 848.1, 693.6, 453.0, 501.9,
                           484.5, 527.7, 796.3, 814.7, 502.2,  733.0, 685.3, 405.2};
  for (int k = 0; k < 17; ++k)
    EXPECT_NEAR(s.yrRain[1984 + k - kSummaryFirstYear], annual[k], 0.05) << 1984 + k;
  EXPECT_EQ(s.yrRainStats[1], 646.0f);    // mean
  EXPECT_EQ(s.yrRainStats[2], 405.0f);    // driest year
  EXPECT_EQ(s.yrRainStats[6], 598.0f);    // median: the 9th of 17
  EXPECT_EQ(s.yrRainStats[10], 1043.0f);  // wettest year
}

// The file starts in 1889, but the reader drops everything before 1 January 1901 and keeps the 31
// days of January 1901.
TEST(SiloFile, ReadsFromTheFirstOfJanuary1901) {
  auto c = std::make_unique<TClimate>();
  const TDateTime start = EncodeDate(1889, 1, 1), first = EncodeDate(1901, 1, 1);
  const int days = static_cast<int>(EncodeDate(1901, 1, 31) - start) + 1;
  // A single month loads, but it is too short for a summary, hence the no-summary status.
  ASSERT_EQ(Read(*c, Header() + DataLines(start, days)), kSiloLoadedNoSummary);
  EXPECT_EQ(c->Dates().dt_start, first);
  EXPECT_EQ(c->NoDays(), 31);
  c->SetToday(first);
  EXPECT_FLOAT_EQ(c->Tmx(), static_cast<float>(TmxOf(first)));
}

TEST(SiloFile, CutsAFileLongerThanTheRecordAndSaysWhere) {
  auto c = std::make_unique<TClimate>();
  const TDateTime start = EncodeDate(1901, 1, 1);
  TSiloReadInfo info;
  // The file holds ten more days than the record can take, so those ten are cut.
  ASSERT_EQ(Read(*c, Header() + DataLines(start, kClimateMaxDays + 10), &info), kSiloLoaded);
  EXPECT_EQ(info.Cut, TSiloCut::RecordFull);
  // CutFrom is the first date left out, one past the last stored day.
  EXPECT_EQ(info.CutFrom, start + kClimateMaxDays);
  EXPECT_EQ(c->NoDays(), kClimateMaxDays);
  EXPECT_EQ(c->Dates().dt_end, start + kClimateMaxDays - 1);
  const TDateTime last = c->Dates().dt_end;
  c->SetToday(last);
  EXPECT_EQ(c->Count(), kClimateMaxDays);
  EXPECT_FLOAT_EQ(c->Tmx(), static_cast<float>(TmxOf(last)));
  // yr_end stops one year short of the year of the last stored day.
  EXPECT_EQ(c->Dates().yr_end, DecodeDate(last).year - 1);
}

// The data runs from 2088 to 1 March 2100. The reader keeps everything through 2099 and reports
// the cut from 1 January 2100, leaving twelve whole years, enough for a summary.
TEST(SiloFile, IgnoresDatesAfter2099) {
  auto c = std::make_unique<TClimate>();
  const TDateTime start = EncodeDate(2088, 1, 1);
  const int days = static_cast<int>(EncodeDate(2100, 3, 1) - start) + 1;
  TSiloReadInfo info;
  ASSERT_EQ(Read(*c, Header() + DataLines(start, days), &info), kSiloLoaded);
  EXPECT_EQ(info.Cut, TSiloCut::After2099);
  EXPECT_EQ(info.CutFrom, EncodeDate(2100, 1, 1));
  EXPECT_EQ(c->Dates().dt_end, EncodeDate(2099, 12, 31));
  EXPECT_EQ(c->Dates().yr_end, 2099);
  EXPECT_TRUE(c->Summary().GoodSummary);
}

// Files that must load: line ends, number forms and endings other builds and editors write.
TEST(SiloFile, AcceptsWindowsLineEndsCommaDecimalsAndTrailingBlankLines) {
  const TDateTime start = EncodeDate(1990, 1, 1);
  const std::string plain = Header() + DataLines(start, 3);
  std::string crlf;
  // Rebuilds the same text with every line break written as CR LF.
  for (char ch : plain) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  // The latitude line also uses commas; every "." in the data lines below becomes ",".
  std::string comma = Header(" * Patched Point data for station: 041023 DALBY    Lat: -27,18 Long: 151,26");
  for (int i = 0; i < 3; ++i) {
    std::string line = DataLine(start + i, TmxOf(start + i));
    for (char& ch : line) ch = ch == '.' ? ',' : ch;
    comma += line;
  }
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {{"CR LF", crlf},
                        {"comma decimals", comma},
                        {"trailing blank lines", plain + "\n   \n\n"},
                        {"no final line break", plain.substr(0, plain.size() - 1)}};
  for (const Case& tc : cases) {
    auto c = std::make_unique<TClimate>();
    TSiloReadInfo info;
    // Three days are too few for a summary, so each form must give the no-summary status.
    ASSERT_EQ(Read(*c, tc.text, &info), kSiloLoadedNoSummary) << tc.name << ": " << info.Fault;
    EXPECT_EQ(c->Params().lat, -27.18f) << tc.name;
    EXPECT_EQ(c->NoDays(), 3) << tc.name;
    c->SetToday(start + 2);
    EXPECT_FLOAT_EQ(c->Tmx(), static_cast<float>(TmxOf(start + 2))) << tc.name;
    // The 12.3 hPa that DataLine writes is stored as 1230.
    EXPECT_FLOAT_EQ(c->VP(), 1230.0f) << tc.name;
  }
}

TEST(SiloFile, RejectsBrokenFilesAndLeavesTheRecordAsItWas) {
  const TDateTime start = EncodeDate(1990, 1, 1);
  const std::string good = Header() + DataLines(start, 5);
  // Returns good with one line, counted from 1, replaced by text. Every line gets its newline
  // back, including the replaced one.
  auto replaceLine = [&](int lineNo, const std::string& text) {
    std::istringstream in(good);
    std::string out, line;
    for (int n = 1; std::getline(in, line); ++n) out += (n == lineNo ? text : line) + "\n";
    return out;
  };
  std::string junk;
  // Bytes from the top of a fixed multiplication of k, so the junk is the same on every run.
  for (unsigned k = 0; k < 5000; ++k) junk += static_cast<char>((k * 2654435761u) >> 24);
  const std::string dayLine = DataLine(start + 2, 20.0);

  struct Case {
    const char* name;
    std::string text;
    std::string_view fault;
    int line;  // the line reported, 0 when the fault is not one line's
  };
  const Case cases[] = {
      {"empty", "", msg::kSiloTooShort, 0},
      {"cut before line 14", good.substr(0, 200), msg::kSiloTooShort, 0},
      {"cut inside line 14", good.substr(0, good.find("Lat:")), msg::kSiloNoLatitude, 14},
      {"header only", Header(), msg::kSiloNoData, 0},
      {"northern site, no \"-\" on line 14", Header(" * Patched Point data Lat: 27.18 Long: 151.26"),
       msg::kSiloNoLatitude, 14},
      {"northern site, western longitude", replaceLine(14, " * Station X   Lat: 37.80 Long: -122.40"),
       msg::kSiloNoLatitude, 14},
      {"latitude beyond the pole", replaceLine(14, " * Station X   Lat: -95.00 Long: 10.00"),
       msg::kSiloNoLatitude, 14},
      {"latitude not a number", replaceLine(14, " * Station X   Lat: -2x.5 Long: 10.00"),
       msg::kSiloNoLatitude, 14},
      {"no \":\" on line 15", replaceLine(15, " * Elevation  344m"), msg::kSiloNoElevation, 15},
      {"no \"m\" on line 15", replaceLine(15, " * Elevation:  344"), msg::kSiloNoElevation, 15},
      {"elevation not whole metres", replaceLine(15, " * Elevation:  34.4m"), msg::kSiloNoElevation, 15},
      {"non-numeric field",
       replaceLine(21,
                   "19900103     3  3-01-1990  abc   0   9.5   0    1.2   0   3.0   0  14.0   2  12.3   0   "
                   "90.0   50.0    3.0"),
       msg::kSiloBadValue, 21},
      {"not-a-number value",
       replaceLine(21,
                   "19900103     3  3-01-1990   nan   0   9.5   0    1.2   0   3.0   0  14.0   2  12.3   0   "
                   "90.0   50.0    3.0"),
       msg::kSiloBadValue, 21},
      {"value too large for the record",
       replaceLine(21,
                   "19900103     3  3-01-1990  25.0   0   9.5   0    1.2   0   3.0   0  1e300   2  12.3   0  "
                   " 90.0   50.0    3.0"),
       msg::kSiloBadValue, 21},
      {"line cut short", replaceLine(21, dayLine.substr(0, 50)), msg::kSiloBadValue, 21},
      {"truncated in the last line", good.substr(0, good.size() - 60), msg::kSiloBadValue, 23},
      {"skipped day", replaceLine(21, DataLine(start + 3, 20.0)), msg::kSiloDateSequence, 21},
      {"repeated day", replaceLine(21, DataLine(start + 1, 20.0)), msg::kSiloDateSequence, 21},
      {"dates going backwards", good + DataLine(start, 20.0), msg::kSiloDateSequence, 24},
      {"not a calendar date", replaceLine(21, "19900230" + dayLine.substr(8)), msg::kSiloBadDate, 21},
      {"text after the data", good + "end of data\n", msg::kSiloBadDate, 24},
      {"blank line inside the data", replaceLine(21, ""), msg::kSiloBlankLine, 21},
      {"only dates after 2099", Header() + DataLines(EncodeDate(2100, 1, 1), 3), msg::kSiloNoData, 0},
      {"binary junk", junk, msg::kSiloNoLatitude, 14},
      {"binary junk after the header", Header() + "19900101" + junk, msg::kSiloBadDate, 19},
      {"a huge line", Header() + std::string(3'000'000, '7'), msg::kSiloLineTooLong, 19},
  };

  // The record holds an earlier good load; a failed read must leave it whole.
  auto c = std::make_unique<TClimate>();
  // Forty days from 1950 at latitude -40.5 differ from every case, so any partial overwrite of the
  // dates, params or days would be caught.
  const TDateTime before = EncodeDate(1950, 6, 1);
  ASSERT_EQ(Read(*c, Header(" * Somewhere  Lat: -40.50 Long: 170.00") + DataLines(before, 40)),
            kSiloLoadedNoSummary);
  for (const Case& tc : cases) {
    TSiloReadInfo info;
    EXPECT_EQ(Read(*c, tc.text, &info), kSiloFailed) << tc.name;
    EXPECT_EQ(info.Fault, tc.fault) << tc.name;
    EXPECT_EQ(info.FaultLine, tc.line) << tc.name;
    EXPECT_TRUE(c->ClimateSet()) << tc.name;
    EXPECT_EQ(c->Params().lat, -40.5f) << tc.name;
    EXPECT_EQ(c->Dates().dt_start, before) << tc.name;
    EXPECT_EQ(c->NoDays(), 40) << tc.name;
    c->SetToday(before + 39);
    EXPECT_FLOAT_EQ(c->Tmx(), static_cast<float>(TmxOf(before + 39))) << tc.name;
  }
}

// Gives the text it holds, then fails as a disk or network error would.
class FailingBuffer : public std::streambuf {
 public:
  // setg hands the whole text over as the get area, so reading succeeds until it is used up.
  explicit FailingBuffer(std::string text) : FText(std::move(text)) {
    setg(FText.data(), FText.data(), FText.data() + FText.size());
  }

 protected:
  // underflow is called only once the text runs out, so the exception comes part-way through the
  // read, after the header and some data.
  int_type underflow() override { throw std::runtime_error("read error"); }

 private:
  std::string FText;
};

TEST(SiloFile, AStreamThatFailsPartWayIsAFailedRead) {
  auto c = std::make_unique<TClimate>();
  FailingBuffer buffer(Header() + DataLines(EncodeDate(1990, 1, 1), 3));
  std::istream in(&buffer);
  TSiloReadInfo info;
  EXPECT_EQ(ReadSILOStream(*c, in, &info), kSiloFailed);
  // The header and three days were readable, yet none of it is kept and the record stays unset.
  EXPECT_EQ(info.Fault, msg::kSiloUnreadable);
  EXPECT_FALSE(c->ClimateSet());

  // A stream already in a failed state before any read gives the same fault.
  std::istringstream failed("");
  failed.setstate(std::ios::failbit);
  EXPECT_EQ(ReadSILOStream(*c, failed, &info), kSiloFailed);
  EXPECT_EQ(info.Fault, msg::kSiloUnreadable);
}

TEST(SiloFile, AMissingFileFails) {
  auto c = std::make_unique<TClimate>();
  TSiloReadInfo info;
  // A path that does not exist gives the open fault, distinct from the fault for a stream that
  // fails while reading.
  EXPECT_EQ(ReadSILOFile(*c, kDalby + ".missing", &info), kSiloFailed);
  EXPECT_EQ(info.Fault, msg::kSiloCannotOpen);
  EXPECT_FALSE(c->ClimateSet());
}

}  // namespace
}  // namespace veldra
