#pragma once
// Shared by the XML fuzz harnesses: the mutator (documents the program writes, changed mostly in
// their tree, so they stay well-formed and reach the readers, otherwise in their bytes, to try
// the parser, with fragments that reach the readers' edges) and the main program that feeds
// the mutated inputs to a harness's readers:
//
//   harness [--runs N] [--seed S] [--write-seeds DIR]
//
// runs N mutated inputs (default 20000, or VELDRA_FUZZ_RUNS); --write-seeds writes the seeds
// for a libFuzzer build of the same readers.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace veldra {

// What became of the inputs: well-formed documents, and reads that succeeded.
struct TOutcome {
  uint64_t parsed = 0, read = 0;
};

inline std::string ToText(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ");
  return out.str();
}

// Fragments that reach the readers' edges: numbers at and past the limits, separators, dates,
// markup that opens or closes elements.
inline const char* const kTokens[] = {"1e39",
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

using TFuzzRead = void (*)(const uint8_t* data, size_t size, TOutcome& outcome);

inline int FuzzMain(int argc, char** argv, const std::vector<std::string>& seeds, TFuzzRead read) {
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
    TOutcome check;
    read(reinterpret_cast<const uint8_t*>(s.data()), s.size(), check);
    if (check.read == 0) {
      std::cerr << "a seed does not read\n";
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
    read(reinterpret_cast<const uint8_t*>(input.data()), input.size(), outcome);
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << runs << " mutated inputs from " << seeds.size() << " seeds (seed " << seed << ") in " << total
            << " s; " << outcome.parsed << " well-formed, " << outcome.read
            << " reads succeeded; slowest input " << slowest * 1000.0 << " ms\n";
  return 0;
}

}  // namespace veldra
