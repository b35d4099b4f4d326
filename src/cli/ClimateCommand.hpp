#pragma once
// "veldra climate FILE": loads a SILO climate file, prints the site, the dates and the annual
// rain statistics, and can write the record's daily series to a CSV file.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/SynthCommand.hpp"

namespace veldra::cli {

class ClimateCommand {
 public:
  explicit ClimateCommand(CLI::App& app);
  bool Chosen() const { return FApp->parsed(); }
  int Run() const;

 private:
  int RunSummary() const;

  CLI::App* FApp;
  SynthCommand FSynth;
  std::string FFile;
  std::string FDaily;
  // Site parameters a SILO file does not carry; unset ones keep the record's defaults.
  std::optional<float> FTau;
  std::optional<int> FRainHours;
  std::optional<float> FCO2;
  std::optional<float> FWind;
};

}  // namespace veldra::cli
