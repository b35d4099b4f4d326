// Runs from the main window: a whole run of the example farm and its graphs, Stop, the run
// checks, a single-paddock run and the stock group the graphs show.

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "export/FrmxlExport.hpp"
#include "graphs/EvGraph2.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"
#include "ui/pages/ManagementPage.hpp"
#include "ui/window/WindowTestKit.hpp"

namespace veldra::ui {
namespace {

using testkit::WindowTest;
namespace fs = std::filesystem;

// Runs the example farm over the dates its file holds and checks the window's state after the run,
// then redraws every graph independently from the same store and compares it point by point with
// what the window drew.
TEST_F(WindowTest, ARunOfTheExampleFarmEndsWithValidResultsAndTheLayoutsNineGraphsDrawnFromTheStore) {
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
  Click("Btn_Simulation");
  RunToEnd();
  // The streamed text is only built when the check fails, so front() is read only when Messages
  // holds at least one message.
  ASSERT_TRUE(Messages.empty()) << Messages.front();
  EXPECT_TRUE(w.ResultsValid());
  // The store spans 1990 to 2019, the span that the later checks on the drainage bars rely on.
  EXPECT_EQ(w.Store().Dates().yr_start, 1990);
  EXPECT_EQ(w.Store().Dates().yr_end, 2019);
  EXPECT_EQ(Find<QProgressBar>("ProgressBar")->value(), 100);
  EXPECT_EQ(Find<QLabel>("Lbl_Date")->text().toStdString(), msg::kDateLabelTo);
  EXPECT_TRUE(Find<QPushButton>("Btn_Run")->isEnabled());
  EXPECT_FALSE(Find<QPushButton>("Btn_Stop")->isEnabled());
  EXPECT_TRUE(Find<QToolBar>("ToolBar")->isEnabled());

  // Each graph is the layout's, filled from the run's store for what the window shows.
  TGrStuff catalogue;
  // The catalogue is given the window's simulation before Init is called, the order this test
  // keeps.
  catalogue.IJsim = &w.Sim();
  catalogue.Init();
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      SCOPED_TRACE(testing::Message() << "Gr_" << i << "_" << j);
      const auto* g = Find<TEvGraph2>(QString("Gr_%1_%2").arg(i).arg(j).toUtf8().constData());
      TEvGraphCore expected;
      // The expected graph is filled from the layout's graph number for this place, the window's
      // store and its current view, so any difference lies in how the window drew it.
      ASSERT_TRUE(FillResultGraph(expected, catalogue, w.Layout().Getgr_id(i, j), w.Store(), w.View()));
      EXPECT_EQ(g->Title(), expected.Title());
      ASSERT_EQ(g->NoCurves(), expected.NoCurves());
      ASSERT_EQ(g->NoPts(), expected.NoPts());
      ASSERT_GT(g->NoPts(), 0);
      for (int c = 1; c <= g->NoCurves(); ++c)
        for (int p = 0; p <= g->NoPts(); ++p) {
          ASSERT_EQ(g->x[c][p], expected.x[c][p]);
          ASSERT_EQ(g->y[c][p], expected.y[c][p]);
        }
      EXPECT_FALSE(g->Picture().isNull());
    }
  }
  // The annual drainage bars (row 3, column 3) are the store's yearly farm totals.
  const auto* drainage = Find<TEvGraph2>("Gr_3_3");
  ASSERT_EQ(w.Layout().Getgr_id(3, 3), 112);
  // NoPts counts points less one, as the two-year run in the graphs test gives 1. Thirty years,
  // 1990 to 2019, therefore give 29.
  EXPECT_EQ(drainage->NoPts(), 29);

  // With valid results the export dialog opens on this simulation and its results.
  bool opened = false;
  // A zero-delay timer fires only once the modal dialog's own event loop is running inside
  // Trigger, so the lambda finds the dialog as the active modal widget. Rejecting it lets Trigger
  // return. A failed ASSERT here leaves only the lambda, and opened stays false.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TFrmxlExport*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    opened = dialog->xlExport.exEvsim == &w.Sim() && dialog->xlExport.exStorage == &w.Store() &&
             dialog->xlExport.FileName == DairyFile();
    dialog->reject();
  });
  Trigger("Act_Export");
  EXPECT_TRUE(opened);
  EXPECT_EQ(Messages.size(), 0u);
}

