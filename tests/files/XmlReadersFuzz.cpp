// Fuzzing of the XML readers: files the program writes (every built-in set, old-build variants,
// paddock initial conditions) are mutated and fed to every module reader. A reader may reject an
// input, but never crash, hang or read out of bounds.
//
//   files_xml_fuzz [--runs N] [--seed S] [--write-seeds DIR]
//
// runs N mutated inputs (default 20000, or VELDRA_FUZZ_RUNS) with our own mutator; built with
// VELDRA_LIBFUZZER (clang), the same readers form a libFuzzer target instead, to be started on
// the seed folder written by --write-seeds.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzKit.hpp"
#include "files/EvSimFileHandling.hpp"
#include "files/XmlFile.hpp"
#include "files/XmlValues.hpp"

namespace veldra {
namespace {

// Every reader over one input. Rejections are expected; anything else escaping is a fault.
void ReadEveryModule(const uint8_t* data, size_t size, TOutcome& outcome) {
  pugi::xml_document doc;
  if (!LoadXMLBuffer(data, size, doc, nullptr)) return;
  ++outcome.parsed;
  const pugi::xml_node root = doc.document_element();
  TFileProps props;
  std::string name;
  XML_ReadFileProps(root.first_child().child("Properties"), props, name);
  auto guarded = [&outcome](auto read) {
    try {
      if (read() == kXMLReadOk) ++outcome.read;
    } catch (const TXMLValueError&) {
    }
  };
  guarded([&] {
    TEvPlant plant;
    return XMLToPlant(root.child(kPlantModule), props, plant);
  });
  guarded([&] {
    TEvwater water;
    return XMLToWater(root.child(kWaterModule), props, water);
  });
  guarded([&] {
    TEvnutrient nutrient;
    return XMLToNutrient(root.child(kNutrientModule), props, nutrient);
  });
  guarded([&] {
    TEvanimal animal;
    return XMLToAnimal(root.child(kAnimalModule), props, animal);
  });
  guarded([&] {
    TPdkVars_IC ic;
    return XMLToPdkVarsIC(root.child(kPdkVarsICModule), ic);
  });
}

template <class Write>
std::string ModuleFile(const char* module, bool moduleAttribute, Write write) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Veldra");
  if (moduleAttribute) root.append_attribute("Module") = module;
  pugi::xml_node m = root.append_child(module);
  write(m);
  return ToText(doc);
}

// The files the program writes, as seeds: every built-in set, the animal types as user sets,
// paddock initial conditions, and headers of older builds.
[[maybe_unused]] std::vector<std::string> Seeds() {
  const TFileProps props{"MV", "5.8.2.186", "fuzz", "1/2/2003; 4.5.6"};
  std::vector<std::string> seeds;
  for (int kind = 0; kind <= 1; ++kind)
    for (int type = 0; type < (kind == 0 ? kNoPastureTypes : kNoCropTypes); ++type)
      seeds.push_back(ModuleFile(kPlantModule, true,
                                 [&](pugi::xml_node m) { PlantToXML(m, props, TEvPlant(type, kind)); }));
  for (int type = 0; type < kNoWaterTypes; ++type)
    seeds.push_back(
        ModuleFile(kWaterModule, true, [&](pugi::xml_node m) { WaterToXML(m, props, TEvwater(type)); }));
  for (int type = 0; type < kNoNutrientTypes; ++type)
    seeds.push_back(ModuleFile(kNutrientModule, true,
                               [&](pugi::xml_node m) { NutrientToXML(m, props, TEvnutrient(type)); }));
  for (int type = 0; type < kNoAnimalTypes; ++type) {
    seeds.push_back(
        ModuleFile(kAnimalModule, true, [&](pugi::xml_node m) { AnimalToXML(m, props, TEvanimal(type)); }));
    seeds.push_back(ModuleFile(kAnimalModule, true, [&](pugi::xml_node m) {
      const TEvanimal builtIn(type);
      TEvanimal user(0);
      user.SetCoreAnimalType(builtIn.CoreAnimalType());
      user.SetParams(builtIn.Params());
      AnimalToXML(m, props, user);
    }));
  }
  TPdkVars_IC ic;
  for (int L = 1; L <= kMaxLayers; ++L) {
    ic.WaterVars_IC.th_sf_coeff[L] = L % 4;
    ic.WaterVars_IC.th_sf[L] = 0.01f * static_cast<float>(L);
    ic.NuVars_IC.WOrg[Slow][elC][L] = 0.5f / static_cast<float>(L);
  }
  seeds.push_back(ModuleFile(kPdkVarsICModule, false, [&](pugi::xml_node m) { PdkVarsICToXML(m, ic); }));
  // Older builds: the version rules' other branches.
  const TFileProps old{"VD", "5.2.0.77", "", "1/1/1999; 1.2.3"};
  seeds.push_back(ModuleFile(kPlantModule, true, [&](pugi::xml_node m) {
    PlantToXML(m, old, TEvPlant(12, 0));
    XML_WriteBoolean(m.child("PlantType"), "PlantPasture", false);
  }));
  seeds.push_back(ModuleFile(kWaterModule, true, [&](pugi::xml_node m) { WaterToXML(m, old, TEvwater(4)); }));
  return seeds;
}

}  // namespace
}  // namespace veldra

#ifdef VELDRA_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  veldra::TOutcome outcome;
  veldra::ReadEveryModule(data, size, outcome);
  return 0;
}
#else
int main(int argc, char** argv) {
  return veldra::FuzzMain(argc, argv, veldra::Seeds(), veldra::ReadEveryModule);
}
#endif
