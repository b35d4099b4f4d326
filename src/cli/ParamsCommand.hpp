#pragma once
// "veldra params": lists the built-in and user parameter sets of each kind, and
// "veldra params export KIND NAME FILE" writes one to a file, so the catalogue and the library
// can be had as files without the desktop program.

#include <CLI/CLI.hpp>
#include <string>

namespace veldra::cli {

class ParamsCommand {
 public:
  explicit ParamsCommand(CLI::App& app);
  bool Chosen() const { return FApp->parsed(); }
  int Run() const;

 private:
  int RunList() const;
  int RunExport() const;

  CLI::App* FApp;
  CLI::App* FExport;
  std::string FListKind;  // empty: every kind
  std::string FKind;
  std::string FName;
  std::string FFile;
  std::string FAuthor;
};

}  // namespace veldra::cli