// With two loops the progress bar reaches half way when the second loop starts, so a value of at
// least 55 means the run is inside the second loop when Stop is pressed.
TEST_F(WindowTest, StopInTheSecondLoopLeavesResultsInvalidAndExportRefused) {
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
  Click("Btn_Simulation");
  Type("ISE_Loops", 2);
  Click("Btn_Run");
  EXPECT_FALSE(Find<QToolBar>("ToolBar")->isEnabled());
  EXPECT_FALSE(Find<TISpinEdit>("ISE_Loops")->isEnabled());
  EXPECT_FALSE(Find<QDateEdit>("DTP_start")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("Btn_Stop")->isEnabled());
  // While the run goes on, the file and options commands are all disabled along with the run's own
  // settings.
  for (const char* command : {"Act_Save", "Act_Open", "Act_New", "Act_GHGfactors"})
    EXPECT_FALSE(Find<QAction>(command)->isEnabled()) << command;
  // The second loop starts at half way.
  QTRY_VERIFY_WITH_TIMEOUT(Find<QProgressBar>("ProgressBar")->value() >= 55, 300000);
  ASSERT_TRUE(w.Running());
  EXPECT_NE(Find<QLabel>("Lbl_Date")->text().toStdString(), msg::kDateLabelTo);
  Click("Btn_Stop");
  // Stopping is given up to ten seconds, far less than the five minutes a whole run is allowed.
  QTRY_VERIFY_WITH_TIMEOUT(!w.Running(), 10000);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0], msg::kSimulationStopped);
  EXPECT_EQ(w.Sim().VDOptions().SimLoops, 2);
  EXPECT_FALSE(w.ResultsValid());
  EXPECT_EQ(Find<QProgressBar>("ProgressBar")->value(), 0);
  EXPECT_TRUE(Find<QPushButton>("Btn_Run")->isEnabled());
  EXPECT_TRUE(Find<TISpinEdit>("ISE_Loops")->isEnabled());
  EXPECT_TRUE(Find<QAction>("Act_Save")->isEnabled());
  // After Stop, the first curve of these two graphs holds only zeros, at every point from 0 to
  // NoPts.
  for (const char* name : {"Gr_1_1", "Gr_3_3"}) {
    const auto* g = Find<TEvGraph2>(name);
    for (int p = 0; p <= g->NoPts(); ++p) EXPECT_EQ(g->y[1][p], 0.0) << name;
  }

  Trigger("Act_Export");
  // The stop message stays first, so the refusal is the second message recorded.
  ASSERT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Messages[1], msg::kExportRunFirst);
}

TEST_F(WindowTest, ClosingDuringARunStopsItFirst) {
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
  Click("Btn_Simulation");
  Click("Btn_Run");
  QTRY_VERIFY_WITH_TIMEOUT(Find<QProgressBar>("ProgressBar")->value() > 0, 300000);
  // close() returns true, so the close was accepted even with a run in progress. Told matches a
  // part of any recorded message.
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.Running());
  EXPECT_FALSE(w.ResultsValid());
  EXPECT_TRUE(Told(msg::kSimulationStopped));
}

