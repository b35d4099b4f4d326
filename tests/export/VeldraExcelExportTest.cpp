// Workbooks exported from real runs, read back with the program's own workbook reader: the
// sheets in order, their headings and layout, and sampled cells of every kind of block equal to
// the stored value times the item's scale. Failed exports leave nothing behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ExampleFarms.hpp"
#include "export/ExportRun.hpp"
#include "export/VeldraExcelExport.hpp"
#include "files/CellNames.hpp"
#include "files/VDFrmOptions.hpp"
#include "files/Workbook.hpp"
#include "model/EvDates.hpp"
#include "run/RunControl.hpp"
#include "run/RunTestKit.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;
using testing::Pasture;

// Runs example farms over the example climate, exports each run to an xlsx workbook in a fresh
// temporary folder, and reads the workbook back to check sheet order, headings, layout and sampled
// cells against the run's store. TExportedRun owns the simulation, its store and a configured
// exporter. The ExportedFarm fixture builds, exports and opens one run per suite and shares it
// with every test of that suite. Tests that change the shared exporter put the change back before
// they finish. The failure tests check each return code, the error text, and that the target
// folder stays empty.
const std::string kExampleClimate = std::string(VELDRA_EXAMPLES_DIR) + "/temperate_dairy_30y.txt";

// A simulation run over the example climate, its results, and an exporter with every item,
// every stored paddock and every stored stock group ticked.
struct TExportedRun {
  // Owns the simulation that the exporter reads through a raw pointer, so it must outlive ex.
  std::unique_ptr<TEvsim> sim;
  // Filled by the run in the constructor; the exporter and the tests both read results from here.
  TStorage store;
  TVDFrmOptions options{kModelMilvane};
  TVeldraExcelExport ex;

  // Runs the whole simulation into store first, then points the exporter at the run, its store and
  // the options, ticks what was stored and initialises the export. FileName only feeds the Info
  // sheet: "/farms/ten paddocks.mvsx" shows there as "ten paddocks", without folder or extension.
  explicit TExportedRun(std::unique_ptr<TEvsim> s) : sim(std::move(s)) {
    testing::Recorder recorder;
    const TRunResult result = TRunControl(*sim, store, nullptr).Run(testing::SiloClimate(kExampleClimate), recorder);
    EXPECT_TRUE(result.Finished()) << result.Message;
    ex.exEvsim = sim.get();
    ex.exStorage = &store;
    ex.FrmOptions = &options;
    ex.FileName = "/farms/ten paddocks.mvsx";
    ex.TickStored();
    ex.InitExport();
  }

  // Returns RunExport's code, where 0 is success; the tests also expect 1 when the workbook cannot
  // be written and 3 for an unstored stock group. It uses the default soil choice, and the
  // progress callback ignores every message.
  int Export(const std::string& path) {
    return RunExport(ex, path, TexSoilChoice{}, [](const std::string&) {});
  }
};

