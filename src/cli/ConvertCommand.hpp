#pragma once
// "veldra climate convert IN --out OUT.txt": turns a ".met" or CSV daily weather file into a
// SILO-layout file, checks that it reads as a climate file, and prints its summary.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace veldra::cli {

class ConvertCommand {
 public:
  // Adds the command under parent (the "climate" command).
  explicit ConvertCommand(CLI::App& parent);
  bool Chosen() const { return FApp->parsed(); }
  int Run() const;

 private:
  CLI::App* FApp;
  std::string FIn;
  std::string FOut;
  std::string FFormat;  // "met" or "csv"; by the file's extension when empty
  std::optional<double> FLat;
  std::optional<double> FElevation;
};

}  // namespace veldra::cli
