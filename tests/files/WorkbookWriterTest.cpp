// The workbook writer: typed cells read back by the program's own reader, sheet names the
// spreadsheet refuses, rows in order only, and nothing at the destination until Finish.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files/Workbook.hpp"
#include "files/WorkbookWriter.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, named by process id and test name, so the folder-entry
// counts below see only that test's files.
class WorkbookWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("veldra_writer_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Cleared first so leftovers from an earlier interrupted run cannot change those counts.
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    FFile = (FDir / "book.xlsx").string();
  }
  void TearDown() override { fs::remove_all(FDir); }

  fs::path FDir;
  std::string FFile;
};

TEST_F(WorkbookWriter, TypedCellsReadBackAsWrittenAndTheFileAppearsOnlyWhenFinished) {
  TWorkbookWriter w;
  ASSERT_TRUE(w.Create(FFile));
  ASSERT_TRUE(w.AddSheet("Info"));
  ASSERT_TRUE(w.WriteText(1, 1, "Username: Ann"));
  ASSERT_TRUE(w.AddSheet("Pdk 1, data"));
  ASSERT_TRUE(w.WriteDate(2, 1, EncodeDate(2003, 4, 30)));
  ASSERT_TRUE(w.WriteNumber(2, 2, 2003));
  ASSERT_TRUE(w.WriteNumber(2, 27, 0.1234567890123));
  ASSERT_TRUE(w.SetColumnWidth(1, 27, 20));
  // Before Finish nothing is at the destination, even after every cell and the column width are
  // written.
  EXPECT_FALSE(fs::exists(FFile));
  ASSERT_TRUE(w.Finish()) << w.ErrorText();
  // One entry means the finished workbook alone, with no work file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);  // no temporary left

  TWorkbook book;
  ASSERT_TRUE(book.Open(FFile).Ok());
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Info", "Pdk 1, data"}));
  TCellTable t;
  // A1 to AA2 covers column 27 (AA) and row 1, which this sheet never wrote, so that cell must
  // read back Empty.
  ASSERT_TRUE(book.ReadRange("Pdk 1, data", "A1", "AA2", t).Ok());
  EXPECT_EQ(t.At(1, 1).Kind, TCellKind::Empty);
  EXPECT_EQ(t.At(2, 1).Kind, TCellKind::Date);
  EXPECT_EQ(t.At(2, 1).Value, EncodeDate(2003, 4, 30));
  EXPECT_EQ(t.At(2, 2).Kind, TCellKind::Number);
  EXPECT_EQ(t.At(2, 2).Value, 2003.0);
  // Near, not equal: writing the number out and parsing it back may change its last digits.
  EXPECT_NEAR(t.At(2, 27).Value, 0.1234567890123, 1e-15);
}

TEST_F(WorkbookWriter, RefusesNamesTheSpreadsheetRefusesAndRowsOutOfOrder) {
  TWorkbookWriter w;
  ASSERT_TRUE(w.Create(FFile));
  // In order: empty, 32 characters, brackets, colon, asterisk, question mark, both slashes, and
  // apostrophes at the ends.
  for (const std::string bad : {"", "Thirty-two characters long name!", "a[1]", "a:b", "a*", "a?", "a/b", "a\\b",
                                "'quoted'"})
    EXPECT_FALSE(w.AddSheet(bad)) << bad;
  ASSERT_TRUE(w.AddSheet("Thirty-one characters long name"));
  EXPECT_FALSE(w.AddSheet("THIRTY-ONE characters long name"));  // names differ by more than case
  ASSERT_TRUE(w.WriteNumber(5, 1, 1.0));
  EXPECT_TRUE(w.WriteNumber(5, 3, 2.0));
  // Row 5 is still accepted at a later column, but row 4 is refused once row 5 has started.
  EXPECT_FALSE(w.WriteNumber(4, 1, 3.0));  // a row already passed
  w.Discard();
  // Discard leaves neither the workbook nor any work file.
  EXPECT_TRUE(fs::is_empty(FDir));
}

TEST_F(WorkbookWriter, AnAbandonedWriterLeavesNothingAndAnExistingFileStandsUntilFinish) {
  { std::ofstream(FFile) << "the previous export"; }
  {
    TWorkbookWriter w;
    ASSERT_TRUE(w.Create(FFile));
    ASSERT_TRUE(w.AddSheet("Info"));
  }  // destroyed unfinished
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 1);
  TWorkbook book;
  // The reader rejects the plain-text file, which shows the unfinished writer did not replace it.
  EXPECT_FALSE(book.Open(FFile).Ok());  // still the old file

  TWorkbookWriter w;
  ASSERT_TRUE(w.Create(FFile));
  ASSERT_TRUE(w.AddSheet("Info"));
  ASSERT_TRUE(w.Finish());
  // Finish replaces the existing file.
  EXPECT_TRUE(book.Open(FFile).Ok());
}

}  // namespace
}  // namespace veldra
