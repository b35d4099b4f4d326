// Fuzzing of the simulation-file reader: simulation documents the program writes (a farm with
// every setting changed and user sets embedded, the example dairy farm, and an older build's
// variant) are mutated and read into a fresh simulation. A read may be refused, but never
// crash, hang or read out of bounds; and a simulation it accepts must run: every 16th accepted
// input is initialised and run for a few days (without climate data, whose days are zero).
//
//   files_simfile_fuzz [--runs N] [--seed S] [--write-seeds DIR]
//
// Built with VELDRA_LIBFUZZER (clang), the same reader forms a libFuzzer target instead.

#include <cstdlib>
#include <filesystem>

#include "ExampleFarms.hpp"
#include "FuzzKit.hpp"
#include "SimulationTestKit.hpp"
#include "files/SimulationFile.hpp"
#include "files/XmlFile.hpp"
#include "files/XmlValues.hpp"

namespace veldra {
namespace {

constexpr int kRunEvery = 16;
constexpr int kDaysRun = 3;
// Seeds keep a few paddocks: the readers of all 30 are the same, and small inputs mutate faster.
constexpr int kSeedPaddocks = 3;

// The options the reader needs (the edition), with the library in a folder of this process.
const TVDFrmOptions& Options() {
  static const TVDFrmOptions options = [] {
    const auto home =
        std::filesystem::temp_directory_path() / ("veldra_simfile_fuzz_" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    return TVDFrmOptions(kModelMilvane);
  }();
  return options;
}

void ReadSimulation(const uint8_t* data, size_t size, TOutcome& outcome) {
  pugi::xml_document doc;
  if (!LoadXMLBuffer(data, size, doc, nullptr)) return;
  ++outcome.parsed;
  auto sim = std::make_unique<TEvsim>(kModelMilvane);
  TSimDocumentContent content;
  try {
    if (!ReadSimulationDocument(doc, Options(), *sim, content, nullptr)) return;
  } catch (const TXMLValueError&) {
    return;
  }
  if (++outcome.read % kRunEvery != 0) return;
  const TDateTime first = sim->Dates().dt_start;
  sim->SetToday(first);
  sim->Init();
  for (int day = 0; day < kDaysRun; ++day) {
    sim->SetToday(first + day);
    sim->RunOneDay();
  }
}

// A document saved by the program, with only the first paddocks kept.
std::string Saved(TEvsim& sim) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("veldra_fuzz_seed_" + std::to_string(getpid()) + ".mvsx"))
          .string();
  TVDFrmOptions options = Options();
  if (!SaveSimulationFile(file, options, sim, examples::ExampleClimate()).Ok) std::abort();
  pugi::xml_document doc;
  if (!LoadXMLFile(file, doc, nullptr)) std::abort();
  std::filesystem::remove(file);
  for (int pdk = kSeedPaddocks + 1; pdk <= kMaxPaddocks; ++pdk)
    doc.document_element().remove_child(PaddockElementName(pdk).c_str());
  return ToText(doc);
}

[[maybe_unused]] std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  seeds.push_back(Saved(*testkit::ScrambledSimulation()));
  seeds.push_back(Saved(*examples::DairyFarm()));
  seeds.push_back(Saved(*examples::CuttingTrial()));
  // An older build: "VDSim", counted paddocks, the simple cut's bare residual, old plant numbers.
  pugi::xml_document old;
  old.load_string(seeds[0].c_str());
  pugi::xml_node root = old.document_element();
  pugi::xml_node sim = root.child(kSimElement);
  sim.set_name(kOldSimElement);
  sim.child("Properties").child("Version").text().set("5.0.41.60");
  XML_WriteInteger(sim.insert_child_before("NoPaddocks", sim.child("ImplementPaddock")), "NoPaddocks", 2);
  XML_WriteSingle(sim.child("SPcutParams"), "Residual", 0.05f);
  for (int pdk = 1; pdk <= kSeedPaddocks; ++pdk)
    root.child(PaddockElementName(pdk).c_str()).child("Properties").child("Version").text().set("5.0.41.60");
  seeds.push_back(ToText(old));
  return seeds;
}

}  // namespace
}  // namespace veldra

#ifdef VELDRA_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  veldra::TOutcome outcome;
  veldra::ReadSimulation(data, size, outcome);
  return 0;
}
#else
int main(int argc, char** argv) {
  return veldra::FuzzMain(argc, argv, veldra::Seeds(), veldra::ReadSimulation);
}
#endif
