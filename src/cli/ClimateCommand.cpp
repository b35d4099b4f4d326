/*
 * Registers the "climate" subcommand with CLI11, with the synth and convert subcommands nested
 * under it, and binds its options to fields. Run hands over to a nested subcommand when one was
 * chosen. Otherwise it checks the file and routes it by extension to the SILO reader or the Excel
 * reader. Both readers start from the parameters NewClimate sets and end in Report, which prints
 * the summary and may write the daily CSV. Every path returns an exit code and reports its
 * problems on standard error.
 */
#include "cli/ClimateCommand.hpp"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/ClimateSummary.hpp"
#include "cli/DailyCsv.hpp"
#include "cli/ExcelMapping.hpp"
#include "cli/ExitCodes.hpp"
#include "cli/OptionChecks.hpp"
#include "climate/FileWrite.hpp"
#include "climate/SiloFile.hpp"
#include "files/ExcelClimate.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra::cli {

namespace {

// Excel workbooks are named as the spreadsheet names them: .xlsx, .xlsm, .xls and the like.
bool IsWorkbookName(const std::string& file) { return LowerExtension(file).rfind(".xl", 0) == 0; }

// The cell at fault and what was wrong with it, or the workbook's own failure.
void PrintExcelFault(std::ostream& err, const TExcelClimateReadInfo& info) {
  // The cell is empty when the fault is not tied to a single cell.
  if (!info.Cell.empty()) err << info.Cell << ": ";
  err << info.Fault << "\n";
  // A workbook-level failure is printed on a line of its own after the fault.
  if (!info.Workbook.Ok()) {
    err << WorkbookFaultText(info.Workbook.Fault);
    if (!info.Workbook.Where.empty()) err << " " << info.Workbook.Where;
    err << "\n";
  }
}

// Names are joined with commas; {"Site", "Data"} gives "Site, Data", and an empty list gives "".
std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

}  // namespace

// FSynth and FConvert register under FApp, so FApp has to be declared before them, since members
// are built in declaration order.
ClimateCommand::ClimateCommand(CLI::App& app)
    : FApp(app.add_subcommand("climate",
                              "Load a SILO climate file or an Excel climate worksheet and summarise it")),
      FSynth(*FApp),
      FConvert(*FApp) {
  FApp->add_option("FILE", FFile,
                   "Climate file: SILO text (\"Standard including FAO56\" layout) or Excel workbook (.xlsx)");
  FApp->add_option("--daily", FDaily, "Also write the daily series to this CSV file");
  // NumberIn checks that the value lies between 0 and 1.
  FApp->add_option("--tau", FTau, "Clear-sky atmospheric transmissivity (default 0.73)")
      ->transform(NumberIn(0.0, 1.0, true));
  FApp->add_option("--rain-hours", FRainHours, "Hours over which each day's rain falls (default 6)")
      ->transform(WholeNumberIn(1, 24));
  FApp->add_option("--co2", FCO2, "Constant CO2 concentration, ppm (default 380)")
      ->transform(NumberIn(100.0, 2000.0));
  CLI::Option* wind = FApp->add_option("--wind", FWind, "Constant wind speed, m/s (default 2)")
                          ->transform(NumberIn(0.0, 30.0));
  // The --co2 option is looked up again so that --co2-from-sheet can exclude it, just as
  // --wind-from-sheet excludes --wind.
  CLI::Option* co2 = FApp->get_option("--co2");

  const std::string excel = "Excel workbooks";
  FApp->add_option("--sheet", FSheet, "The worksheet (default: the default mapping's, \"Site\")")
      ->group(excel);
  FApp->add_option(
          "--columns", FColumns,
          "Columns of the quantities, e.g. date=A,rain=B,tmin=C,tmax=D,radiation=E,vp=F,wind=G,co2=H; "
          "those not named keep the default mapping's")
      ->group(excel);
  // --kpa and --hpa exclude each other; with neither given, the mapping keeps its default unit.
  CLI::Option* kpa = FApp->add_flag("--kpa", FKPa, "Vapour pressure is in kPa")->group(excel);
  FApp->add_flag("--hpa", FHPa, "Vapour pressure is in hPa")->group(excel)->excludes(kpa);
  FApp->add_option("--lat", FLat, "Latitude of the site, degrees, negative south (default -37)")
      ->transform(NumberIn(-90.0, 90.0))
      ->group(excel);
  FApp->add_option("--elevation", FElevation, "Elevation of the site, m (default 0)")
      ->transform(NumberIn(-500.0, 9000.0))
      ->group(excel);
  FApp->add_flag("--wind-from-sheet", FWindFromSheet, "Read the wind speed from its column, not a constant")
      ->group(excel)
      ->excludes(wind);
  FApp->add_flag("--co2-from-sheet", FCO2FromSheet,
                 "Read the CO2 concentration from its column, not a constant")
      ->group(excel)
      ->excludes(co2);
}

