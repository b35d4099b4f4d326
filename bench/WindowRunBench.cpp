// The example dairy farm run from the desktop program's window, as a user runs it: the file
// opened on the command line, Run pressed, the run on the window's worker thread with its
// progress and years posted to the window, until the nine summary graphs are drawn. Beside it
// the same 30 years through the run control on the calling thread, as "veldra run" makes them,
// so the two figures can be compared (the window must not be more than a few per cent slower).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>

#include "files/SimulationFile.hpp"
#include "run/RunControl.hpp"
#include "run/UserPdkVarsICLibrary.hpp"
#include "ui/FrmVeldra.hpp"
#include "ui/MessageBoxes.hpp"

namespace veldra {
namespace {

namespace fs = std::filesystem;
const std::string kDairyFarm = std::string(VELDRA_EXAMPLES_DIR) + "/dairy_farm.mvsx";

// The settings and the library in a folder of this process; the window on the offscreen
// platform, with any message box ending the benchmark (a run that does not finish is no figure).
QApplication& App() {
  static int argc = 1;
  static char name[] = "WindowRunBench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    const fs::path home = fs::temp_directory_path() / ("veldra_window_bench_" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::SetMessageAnswerer([](const QString& text, ui::TBoxKind, ui::TBoxButtons) -> ui::TBoxAnswer {
      fprintf(stderr, "%s\n", qPrintable(text));
      std::abort();
    });
    return new QApplication(argc, argv);
  }();
  return *app;
}

void BM_WindowRunDairyFarm(benchmark::State& state) {
  App();
  ui::TFrmVeldra window({QString::fromStdString(kDairyFarm)});
  window.show();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  auto* run = window.findChild<QPushButton*>("Btn_Run");
  for (auto _ : state) {
    run->click();
    while (window.Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!window.ResultsValid()) state.SkipWithError("not run");
  }
}
BENCHMARK(BM_WindowRunDairyFarm)->Unit(benchmark::kSecond)->Iterations(3);

void BM_RunControlDairyFarm(benchmark::State& state) {
  App();
  TVDFrmOptions options(kModelMilvane);
  options.ReadFromReg();
  for (auto _ : state) {
    std::unique_ptr<TEvsim> sim;
    TClimateSource climate;
    if (!OpenSimulationFile(kDairyFarm, options, sim, climate).Ok) std::abort();
    TStorage store;
    struct TQuiet final : TRunObserver {
      void Progress(int) override {}
      void Year(int) override {}
      bool StopRequested() override { return false; }
    } quiet;
    const TUserPdkVarsICLibrary library(options);
    if (!TRunControl(*sim, store, &library).Run(climate, quiet).Finished()) state.SkipWithError("not run");
  }
}
BENCHMARK(BM_RunControlDairyFarm)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace veldra
