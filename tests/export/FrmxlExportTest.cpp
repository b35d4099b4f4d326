// The export dialog driven as a user drives it, on short farm runs: what it offers on opening
// (several paddocks with a gap, one paddock), the item groups and their ticks, select and
// de-select, stored selections saved, overwritten and deleted through it, and exports that
// write real workbooks (read back for their sheets) or fail and leave nothing behind.

#include "export/FrmxlExport.hpp"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <filesystem>

#include "climate/SiloFile.hpp"
#include "export/VeldraExcelExport.hpp"
#include "files/FilesTestKit.hpp"
#include "files/VDFrmOptions.hpp"
#include "files/Workbook.hpp"
#include "model/EvDates.hpp"
#include "run/RunTestKit.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;

// Holds a farm and the store its run results go into. The suite shares one instance for each farm.
struct TFarmRun {
  std::unique_ptr<TEvsim> sim;
  TStorage store;
};

// A year's run of the farm into its own store.
void RunFarm(TFarmRun& run) {
  // ASSERT inside a void helper only returns from the helper. The suite setup continues, and any
  // failure is still recorded.
  ASSERT_EQ(ReadSILOFile(run.sim->Climate(), testing::kDalbySilo), kSiloLoaded);
  run.sim->SetDates({EncodeDate(1990, 1, 1), EncodeDate(1990, 12, 31)});
  testing::Recorder recorder;
  // Only a finished run leaves results in the store for the dialogs to export.
  ASSERT_TRUE(TRunControl(*run.sim, run.store, nullptr).Run(testing::ExcelClimate(), recorder).Finished());
}

// What the dialog said and asked, and the answers it gets.
struct TUser {
  std::vector<std::pair<TMessageKind, std::string>> told;
  std::vector<std::string> asked;
  std::vector<std::string> opened;
  std::string suggestedPath;
  std::string path;  // the answer to the file dialog; empty cancels
  // Returned by every confirmation, so one value answers every question the dialog asks until it
  // is changed.
  bool answer = true;
  std::string name;  // the answer to the name dialog
  std::string nameShown;
  std::string nameCaption;
};

class ExportDialog : public testkit::IsolatedUser {
 protected:
  // Paddocks 1, 2 and 4 in rotation (3 is not in use), two herds.
  static void SetUpTestSuite() {
    several.sim = testing::DairyRotation({1.0f, 1.5f, 1.0f, 2.0f}, {40, 20});
    several.sim->SetImplementPaddock(3, false);
    RunFarm(several);
    // One paddock grazed by one herd.
    single.sim = std::make_unique<TEvsim>(kModelMilvane);
    single.sim->SetManOption(1);
    RunFarm(single);
  }
  static void TearDownTestSuite() {
    // Each store is freed before the sim it came from is reset.
    for (TFarmRun* run : {&several, &single}) {
      run->store.Free();
      run->sim.reset();
    }
  }

  void SetUp() override {
    IsolatedUser::SetUp();
    // Each test gets a fresh options object, so no choices carry over between tests.
    options = std::make_unique<TVDFrmOptions>(kModelMilvane);
  }

  // An exporter and the dialog on it, opened, its boxes answered by user.
  std::unique_ptr<TFrmxlExport> Open(TFarmRun& run) {
    // Exporters are kept in the fixture, so every dialog opened in a test still has its exporter
    // while it is used. ex always points to the newest one.
    ex = exporters.emplace_back(std::make_unique<TVeldraExcelExport>()).get();
    ex->exEvsim = run.sim.get();
    ex->exStorage = &run.store;
    ex->FrmOptions = options.get();
    // The suggested export path is derived from this name: farm.mvsx is offered as farm.xlsx in
    // the same folder.
    ex->FileName = (Home() / "farm.mvsx").string();
    auto dialog = std::make_unique<TFrmxlExport>(*ex);
    dialog->Hooks.Inform = [this](TMessageKind kind, const std::string& text) { user.told.emplace_back(kind, text); };
    dialog->Hooks.Confirm = [this](const std::string& q) {
      user.asked.push_back(q);
      return user.answer;
    };
    dialog->Hooks.AskPath = [this](const std::string& suggested) {
      user.suggestedPath = suggested;
      return user.path;
    };
    // Records the caption and the name the dialog offered, then replaces the name with user.name.
    // The hook always reports OK.
    dialog->Hooks.AskName = [this](const std::string& caption, std::string& name) {
      user.nameCaption = caption;
      user.nameShown = name;
      name = user.name;
      return true;
    };
    dialog->Hooks.OpenWorkbook = [this](const std::string& path) { user.opened.push_back(path); };
    // Prepare fills the lists from the run and must succeed before the dialog is shown.
    EXPECT_TRUE(dialog->Prepare());
    dialog->show();
    return dialog;
  }