// A chosen nested subcommand comes first; a FILE given as well is rejected rather than silently
// ignored.
int ClimateCommand::Run() const {
  if (FConvert.Chosen()) {
    if (!FFile.empty()) {
      std::cerr << msg::kCliConvertFileFirst << FFile << "\n";
      return kExitBadInput;
    }
    return FConvert.Run();
  }
  if (FSynth.Chosen()) {
    if (!FFile.empty()) {
      std::cerr << "climate synth takes no climate file: " << FFile << "\n";
      return kExitBadInput;
    }
    return FSynth.Run();
  }
  if (FFile.empty()) {
    std::cerr << "climate: name a SILO climate file (veldra climate FILE), or use climate synth\n";
    return kExitBadInput;
  }
  std::error_code ec;
  // The error_code overload does not throw, so a missing path and a path that is not a regular
  // file both end here.
  if (!std::filesystem::is_regular_file(FFile, ec)) {
    std::cerr << msg::kUnableToLocateFile << "\n" << FFile << "\n";
    return kExitBadInput;
  }
  // Workbooks are recognised by their extension alone; any other file is read as SILO, and the
  // Excel-only options are rejected for it.
  if (IsWorkbookName(FFile)) return RunExcelSummary();
  // A count above zero means the option appeared on the command line.
  for (const char* option : {"--sheet", "--columns", "--kpa", "--hpa", "--lat", "--elevation",
                             "--wind-from-sheet", "--co2-from-sheet"}) {
    if (FApp->count(option) > 0) {
      std::cerr << msg::kCliExcelOnlyOption << option << "\n";
      return kExitBadInput;
    }
  }
  return RunSummary();
}

// Starts from a fresh record's default parameters and overrides only the options that were given.
std::unique_ptr<TClimate> ClimateCommand::NewClimate() const {
  auto climate = std::make_unique<TClimate>();
  TClimateParams params = climate->Params();
  if (FTau) params.tau = *FTau;
  // Setting --rain-hours fixes the rain duration and stores it in the first slot of RainHours.
  if (FRainHours) {
    params.RainHoursFixed = true;
    params.RainHours[0] = *FRainHours;
  }
  if (FCO2) params.CO2_const_value = *FCO2;
  if (FWind) params.WS_const_value = *FWind;
  climate->SetParams(params);
  return climate;
}

int ClimateCommand::RunSummary() const {
  auto climate = NewClimate();
  TSiloReadInfo info;
  // Only kSiloFailed aborts; every other result goes on to the report, possibly with a cut.
  if (ReadSILOFile(*climate, FFile, &info) == kSiloFailed) {
    std::cerr << msg::kClimateFileProblem << "\n" << FFile << "\n";
    if (info.FaultLine > 0) std::cerr << "line " << info.FaultLine << ": ";
    std::cerr << info.Fault << "\n";
    return kExitBadInput;
  }
  // An empty worksheet name makes PrintSummary leave out the worksheet line.
  return Report(*climate, {}, SiloCutText(info.Cut), info.CutFrom);
}

int ClimateCommand::RunExcelSummary() const {
  TWorkbook book;
  if (const TWorkbookStatus status = book.Open(FFile); !status.Ok()) {
    std::cerr << msg::kUnableToOpen << FFile << "\n" << WorkbookFaultText(status.Fault);
    if (!status.Where.empty()) std::cerr << " " << status.Where;
    std::cerr << "\n";
    return kExitBadInput;
  }
  TClimateFileParamsExcel mapping = DefaultExcelMapping();
  if (FSheet) mapping.ClimateWS = *FSheet;
  // ApplyColumns runs only when --columns was given, and it fills error when the column list is
  // rejected.
  if (std::string error; FColumns && !ApplyColumns(*FColumns, mapping, &error)) {
    std::cerr << error << "\n";
    return kExitBadInput;
  }
  // The two flags exclude each other, so at most one of these two lines takes effect.
  if (FKPa) mapping.vp_kPa = true;
  if (FHPa) mapping.vp_kPa = false;

  auto climate = NewClimate();
  TClimateParams params = climate->Params();
  if (FLat) params.lat = *FLat;
  if (FElevation) params.elevation = *FElevation;
  // These are always set: without the flags, wind and CO2 come from the constants, even when the
  // mapping names columns for them.
  params.WS_const = !FWindFromSheet;
  params.CO2_const = !FCO2FromSheet;
  climate->SetParams(params);

  TExcelClimateReadInfo info;
  // A missing worksheet prints the sheets the workbook does have; any result not listed here falls
  // through to the report.
  switch (ReadExcelClimate(*climate, book, mapping, &info)) {
    case kExcelNoWorksheet:
      std::cerr << msg::kCantFindWorksheet << mapping.ClimateWS << "\n"
                << msg::kCantFindWorksheetHint << "\n"
                << msg::kWorkbookSheetsAre << Joined(book.SheetNames()) << "\n";
      return kExitBadInput;
    case kExcelNoDates:
      std::cerr << msg::kExcelClimateProblem << "\n"
                << msg::kExcelClimateTenYears << "\n"
                << msg::kExcelClimateBefore1901 << "\n";
      PrintExcelFault(std::cerr, info);
      return kExitBadInput;
    case kExcelBadValue:
      std::cerr << msg::kExcelClimateProblem << "\n";
      PrintExcelFault(std::cerr, info);
      return kExitBadInput;
    default: break;
  }
  return Report(*climate, mapping.ClimateWS, info.Cut, info.CutFrom);
}

// The summary is printed first, so a failed daily write still returns kExitBadInput after the
// summary has been shown.
int ClimateCommand::Report(TClimate& climate, std::string_view sheet, std::string_view cut,
                           TDateTime cutFrom) const {
  PrintSummary(std::cout, FFile, sheet, climate, cut, cutFrom);
  if (!FDaily.empty()) {
    std::string error;
    // The writer lambda returns whether WriteDailyCsv succeeded, and error receives the reason for
    // any failure.
    if (!WriteFileSafely(
            FDaily, [&](std::ostream& out) { return WriteDailyCsv(climate, out); }, &error)) {
      std::cerr << "The daily series were not written: " << error << "\n";
      return kExitBadInput;
    }
    std::cout << "Daily series: " << FDaily << "\n";
  }
  return kExitOk;
}

}  // namespace veldra::cli
