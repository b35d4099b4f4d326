// veldra: the command-line program of the Veldra farm model, edition 2 "Milvane".
// Every failure ends with a message on standard error and exit code 2; nothing escapes main.

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "Version.hpp"
#include "cli/BatchCommand.hpp"
#include "cli/ClimateCommand.hpp"
#include "cli/ExitCodes.hpp"
#include "cli/ParamsCommand.hpp"
#include "cli/RunCommand.hpp"

int main(int argc, char** argv) {
  using namespace veldra::cli;
  try {
    CLI::App app{"Veldra \"Milvane\": daily pasture, soil and dairy farm model", "veldra"};
    app.set_version_flag("--version", std::string(veldra::kVersion));
    app.require_subcommand(1);
    ClimateCommand climate(app);
    ParamsCommand params(app);
    RunCommand run(app);
    BatchCommand batch(app);
    try {
      app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
      // Help and version exit 0 after printing; every real parse error is bad input.
      return app.exit(e) == 0 ? kExitOk : kExitBadInput;
    }
    if (run.Chosen()) return run.Run();
    if (batch.Chosen()) return batch.Run();
    return params.Chosen() ? params.Run() : climate.Run();
  } catch (const std::exception& e) {
    std::cerr << "veldra: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "veldra: unexpected error\n";
  }
  return kExitBadInput;
}