  static std::vector<bool> Ticks(const QListWidget* list) {
    std::vector<bool> t;
    for (int r = 0; r < list->count(); ++r) t.push_back(list->item(r)->checkState() == Qt::Checked);
    return t;
  }
  static std::vector<bool> Enabled(const QListWidget* list) {
    std::vector<bool> t;
    // A row counts as usable only when it has the ItemIsEnabled flag.
    for (int r = 0; r < list->count(); ++r) t.push_back((list->item(r)->flags() & Qt::ItemIsEnabled) != 0);
    return t;
  }
  static void Tick(QListWidget* list, int row, bool on) {
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }

  // Exports to a file in the home folder; the sheet names of the workbook written.
  std::vector<std::string> Export(TFrmxlExport& dialog, const std::string& file = "out.xlsx") {
    // The file dialog hook answers with this path. If the workbook cannot be opened afterwards,
    // the result is empty, so a failed export shows up as no sheets.
    user.path = (Home() / file).string();
    QTest::mouseClick(dialog.Btn_Export, Qt::LeftButton);
    TWorkbook book;
    if (!book.Open(user.path).Ok()) return {};
    return book.SheetNames();
  }

  // Static and shared by every test in the suite, and filled in SetUpTestSuite.
  static inline TFarmRun several, single;
  std::unique_ptr<TVDFrmOptions> options;
  // One exporter per dialog opened; ex is the last one's.
  std::vector<std::unique_ptr<TVeldraExcelExport>> exporters;
  TVeldraExcelExport* ex = nullptr;
  TUser user;
};

// Paddocks 1..30 listed; only those in use can be ticked, and the first is.
std::vector<bool> Only(std::initializer_list<int> rows, int n) {
  std::vector<bool> v(static_cast<size_t>(n), false);
  // Rows are 0-based, so paddock 4 is row 3.
  for (int r : rows) v[static_cast<size_t>(r)] = true;
  return v;
}

