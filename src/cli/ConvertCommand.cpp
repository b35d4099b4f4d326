/*
 * Registers "convert" under its parent command. Run reads a .met or CSV weather file into
 * TWeatherText and builds the SILO site from the file's values and the options. It then renders
 * SILO text in memory, with comment lines that describe what was taken from the file and what was
 * filled in. That text is parsed back by the SILO reader, and the output file is written only if
 * this succeeds. Finally the summary of the re-read record is printed.
 */
#include "cli/ConvertCommand.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/ClimateSummary.hpp"
#include "cli/ExitCodes.hpp"
#include "cli/OptionChecks.hpp"
#include "climate/FileWrite.hpp"
#include "climate/SiloFile.hpp"
#include "climate/WeatherText.hpp"
#include "messages/Messages.hpp"

namespace veldra::cli {

namespace {}  // namespace

ConvertCommand::ConvertCommand(CLI::App& parent)
    : FApp(parent.add_subcommand(
          "convert",
          "Turn a daily weather file (.met, or CSV with named columns) into a SILO-layout "
          "climate file")) {
  // Both IN and --out are required, so CLI11 rejects the command before Run when either is
  // missing.
  FApp->add_option("IN", FIn, "The daily weather file")->required();
  FApp->add_option("--out", FOut, "The SILO-layout file to write")->required();
  FApp->add_option("--format", FFormat, "The layout of IN, when its extension does not say: met or csv")
      ->check(CLI::IsMember({"met", "csv"}));
  FApp->add_option("--lat", FLat, "Latitude of the site, degrees, negative south (a .met file has its own)")
      ->transform(NumberIn(-90.0, 90.0));
  FApp->add_option("--elevation", FElevation, "Elevation of the site, m (default: the file's, else 0)")
      ->transform(NumberIn(-500.0, 9000.0));
}

int ConvertCommand::Run() const {
  const std::string ext = LowerExtension(FIn);
  // --format wins; otherwise the extension decides, so "site.MET" gives ".met" and then "met",
  // while any other extension leaves the format empty.
  const std::string format = !FFormat.empty() ? FFormat : ext == ".met" ? "met" : ext == ".csv" ? "csv" : "";
  if (format.empty()) {
    std::cerr << msg::kCliConvertNoFormat << FIn << "\n";
    return kExitBadInput;
  }
  std::ifstream in(FIn, std::ios::binary);
  std::error_code ec;
  // Both checks are made: the stream must open and the path must be a regular file.
  if (!in || !std::filesystem::is_regular_file(FIn, ec)) {
    std::cerr << msg::kUnableToLocateFile << "\n" << FIn << "\n";
    return kExitBadInput;
  }
  TWeatherText text;
  TWeatherTextFault fault;
  // A fault line of 0 means the fault is not tied to a line, so no line number is printed.
  if (!(format == "met" ? ReadMetText(in, text, fault) : ReadWeatherCsv(in, text, fault))) {
    std::cerr << msg::kConvertProblem << "\n" << FIn << "\n";
    if (fault.Line > 0) std::cerr << "line " << fault.Line << ": ";
    std::cerr << fault.What << fault.Item << "\n";
    return kExitBadInput;
  }

  TSiloSite site;
  // Without a station name in the file, the file's stem is used, so "horsham.met" gives "horsham".
  site.Station = text.Station.empty() ? std::filesystem::path(FIn).stem().string() : text.Station;
  // --lat takes precedence over the file's latitude; with neither there is nothing to write, so
  // the conversion stops.
  const std::optional<double> lat = FLat ? FLat : text.Lat;
  if (!lat) {
    std::cerr << msg::kConvertNoLatitude << "\n";
    return kExitBadInput;
  }
  // Only positive latitudes are refused; 0 is accepted.
  if (*lat > 0.0) {
    std::cerr << msg::kConvertNorthern << *lat << "\n";
    return kExitBadInput;
  }
  site.Lat = *lat;
  site.Long = text.Long;
  const std::optional<double> elevation = FElevation ? FElevation : text.Elevation;
  // Elevation is rounded to whole metres, so 123.6 gives 124, and a missing elevation gives 0.
  site.Elevation = static_cast<int>(std::lround(elevation.value_or(0.0)));

  const std::string layout = format == "met" ? ".met" : "CSV";
  std::vector<std::string> comments = {
      "Daily weather converted by Veldra from " + std::filesystem::path(FIn).filename().string() + " (" +
          layout + "), " + DateText(text.Days.front().Date) + " to " + DateText(text.Days.back().Date) +
          ", " + std::to_string(text.Days.size()) + " days.",
      "Taken from the file: T.Max, T.Min (oC), Rain (mm), Radn (MJ/m2)" +
          std::string(text.HasVP ? ", VP (hPa)" : "") + std::string(text.HasEvap ? ", Evap (mm)" : "") + ".",
      text.HasVP ? "" : "VP: none in the file; the saturation vapour pressure at T.Min is written.",
      text.HasEvap ? "" : "Evap: none in the file; FAO56/0.7 is written.",
      "Computed: RHmaxT = 100*VP/es(T.Min), RHminT = 100*VP/es(T.Max), both capped at 100 (%);",
      "FAO56 = FAO-56 Penman-Monteith reference ET with u2 = 2 m/s.",
      "The source codes Smx Smn Srn Sev Ssl Svp are written as 0: the file does not give them.",
      elevation ? "" : "Elevation: none in the file; 0 m is written.",
  };
  // The lines for a VP, an Evap or an elevation the file does have are empty strings, and removing
  // them avoids blank comment lines.
  std::erase(comments, std::string());
  std::ostringstream silo;
  WriteWeatherTextAsSilo(silo, text, site, comments);
  const std::string content = silo.str();

  // The file is written only when it reads back as a climate file.
  auto climate = std::make_unique<TClimate>();
  TSiloReadInfo info;
  std::istringstream check(content);
  // A failed read-back means nothing is written and the output path is left untouched.
  if (ReadSILOStream(*climate, check, &info) == kSiloFailed) {
    std::cerr << msg::kConvertUnreadable << "\n";
    if (info.FaultLine > 0) std::cerr << "line " << info.FaultLine << ": ";
    std::cerr << info.Fault << "\n";
    return kExitBadInput;
  }
  std::string error;
  // The exact bytes that were checked are the bytes that get written.
  if (!WriteFileSafely(
          FOut,
          [&](std::ostream& out) { return static_cast<bool>(out.write(content.data(), content.size())); },
          &error)) {
    std::cerr << msg::kConvertNotWritten << error << "\n";
    return kExitBadInput;
  }
  std::cout << "Converted: " << FIn << " (" << layout << ", " << text.Days.size() << " days)\n";
  if (!text.HasVP) std::cout << msg::kConvertVPFromTmin << "\n";
  if (!elevation) std::cout << msg::kConvertElevationAssumed << "\n";
  // The summary is of the record read back, so it shows how the written file will load, under the
  // output's name.
  PrintSummary(std::cout, FOut, {}, *climate, SiloCutText(info.Cut), info.CutFrom);
  return kExitOk;
}

}  // namespace veldra::cli
