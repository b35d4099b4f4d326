// A parameter edited in an editor and saved reaches the library file and, through it, a new
// simulation that uses the set: the cutting trial's ryegrass with a higher light-saturated
// photosynthesis grows faster than the built-in ryegrass over the same days.

#include "EditorTestKit.hpp"
#include "ExampleFarms.hpp"
#include "files/EvSimFileHandling.hpp"
#include "results/EvSimStorage.hpp"
#include "run/RunControl.hpp"
#include "ui/editors/FrmPlant.hpp"

namespace veldra::ui {
namespace {

using testkit::EditorTest;

constexpr int kRyegrassListPosition = 6;  // "*P ryegrass", built-in type 7
constexpr float kEditedPmRef = 45.0f;

struct QuietObserver : TRunObserver {
  void Progress(int) override {}
  void Year(int) override {}
  bool StopRequested() override { return false; }
};

// Runs the cutting trial's first 120 days; the ryegrass of paddock 1 is `ryegrass` when given.
// Returns the ryegrass's gross photosynthesis summed over the days.
double RyegrassPhotosynthesis(const TEvPlant* ryegrass) {
  std::unique_ptr<TEvsim> sim = examples::CuttingTrial();
  if (ryegrass) sim->Paddock(1).Plant(1).Assign(ryegrass);
  TClimateSource climate;
  std::vector<TUserMessage> messages;
  EXPECT_TRUE(
      LoadSILOClimate(sim->Climate(), climate, examples::kClimateFile, VELDRA_EXAMPLES_DIR, messages));
  const TDateTime first = sim->Climate().Dates().dt_start;
  sim->SetDates({first, first + 119});
  TStorage store;
  TRunControl run(*sim, store, nullptr);
  double total = 0.0;
  struct Summing : QuietObserver {
    const TEvsim* sim = nullptr;
    double* total = nullptr;
    bool StopRequested() override {
      *total += sim->Paddock(1).Plant(1).Vars().Pg_day;
      return false;
    }
  } observer;
  observer.sim = sim.get();
  observer.total = &total;
  const TRunResult result = run.Run(climate, observer);
  EXPECT_TRUE(result.Finished()) << result.Message;
  return total;
}

class EditorSimulation : public EditorTest {};

TEST_F(EditorSimulation, AnEditedSavedSetIsInTheFileAndDrivesANewSimulation) {
  {
    TFrmPlant editor(*Options, TLibraryKind::Pasture);
    ClickSet(editor, 0, kRyegrassListPosition);
    ASSERT_EQ(editor.Working().Name(), "*P ryegrass");
    Type(editor, "Pm_ref", kEditedPmRef);
    Answers = {TBoxAnswer::Ok};
    Click(editor, "btnSave");
    EXPECT_TRUE(editor.ParamSetsChanged());
  }
  // The library file holds the edit...
  TEvPlant fromLibrary(0, 0);
  TFileProps props;
  ASSERT_TRUE(LoadPlantFile(LibraryFile("P ryegrass.plx"), kPlantModule, props, fromLibrary));
  EXPECT_FLOAT_EQ(fromLibrary.Pleaf().Params().Pm_ref, kEditedPmRef);
  const TEvPlant builtInRyegrass(7, 0);
  TPleaf_Params leaf = builtInRyegrass.Pleaf().Params();
  leaf.Pm_ref = kEditedPmRef;
  EXPECT_EQ(fromLibrary.Pleaf().Params(), leaf) << "only the edited value differs";
  EXPECT_EQ(fromLibrary.Params(), builtInRyegrass.Params());

  // ...and a simulation using that set grows more than one using the built-in set.
  const double builtIn = RyegrassPhotosynthesis(nullptr);
  const double edited = RyegrassPhotosynthesis(&fromLibrary);
  EXPECT_GT(builtIn, 0.0);
  EXPECT_GT(edited, builtIn * 1.01);
}

}  // namespace
}  // namespace veldra::ui
