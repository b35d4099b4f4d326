#pragma once
// "veldra climate synth": writes a synthetic SILO climate file from the weather generator.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace veldra::cli {

class SynthCommand {
 public:
  // Adds the command under parent (the "climate" command).
  explicit SynthCommand(CLI::App& parent);
  bool Chosen() const { return FApp->parsed(); }
  int Run() const;

 private:
  CLI::App* FApp;
  int FYears = 0;
  std::string FOut;
  uint64_t FSeed = 1;
  double FRainScale = 1.0;
};

}  // namespace veldra::cli
