// Reading workbooks: the Dalby workbook (6,210 days on one sheet) opened and read as a climate,
// and the first rows and the last row of a sheet with 1,048,576 rows. Peak memory shows that a
// range is read without holding the sheet.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "CountingAllocator.hpp"
#include "files/ExcelClimate.hpp"
#include "files/Workbook.hpp"
#include "files/WorkbookTestKit.hpp"

namespace {

using namespace veldra;

const std::string kDalbyWorkbook = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000.xlsx";

// Resident memory from /proc/self/status: "VmHWM" (the peak) or "VmRSS" (now), in MB.
double MemoryMegabytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
  return 0.0;
}

// Starts a new peak from the memory in use now (Linux: writing 5 to clear_refs resets VmHWM).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_OpenDalbyWorkbook(benchmark::State& state) {
  for (auto _ : state) {
    TWorkbook book;
    if (!book.Open(kDalbyWorkbook).Ok()) std::abort();
    benchmark::DoNotOptimize(book.SheetNames().size());
  }
}
BENCHMARK(BM_OpenDalbyWorkbook)->Unit(benchmark::kMillisecond);

void BM_ReadExcelClimateDalby(benchmark::State& state) {
  TWorkbook book;
  if (!book.Open(kDalbyWorkbook).Ok()) std::abort();
  auto climate = std::make_unique<TClimate>();
  const TClimateFileParamsExcel mapping;
  for (auto _ : state)
    if (ReadExcelClimate(*climate, book, mapping) != kExcelLoaded) std::abort();
  state.SetItemsProcessed(state.iterations() * climate->NoDays());
}
BENCHMARK(BM_ReadExcelClimateDalby)->Unit(benchmark::kMillisecond);

// 1,048,576 rows of eight numbers, stored uncompressed in memory (about 330 MB of sheet XML).
const TWorkbook& MillionRows(std::size_t* sheetBytes) {
  static std::size_t bytes = 0;
  static const std::unique_ptr<TWorkbook> book = [] {
    std::string data = "<sheetData>";
    for (int r = 1; r <= kSheetMaxRows; ++r) {
      const std::string n = std::to_string(r);
      data += "<row r=\"" + n + "\">";
      for (int c = 1; c <= 8; ++c) data += "<c r=\"" + CellName(r, c) + "\"><v>" + n + ".5</v></c>";
      data += "</row>";
    }
    data += "</sheetData>";
    bytes = data.size();
    auto b = std::make_unique<TWorkbook>();
    if (!b->OpenBuffer(testkit::ZipParts(testkit::WorkbookParts({{"Big", data}}), false)).Ok()) std::abort();
    return b;
  }();
  *sheetBytes = bytes;
  return *book;
}

void BM_ReadFirst1000RowsOfAMillionRowSheet(benchmark::State& state) {
  std::size_t sheetBytes = 0;
  const TWorkbook& book = MillionRows(&sheetBytes);
  TCellTable t;
  ResetPeak();
  const double before = MemoryMegabytes("VmRSS");
  const long long allocations = bench::AllocationCount();
  for (auto _ : state)
    if (!book.ReadRange("Big", "A1", "H1000", t).Ok()) std::abort();
  state.counters["allocations"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - allocations), benchmark::Counter::kAvgIterations);
  state.counters["peak_MB_added"] = MemoryMegabytes("VmHWM") - before;
}
BENCHMARK(BM_ReadFirst1000RowsOfAMillionRowSheet)->Unit(benchmark::kMillisecond);

void BM_ReadLastRowOfAMillionRowSheet(benchmark::State& state) {
  std::size_t sheetBytes = 0;
  const TWorkbook& book = MillionRows(&sheetBytes);
  TCellTable t;
  ResetPeak();
  const double before = MemoryMegabytes("VmRSS");
  for (auto _ : state)
    if (!book.ReadRange("Big", "A1048576", "H1048576", t).Ok() || t.At(1, 1).Value != 1048576.5) std::abort();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sheetBytes));
  state.counters["peak_MB_added"] = MemoryMegabytes("VmHWM") - before;
}
BENCHMARK(BM_ReadLastRowOfAMillionRowSheet)->Unit(benchmark::kMillisecond);

}  // namespace
