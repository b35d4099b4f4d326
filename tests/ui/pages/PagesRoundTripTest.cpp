// Each page: a setting changed through its controls as a user does is stored into the
// simulation, saved in a simulation file, and found again after reopening it in a new page.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include "files/SimulationFile.hpp"
#include "model/EvDates.hpp"
#include "ui/pages/ClimatePage.hpp"
#include "ui/pages/DateListGrid.hpp"
#include "ui/pages/ManagementPage.hpp"
#include "ui/pages/PaddocksPage.hpp"
#include "ui/pages/PagesTestKit.hpp"
#include "ui/pages/SettingsForm.hpp"

namespace veldra::ui {
namespace {

// Fixture for the page round trips; the options, the simulation and the temporary home folder come
// from PageTest, so each test starts from a new default simulation.
class PagesRoundTrip : public testkit::PageTest {
 protected:
  // Saves the simulation and reads it back into a simulation made afresh.
  std::unique_ptr<TEvsim> SavedAndReopened() {
    const std::string file = File("farm.mvsx");
    TClimateSource climate;
    const TSimFileResult saved = SaveSimulationFile(file, *Options, *Sim, climate);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void; a failed save is reported and the open is still tried.
    EXPECT_TRUE(saved.Ok);
    // The reopened simulation is built for the same model as the fixture's before the file is read
    // into it.
    auto reopened = std::make_unique<TEvsim>(kModelMilvane);
    TClimateSource readClimate;
    const TSimFileResult opened = OpenSimulationFile(file, *Options, reopened, readClimate);
    EXPECT_TRUE(opened.Ok);
    return reopened;
  }
};

// Finds a page's child by object name at any depth. The check is non-fatal and names the missing
// child, so a null can still be returned; TypeInto and Click assert on it.
template <class T>
T* Child(QWidget& page, const char* name) {
  T* child = page.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TEST_F(PagesRoundTrip, ManagementSettingsEditedInTheTreeSurviveTheSimulationFile) {
  TManagementPage page(*Options);
  page.Load(*Sim);
  page.show();
  // Counts the page's Changed signals, to show that each user edit below reaches the page.
  int changes = 0;
  QObject::connect(&page, &TSimulationPage::Changed, [&changes] { ++changes; });

  page.SelectNode(mnSingleCut);
  testkit::TypeInto(Child<QAbstractSpinBox>(page, "SP_Residual_monthly"), "2.5");  // t DM/ha
  page.SelectNode(mnRotationPhases);
  auto* phases = Child<QTabWidget>(page, "PhaseTabs");
  // Tab index 2 is rotation phase 3, which is what MP_implement_phase(3) checks after Store.
  phases->setCurrentIndex(2);
  QCheckBox* phase3 = phases->currentWidget()->findChild<QCheckBox*>("MP_implement_phase");
  ASSERT_NE(phase3, nullptr);
  testkit::Click(phase3);
  page.SelectNode(mnIrrigation);
  auto* irrigation = Child<QTabWidget>(page, "IrrigTabs");
  // The first irrigation tab is stored as Irrigation(1), and below the second fertiliser tab is
  // stored as Fertilizer(2).
  testkit::TypeInto(irrigation->widget(0)->findChild<QAbstractSpinBox*>("IrrigAmount"), "35");
  // Fertiliser dates pasted from a spreadsheet, in kg N/ha.
  page.SelectNode(mnFertiliser);
  auto* fertiliser = Child<QTabWidget>(page, "FertTabs");
  auto* dates = fertiliser->widget(1)->findChild<TDateListGrid*>("FertDates");
  ASSERT_NE(dates, nullptr);
  // Columns are date, NO3 and NH4 in kg N/ha, separated by tabs. Row one, for example, gives NH4
  // 40, stored as 40 / 1e4 = 0.004 kg N/m2.
  QApplication::clipboard()->setText("15/9/2005\t0\t40\n1/10/2005\t10\t20\n");
  testkit::Click(dates->findChild<QPushButton*>("PasteButton"));
  // At least one signal comes from each of the four edits. GE allows an edit to signal more than
  // once.
  EXPECT_GE(changes, 4);

  // Read before Store, so the check can show that Store leaves an untouched value as it was.
  const float wcut = Sim->MP_CutParams().Wcut;
  page.Store(*Sim);
  EXPECT_NEAR(Sim->SP_CutParams().SP_CutParams_simple.Residual * kShowTDMPerHa, 2.5, 1e-5);
  EXPECT_TRUE(Sim->MP_implement_phase(3));
  EXPECT_EQ(Sim->Irrigation(1).Params().Amount, 35);
  EXPECT_EQ(Sim->MP_CutParams().Wcut, wcut) << "a value not touched is stored as loaded";
  const TFertParams_date& stored = Sim->Fertilizer(2).Params().FertParams_date;
  ASSERT_EQ(stored.FertDateCount, 2);
  EXPECT_EQ(stored.FertDate[1], EncodeDate(2005, 10, 1));
  EXPECT_FLOAT_EQ(stored.FertDateAmount[0][csNH4], 40.0f / 1e4f);  // kg N/m2
  EXPECT_FLOAT_EQ(stored.FertDateAmount[1][csNO3], 10.0f / 1e4f);

  const std::unique_ptr<TEvsim> reopened = SavedAndReopened();
  TManagementPage again(*Options);
  again.Load(*reopened);
  EXPECT_NEAR(EntryValue(Child<QAbstractSpinBox>(again, "SP_Residual_monthly")), 2.5, 1e-9);
  EXPECT_TRUE(reopened->MP_implement_phase(3));
  EXPECT_EQ(reopened->Irrigation(1).Params().Amount, 35);
  // The reopened page's date grid must have as many rows as the grid the paste filled.
  EXPECT_EQ(
      again.findChild<QTabWidget*>("FertTabs")->widget(1)->findChild<TDateListGrid*>("FertDates")->Rows(),
      dates->Rows());
}

TEST_F(PagesRoundTrip, TheRunCheckOpensTheRotationPhasesAtNodeTen) {
  TManagementPage page(*Options);
  // Node 10 is taken as the rotation phases: both the current node and the stacked page shown
  // follow it.
  page.SelectNode(10);
  EXPECT_EQ(page.CurrentNode(), mnRotationPhases);
  EXPECT_EQ(Child<QStackedWidget>(page, "ManagementPages")->currentWidget(),
            Child<QTabWidget>(page, "PhaseTabs"));
  page.SelectNode(99);  // no such node: nothing changes
  EXPECT_EQ(page.CurrentNode(), mnRotationPhases);
}

TEST_F(PagesRoundTrip, PaddockAreaAndImplementedPaddocksSurviveTheSimulationFile) {
  // The page reaches the simulation through this getter; the reopened page below gets one that
  // returns the reopened simulation instead.
  TPaddocksPage page(*Options, [this]() -> TEvsim& { return *Sim; });
  page.Load(*Sim);
  page.show();
  Child<QComboBox>(page, "EditedPaddock")->setCurrentIndex(2);  // paddock 3
  ASSERT_EQ(page.EditedPaddock(), 3);
  testkit::TypeInto(Child<QAbstractSpinBox>(page, "Area"), "12.5");
  testkit::Click(Child<QCheckBox>(page, "ImplementPlant2"));
  auto* implemented = Child<TPaddockChecks>(page, "ImplementedPaddocks");
  // The click must leave paddock 30 not implemented, as checked after Store.
  testkit::Click(implemented->Box(30));
  page.Store(*Sim);
  EXPECT_FLOAT_EQ(Sim->Paddock(3).Params().area, 12.5f);
  EXPECT_TRUE(Sim->Paddock(3).GetImplement_ps(2));
  EXPECT_FALSE(Sim->ImplementPaddock(30));

  const std::unique_ptr<TEvsim> reopened = SavedAndReopened();
  TPaddocksPage again(*Options, [&reopened]() -> TEvsim& { return *reopened; });
  again.Load(*reopened);
  // The Area entry and the plant ticks show the paddock being edited, so the new page must be set
  // to paddock 3 before they are read.
  again.SetEditedPaddock(3);
  EXPECT_DOUBLE_EQ(EntryValue(Child<QAbstractSpinBox>(again, "Area")), 12.5);
  EXPECT_TRUE(Child<QCheckBox>(again, "ImplementPlant2")->isChecked());
  EXPECT_FALSE(Child<TPaddockChecks>(again, "ImplementedPaddocks")->Box(30)->isChecked());
}

TEST_F(PagesRoundTrip, ClimateLocationSurvivesTheSimulationFile) {
  TClimateSource source;
  TClimatePage page(*Options, source, [this]() -> TEvsim& { return *Sim; });
  page.Load(*Sim);
  testkit::TypeInto(Child<QAbstractSpinBox>(page, "lat"), "-35.25");
  // Typed in mm/s and stored in m/s: 12 / 1000 = 0.012, as the check after Store shows.
  testkit::TypeInto(Child<QAbstractSpinBox>(page, "gcC3"), "12");  // mm/s
  EXPECT_FLOAT_EQ(Sim->Climate().Params().lat, -35.25f) << "a location change applies at once";
  page.Store(*Sim);
  EXPECT_FLOAT_EQ(Sim->Climate().Params().gcC3, 0.012f);

  const std::unique_ptr<TEvsim> reopened = SavedAndReopened();
  TClimateSource again;
  TClimatePage second(*Options, again, [&reopened]() -> TEvsim& { return *reopened; });
  second.Load(*reopened);
  // The entries show the values in their own units again, with the latitude as typed and the
  // conductance as 12 mm/s.
  EXPECT_DOUBLE_EQ(EntryValue(Child<QAbstractSpinBox>(second, "lat")), -35.25);
  EXPECT_DOUBLE_EQ(EntryValue(Child<QAbstractSpinBox>(second, "gcC3")), 12.0);
}

}  // namespace
}  // namespace veldra::ui
