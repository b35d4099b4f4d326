// The Climate page's source: a SILO file loaded through the page, a file that is not there, and
// the Excel settings asking for "Read" again.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "graphs/EvGraph2.hpp"
#include "ui/pages/ClimatePage.hpp"
#include "ui/pages/PagesTestKit.hpp"
#include "ui/pages/SettingsForm.hpp"

namespace veldra::ui {
namespace {

// Builds a climate page on a TClimateSource the fixture owns, plus a getter that always returns
// the fixture's current simulation.
class ClimatePage : public testkit::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Page = std::make_unique<TClimatePage>(*Options, Source, [this]() -> TEvsim& { return *Sim; });
    Page->Load(*Sim);
    Page->show();
  }
  void TearDown() override {
    // The page goes first, because it was built from the options and simulation that the base
    // TearDown releases.
    Page.reset();
    PageTest::TearDown();
  }
  TClimateSource Source;
  std::unique_ptr<TClimatePage> Page;
};

TEST_F(ClimatePage, ASiloFileLoadsIntoTheRecordWithItsSiteAndSummaryGraphs) {
  const std::string file = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";
  int changes = 0;
  // Counts Changed signals; a single load must emit exactly one.
  QObject::connect(Page.get(), &TSimulationPage::Changed, [&changes] { ++changes; });
  ASSERT_TRUE(Page->LoadSilo(QString::fromStdString(file)));
  EXPECT_TRUE(Shown.empty());
  EXPECT_TRUE(Page->Source().SiloLoaded);
  EXPECT_TRUE(Page->Source().SourceIsSilo);
  EXPECT_TRUE(Page->ClimatePresent());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(Sim->Climate().Summary().GoodSummary);
  // The site's latitude from the file lies between -28 and -26.
  EXPECT_GT(Sim->Climate().Params().lat, -28.0f);  // Dalby, about 27 degrees south
  EXPECT_LT(Sim->Climate().Params().lat, -26.0f);
  EXPECT_NEAR(EntryValue(Page->findChild<QAbstractSpinBox*>("lat")), Sim->Climate().Params().lat, 0.005);
  EXPECT_EQ(Page->findChild<QLabel*>("SiloFileName")->text(),
            ShortenedFileName(QString::fromStdString(file)));
  const TEvGraph2* annual = Page->findChild<TEvGraph2*>("ClimateGraph1");
  ASSERT_NE(annual, nullptr);
  // One point fewer than years on the annual graph: for a record spanning 1984 to 2000, 17 years,
  // NoPts must be 16.
  EXPECT_EQ(annual->NoPts() + 1, Sim->Climate().Dates().yr_end - Sim->Climate().Dates().yr_start + 1);
  EXPECT_GT(annual->y[1][0], 100.0f) << "a year's rain in mm";

  // A site parameter changed on the page derives the record again at once.
  const float fao = Sim->Climate().Summary().avFAO56[15];
  testkit::TypeInto(Page->findChild<QAbstractSpinBox*>("tau"), "0.6");
  EXPECT_NE(Sim->Climate().Summary().avFAO56[15], fao);
}

TEST_F(ClimatePage, AMissingFileIsToldAndLeavesNoClimate) {
  const std::string missing = File("nowhere.txt");
  // The load fails with a single box, and the file name label stays empty.
  EXPECT_FALSE(Page->LoadSilo(QString::fromStdString(missing)));
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].text, QString::fromStdString("Unable to locate the file:\n\n" + missing));
  EXPECT_FALSE(Page->ClimatePresent());
  EXPECT_TRUE(Page->findChild<QLabel*>("SiloFileName")->text().isEmpty());
}

TEST_F(ClimatePage, ChangingTheSheetsMappingOfAnOpenWorkbookAsksForReadAgain) {
  const std::string file = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000.xlsx";
  // Opening a workbook and reading it are two steps; after opening, a read is pending and there is
  // no climate yet.
  ASSERT_TRUE(Page->OpenExcel(QString::fromStdString(file)));
  EXPECT_TRUE(Page->Source().ExcelLoaded);
  EXPECT_FALSE(Page->Source().SourceIsSilo);
  EXPECT_TRUE(Page->ReadPending()) << "opened, not read";
  EXPECT_FALSE(Page->ClimatePresent());
  ASSERT_TRUE(Page->ReadExcel());  // the workbook's sheet "Site" has the default columns
  EXPECT_TRUE(Shown.empty());
  EXPECT_FALSE(Page->ReadPending());
  EXPECT_TRUE(Page->ClimatePresent());
  EXPECT_TRUE(Sim->Climate().Summary().GoodSummary);

  QComboBox* rain = Page->findChild<QComboBox*>("col_rain");
  // Combo index 5 stores col_rain 6, so each index is one less than its column number.
  rain->setCurrentIndex(5);
  emit rain->activated(5);  // as the user's choice in the list
  EXPECT_TRUE(Page->ReadPending());
  EXPECT_EQ(Page->Source().ExcelParams.col_rain, 6);
}

// Paths past a certain length keep the first two folders, then "...", then the file name; the
// short one is unchanged, and both separators work.
TEST(ClimateFileName, LongNamesAreShortenedAfterTheSecondFolder) {
  EXPECT_EQ(ShortenedFileName("/data/dalby.txt"), "/data/dalby.txt");
  EXPECT_EQ(ShortenedFileName("/home/farmer/climate/queensland/downs/dalby_1984-2000_silo.txt"),
            "/home/.../dalby_1984-2000_silo.txt");
  EXPECT_EQ(ShortenedFileName("C:\\Users\\farmer\\Documents\\climate\\queensland\\dalby_silo.txt"),
            "C:\\Users\\...\\dalby_silo.txt");
}

}  // namespace
}  // namespace veldra::ui
