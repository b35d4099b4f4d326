// Fuzzing the workbook reader: real workbooks are mutated, both the zip container and the XML parts
// inside it, and each mutant is opened, its worksheets' ranges read and read again (the two reads
// must agree), and read as an Excel climate. A crash, a sanitizer report, a hang (each input has
// a time limit) or two reads that disagree end the run with the input's number, which reproduces
// it: "WorkbookFuzz --seed S --only N".
//
// CTest runs a few thousand inputs; by hand: WorkbookFuzz --iterations 1000000 --seed 7.
// Built with -fsanitize=address,undefined it also finds memory faults the run survives.

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../WorkbookTestKit.hpp"
#include "files/ExcelClimate.hpp"
#include "files/Workbook.hpp"

namespace veldra {
namespace {

using testkit::TPart;

// Tokens the mutator drops into XML parts: values past every bound, references, types, markup.
const char* const kTokens[] = {
    "<row r=\"1048577\">",
    "<row r=\"0\">",
    "<row>",
    "</row>",
    "<c r=\"XFD1048576\">",
    "<c r=\"A1\" t=\"s\">",
    "<c>",
    "</c>",
    "<v>99999999999999999999</v>",
    "<v>-1</v>",
    "<v>1e308</v>",
    "<v>nan</v>",
    "<v></v>",
    " t=\"s\"",
    " t=\"b\"",
    " t=\"e\"",
    " t=\"d\"",
    " t=\"str\"",
    " t=\"inlineStr\"",
    " s=\"4294967296\"",
    " s=\"1\"",
    " s=\"-1\"",
    "<is><t>x</t></is>",
    "<rPh><t>y</t></rPh>",
    "&#0;",
    "&amp;",
    "&#x10FFFF;",
    "<![CDATA[<c>]]>",
    "<!DOCTYPE a [<!ENTITY b \"c\">]>",
    "<?pi x?>",
    "<!-- -->",
    "</sheetData>",
    "<sheetData>",
    " date1904=\"1\"",
    " numFmtId=\"14\"",
    " numFmtId=\"999999999999\"",
    " formatCode=\"[h]\"",
    " Target=\"/../../x.xml\"",
    " Target=\"%ZZ\"",
    " Target=\"\"",
    " r:id=\"rId1\"",
    "<sheet name=\"Site\" r:id=\"rId1\"/>",
    "<xf numFmtId=\"22\"/>",
    "<si><t>s</t></si>",
    "_x000D_",
    "_xFFFF_",
    "\xC3\x28",
    "\xFF\xFE",
};

// Four-byte values written over the container's size, offset and count fields.
const uint32_t kFieldValues[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 0x10000};

class TMutator {
 public:
  explicit TMutator(uint64_t seed) : FRng(seed) {}

  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(FRng() % n); }
  bool OneIn(std::size_t n) { return Below(n) == 0; }

  void MutateText(std::string& s) {
    const int edits = 1 + static_cast<int>(Below(4));
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = Below(s.size() + 1);
      switch (Below(7)) {
        case 0:  // flip a byte
          if (!s.empty()) s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
          break;
        case 1:  // delete a range
          if (!s.empty()) s.erase(at, 1 + Below(std::min<std::size_t>(s.size(), 200)));
          break;
        case 2: {  // repeat a range
          const std::size_t len = 1 + Below(300);
          const std::string piece = s.substr(at, len);
          s.insert(std::min(at + piece.size(), s.size()), piece);
          break;
        }
        case 3:  // drop in a token
          s.insert(at, kTokens[Below(std::size(kTokens))]);
          break;
        case 4: {  // change a number
          const std::size_t digit = s.find_first_of("0123456789", at);
          if (digit != std::string::npos) {
            static const char* const numbers[] = {"0",  "1048577", "4294967297",
                                                  "-7", "16385",   "99999999999999"};
            s.replace(digit, 1, numbers[Below(std::size(numbers))]);
          }
          break;
        }
        case 5:  // cut the part short
          s.resize(at);
          break;
        default: {  // insert random bytes
          const std::size_t len = 1 + Below(16);
          std::string bytes(len, '\0');
          for (char& c : bytes) c = static_cast<char>(Below(256));
          s.insert(at, bytes);
        }
      }
    }
  }

  void MutateContainer(std::string& zip) {
    if (zip.size() < 4) return;
    switch (Below(4)) {
      case 0: {  // overwrite a size, offset or count field
        const std::size_t at = Below(zip.size() - 3);
        const uint32_t v = kFieldValues[Below(std::size(kFieldValues))];
        std::memcpy(zip.data() + at, &v, 4);
        break;
      }
      case 1: zip.resize(Below(zip.size())); break;
      default: MutateText(zip);
    }
  }

