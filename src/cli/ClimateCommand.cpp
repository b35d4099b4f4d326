#include "cli/ClimateCommand.hpp"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/DailyCsv.hpp"
#include "cli/ExitCodes.hpp"
#include "cli/OptionChecks.hpp"
#include "climate/FileWrite.hpp"
#include "climate/SiloFile.hpp"
#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra::cli {

namespace {

// The shortest text that reads back as the same value, with "." whatever the locale.
std::string Number(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string DateText(TDateTime date) {
  const TDecodedDate d = DecodeDate(date);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

void PrintSummary(std::ostream& out, const std::string& file, const TClimate& climate,
                  const TSiloReadInfo& info) {
  const TClimateDates& dates = climate.Dates();
  out << "Climate file: " << file << "\n";
  out << "Site: latitude " << Number(climate.Params().lat) << ", elevation "
      << Number(climate.Params().elevation) << " m\n";
  out << "Dates: " << DateText(dates.dt_start) << " to " << DateText(dates.dt_end) << " (" << climate.NoDays()
      << " days)\n";
  if (info.Cut != TSiloCut::None)
    out << (info.Cut == TSiloCut::RecordFull ? msg::kRecordCutFull : msg::kRecordCutAfter2099)
        << DateText(info.CutFrom) << msg::kRecordCutTail << "\n";
  if (dates.yr_end >= dates.yr_start)
    out << "Complete years: " << dates.yr_start << " to " << dates.yr_end << " ("
        << dates.yr_end - dates.yr_start + 1 << ")\n";
  else
    out << "Complete years: none\n";

  const TClimateSummary& s = climate.Summary();
  if (!s.GoodSummary) {
    out << "Summary: not available (it needs 10 complete calendar years)\n";
    return;
  }
  out << "Summary: good\n";
  out << "Annual rain (mm):\n";
  static constexpr const char* kStats[] = {"",
                                           "mean",
                                           "minimum",
                                           "5th percentile",
                                           "10th percentile",
                                           "25th percentile",
                                           "50th percentile",
                                           "75th percentile",
                                           "90th percentile",
                                           "95th percentile",
                                           "maximum"};
  for (int k = 1; k <= 10; ++k) {
    std::string label = kStats[k];
    label.resize(17, ' ');
    out << "  " << label << Number(s.yrRainStats[k]) << "\n";
  }
}

}  // namespace

ClimateCommand::ClimateCommand(CLI::App& app)
    : FApp(app.add_subcommand("climate", "Load a SILO daily climate file and summarise it")), FSynth(*FApp) {
  FApp->add_option("FILE", FFile, "SILO climate file (\"Standard including FAO56\" layout)");
  FApp->add_option("--daily", FDaily, "Also write the daily series to this CSV file");
  FApp->add_option("--tau", FTau, "Clear-sky atmospheric transmissivity (default 0.73)")
      ->transform(NumberIn(0.0, 1.0, true));
  FApp->add_option("--rain-hours", FRainHours, "Hours over which each day's rain falls (default 6)")
      ->transform(WholeNumberIn(1, 24));
  FApp->add_option("--co2", FCO2, "Constant CO2 concentration, ppm (default 380)")
      ->transform(NumberIn(100.0, 2000.0));
  FApp->add_option("--wind", FWind, "Constant wind speed, m/s (default 2)")->transform(NumberIn(0.0, 30.0));
}

int ClimateCommand::Run() const {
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
  return RunSummary();
}

int ClimateCommand::RunSummary() const {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FFile, ec)) {
    std::cerr << msg::kUnableToLocateFile << "\n" << FFile << "\n";
    return kExitBadInput;
  }
  auto climate = std::make_unique<TClimate>();
  TClimateParams params = climate->Params();
  if (FTau) params.tau = *FTau;
  if (FRainHours) {
    params.RainHoursFixed = true;
    params.RainHours[0] = *FRainHours;
  }
  if (FCO2) params.CO2_const_value = *FCO2;
  if (FWind) params.WS_const_value = *FWind;
  climate->SetParams(params);

  TSiloReadInfo info;
  if (ReadSILOFile(*climate, FFile, &info) == kSiloFailed) {
    std::cerr << msg::kClimateFileProblem << "\n" << FFile << "\n";
    if (info.FaultLine > 0) std::cerr << "line " << info.FaultLine << ": ";
    std::cerr << info.Fault << "\n";
    return kExitBadInput;
  }
  PrintSummary(std::cout, FFile, *climate, info);

  if (!FDaily.empty()) {
    std::string error;
    if (!WriteFileSafely(
            FDaily, [&](std::ostream& out) { return WriteDailyCsv(*climate, out); }, &error)) {
      std::cerr << "The daily series were not written: " << error << "\n";
      return kExitBadInput;
    }
    std::cout << "Daily series: " << FDaily << "\n";
  }
  return kExitOk;
}

}  // namespace veldra::cli