// Each failed check gives its message, ends the run and leaves the last results standing.
TEST_F(WindowTest, EveryRunCheckGivesItsMessageAndLeavesTheResultsUnchanged) {
  struct TCase {
    const char* name;
    // Each spoil changes a fresh copy of the example farm, which is then saved and opened, so
    // every case starts from the same valid set-up.
    std::function<void(TEvsim&)> spoil;  // the set-up saved to a file and opened
    std::string message;
  };
  const std::string siloProblem(msg::kSiloClimateProblem);
  const std::vector<TCase> cases = {
      {"init file",
       [](TEvsim& s) {
         TVDOptions o = s.VDOptions();
         o.UseUserPdkVars_IC = true;
         o.UserPdkVars_IC_name = "Gone";
         s.SetVDOptions(o);
       },
       Shown(std::string(msg::kCantFindInitFile) + "Gone")},
      {"paddocks",
       [](TEvsim& s) {
         for (int p = 2; p <= kMaxPaddocks; ++p) s.SetImplementPaddock(p, false);
       },
       std::string(msg::kTwoPaddocks)},
      {"soil C and N",
       [](TEvsim& s) {
         TVDOptions o = s.VDOptions();
         o.IncludeNutrient = false;
         s.SetVDOptions(o);
       },
       std::string(msg::kSoilCNForGrazing)},
      {"rotation phase",
       [](TEvsim& s) {
         for (int k = 1; k <= kNoRotationPhases; ++k) s.SetMP_implement_phase(k, false);
       },
       std::string(msg::kRotationPhase)},
      {"dates",
       [](TEvsim& s) {
         // 1985 lies before the climate's first year, and the message names the span the climate
         // covers.
         s.SetDates({EncodeDate(1985, 1, 1), EncodeDate(2000, 12, 31)});
       },
       std::string(msg::kInvalidDates) + "1990 to 2019"},
      {"end before start",
       [](TEvsim& s) {
         s.SetDates({EncodeDate(2019, 12, 31), EncodeDate(2019, 1, 1)});
       },
       std::string(msg::kEndBeforeStart)},
  };
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
  Click("Btn_Simulation");
  SetDates(QDate(2018, 1, 1), QDate(2019, 12, 31));
  RunToEnd();
  ASSERT_TRUE(w.ResultsValid());
  // This reads one stored 2018 value from the first good run. Every failed check must leave it
  // exactly as it was.
  auto drainage = [&] { return w.Store().St_pdk(0).Getx(0, 0, 0, 2018); };
  const float before = drainage();
  const std::vector<std::string> messagesBefore = Messages;

  // Exactly one message must be recorded, and the store must still start in 2018, the start year
  // of the good run, not of the spoiled file.
  auto expectUnchanged = [&](const std::string& expected) {
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], expected);
    EXPECT_EQ(w.Store().Dates().yr_start, 2018);
    EXPECT_EQ(drainage(), before);
    EXPECT_TRUE(Find<QPushButton>("Btn_Run")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Btn_Stop")->isEnabled());
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TEvsim> sim = examples::DairyFarm();
    c.spoil(*sim);
    ASSERT_TRUE(w.OpenFile(SaveFarm(*sim, std::string(c.name) + ".mvsx")));
    // Messages are cleared after the file is opened, so only the run's own message is counted.
    Messages.clear();
    RunToEnd();
    expectUnchanged(c.message);
    if (c.message == msg::kRotationPhase) {
      // The phases are set where the message sends the user.
      EXPECT_EQ(w.CurrentPage(), TFrmVeldra::pgManagement);
      EXPECT_EQ(Find<TManagementPage>("ManagementPage")->CurrentNode(), mnRotationPhases);
      // The rotation-phase message moves the window to the management page, so the simulation page
      // is opened again before the next case runs.
      Click("Btn_Simulation");
    }
  }
  // A climate file that changed since it was opened is read again by the run.
  {
    SCOPED_TRACE("SILO file");
    ASSERT_TRUE(w.OpenFile(DairyFile()));
    // The copy of the climate in the temporary farms folder is overwritten after the file was
    // opened, so the problem can only be found by reading the file again.
    veldra::testkit::Spit((Farms() / examples::kClimateFile).string(), "not a climate file\n");
    Messages.clear();
    RunToEnd();
    expectUnchanged(siloProblem);
  }
  {
    SCOPED_TRACE("no climate");
    Trigger("Act_New");
    Messages.clear();
    Click("Btn_Simulation");
    RunToEnd();
    // The check that Messages is not empty guards back(). A new simulation has no climate, and its
    // last message asks for one.
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), msg::kOpenClimateFile);
    EXPECT_EQ(drainage(), before);
  }
}

TEST_F(WindowTest, ASinglePaddockRunImplementsOnlyTheChosenPaddock) {
  std::unique_ptr<TEvsim> sim = examples::DairyFarm();
  sim->SetManOption(0);
  sim->SetSingle_pdk(3);
  sim->SetDates({EncodeDate(2019, 1, 1), EncodeDate(2019, 12, 31)});
  // Paddocks 1 and 5 are shown to be implemented before the run, so finding only paddock 3
  // afterwards shows that the single-paddock choice removed them.
  ASSERT_TRUE(sim->ImplementPaddock(1) && sim->ImplementPaddock(5));
  TFrmVeldra& w = Open({QString::fromStdString(SaveFarm(*sim, "single.mvsx"))});
  Click("Btn_Simulation");
  RunToEnd();
  ASSERT_TRUE(w.ResultsValid()) << (Messages.empty() ? "" : Messages.front());
  for (int p = 1; p <= kMaxPaddocks; ++p) {
    EXPECT_EQ(w.Store().IncludePdk(p), p == 3) << p;
    EXPECT_EQ(w.Sim().ImplementPaddock(p), p == 3) << p;
  }
}

TEST_F(WindowTest, ARunShowsTheFirstStockGroupInTheSimulationWhenTheShownOneIsNot) {
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
  Click("Btn_Simulation");
  SetDates(QDate(2019, 1, 1), QDate(2019, 12, 31));
  auto* animal = Find<TISpinEdit>("ISE_DisplayAn");
  Type("ISE_DisplayAn", 5);
  // Stock group 5 is not part of the simulation, so the run falls back to group 1. Checking All
  // animals then sets the view's group to 0.
  ASSERT_FALSE(w.Sim().ImplementAnimalSysNo(w.Sim().AnimalCategory(), 5));
  RunToEnd();
  EXPECT_TRUE(w.ResultsValid());
  EXPECT_EQ(animal->Value(), 1);
  EXPECT_EQ(w.View().Animal, 1);
  Click("ChB_AllAnimals");
  EXPECT_EQ(w.View().Animal, 0);
}

}  // namespace
}  // namespace veldra::ui