  // A mutant of the seed's parts (and sometimes of its container).
  std::string Mutant(const std::vector<TPart>& seed) {
    std::vector<TPart> parts = seed;
    const int changes = 1 + static_cast<int>(Below(3));
    for (int k = 0; k < changes && !parts.empty(); ++k) {
      TPart& part = parts[Below(parts.size())];
      switch (Below(8)) {
        case 0: parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(Below(parts.size()))); break;
        case 1:
          part.Content = parts[Below(parts.size())].Content;  // one part's content in another's place
          break;
        case 2:
          part.Name = parts[Below(parts.size())].Name + (OneIn(2) ? "" : "x");  // two parts of one name
          break;
        default: MutateText(part.Content);
      }
    }
    std::string zip;
    try {
      zip = testkit::ZipParts(parts, OneIn(2));
    } catch (const std::exception&) {
      zip = testkit::ZipParts(seed, true);
    }
    if (OneIn(4)) MutateContainer(zip);
    return zip;
  }

 private:
  std::mt19937_64 FRng;
};

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The Dalby sheet cut after its first rows, so each of its mutants reads in milliseconds.
std::vector<TPart> Shortened(std::vector<TPart> parts, std::size_t rows) {
  for (TPart& p : parts) {
    if (p.Name.find("worksheets/") == std::string::npos) continue;
    std::size_t at = 0;
    for (std::size_t r = 0; r < rows && at != std::string::npos; ++r) at = p.Content.find("</row>", at + 1);
    if (at != std::string::npos) p.Content = p.Content.substr(0, at + 6) + "</sheetData></worksheet>";
  }
  return parts;
}

// What one read of a workbook gave, to compare with a second read.
std::string Outcome(const std::string& bytes, TClimate& climate) {
  std::string out;
  TWorkbook book;
  const TWorkbookStatus status = book.OpenBuffer(bytes);
  out += std::to_string(static_cast<int>(status.Fault)) + status.Where + "|";
  if (!status.Ok()) return out;
  for (const std::string& sheet : book.SheetNames()) {
    for (const auto& [first, last] : {std::pair{"A1", "H40"}, std::pair{"ZZ1", "A3"}}) {
      TCellTable t;
      const TWorkbookStatus r = book.ReadRange(sheet, first, last, t);
      out += std::to_string(static_cast<int>(r.Fault)) + ":";
      if (!r.Ok()) continue;
      for (int i = 1; i <= t.Rows(); ++i)
        for (int j = 1; j <= t.Columns(); ++j) {
          const TCell& c = t.At(i, j);
          char buf[48];
          std::snprintf(buf, sizeof buf, "%d,%.17g,", static_cast<int>(c.Kind), c.Value);
          out += buf + c.Text + ";";
        }
    }
  }
  TClimateFileParamsExcel mapping;
  if (!book.SheetNames().empty()) mapping.ClimateWS = book.SheetNames().front();
  TExcelClimateReadInfo info;
  out += "climate " + std::to_string(ReadExcelClimate(climate, book, mapping, &info)) + info.Cell;
  return out;
}

volatile sig_atomic_t gInput = -1;

void OnTimeout(int) {
  char msg[96];
  const int n = std::snprintf(msg, sizeof msg, "workbook fuzz: input %ld took too long (a hang)\n",
                              static_cast<long>(gInput));
  if (n > 0) (void)!write(STDERR_FILENO, msg, static_cast<std::size_t>(n));
  _exit(3);
}

int Run(int argc, char** argv) {
  long iterations = 2000, only = -1;
  uint64_t seed = 1;
  unsigned timeLimit = 20;  // seconds for one input
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--iterations")
      iterations = std::atol(argv[i + 1]);
    else if (a == "--seed")
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (a == "--only")
      only = std::atol(argv[i + 1]);
    else if (a == "--time-limit")
      timeLimit = static_cast<unsigned>(std::atoi(argv[i + 1]));
    else {
      std::fprintf(stderr,
                   "usage: WorkbookFuzz [--iterations N] [--seed S] [--only N] [--time-limit SECONDS]\n");
      return 2;
    }
  }

  const std::string data = VELDRA_TEST_DATA_DIR;
  std::vector<std::vector<TPart>> seeds;
  seeds.push_back(Shortened(
      testkit::UnzipParts(Slurp(std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000.xlsx")), 400));
  for (const char* f :
       {"openpyxl_cells.xlsx", "libreoffice_cells.xlsx", "excel_cells.xlsx", "openpyxl_1904.xlsx"})
    seeds.push_back(testkit::UnzipParts(Slurp(data + "/" + f)));
  for (const auto& s : seeds)
    if (s.empty()) {
      std::fprintf(stderr, "workbook fuzz: a seed workbook could not be read\n");
      return 2;
    }

  signal(SIGALRM, OnTimeout);
  auto climate = std::make_unique<TClimate>();
  long opened = 0, ran = 0;
  double slowest = 0.0;
  for (long n = only >= 0 ? only : 0; n < (only >= 0 ? only + 1 : iterations); ++n) {
    TMutator mutator(seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(n));
    const std::string bytes = mutator.Mutant(seeds[mutator.Below(seeds.size())]);
    gInput = n;
    alarm(timeLimit);
    const auto start = std::chrono::steady_clock::now();
    const std::string first = Outcome(bytes, *climate);
    const std::string second = Outcome(bytes, *climate);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    alarm(0);
    if (first != second) {
      std::fprintf(stderr, "workbook fuzz: input %ld read twice gave two results\n", n);
      return 1;
    }
    opened += first.rfind("0|", 0) == 0;
    slowest = std::max(slowest, ms);
    ++ran;
  }
  std::printf("workbook fuzz: %ld inputs (seed %llu), %ld opened as workbooks, slowest %.1f ms; no failure\n",
              ran, static_cast<unsigned long long>(seed), opened, slowest);
  return 0;
}

}  // namespace
}  // namespace veldra

int main(int argc, char** argv) { return veldra::Run(argc, argv); }
