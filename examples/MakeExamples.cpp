// make_examples [FOLDER]: writes the example simulations into FOLDER (the repository's
// examples/ by default) through the program's own simulation-file writer. The example climate
// must be there already (veldra climate synth --years 30 --out FOLDER/temperate_dairy_30y.txt);
// it is loaded first, so the files carry the site of that climate.

#include <filesystem>
#include <iostream>

#include "ExampleFarms.hpp"
#include "files/SimulationFile.hpp"

int main(int argc, char** argv) {
  using namespace veldra;
  namespace fs = std::filesystem;
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path(VELDRA_EXAMPLES_DIR);
  // Written by the project, not by whoever runs this: no user name, no user library.
  TVDFrmOptions options(kModelMilvane);
  options.UserName.clear();
  struct Example {
    const char* file;
    std::unique_ptr<TEvsim> sim;
  };
  Example made[] = {{examples::kDairyFarmFile, examples::DairyFarm()},
                    {examples::kCuttingTrialFile, examples::CuttingTrial()}};
  for (Example& e : made) {
    TClimateSource climate = examples::ExampleClimate();
    std::vector<TUserMessage> messages;
    if (!LoadSILOClimate(e.sim->Climate(), climate, climate.SiloFileName, folder.string(), messages)) {
      for (const TUserMessage& m : messages) std::cerr << m.Text << "\n";
      return 1;
    }
    const fs::path file = folder / e.file;
    const TSimFileResult saved =
        SaveSimulationFile(file.string(), options, *e.sim, examples::ExampleClimate());
    for (const TUserMessage& m : saved.Messages) std::cerr << m.Text << "\n";
    if (!saved.Ok) return 1;
    std::cout << file.string() << "\n";
  }
  return 0;
}
