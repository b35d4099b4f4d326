// "veldra run --export": the run's results written to a workbook after the run, every item or
// a stored export selection; failures print their message, exit with code 2 and leave no file.

#include <gtest/gtest.h>

#include "CliTestKit.hpp"
#include "export/ExportSelections.hpp"
#include "export/VeldraExcelExport.hpp"
#include "files/VDFrmOptions.hpp"
#include "files/Workbook.hpp"
#include "messages/Messages.hpp"

namespace veldra {
namespace {

using namespace testkit;

const std::string kDairyFarm = (fs::path(VELDRA_EXAMPLES_DIR) / "dairy_farm.mvsx").string();
const std::string kOneYear = " --from 1995-01-01 --to 1995-12-31";

using CliExport = Cli;

std::string CellText(const TWorkbook& book, const std::string& sheet, const std::string& cell) {
  TCellTable t;
  EXPECT_TRUE(book.ReadRange(sheet, cell, cell, t).Ok()) << sheet;
  return t.Rows() == 1 ? t.At(1, 1).Text : "";
}

TEST_F(CliExport, TheWholeRunGoesToTheWorkbookAfterTheSummary) {
  const Output o = Run("run " + Quote(kDairyFarm) + kOneYear + " --export " + Quote(Path("farm.xlsx")));
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.out.find("1995"), std::string::npos);  // the summary still comes first
  for (const std::string step : {"Initialising...", "Exporting GHG data...", "Exporting stock data...",
                                 "Exporting whole farm data...", "Exporting paddock 10 data...",
                                 "Exporting soil profile data", "Export completed"})
    EXPECT_NE(o.err.find(step), std::string::npos) << step;

  TWorkbook book;
  ASSERT_TRUE(book.Open(Path("farm.xlsx")).Ok());
  const std::vector<std::string>& sheets = book.SheetNames();
  ASSERT_EQ(sheets.size(), 32u);  // Info, GHG, one herd, the farm, ten paddocks, six soil profiles
  EXPECT_EQ(sheets[2], "Animal 1, data");
  EXPECT_EQ(sheets[4], "Whole farm");
  EXPECT_EQ(sheets[25], "Pdk 10, summary");
  EXPECT_EQ(sheets[26], "Soil water, whole farm");
  EXPECT_EQ(sheets[27], "Soil water, pdk 1");
  EXPECT_EQ(CellText(book, "Info", "A5"), "Simulation file name:  dairy_farm");
  EXPECT_EQ(CellText(book, "Whole farm", "E3"), "Stock density, animals / ha");
}

TEST_F(CliExport, AStoredSelectionChoosesTheItems) {
  // A selection of one paddock item and no soil profile, stored as the desktop program stores it.
  TEvsim sim(kModelMilvane);
  TVeldraExcelExport ex;
  ex.exEvsim = &sim;
  ex.exAn[1] = true;
  ex.InitExport();
  for (TexInfoArray* items : {&ex.exInfo_GHG, &ex.exInfo_an, &ex.exInfo_pdk})
    for (auto& item : *items) item->exInclude = item->Title() == "Total dwt, t / ha";
  TExportSelections selections(TVDFrmOptions(kModelMilvane).RegKey());
  selections.ReadLayoutList();
  ASSERT_GT(selections.Add("Pasture mass", ex, TexSoilChoice{false, false}), 0);

  const Output o = Run("run " + Quote(kDairyFarm) + kOneYear + " --export " + Quote(Path("mass.xlsx")) +
                       " --selection 'pasture MASS'");
  ASSERT_EQ(o.code, 0) << o.err;
  TWorkbook book;
  ASSERT_TRUE(book.Open(Path("mass.xlsx")).Ok());
  std::vector<std::string> expected = {"Info", "Whole farm", "Whole farm summary"};
  for (int p = 1; p <= 10; ++p) {
    expected.push_back("Pdk " + std::to_string(p) + ", data");
    expected.push_back("Pdk " + std::to_string(p) + ", summary");
  }
  EXPECT_EQ(book.SheetNames(), expected);
  EXPECT_EQ(CellText(book, "Pdk 4, data", "E3"), "Total dwt, t / ha");
  EXPECT_EQ(CellText(book, "Pdk 4, data", "F3"), "Total dwt, t / ha: *P ryegrass");  // the farm's slot 1
}

TEST_F(CliExport, FailuresAreToldWithExitCodeTwoAndLeaveNoFile) {
  // An unknown selection is told before the run, with the stored names.
  Output o = Run("run " + Quote(kDairyFarm) + kOneYear + " --export " + Quote(Path("a.xlsx")) +
                 " --selection 'No such'");
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find(std::string(msg::kCliUnknownSelection) + "\"No such\""), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("  All variables"), std::string::npos) << o.err;
  EXPECT_TRUE(o.out.empty());  // no run, no summary
  EXPECT_FALSE(fs::exists(Path("a.xlsx")));

  o = Run("run " + Quote(kDairyFarm) + kOneYear + " --export " + Quote(Path("missing/a.xlsx")));
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find(std::string(msg::kExportNotWritten) + Path("missing/a.xlsx") + ": the folder"),
            std::string::npos)
      << o.err;
  EXPECT_FALSE(fs::exists(Path("missing")));
}

}  // namespace
}  // namespace veldra
