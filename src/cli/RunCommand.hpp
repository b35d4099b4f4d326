#pragma once
// "veldra run FILE.mvsx": opens a simulation file, runs the simulation through the run control
// (the same checks, loops and results as the desktop program's Run), shows progress on
// standard error and prints the summary of the results. Options override the file's dates,
// loops and climate, write the stored daily series as CSV files, draw result graphs into picture
// files, export the results to a workbook, and save the simulation as run.
// Ctrl+C stops the run after the day in progress: "Simulation stopped", nothing written, exit 130.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/ResultGraphFiles.hpp"
#include "files/ClimateSource.hpp"
#include "files/VDFrmOptions.hpp"
#include "model/EvSim.hpp"
#include "results/EvSimStorage.hpp"

namespace veldra::cli {

class RunCommand {
 public:
  explicit RunCommand(CLI::App& app);
  bool Chosen() const { return FApp->parsed(); }
  int Run() const;

 private:
  // The file's settings changed by the options, and the climate made ready (a workbook's data
  // read); false, with the message printed, when the climate cannot be loaded.
  bool ApplyOverrides(TEvsim& sim, TClimateSource& climate) const;
  // The simulation run through the run control into store: an exit code.
  int RunSimulation(TEvsim& sim, const TClimateSource& climate, const TVDFrmOptions& options,
                    TStorage& store) const;
  // The graphs --graphs draws, checked before the run so a mistyped name costs no run; false
  // with the message printed.
  bool GraphsToDraw(const TVDFrmOptions& options, std::vector<int>& numbers) const;
  TGraphFilesRequest GraphRequest() const;
  // The stored export selection --selection names, checked before the run: false, with the
  // stored names printed, when there is none of that name.
  bool SelectionToUse(const TVDFrmOptions& options) const;
  // The workbook of --export: an exit code.
  int ExportWorkbook(TEvsim& sim, const TVDFrmOptions& options, const TStorage& store) const;
  // Everything made from a finished run, in order: the summary, the saved simulation, the CSV
  // files, the graphs. An exit code.
  int WriteOutputs(TEvsim& sim, const TClimateSource& climate, TVDFrmOptions& options, const TStorage& store,
                   const std::vector<int>& graphs) const;

  CLI::App* FApp;
  std::string FFile;
  std::string FFrom, FTo;
  std::optional<int> FLoops;
  int FThreads = 0;
  std::string FClimate;
  std::string FCsv;
  std::string FSave;
  bool FByPaddock = false;
  std::string FGraphs;
  std::string FLayout = "Cut trial";
  std::vector<int> FGraphNumbers;
  std::string FFormat = "png";
  std::string FSize = "800x600";
  std::string FExport;
  std::string FSelection;
};

}  // namespace veldra::cli
