/*
 * Registers the "synth" subcommand and its options on the parent command, then turns the parsed
 * values into weather generator settings and writes the file. A write failure becomes a message on
 * standard error and the bad-input exit code.
 */
#include "cli/SynthCommand.hpp"

#include <iostream>

#include "cli/ExitCodes.hpp"
#include "cli/OptionChecks.hpp"
#include "climate/WeatherGenerator.hpp"

namespace veldra::cli {

namespace {

// Generated records start on 1 January of this year.
constexpr int kSynthFirstYear = 1990;

}  // namespace

SynthCommand::SynthCommand(CLI::App& parent)
    : FApp(parent.add_subcommand("synth",
                                 "Write a synthetic daily climate file (SILO layout) for a "
                                 "temperate dairy site, starting 1 January 1990")) {
  // The upper bound keeps the last generated year at kWeatherGenLastYear, since generation always
  // starts in 1990.
  FApp->add_option("--years", FYears, "Number of whole years")
      ->required()
      ->transform(WholeNumberIn(1, kWeatherGenLastYear - kSynthFirstYear + 1));
  FApp->add_option("--out", FOut, "File to write")->required();
  FApp->add_option("--seed", FSeed, "Seed of the generator; the same seed gives the same file")
      ->transform(WholeNumberIn(0, UINT64_MAX));
  FApp->add_option("--rain-scale", FRainScale, "Rain amounts against the site's normals (0.6: drier)")
      ->transform(NumberIn(kWeatherGenRainScaleMin, kWeatherGenRainScaleMax));
}

int SynthCommand::Run() const {
  TWeatherGenSettings settings;
  settings.Seed = FSeed;
  settings.FirstYear = kSynthFirstYear;
  settings.Years = FYears;
  settings.RainScale = FRainScale;
  std::string error;
  // The generator fills error when it fails. Its text is appended to the message.
  if (!WriteSyntheticWeatherFile(FOut, settings, &error)) {
    std::cerr << "The climate file was not written: " << error << "\n";
    return kExitBadInput;
  }
  return kExitOk;
}

}  // namespace veldra::cli