TEST_F(ExportDialog, OpensWithSeveralPaddocksAndHerds) {
  auto d = Open(several);
  EXPECT_EQ(d->windowTitle(), "Excel export");
  ASSERT_EQ(d->CLB_Pdks_export->count(), 30);
  EXPECT_EQ(d->CLB_Pdks_export->item(3)->text(), "Paddock 4");
  // Only the rows of paddocks in use (1, 2 and 4) can be ticked, and only the first is ticked on
  // opening.
  EXPECT_EQ(Enabled(d->CLB_Pdks_export), Only({0, 1, 3}, 30));
  EXPECT_EQ(Ticks(d->CLB_Pdks_export), Only({0}, 30));
  EXPECT_FALSE(d->Pan_pdk->isHidden());
  EXPECT_EQ(d->anCount, 2);
  EXPECT_FALSE(d->SingleAn);
  EXPECT_FALSE(d->Pan_an->isHidden());
  // There are 17 herd rows. Both herds in use are enabled and ticked.
  EXPECT_EQ(Ticks(d->CLB_ans_export), Only({0, 1}, 17));
  EXPECT_EQ(Enabled(d->CLB_ans_export), Only({0, 1}, 17));
  EXPECT_TRUE(d->RB_Animal->isEnabled());
  EXPECT_TRUE(d->RB_GHG->isChecked());
  EXPECT_TRUE(d->Pan_SoilData->isHidden());
  EXPECT_TRUE(d->Lbl_Exporting->isHidden());
  EXPECT_TRUE(d->Lbl_progress->isHidden());
  // The greenhouse-gas group is the one shown first, with all 18 items ticked.
  ASSERT_EQ(d->CLB_exInfo->count(), 18);
  EXPECT_EQ(d->CLB_exInfo->item(0)->text(), "Annual net CO2e emission ( t CO2e / ha ) / yr");
  EXPECT_EQ(Ticks(d->CLB_exInfo), std::vector<bool>(18, true));
  EXPECT_EQ(d->CB_exLayout->count(), 1);
  EXPECT_EQ(d->CB_exLayout->currentText(), "All variables");

  // The soil-profile paddock steps through the paddocks in use only.
  QSpinBox* pdk = d->ISE_L_pdkNo;
  // The maximum is the highest paddock in use. Stepping up from 2 skips the unused paddock 3.
  EXPECT_EQ(pdk->maximum(), 4);
  pdk->setValue(2);
  pdk->stepUp();
  EXPECT_EQ(pdk->value(), 4);
  pdk->stepDown();
  EXPECT_EQ(pdk->value(), 2);
}

TEST_F(ExportDialog, OnePaddockHidesTheFarmChoicesAndWritesNoWholeFarmSheets) {
  auto d = Open(single);
  EXPECT_TRUE(d->Pan_pdk->isHidden());
  EXPECT_TRUE(d->ChB_SoilData_pdk->isHidden());
  EXPECT_TRUE(d->ISE_L_pdkNo->isHidden());
  EXPECT_TRUE(d->Lbl_SoilWholeFarm1->isHidden());
  EXPECT_TRUE(d->Pan_an->isHidden()) << "one herd: nothing to choose";
  EXPECT_TRUE(d->SingleAn);
  EXPECT_EQ(d->SingleAnNo, 1);
  const int p = single.sim->Single_pdk();
  // Sheet names spell the paddock as "Pdk n" for data and summaries and as "pdk n" for the soil
  // sheets.
  const std::string pdk = "pdk " + std::to_string(p), Pdk = "Pdk " + std::to_string(p);
  EXPECT_EQ(Export(*d), (std::vector<std::string>{"Info", "Whole farm GHG balance", "Animal 1, data",
                                                  "Animal 1, summary", Pdk + ", data", Pdk + ", summary",
                                                  "Soil water, " + pdk, "NO3, " + pdk, "NH4, " + pdk}));
  EXPECT_EQ(user.told.size(), 0u);
  // Each successful export is opened once, at the path the user gave.
  EXPECT_EQ(user.opened, std::vector<std::string>{user.path});
  EXPECT_EQ(d->Lbl_Exporting->text(), "Export completed");
  EXPECT_TRUE(d->Lbl_progress->isHidden());
}

TEST_F(ExportDialog, ExportWritesTheSheetsInOrder) {
  auto d = Open(several);
  // Paddock 1 is already ticked, so ticking row 3 exports paddocks 1 and 4.
  Tick(d->CLB_Pdks_export, 3, true);  // paddocks 1 and 4
  d->RB_Pdk_L->click();
  d->ISE_L_pdkNo->setValue(4);
  const std::vector<std::string> sheets = Export(*d);
  std::vector<std::string> expected = {"Info", "Whole farm GHG balance"};
  // The all-animal sheets are written only when the farm includes animal averages.
  if (several.sim->IncludeAnAverages()) expected.insert(expected.end(), {"All animals", "Animal, summary"});
  expected.insert(expected.end(),
                  {"Animal 1, data", "Animal 1, summary", "Animal 2, data", "Animal 2, summary", "Whole farm",
                   "Whole farm summary", "Pdk 1, data", "Pdk 1, summary", "Pdk 4, data", "Pdk 4, summary",
                   "Soil water, whole farm", "Soil water, pdk 4", "NO3, whole farm", "NO3, pdk 4",
                   "NH4, whole farm", "NH4, pdk 4"});
  EXPECT_EQ(sheets, expected);
  EXPECT_EQ(user.suggestedPath, (Home() / "farm.xlsx").string()) << "beside the simulation, named after it";
}

