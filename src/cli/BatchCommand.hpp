#pragma once
// "veldra batch PLAN.csv --out DIR": runs every row of a plan (see BatchPlan.hpp), one run per
// worker on all the cores, and under mpirun over every rank of the job, and writes
// DIR/summary.csv: one row per plan row, in plan order, with the row's cells, its status, its
// input hash, and the whole farm's mean of the complete years of `veldra run`'s summary. With
// --csv each run's daily series go to DIR/daily/row_NNN_HASH/. The same plan gives the same
// bytes whatever the number of workers or ranks.
//
// Exit code: 0 every row ran; 1 some row failed or was not run (the others did); 130 stopped
// by Ctrl+C (finished rows kept, the others marked "stopped"); 2 the plan or the options are
// bad, or the output cannot be written.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

namespace veldra::cli {

inline constexpr int kExitSomeRowsFailed = 1;

class BatchCommand {
 public:
  explicit BatchCommand(CLI::App& app);
  bool Chosen() const { return FApp->parsed(); }
  int Run() const;

 private:
  CLI::App* FApp;
  std::string FPlan;
  std::string FOut;
  bool FCsv = false;
  std::optional<int> FWorkers;
};

}  // namespace veldra::cli
