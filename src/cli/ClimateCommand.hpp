#pragma once
// "veldra climate FILE": loads a SILO climate file or the mapped worksheet of an Excel workbook,
// prints the site, the dates and the annual rain statistics, and can write the record's daily
// series to a CSV file.

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/ConvertCommand.hpp"
#include "cli/SynthCommand.hpp"
#include "climate/Climate.hpp"

namespace veldra::cli {

class ClimateCommand {
 public:
  explicit ClimateCommand(CLI::App& app);
  bool Chosen() const { return FApp->parsed(); }
  int Run() const;

 private:
  int RunSummary() const;
  int RunExcelSummary() const;
  std::unique_ptr<TClimate> NewClimate() const;
  int Report(TClimate& climate, std::string_view sheet, std::string_view cut, TDateTime cutFrom) const;

  CLI::App* FApp;
  SynthCommand FSynth;
  ConvertCommand FConvert;
  std::string FFile;
  std::string FDaily;
  // Site parameters a SILO file does not carry; unset ones keep the record's defaults.
  std::optional<float> FTau;
  std::optional<int> FRainHours;
  std::optional<float> FCO2;
  std::optional<float> FWind;
  // Excel workbooks only: the worksheet and its columns, and the site, which a workbook does not carry.
  std::optional<std::string> FSheet;
  std::optional<std::string> FColumns;
  bool FKPa = false;
  bool FHPa = false;
  std::optional<float> FLat;
  std::optional<float> FElevation;
  bool FWindFromSheet = false;
  bool FCO2FromSheet = false;
};

}  // namespace veldra::cli
