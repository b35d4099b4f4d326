// The workbook export of a whole ten-paddock dairy farm with every item ticked: 30 years and a
// century of the generated temperate climate. Only the export is timed (the run comes first);
// the counters give the workbook's size and the process's peak resident memory before and after
// the export, which shows the writer holds one row at a time, not the sheets.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "climate/SiloFile.hpp"
#include "export/ExportRun.hpp"
#include "export/VeldraExcelExport.hpp"
#include "files/VDFrmOptions.hpp"
#include "model/EvDates.hpp"
#include "run/RunControl.hpp"
#include "run/RunTestKit.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;

double PeakRssMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kB on Linux
}

void BM_ExportTenPaddocks(benchmark::State& state) {
  const int years = static_cast<int>(state.range(0));
  TClimate climate;
  if (ReadSILOFile(climate, VELDRA_BENCH_CLIMATE) == kSiloFailed) std::abort();
  const int firstYear = DecodeDate(climate.Dates().dt_start).year;
  auto sim = testing::TenPaddockDairyFarm(EncodeDate(firstYear, 1, 1), EncodeDate(firstYear + years - 1, 12, 31));
  if (ReadSILOFile(sim->Climate(), VELDRA_BENCH_CLIMATE) == kSiloFailed) std::abort();
  TStorage store;
  testing::Recorder recorder;
  if (!TRunControl(*sim, store, nullptr).Run(testing::ExcelClimate(), recorder).Finished()) std::abort();

  const TVDFrmOptions options(kModelMilvane);
  TVeldraExcelExport ex;
  ex.exEvsim = sim.get();
  ex.exStorage = &store;
  ex.FrmOptions = &options;
  ex.FileName = "bench.mvsx";
  ex.TickStored();
  ex.InitExport();

  const fs::path file = fs::temp_directory_path() / ("veldra_export_bench_" + std::to_string(getpid()) + ".xlsx");
  const double rssBefore = PeakRssMB();
  double bytes = 0;
  for (auto _ : state) {
    if (RunExport(ex, file.string(), TexSoilChoice{}, nullptr) != 0) state.SkipWithError(ex.ErrorText().c_str());
    bytes = static_cast<double>(fs::file_size(file));
  }
  fs::remove(file);
  state.counters["years"] = years;
  state.counters["file_MB"] = bytes / 1e6;
  state.counters["peak_rss_MB_before"] = rssBefore;
  state.counters["peak_rss_MB_after"] = PeakRssMB();
}
BENCHMARK(BM_ExportTenPaddocks)->ArgName("years")->Arg(30)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace veldra
