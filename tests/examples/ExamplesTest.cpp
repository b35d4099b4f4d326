// The example simulations in examples/: the committed files open without any user library and
// are exactly the farms make_examples builds (so a change to the format or to the model's
// defaults shows here until the examples are made again), set up as a dairy farm and a cutting
// trial should be.

#include <gtest/gtest.h>

#include <filesystem>

#include "ExampleFarms.hpp"
#include "FilesTestKit.hpp"
#include "SimulationTestKit.hpp"
#include "files/SimulationFile.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;
const fs::path kExamples = VELDRA_EXAMPLES_DIR;

class Examples : public testkit::IsolatedUser {
 protected:
  // Opens an example with an empty library; the library must stay empty.
  std::unique_ptr<TEvsim> Open(const char* name) {
    TVDFrmOptions options(kModelMilvane);
    std::unique_ptr<TEvsim> sim;
    TClimateSource climate;
    const TSimFileResult r = OpenSimulationFile((kExamples / name).string(), options, sim, climate);
    EXPECT_TRUE(r.Ok);
    for (const TUserMessage& m : r.Messages) ADD_FAILURE() << m.Text;
    EXPECT_TRUE(climate.SiloLoaded);
    EXPECT_EQ(climate.SiloFileName, (kExamples / examples::kClimateFile).lexically_normal().string());
    EXPECT_TRUE(fs::is_empty(Library())) << "built-in sets only";
    return sim;
  }
  // The farm as make_examples builds it, with the example climate loaded.
  static std::unique_ptr<TEvsim> Made(std::unique_ptr<TEvsim> sim) {
    TClimateSource climate;
    std::vector<TUserMessage> messages;
    EXPECT_TRUE(
        LoadSILOClimate(sim->Climate(), climate, examples::kClimateFile, kExamples.string(), messages));
    return sim;
  }
};

TEST_F(Examples, TheDairyFarmFileIsTheFarmTheProjectMakes) {
  const auto opened = Open(examples::kDairyFarmFile);
  testkit::ExpectSameSimulation(*opened, *Made(examples::DairyFarm()));

  // What the example is meant to show.
  const TEvsim& s = *opened;
  EXPECT_EQ(s.ManOption(), 2) << "a rotation";
  EXPECT_EQ(s.MP_GrazeParams_array(1).MP_GrazeOption, 3) << "by pasture mass";
  int paddocks = 0;
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk) paddocks += s.ImplementPaddock(pdk) ? 1 : 0;
  EXPECT_EQ(paddocks, 10);
  EXPECT_EQ(s.Animal(1).CoreAnimalType(), 3);
  EXPECT_EQ(s.ManOption_stock(3), 3) << "a dairy herd";
  EXPECT_EQ(s.NoAnimals_init(3, 1), 200);
  EXPECT_EQ(s.DamParams(3, 1).Birth_mn, 9) << "calving in spring";
  EXPECT_TRUE(s.MP_CutParams().Implement) << "conservation cuts";
  EXPECT_TRUE(s.Fertilizer(1).Params().Implement);
  EXPECT_TRUE(s.Irrigation(1).Params().Implement);
  EXPECT_TRUE(s.VDOptions().IncludeNutrient);
  EXPECT_TRUE(s.VDOptions().IncludePatches);
  EXPECT_EQ(s.Dates().dt_start, s.Climate().Dates().dt_start) << "the whole climate record";
  EXPECT_EQ(s.Dates().dt_end, s.Climate().Dates().dt_end);
}

TEST_F(Examples, TheCuttingTrialFileIsTheTrialTheProjectMakes) {
  const auto opened = Open(examples::kCuttingTrialFile);
  testkit::ExpectSameSimulation(*opened, *Made(examples::CuttingTrial()));
  EXPECT_EQ(opened->ManOption(), 0);
  EXPECT_EQ(opened->SP_CutParams().SP_CutOption, 0) << "monthly cuts";
}

}  // namespace
}  // namespace veldra
