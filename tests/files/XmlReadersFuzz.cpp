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

#include "files/EvSimFileHandling.hpp"
#include "files/XmlFile.hpp"
#include "files/XmlValues.hpp"

namespace veldra {
namespace {

// What became of the inputs: well-formed documents, and module reads that succeeded.
struct TOutcome {
  uint64_t parsed = 0, read = 0;
};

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

std::string ToText(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ");
  return out.str();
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

// Fragments that reach the readers' edges: numbers at and past the limits, separators, dates,
// markup that opens or closes elements.
const char* const kTokens[] = {"1e39",
                               "-1e39",
                               "nan",
                               "inf",
                               "1,5",
                               "0,5e-3",
                               "+",
                               "-",
                               ";",
                               "; ; ;",
                               ";;",
                               " ",
                               "99999999999",
                               "-2147483648",
                               "2147483647",
                               "65536",
                               "True",
                               "TRUE",
                               "false",
                               "31/2/2001",
                               "1/1/1",
                               "</",
                               "<a>",
                               "</a>",
                               "<!--",
                               "-->",
                               "<![CDATA[x]]>",
                               "&amp;",
                               "&#0;",
                               "&#xD800;",
                               "&bogus;",
                               "\"",
                               "'",
                               "=",
                               "<?xml?>",
                               "<!DOCTYPE a [<!ENTITY e \"x\">]>",
                               "Properties",
                               "Parameters",
                               "PlantType",
                               "evPlant",
                               "evAnimal",
                               "WaterVars_IC",
                               "NuVars_IC",
                               "PoolFast",
                               "5.2.0.139",
                               "5.8.2.186",
                               "6.0.0.1",
                               "0",
                               "-1",
                               "7",
                               "\xff\xfe",
                               "\xef\xbb\xbf",
                               "\xc3\x28"};

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : FRandom(seed) {}

  // Mostly changes to the document tree, which keep it well-formed and so reach the readers;
  // otherwise changes to the bytes, which try the parser.
  std::string Mutate(const std::vector<std::string>& seeds) {
    const std::string& seed = seeds[Below(seeds.size())];
    if (Below(10) < 7) return MutateTree(seed);
    std::string s = seed;
    const size_t steps = 1 + Below(8);
    for (size_t k = 0; k < steps; ++k) Step(s, seeds);
    return s;
  }

 private:
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(FRandom() % n); }
  const char* Token() { return kTokens[Below(std::size(kTokens))]; }

  std::string MutateTree(const std::string& seed) {
    pugi::xml_document doc;
    doc.load_buffer(seed.data(), seed.size());
    const size_t steps = 1 + Below(6);
    for (size_t k = 0; k < steps; ++k) {
      std::vector<pugi::xml_node> elements;
      for (const pugi::xpath_node& n : doc.document_element().select_nodes(".//*"))
        elements.push_back(n.node());
      if (elements.empty()) break;
      pugi::xml_node e = elements[Below(elements.size())];
      switch (Below(6)) {
        case 0: e.text().set(Token()); break;
        case 1: {  // one character of the value changed
          std::string text = e.text().get();
          if (!text.empty()) text[Below(text.size())] = "0123456789.,;- eE+x"[Below(19)];
          e.text().set(text.c_str());
          break;
        }
        case 2: e.parent().remove_child(e); break;
        case 3: e.parent().insert_copy_after(e, e); break;
        case 4: e.set_name(elements[Below(elements.size())].name()); break;
        default: {  // a list cut short or run on
          std::string text = e.text().get();
          text = Below(2) ? text.substr(0, Below(text.size() + 1)) : text + text;
          e.text().set(text.c_str());
          break;
        }
      }
    }
    return ToText(doc);
  }

  void Step(std::string& s, const std::vector<std::string>& seeds) {
    const size_t at = Below(s.size() + 1);
    switch (Below(7)) {
      case 0:  // flip a bit
        if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
        break;
      case 1:  // a random byte
        if (!s.empty()) s[Below(s.size())] = static_cast<char>(Below(256));
        break;
      case 2:  // delete a stretch
        s.erase(at, 1 + Below(Below(2) ? 8 : 400));
        break;
      case 3: {  // repeat a stretch elsewhere
        const std::string piece = s.substr(Below(s.size() + 1), 1 + Below(200));
        s.insert(Below(s.size() + 1), piece);
        break;
      }
      case 4:  // insert a token
        s.insert(at, kTokens[Below(std::size(kTokens))]);
        break;
      case 5: {  // replace the text of a value with a token
        const size_t open = s.find('>', at);
        const size_t close = open == std::string::npos ? open : s.find('<', open);
        if (close != std::string::npos)
          s.replace(open + 1, close - open - 1, kTokens[Below(std::size(kTokens))]);
        break;
      }
      default: {  // splice in a stretch of another file
        const std::string& other = seeds[Below(seeds.size())];
        s.insert(at, other.substr(Below(other.size()), 1 + Below(600)));
        break;
      }
    }
  }

  std::mt19937_64 FRandom;
};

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
  using namespace veldra;
  uint64_t runs = 20000, seed = 1;
  if (const char* env = std::getenv("VELDRA_FUZZ_RUNS")) runs = std::strtoull(env, nullptr, 10);
  std::string seedFolder;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--runs")
      runs = std::strtoull(argv[i + 1], nullptr, 10);
    else if (arg == "--seed")
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (arg == "--write-seeds")
      seedFolder = argv[i + 1];
  }
  const std::vector<std::string> seeds = Seeds();
  if (!seedFolder.empty()) {
    std::filesystem::create_directories(seedFolder);
    for (size_t k = 0; k < seeds.size(); ++k)
      std::ofstream(std::filesystem::path(seedFolder) / ("seed" + std::to_string(k) + ".xml"),
                    std::ios::binary)
          << seeds[k];
    std::cout << seeds.size() << " seeds written to " << seedFolder << "\n";
    return 0;
  }
  // The unmutated seeds must all read: otherwise the mutations start from nothing.
  for (const std::string& s : seeds) {
    pugi::xml_document doc;
    if (!LoadXMLBuffer(s.data(), s.size(), doc, nullptr)) {
      std::cerr << "a seed does not parse\n";
      return 1;
    }
  }
  Mutator mutator(seed);
  const auto start = std::chrono::steady_clock::now();
  double slowest = 0.0;
  TOutcome outcome;
  for (uint64_t k = 0; k < runs; ++k) {
    const std::string input = mutator.Mutate(seeds);
    const auto t0 = std::chrono::steady_clock::now();
    ReadEveryModule(reinterpret_cast<const uint8_t*>(input.data()), input.size(), outcome);
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << runs << " mutated inputs from " << seeds.size() << " seeds (seed " << seed << ") in " << total
            << " s; " << outcome.parsed << " well-formed, " << outcome.read
            << " module reads succeeded; slowest input " << slowest * 1000.0 << " ms\n";
  return 0;
}
#endif