TEST_F(ExportDialog, NoPaddockTickedStillWritesTheWholeFarm) {
  auto d = Open(several);
  d->Btn_DeSelectAll_ans->click();
  Tick(d->CLB_ans_export, 1, true);  // herd 2 only
  QTest::mouseClick(d->Btn_DeSelectAll_pdks, Qt::LeftButton);
  d->RB_Pdk_L->click();
  // With nitrogen off and the per-paddock soil data off, the only soil sheet left is whole-farm
  // soil water.
  d->ChB_exN->setChecked(false);
  d->ChB_SoilData_pdk->setChecked(false);
  std::vector<std::string> expected = {"Info", "Whole farm GHG balance"};
  if (several.sim->IncludeAnAverages()) expected.insert(expected.end(), {"All animals", "Animal, summary"});
  expected.insert(expected.end(), {"Animal 2, data", "Animal 2, summary", "Whole farm", "Whole farm summary",
                                   "Soil water, whole farm"});
  EXPECT_EQ(Export(*d), expected);
}

// Switching the group stores the current ticks into the exporter's catalogues and shows the new
// group's ticks, so nothing is lost between groups.
TEST_F(ExportDialog, SwitchingGroupsKeepsTheTicks) {
  auto d = Open(several);
  Tick(d->CLB_exInfo, 1, false);
  d->RB_Pdk->click();
  ASSERT_EQ(d->CLB_exInfo->count(), 128);
  Tick(d->CLB_exInfo, 0, false);
  d->RB_Animal->click();
  ASSERT_EQ(d->CLB_exInfo->count(), 30);
  Tick(d->CLB_exInfo, 29, false);
  d->RB_Pdk_L->click();
  EXPECT_TRUE(d->CLB_exInfo->isHidden());
  EXPECT_FALSE(d->Pan_SoilData->isHidden());
  d->ChB_exN->setChecked(false);

  d->RB_GHG->click();
  EXPECT_FALSE(d->CLB_exInfo->isHidden());
  EXPECT_TRUE(d->Pan_SoilData->isHidden());
  // Only row 1 is unticked after returning to the greenhouse-gas group.
  EXPECT_EQ(Ticks(d->CLB_exInfo), Only({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 18));
  d->RB_Pdk->click();
  EXPECT_FALSE(Ticks(d->CLB_exInfo)[0]);
  EXPECT_TRUE(Ticks(d->CLB_exInfo)[1]);
  d->RB_Pdk_L->click();
  EXPECT_FALSE(d->ChB_exN->isChecked());
  EXPECT_TRUE(d->ChB_exSWC->isChecked());
  // The exporter's own items carry the unticks, not only the list widget.
  EXPECT_FALSE(ex->exInfo_GHG[1]->exInclude);
  EXPECT_FALSE(ex->exInfo_pdk[0]->exInclude);
  EXPECT_FALSE(ex->exInfo_an[29]->exInclude);
}

TEST_F(ExportDialog, SelectAndDeSelectAll) {
  auto d = Open(several);
  d->Btn_DeSelectAll_data->click();
  EXPECT_EQ(Ticks(d->CLB_exInfo), std::vector<bool>(18, false));
  d->Btn_SelectAll_data->click();
  EXPECT_EQ(Ticks(d->CLB_exInfo), std::vector<bool>(18, true));
  d->RB_Pdk_L->click();
  d->Btn_DeSelectAll_data->click();
  // In the soil group, "De-select all" clears all three soil check boxes.
  EXPECT_FALSE(d->ChB_exSWC->isChecked() || d->ChB_exN->isChecked() || d->ChB_SoilData_pdk->isChecked());
  d->Btn_SelectAll_data->click();
  EXPECT_TRUE(d->ChB_exSWC->isChecked() && d->ChB_exN->isChecked() && d->ChB_SoilData_pdk->isChecked());

  // Paddocks and herds: "Select all" ticks only those in use, "De-select all" unticks all.
  d->Btn_SelectAll_pdks->click();
  EXPECT_EQ(Ticks(d->CLB_Pdks_export), Only({0, 1, 3}, 30));
  d->Btn_DeSelectAll_pdks->click();
  EXPECT_EQ(Ticks(d->CLB_Pdks_export), std::vector<bool>(30, false));
  d->Btn_DeSelectAll_ans->click();
  EXPECT_EQ(Ticks(d->CLB_ans_export), std::vector<bool>(17, false));
  d->Btn_SelectAll_ans->click();
  EXPECT_EQ(Ticks(d->CLB_ans_export), Only({0, 1}, 17));
}

TEST_F(ExportDialog, NamesThatCannotBeSaved) {
  auto d = Open(several);
  const struct {
    const char* name;
    const char* told;
  } cases[] = {
      {"  ", "You must enter a name for the export profile"},
      {" all VARIABLES ", "All variables can't be overwritten"},
  };
  // Blank names and "All variables" in any case or with surrounding spaces are refused with an
  // information message.
  for (const auto& c : cases) {
    user = {};
    user.name = c.name;
    d->Btn_Layout_save->click();
    EXPECT_EQ(user.nameCaption, "Save export profile");
    EXPECT_EQ(user.nameShown, "") << "All variables offers no name";
    ASSERT_EQ(user.told.size(), 1u) << c.name;
    EXPECT_EQ(user.told[0].second, c.told);
    EXPECT_EQ(user.told[0].first, TMessageKind::Information);
  }
  // This is the same store the selections tests read, so it shows that no count was ever written.
  EXPECT_FALSE(QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orrin", "mv5")
                   .contains("Export selection/ex_count"))
      << "nothing stored";
  EXPECT_EQ(d->CB_exLayout->count(), 1);
}

TEST_F(ExportDialog, SaveOverwriteChooseAndDeleteSelections) {
  auto d = Open(several);
  // A new selection without the first greenhouse-gas item.
  Tick(d->CLB_exInfo, 0, false);
  // Surrounding spaces are trimmed, so the name is stored as "Mine".
  user.name = " Mine ";
  d->Btn_Layout_save->click();
  EXPECT_TRUE(user.asked.empty());
  ASSERT_EQ(d->CB_exLayout->count(), 2);
  EXPECT_EQ(d->CB_exLayout->itemText(1), "Mine");
  EXPECT_EQ(d->CB_exLayout->currentIndex(), 1);

  // All variables ticks everything again; choosing Mine brings its ticks back.
  emit d->CB_exLayout->activated(0);
  EXPECT_EQ(Ticks(d->CLB_exInfo), std::vector<bool>(18, true));
  emit d->CB_exLayout->activated(1);
  EXPECT_FALSE(Ticks(d->CLB_exInfo)[0]);

  // The same name in another case: asked; No keeps the stored ticks, Yes rewrites them.
  Tick(d->CLB_exInfo, 0, true);
  // The name match ignores case, so saving as "MINE" asks before overwriting "Mine".
  user.name = "MINE";
  user.answer = false;
  d->Btn_Layout_save->click();
  // The dialog offers the current selection's name.
  EXPECT_EQ(user.nameShown, "Mine");
  EXPECT_EQ(user.asked, std::vector<std::string>{"Overwrite existing export profile?"});
  emit d->CB_exLayout->activated(1);
  EXPECT_FALSE(Ticks(d->CLB_exInfo)[0]);
  Tick(d->CLB_exInfo, 0, true);
  user.answer = true;
  d->Btn_Layout_save->click();
  // The count stays at 2 because Yes overwrote "Mine" rather than adding a new selection.
  EXPECT_EQ(d->CB_exLayout->count(), 2);
  emit d->CB_exLayout->activated(0);
  emit d->CB_exLayout->activated(1);
  EXPECT_TRUE(Ticks(d->CLB_exInfo)[0]);

  // A second dialog opens on the selection last chosen.
  Tick(d->CLB_exInfo, 5, false);
  user.name = "Second";
  d->Btn_Layout_save->click();
  {
    // Kept in its own scope, so this second dialog is destroyed before the first one is used
    // again.
    auto again = Open(several);
    EXPECT_EQ(again->CB_exLayout->currentText(), "Second");
    EXPECT_FALSE(Ticks(again->CLB_exInfo)[5]);
  }

  // Deleting: All variables cannot be; Mine can, after the question.
  user = {};
  emit d->CB_exLayout->activated(0);
  d->Btn_Layout_delete->click();
  ASSERT_EQ(user.told.size(), 1u);
  EXPECT_EQ(user.told[0].second, "You can't delete the 'All variables' export selection. ");
  emit d->CB_exLayout->activated(1);
  d->Btn_Layout_delete->click();
  EXPECT_EQ(user.asked, std::vector<std::string>{"Are you sure you want to delete the export selection: Mine"});
  ASSERT_EQ(d->CB_exLayout->count(), 2);
  EXPECT_EQ(d->CB_exLayout->itemText(1), "Second");
  // After the delete, "All variables" becomes current again and ticks everything.
  EXPECT_EQ(d->CB_exLayout->currentIndex(), 0);
  EXPECT_EQ(Ticks(d->CLB_exInfo), std::vector<bool>(18, true));
}

TEST_F(ExportDialog, AFailedExportSaysWhyAndLeavesNoFile) {
  auto d = Open(several);
  const fs::path missing = Home() / "no such folder" / "out.xlsx";
  user.path = missing.string();
  d->Btn_Export->click();
  ASSERT_EQ(user.told.size(), 1u);
  EXPECT_EQ(user.told[0].first, TMessageKind::Error);
  // The message must begin with this text, and the rest gives the cause.
  EXPECT_EQ(user.told[0].second.rfind("The workbook could not be written: ", 0), 0u) << user.told[0].second;
  // The missing folder must not be created by the failed write.
  EXPECT_FALSE(fs::exists(missing.parent_path()));
  EXPECT_TRUE(user.opened.empty());
  // The label reads "Export completed" even when the write failed.
  EXPECT_EQ(d->Lbl_Exporting->text(), "Export completed");
}

TEST_F(ExportDialog, CancellingTheFileDialogExportsNothing) {
  auto d = Open(several);
  ex->FileName = "Untitled";
  user.path.clear();
  d->Btn_Export->click();
  // An untitled simulation has no folder, so the suggestion goes to Documents under the name
  // "Untitled".
  EXPECT_EQ(user.suggestedPath, (Documents() / "Untitled.xlsx").string()) << "an untitled simulation";
  // An empty path cancels before the export starts, so the progress label is never shown.
  EXPECT_TRUE(d->Lbl_Exporting->isHidden());
  EXPECT_TRUE(user.told.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(Documents()), fs::directory_iterator()), 0);
}

TEST_F(ExportDialog, WithoutResultsTheUserIsToldToRunFirst) {
  TVeldraExcelExport bare;
  bare.FrmOptions = options.get();
  // This exporter has no simulation or store, so execute must refuse and tell the user to run the
  // simulation first.
  TFrmxlExport d(bare);
  d.Hooks.Inform = [this](TMessageKind kind, const std::string& text) { user.told.emplace_back(kind, text); };
  EXPECT_FALSE(d.execute());
  ASSERT_EQ(user.told.size(), 1u);
  EXPECT_EQ(user.told[0].second, "You must run the simulation before exporting data");
}

}  // namespace
}  // namespace veldra