// The process id keeps parallel test runs apart. Any earlier folder of the same name is removed
// first, so the fs::is_empty checks start from an empty folder.
fs::path TempFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("veldra_export_" + std::to_string(getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The cells A1 to the cell (rows, columns) of a sheet.
TCellTable Read(const TWorkbook& book, const std::string& sheet, int rows, int columns) {
  TCellTable t;
  // CellName gives the bottom-right corner of the range from its row and column numbers.
  const TWorkbookStatus s = book.ReadRange(sheet, "A1", CellName(rows, columns), t);
  // A failed read is reported but the table is still returned, so the test goes on and its later
  // checks fail on their own.
  EXPECT_TRUE(s.Ok()) << sheet << ": " << WorkbookFaultText(s.Fault) << " " << s.Where;
  return t;
}

std::string TextAt(const TCellTable& t, int row, int column) {
  const TCell& c = t.At(row, column);
  // Number, date and empty cells all read as "", so comparing with "" accepts any cell that is not
  // text.
  return c.Kind == TCellKind::Text ? c.Text : "";
}

// The column of a text in a row; 0 when it is not there.
int ColumnOf(const TCellTable& t, int row, const std::string& text) {
  // Columns are 1-based and the first match wins, which makes 0 safe to use as "not found".
  for (int c = 1; c <= t.Columns(); ++c)
    if (TextAt(t, row, c) == text) return c;
  return 0;
}

// A number cell equal to the expected value; the scales are single-precision numbers, so
// values agree to about seven digits.
void ExpectNumber(const TCell& cell, double expected, const std::string& where) {
  ASSERT_EQ(cell.Kind, TCellKind::Number) << where;
  // The absolute 1e-9 lets an expected value of zero match only values that are practically zero.
  EXPECT_NEAR(cell.Value, expected, 1e-6 * std::abs(expected) + 1e-9) << where;
}

bool RowIsEmpty(const TCellTable& t, int row) {
  for (int c = 1; c <= t.Columns(); ++c)
    if (t.At(row, c).Kind != TCellKind::Empty) return false;
  return true;
}

// ---- A run of three years and four months: 1 January 2000 to 30 April 2003. Paddock 3 has
// species in slots 1 and 3 only.

// A farm run exported once for all the tests of a suite, and its workbook opened for reading.
// Suite gives the farm (Farm()) and the folder and file names.
template <class Suite>
class ExportedFarm : public ::testing::Test {
 protected:
  // Runs once for the suite, not once per test. Suite is the derived class, which supplies Farm,
  // kFolder and kFile. The run is exported before the book is opened, so every test reads one
  // finished file.
  static void SetUpTestSuite() {
    FRun = std::make_unique<TExportedRun>(Suite::Farm());
    FDir = TempFolder(Suite::kFolder);
    FFile = (FDir / Suite::kFile).string();
    ASSERT_EQ(FRun->Export(FFile), 0) << FRun->ex.ErrorText();
    FBook = std::make_unique<TWorkbook>();
    ASSERT_TRUE(FBook->Open(FFile).Ok());
  }
  // The book is closed before the folder holding its file is removed.
  static void TearDownTestSuite() {
    FBook.reset();
    FRun.reset();
    fs::remove_all(FDir);
  }

  // Static, so every test of a suite sees the same run, exporter and book; a test that changes
  // FRun->ex must undo the change.
  static inline std::unique_ptr<TExportedRun> FRun;
  static inline std::unique_ptr<TWorkbook> FBook;
  static inline fs::path FDir;
  static inline std::string FFile;
};

class ShortRunExport : public ExportedFarm<ShortRunExport> {
 public:
  static constexpr const char* kFolder = "short";
  static constexpr const char* kFile = "short run.xlsx";
  static std::unique_ptr<TEvsim> Farm() {
    // Runs from 1 January 2000 to 30 April 2003: three full years and four months.
    auto sim = testing::TenPaddockDairyFarm(EncodeDate(2000, 1, 1), EncodeDate(2003, 4, 30));
    TEvPaddock& p3 = sim->Paddock(3);
    // kTenPaddockAreas is zero-based, so index 2 holds paddock 3's area.
    Pasture(p3, {testing::kRyegrass, testing::kWhiteClover, testing::kPhalaris}, testing::kTenPaddockAreas[2]);
    // With slot 2 turned off, paddock 3's sheet shows species columns for slots 1 and 3 only, as
    // the species test checks.
    p3.SetImplement_ps(false, 2);
    return sim;
  }
};

// Only 2000 to 2002 are full years, so the annual block has three rows, 4 to 6. Annual values are
// read from the store with day number 0.
TEST_F(ShortRunExport, AnnualBlocksHoldTheFullYearsOnlyAndOnlyTheFirstCarriesTheYears) {
  const TCellTable t = Read(*FBook, "Whole farm summary", 8, 4);
  EXPECT_EQ(TextAt(t, 1, 1), "Annual sums");
  EXPECT_EQ(TextAt(t, 3, 2), "Net phys, kg C / yr");
  EXPECT_EQ(TextAt(t, 3, 3), "Intake, kg dwt / yr");
  const TStorage& s = FRun->store;
  for (int year = 2000; year <= 2002; ++year) {
    // For example, 2002 lands on row 4 + 2002 - 2000 = 6.
    const int row = 4 + year - 2000;
    ExpectNumber(t.At(row, 1), year, "year");
    ExpectNumber(t.At(row, 2), s.St_pdk(pqNetPhotosynthesis).Getx(0, 0, 0, year) * 0.001, "net phys");
    ExpectNumber(t.At(row, 3), s.St_pdk(pqPastureEaten).Getx(0, 0, 0, year) * 0.001, "intake");
  }
  EXPECT_TRUE(RowIsEmpty(t, 7));  // 2003 is not a full year
}

TEST_F(ShortRunExport, DailyBlocksHoldEveryDayAndOnlyTheFirstCarriesTheDates) {
  const TStorage& s = FRun->store;
  const TCellTable t = Read(*FBook, "Whole farm", 1221, 80);
  EXPECT_EQ(TextAt(t, 1, 1), "Simulation data");
  const std::vector<std::string> dateHeadings = {"Date", "Year", "Month", "Day"};
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(TextAt(t, 3, c), dateHeadings[c - 1]);
  int dateCells = 0;
  for (int row = 4; row <= 1221; ++row)
    for (int c = 1; c <= t.Columns(); ++c) dateCells += t.At(row, c).Kind == TCellKind::Date ? 1 : 0;
  // 1216 days = 366 + 365 + 365 + 120 (January to April 2003 is 31 + 28 + 31 + 30). The count
  // covers every column, so no block other than the first may hold date cells.
  EXPECT_EQ(dateCells, 1216);
  EXPECT_EQ(t.At(4, 1).Kind, TCellKind::Date);
  EXPECT_EQ(t.At(4, 1).Value, EncodeDate(2000, 1, 1));
  // The last day is 1215 rows below the first: 4 + 1215 = 1219.
  EXPECT_EQ(t.At(1219, 1).Value, EncodeDate(2003, 4, 30));
  for (const auto& [row, year, month, day] : {std::array{4, 2000, 1, 1}, std::array{1219, 2003, 4, 30}}) {
    ExpectNumber(t.At(row, 2), year, "year");
    ExpectNumber(t.At(row, 3), month, "month");
    ExpectNumber(t.At(row, 4), day, "day");
  }
  EXPECT_TRUE(RowIsEmpty(t, 1220));

  // Every later block is one column headed by its title, also past Z and past AZ.
  const std::vector<std::pair<std::string, std::string>> headed = {
      {"E", "Stock density, animals / ha"}, {"F", "Total dwt, t / ha"},      {"G", "Live dwt, t / ha"},
      {"Z", "Total digestibility, %"},      {"AA", "Live digestibility, %"}, {"AZ", "Soil C 20-30cm, %"},
      {"BA", "Soil C 30-40cm, %"},          {"BY", "N mineralization, ( g N / ha ) / day"}, {"BZ", ""}};
  // ColumnNumber turns column letters into a number, such as AA into 27. The empty heading at BZ
  // shows the last block stands at BY.
  for (const auto& [column, title] : headed) EXPECT_EQ(TextAt(t, 3, ColumnNumber(column)), title) << column;
  EXPECT_EQ(ColumnOf(t, 3, "Date"), 1);
  EXPECT_EQ(ColumnOf(t, 3, "Year"), 2);
  // 2 February 2001 is row 4 + 366 + 32.
  ExpectNumber(t.At(402, ColumnNumber("F")), s.St_pdk(pqShootDW).Getx(0, 0, 33, 2001), "total dwt");
  // Digestibility is stored as a fraction and shown as a percent, hence the factor 100.
  ExpectNumber(t.At(402, ColumnNumber("AA")), s.St_pdk(pqDigestibility_live).Getx(0, 0, 33, 2001) * 100, "live dig");
}

// Statistics need ten full years, and this run has three, so every statistic cell must be zero.
// Titles stand in row 2 and statistic names in row 3; months run down rows 4 to 15 and days of the
// year down rows 4 to 368.
TEST_F(ShortRunExport, StatisticsOfFewerThanTenFullYearsAreZero) {
  const TCellTable t = Read(*FBook, "Whole farm summary", 370, 260);
  const int monthly = ColumnOf(t, 1, "Monthly stats");
  const int daily = ColumnOf(t, 1, "Daily stats");
  ASSERT_GT(monthly, 0);
  ASSERT_GT(daily, monthly);
  EXPECT_EQ(TextAt(t, 2, monthly), "Cut growth rate, ( kg dwt / ha ) / day, monthly stats");
  const std::vector<std::string> stats = {"Mean", "Median", "Max", "90%", "75", "25", "10", "Min"};
  for (int j = 0; j < 8; ++j) {
    EXPECT_EQ(TextAt(t, 3, monthly + 1 + j), stats[static_cast<std::size_t>(j)]);
    EXPECT_EQ(TextAt(t, 3, daily + 1 + j), stats[static_cast<std::size_t>(j)]);
  }
  EXPECT_EQ(TextAt(t, 4, monthly), "Jan");
  EXPECT_EQ(TextAt(t, 6, monthly), "March");
  EXPECT_EQ(TextAt(t, 12, monthly), "Sept");
  EXPECT_EQ(TextAt(t, 2, daily), "Net phys, ( kg C / ha ) / day, daily stats");
  EXPECT_EQ(TextAt(t, 3, daily), "Day of year");
  // Row 368 = 3 heading rows + 365 days; row 369 stays empty, so there is no leap-day row.
  ExpectNumber(t.At(368, daily), 365, "last day of the year");
  EXPECT_EQ(t.At(369, daily).Kind, TCellKind::Empty);
  // The next statistics block after one empty column.
  EXPECT_EQ(TextAt(t, 2, monthly + 10), "N fixed, ( kg N / ha ) / month, monthly stats");
  EXPECT_EQ(TextAt(t, 2, daily + 10), "Intake, ( kg dwt / ha ) / day, daily stats");
  // Only number cells are checked, which skips the month names and empty separator columns of
  // every monthly block between the two markers.
  for (int c = monthly + 1; c < daily; ++c)
    for (int row = 4; row <= 15; ++row)
      if (t.At(row, c).Kind == TCellKind::Number) {
        EXPECT_EQ(t.At(row, c).Value, 0.0) << row << " " << c;
      }
  for (int row = 4; row <= 368; ++row)
    for (int j = 1; j <= 8; ++j) ExpectNumber(t.At(row, daily + j), 0.0, "day-of-year statistic");
}

TEST_F(ShortRunExport, SpeciesColumnsFollowTheSpeciesEachPaddockUses) {
  const TEvsim& sim = *FRun->sim;
  const std::string total = "Total dwt, t / ha";
  // The store's item number for paddock 3, which differs from the paddock number used by
  // sim.Paddock.
  const int item3 = FRun->store.fnItemNo_pdk(3);
  const TCellTable t = Read(*FBook, "Pdk 3, data", 5, 90);
  const int c = ColumnOf(t, 3, total);
  ASSERT_GT(c, 0);
  EXPECT_EQ(TextAt(t, 3, c + 1), total + ": " + sim.Paddock(3).Plant(1).Name());
  EXPECT_EQ(TextAt(t, 3, c + 2), total + ": " + sim.Paddock(3).Plant(3).Name());
  EXPECT_EQ(TextAt(t, 3, c + 3), "Live dwt, t / ha");
  // Day 1 of 2000 is the first data row, row 4.
  ExpectNumber(t.At(4, c + 1), FRun->store.St_pdk(pqShootDW_sp(1)).Getx(item3, 0, 1, 2000), "species 1");
  ExpectNumber(t.At(4, c + 2), FRun->store.St_pdk(pqShootDW_sp(3)).Getx(item3, 0, 1, 2000), "species 3");

  // Paddock 1 grows five species; the whole farm shows only the total.
  const TCellTable p1 = Read(*FBook, "Pdk 1, data", 3, 90);
  // Paddock 1's total is followed by five species columns, so the live column stands six to the
  // right.
  EXPECT_EQ(TextAt(p1, 3, ColumnOf(p1, 3, total) + 6), "Live dwt, t / ha");
  const TCellTable farm = Read(*FBook, "Whole farm", 3, 90);
  EXPECT_EQ(TextAt(farm, 3, ColumnOf(farm, 3, total) + 1), "Live dwt, t / ha");
}

TEST_F(ShortRunExport, FailedExportsGiveTheirReasonAndLeaveNoFile) {
  TVeldraExcelExport& ex = FRun->ex;
  const fs::path dir = TempFolder("failed");

  const std::string missing = (dir / "no such folder" / "out.xlsx").string();
  // Code 1 means the workbook could not be written, here because the parent folder does not exist.
  EXPECT_EQ(FRun->Export(missing), 1);
  EXPECT_NE(ExportFailureText(1, ex).find("The workbook could not be written: "), std::string::npos);
  EXPECT_NE(ex.ErrorText().find("does not exist"), std::string::npos) << ex.ErrorText();
  // The exporter does not create missing folders.
  EXPECT_FALSE(fs::exists(dir / "no such folder"));

  // A stock group the run did not store cannot be exported: the half-built workbook goes.
  ex.exAn[9] = true;
  // Stock group 9 was not stored by this run, so the export stops with code 3.
  EXPECT_EQ(FRun->Export((dir / "out.xlsx").string()), 3);
  // Restored at once because ex is shared by the suite; the error text checked next still holds.
  ex.exAn[9] = false;
  EXPECT_NE(ex.ErrorText().find("stock group 9"), std::string::npos) << ex.ErrorText();
  // The empty folder shows that both the half-built workbook and anything from the first attempt
  // are gone.
  EXPECT_TRUE(fs::is_empty(dir));

  fs::remove_all(dir);
}

TEST_F(ShortRunExport, AReadOnlyFolderIsReportedAndLeftEmpty) {
  const fs::path dir = TempFolder("read_only");
  // Owner read and execute only, so an ordinary user cannot create files in the folder.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  const bool writable = access(dir.c_str(), W_OK) == 0;  // an administrator writes anyway
  if (!writable) {
    EXPECT_EQ(FRun->Export((dir / "out.xlsx").string()), 1);
    EXPECT_NE(FRun->ex.ErrorText().find("no permission"), std::string::npos) << FRun->ex.ErrorText();
    EXPECT_TRUE(fs::is_empty(dir));
  }
  // Write permission is restored before removal, and the skip comes after clean-up, so the folder
  // is removed in both cases.
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove_all(dir);
  if (writable) GTEST_SKIP() << "this user may write in a read-only folder";
}

// ---- Ten full years of the ten-paddock farm: every kind of block against the store.

class TenYearExport : public ExportedFarm<TenYearExport> {
 public:
  static constexpr const char* kFolder = "ten_years";
  static constexpr const char* kFile = "ten years.xlsx";
  static std::unique_ptr<TEvsim> Farm() {
    // Ten full years, 1990 to 1999, so the statistics blocks are no longer zero.
    return testing::TenPaddockDairyFarm(EncodeDate(1990, 1, 1), EncodeDate(1999, 12, 31));
  }
};

TEST_F(TenYearExport, SheetsStandInTheOrderTheyAreWritten) {
  // The expected list holds no averaged-herd sheets, so the run must not include averages.
  ASSERT_FALSE(FRun->sim->IncludeAnAverages());  // these herds are not averaged
  std::vector<std::string> expected = {"Info",           "Whole farm GHG balance", "Animal 1, data",
                                       "Animal 1, summary", "Animal 2, data",      "Animal 2, summary",
                                       "Whole farm",     "Whole farm summary"};
  // Each paddock gets a data sheet followed by a summary sheet, in paddock order.
  for (int p = 1; p <= 10; ++p) {
    expected.push_back("Pdk " + std::to_string(p) + ", data");
    expected.push_back("Pdk " + std::to_string(p) + ", summary");
  }
  // Each layer sheet pair follows the paddock sheets: whole farm first, then paddock 1.
  for (const std::string name : {"Soil water", "NO3", "NH4"}) {
    expected.push_back(name + ", whole farm");
    expected.push_back(name + ", pdk 1");
  }
  EXPECT_EQ(FBook->SheetNames(), expected);
}

TEST_F(TenYearExport, InfoSheetDescribesTheRunLineByLine) {
  const TCellTable t = Read(*FBook, "Info", 60, 2);
  // rfind with position 0 tests only for a prefix; the rest of the first line is not fixed here.
  EXPECT_EQ(TextAt(t, 1, 1).rfind(FRun->options.ProgNameFull() + ": (", 0), 0u) << TextAt(t, 1, 1);
  EXPECT_EQ(TextAt(t, 2, 1), "Username: " + FRun->options.UserName);
  EXPECT_EQ(TextAt(t, 3, 1).rfind("Simulation export: ", 0), 0u);
  EXPECT_EQ(TextAt(t, 5, 1), "Simulation file name:  ten paddocks");
  EXPECT_EQ(TextAt(t, 7, 1), "Management:  rotational grazing");
  EXPECT_EQ(TextAt(t, 9, 1), "Stock:  " + FRun->sim->Animal(1).Name());
  const TEvPaddock& p1 = FRun->sim->Paddock(1);
  EXPECT_EQ(TextAt(t, 11, 1), "Paddock 1");
  EXPECT_EQ(TextAt(t, 12, 1), "Plant species:  " + p1.Plant(1).Name() + ", " + p1.Plant(2).Name() + ", " +
                                  p1.Plant(3).Name() + ", " + p1.Plant(4).Name() + ", " + p1.Plant(5).Name());
  EXPECT_EQ(TextAt(t, 13, 1), "Soil hyrology type:  " + p1.Water().Name());
  EXPECT_EQ(TextAt(t, 14, 1), "Soil organic matter type:  " + p1.Nutrient().Name());
  // Each paddock takes five rows (name, species, hydrology, organic matter, blank), so paddock 10
  // starts at 11 + 9 × 5 = 56.
  EXPECT_EQ(TextAt(t, 56, 1), "Paddock 10");
  EXPECT_EQ(TextAt(t, 58, 1), "Soil hyrology type:  " + FRun->sim->Paddock(10).Water().Name());
  EXPECT_TRUE(RowIsEmpty(t, 60));
}

// One sampled item of a sheet: where its title stands and what it reads.
struct TSample {
  std::string sheet;
  std::string title;
  int exKind;
  // A reference into the suite's store, valid while FRun lives.
  const TSt_data& series;
  int ItemNo;
  int SubItemNo;
  double scale;
};

TEST_F(TenYearExport, EveryKindOfBlockHoldsTheStoredValuesTimesTheItemsScale) {
  const TStorage& s = FRun->store;
  const TGHGfactors& ghg = FRun->sim->GHGfactors();
  const TAnimalParams& milk = FRun->sim->Animal(1).Params();
  const int pdk5 = s.fnItemNo_pdk(5), an1 = s.fnItemNo_an(1), an2 = s.fnItemNo_an(2);
  // A scale of -1 means the sheet shows the stored value with its sign reversed. Layer 3 heads as
  // "10-15 cm" and layer 1 as "0-5 cm".
  const std::vector<TSample> samples = {
      {"Whole farm GHG balance", "Annual stock CH4 emission as CO2e, ( t CO2e / ha ) / yr", 0, s.St_pdk(pqCH4_stock),
       0, 0, ghg.CH4toCO2e * 0.001 * 16 / 12},
      {"Whole farm GHG balance", "Daily soil N2O emission as CO2e, ( kg CO2e / ha ) / d", 2, s.St_pdk(pqN2O), 0, 0,
       ghg.N2OtoCO2e * 44.0 / 28},
      {"Whole farm GHG balance", "Daily soil C emission, ( kg C / ha ) / d", 2, s.St_pdk(pqdSoilC), 0, 0, -1},
      {"Whole farm summary", "Annual N leach, ( kg N / ha ) / yr", 0, s.St_pdk(pqNLeached), 0, 0, 1},
      {"Whole farm summary", "Monthly N2O denitr, ( g N / ha ) / month, monthly stats", 1, s.St_pdk(pqN2O), 0, 0,
       1000},
      {"Whole farm summary", "GLF water, daily stats", 4, s.St_pdk(pqGLF_water), 0, 0, 1},
      {"Pdk 5, data", "Total digestibility, %", 2, s.St_pdk(pqDigestibility), pdk5, 0, 100},
      {"Pdk 5, data", "N leach, ( g N / ha ) / day", 2, s.St_pdk(pqNLeached), pdk5, 0, 1000},
      {"Pdk 5, summary", "Monthly ET, mm / month, monthly stats", 1, s.St_pdk(pqET), pdk5, 0, 1},
      {"Pdk 5, summary", "C to soil, ( t C / ha ) / yr", 0, s.St_pdk(pqCarbonToSoil), pdk5, 0, 0.001},
      {"Animal 2, data", "Animal weight, kg", 2, s.St_an(aqLiveWeight), an2, 0, 1},
      {"Animal 2, data", "Lactation, ( kg solids / animal ) / day", 2, s.St_an(aqMilk), an2, 0, milk.fMilkSolids},
      {"Animal 1, summary", "Lactation N, ( kg N / animal ) / year", 0, s.St_an(aqMilk), an1, 0, milk.fNu_milk[elN]},
      {"Animal 1, summary", "Lactation, ( L / animal ) / day, daily stats", 4, s.St_an(aqMilk), an1, 0, 1},
      {"Soil water, pdk 1", "10-15 cm", 2, s.St_pdk_L(s.LayerNo(lqWater)), s.fnItemNo_pdk(1), 3, 100},
      {"NH4, whole farm", "0-5 cm", 2, s.St_pdk_L(s.LayerNo(lqNH4)), 0, 1, 1},
  };
  // Same order as the statistic columns: Mean, Median, Max, 90%, 75, 25, 10, Min.
  const TStatistic order[] = {stMean, stMedian, stMax, stP90, stP75, stP25, stP10, stMin};
  for (const TSample& x : samples) {
    SCOPED_TRACE(x.sheet + ": " + x.title);
    const bool daily = x.exKind == 2;
    // Daily sheets need 3656 rows: 3 heading rows, 3652 days (ten years with leap years 1992 and
    // 1996) and one empty row. Other sheets fit within 370 rows.
    const TCellTable t = Read(*FBook, x.sheet, daily ? 3656 : 370, 300);
    // Annual and daily titles stand in row 3; statistics titles stand in row 2, above their
    // statistic names.
    const int headingRow = x.exKind == 0 || daily ? 3 : 2;
    const int c = ColumnOf(t, headingRow, x.title);
    ASSERT_GT(c, 0);
    switch (x.exKind) {
      case 0:
        for (int year = 1990; year <= 1999; ++year)
          ExpectNumber(t.At(4 + year - 1990, c), x.series.Getx(x.ItemNo, 0, 0, year) * x.scale, "annual");
        // Ten years fill rows 4 to 13, so row 14 ends the block.
        EXPECT_EQ(t.At(14, c).Kind, TCellKind::Empty);
        break;
      case 1:
        for (int month = 1; month <= 12; ++month)
          for (int j = 0; j < 8; ++j)
            ExpectNumber(t.At(3 + month, c + 1 + j), x.series.GetStats_mn(x.ItemNo, 0, order[j], month) * x.scale,
                         "monthly");
        break;
      case 4:
        for (const int day : {1, 100, 200, 365})
          for (int j = 0; j < 8; ++j)
            ExpectNumber(t.At(3 + day, c + 1 + j), x.series.GetStats_doy(x.ItemNo, 0, order[j], day) * x.scale,
                         "day of year");
        break;
      default:
        for (const TDateTime day : {EncodeDate(1990, 1, 1), EncodeDate(1992, 2, 29), EncodeDate(1996, 7, 15),
                                    EncodeDate(1999, 12, 31)}) {
          // The row follows the day count from the start, e.g. 31 December 1999 is 4 + 3651 =
          // 3655. The stored value is read by day of the year and year.
          const int row = 4 + static_cast<int>(day - EncodeDate(1990, 1, 1));
          ExpectNumber(t.At(row, c), x.series.Getx(x.ItemNo, x.SubItemNo, DayNoInYear(day), DecodeDate(day).year) * x.scale,
                       "daily");
        }
    }
  }
  // Statistics of ten full years are not all zero.
  EXPECT_NE(s.St_pdk(pqET).GetStats_mn(pdk5, 0, stMean, 1), 0.0);
}

// ---- A cutting trial of one paddock without soil carbon and nitrogen.

TEST(CuttingTrialExport, InfoLinesMoveDownForMissingSoilNutrientsAndNoWholeFarmSheetsAreWritten) {
  auto sim = examples::CuttingTrial();
  TVDOptions o = sim->VDOptions();
  o.IncludeNutrient = false;
  sim->SetVDOptions(o);
  sim->SetDates({EncodeDate(1995, 1, 1), EncodeDate(1995, 3, 31)});
  // The constructor runs the simulation, so options and dates must be set before it.
  TExportedRun run(std::move(sim));
  const fs::path dir = TempFolder("cutting");

  // Without a paddock ticked a single paddock that is cut has nothing to export.
  run.ex.exPdk.fill(false);
  // Code 2 from InitExport_excel means nothing to export, and no file is created.
  EXPECT_EQ(run.ex.InitExport_excel((dir / "nothing.xlsx").string()), 2);
  EXPECT_TRUE(fs::is_empty(dir));

  const std::string file = (dir / "cut.xlsx").string();
  ASSERT_EQ(run.Export(file), 0) << run.ex.ErrorText();
  TWorkbook book;
  ASSERT_TRUE(book.Open(file).Ok());
  const std::vector<std::string> sheets = {"Info",        "Whole farm GHG balance", "Pdk 1, data", "Pdk 1, summary",
                                           "Soil water, pdk 1", "NO3, pdk 1",       "NH4, pdk 1"};
  // There is no animal or whole-farm sheet, and each layer sheet is written for paddock 1 only.
  EXPECT_EQ(book.SheetNames(), sheets);
  const TCellTable t = Read(book, "Info", 16, 1);
  EXPECT_EQ(TextAt(t, 7, 1), "Soil organic matter and nutrients not included");
  EXPECT_TRUE(RowIsEmpty(t, 8));
  // The nutrients line and a blank row push Management down to row 9; in the ten-year run it
  // stands on row 7.
  EXPECT_EQ(TextAt(t, 9, 1), "Management:  cutting trial");
  EXPECT_EQ(TextAt(t, 11, 1), "Paddock 1");
  // The soil profile's layers head its columns.
  const TCellTable water = Read(book, "Soil water, pdk 1", 3, 8);
  EXPECT_EQ(TextAt(water, 1, 1), "Soil water content, % volume, paddock 1");
  // Layer headings start in column 5, after the Date, Year, Month and Day columns.
  EXPECT_EQ(TextAt(water, 3, 5), "0-5 cm");
  EXPECT_EQ(TextAt(water, 3, 6), "5-10 cm");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace veldra
