/*
 * Runs a plan's rows on every rank and worker and writes one summary.csv. Run reads the plan on
 * every rank, lets rank 0 create the output folder, and deals the runnable rows to the ranks in
 * turn. Each rank runs its rows in an OpenMP loop that writes into a results vector indexed by the
 * row's place in the plan. Preparation is serialised and running is parallel. The summary lines
 * are then gathered to rank 0, which fills in the skipped rows itself, writes the file and picks
 * the exit code that every rank returns.
 */
#include "cli/BatchCommand.hpp"

#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/BatchRanks.hpp"
#include "cli/BatchRun.hpp"
#include "cli/CsvText.hpp"
#include "cli/ExitCodes.hpp"
#include "cli/OptionChecks.hpp"
#include "cli/RunProgress.hpp"
#include "cli/RunSummary.hpp"
#include "climate/FileWrite.hpp"
#include "messages/Messages.hpp"

namespace veldra::cli {

namespace fs = std::filesystem;

namespace {

// Stopped breaks out to the final return, so that return also covers any value outside the four
// listed.
std::string StatusText(TBatchStatus s) {
  switch (s) {
    case TBatchStatus::Done: return std::string(msg::kBatchDone);
    case TBatchStatus::Failed: return std::string(msg::kBatchFailed);
    case TBatchStatus::Skipped: return std::string(msg::kBatchSkipped);
    case TBatchStatus::Stopped: break;
  }
  return std::string(msg::kBatchStopped);
}

// The column order here must match SummaryLine: row, the plan's own cells, status, message, hash,
// period, complete years, then one column per summary figure with its unit in brackets.
std::string SummaryHeader(const TPlan& plan) {
  std::string line = "Row";
  for (const std::string& h : plan.Header) line += "," + CsvField(h);
  line += ",Status,Message,Input hash,Period,Complete years";
  for (const TSummaryFigureName& f : SummaryFigureNames())
    line += "," + CsvField(f.Name + " (" + f.Unit + ")");
  return line + "\n";
}

// Complete years stays empty when the row has no period, as for a skipped row. Missing figures are
// padded with empty cells, so every line has as many fields as the header.
std::string SummaryLine(const TPlanRow& row, const TBatchResult& r) {
  std::string line = std::to_string(row.Row);
  for (const std::string& cell : row.Cells) line += "," + CsvField(cell);
  line += "," + StatusText(r.Status) + "," + CsvField(r.Message) + "," + r.InputHash + "," + r.Period + ",";
  if (!r.Period.empty()) line += std::to_string(r.CompleteYears);
  const size_t figures = SummaryFigureNames().size();
  for (size_t f = 0; f < figures; ++f) line += "," + (f < r.Figures.size() ? r.Figures[f] : std::string());
  return line + "\n";
}

// The folder of a run's daily series: its row and input hash, so the files say what made them.
std::string DailyFolder(const std::string& out, const TPlanRow& row, const std::string& hash) {
  // For example, row 7 with hash abc gives OUT/daily/row_007_abc. The buffer holds the prefix for
  // any int.
  char name[32];
  std::snprintf(name, sizeof name, "row_%03d_", row.Row);
  return (fs::path(out) / "daily" / (name + hash)).string();
}

// One line on standard error for the runs this process makes: done, failed and the time left at
// the pace so far. On a terminal the line is redrawn in place, elsewhere each change is a line.
class TBatchProgress {
 public:
  TBatchProgress(int total, bool terminal) : FTotal(total), FTerminal(terminal) {}

  // The time left is the mean pace so far times the runs still to come. For example, 10 of 40 done
  // after 120 s gives 12 s × 30 = 360 s, printed as "6 min 0 s". On a terminal the trailing spaces
  // blank out the end of a longer earlier line.
  void Finished(TBatchStatus status) {
    ++FDone;
    if (status == TBatchStatus::Failed) ++FFailed;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    const long left = std::lround(elapsed / FDone * (FTotal - FDone));
    std::string text = "Runs: " + std::to_string(FDone) + " of " + std::to_string(FTotal) + " done, " +
                       std::to_string(FFailed) + " failed";
    if (FDone < FTotal)
      text += ", about " + std::to_string(left / 60) + " min " + std::to_string(left % 60) + " s left";
    std::cerr << (FTerminal ? "\r" + text + "   " : text + "\n") << std::flush;
  }
  // Ends the redrawn line, so later output does not overwrite it.
  ~TBatchProgress() {
    if (FTerminal && FDone > 0) std::cerr << "\n";
  }

 private:
  // FStart is taken at construction, so the pace counts from when the object was made, not from
  // the first run.
  int FTotal, FDone = 0, FFailed = 0;
  bool FTerminal;
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

// mpirun ends the whole job on Ctrl+C, but passes SIGUSR1 on to every rank: there it stops the
// batch as Ctrl+C does on one machine. For as long as it lives.
class TStopSignalGuard {
 public:
  // The handler raises SIGINT, so SIGUSR1 takes the same path as Ctrl+C. The handler it replaces
  // is saved in FPrevious and restored by the destructor; copying is deleted so that the restore
  // happens only once.
  TStopSignalGuard() {
    struct sigaction action {};
    action.sa_handler = [](int) { raise(SIGINT); };
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &FPrevious);
  }
  ~TStopSignalGuard() { sigaction(SIGUSR1, &FPrevious, nullptr); }
  TStopSignalGuard(const TStopSignalGuard&) = delete;
  TStopSignalGuard& operator=(const TStopSignalGuard&) = delete;

 private:
  struct sigaction FPrevious {};
};

// The workers of this process: one per core it may use, shared with the other ranks on it.
int DefaultWorkers(const TBatchRanks& ranks) { return std::max(omp_get_num_procs() / ranks.LocalSize(), 1); }

}  // namespace

// The plan's help text is built from the column table, so a new column shows up here by itself. A
// unit is shown only when its string is not empty.
BatchCommand::BatchCommand(CLI::App& app)
    : FApp(app.add_subcommand("batch",
                              "Run every row of a plan (CSV) and write their summaries to a folder")) {
  std::string columns = "Plan of runs (CSV): a row per run, a column per setting:";
  for (const TPlanColumn& c : PlanColumns())
    columns += std::string("\n    ") + c.Name + (c.Unit[0] ? std::string(" (") + c.Unit + ")" : "") + ": " +
               c.Meaning;
  FApp->add_option("PLAN", FPlan, columns)->required();
  FApp->add_option("--out", FOut, "Folder for summary.csv (and the daily series)")->required();
  FApp->add_flag("--csv", FCsv, "Also write each run's daily series as CSV files, under DIR/daily");
  FApp->add_option("--workers", FWorkers, "Runs at once on this machine (default: one per core)")
      ->transform(WholeNumberIn(1, 1024));
}

// The guards come first, so a stop signal is handled for the whole run, and they are undone in
// reverse order on return.
int BatchCommand::Run() const {
  const InterruptGuard guard;
  const TStopSignalGuard stopSignal;
  const TBatchRanks ranks;
  if (ranks.Unsupported()) {
    std::cerr << msg::kBatchNoMpi << "\n";
    return kExitBadInput;
  }
  const bool lead = ranks.Rank() == 0;
  TVDFrmOptions options(kModelMilvane);
  options.ReadFromReg();
  TPlan plan;
  std::string error;
  std::error_code ec;
  // Every rank reads the plan for itself, but only the lead prints why it could not be read.
  if (!ReadPlan(FPlan, options, plan, &error)) {
    if (lead) std::cerr << error << "\n";
    return kExitBadInput;
  }
  // create_directories returns false for a folder that already exists, without setting ec, so only
  // a real error stops here.
  if (lead && !fs::create_directories(FOut, ec) && ec) {
    std::cerr << msg::kBatchNotWritten << FOut << ": " << ec.message() << "\n";
    // Only the lead returns here. The other ranks are at the Broadcast below and get this failing
    // code from it, so they stop too.
    return ranks.Broadcast(kExitBadInput);
  }
  if (ranks.Broadcast(kExitOk) != kExitOk) return kExitBadInput;

  // Rows that can run are dealt to the ranks in turn; each rank's workers take its rows as they
  // come free. Every result is kept by its row's place in the plan.
  std::vector<TBatchResult> results(plan.Rows.size());
  // Only runnable rows advance the counter. With 2 ranks and plan rows 0–4 where row 1 has a
  // problem, rank 0 takes rows 0 and 3 and rank 1 takes rows 2 and 4. Every rank records the
  // skipped rows the same way.
  std::vector<int> mine;
  int runnable = 0;
  for (size_t i = 0; i < plan.Rows.size(); ++i) {
    const TPlanRow& row = plan.Rows[i];
    if (!row.Problem.empty()) {
      results[i].Status = TBatchStatus::Skipped;
      results[i].Message = row.Problem;
      if (lead) std::cerr << msg::kBatchRow << row.Row << ": " << row.Problem << "\n";
    } else if (runnable++ % ranks.Size() == ranks.Rank()) {
      mine.push_back(static_cast<int>(i));
    }
  }

  // Progress counts only this rank's rows and is printed only by the lead.
  TBatchProgress progress(static_cast<int>(mine.size()), lead && isatty(STDERR_FILENO) != 0);
  const int workers = FWorkers.value_or(DefaultWorkers(ranks));
  // A run inside a worker keeps to its worker's thread.
  omp_set_max_active_levels(1);
#pragma omp parallel for schedule(dynamic, 1) num_threads(workers)
  // With schedule(dynamic, 1), each worker takes the next row as soon as it is free.
  for (size_t k = 0; k < mine.size(); ++k) {
    const TPlanRow& row = plan.Rows[static_cast<size_t>(mine[k])];
    TBatchResult& result = results[static_cast<size_t>(mine[k])];
    // After an interrupt, the remaining rows keep their default result without being prepared.
    if (Interrupted()) continue;
    TPreparedRun run;
    bool ready = false;
#pragma omp critical(batch_prepare)
    // The named critical section lets only one worker prepare at a time; only RunRow runs in
    // parallel.
    ready = PrepareRow(row, options, run, result);
    // An empty folder means no daily CSV files are written.
    if (ready) RunRow(run, FCsv ? DailyFolder(FOut, row, result.InputHash) : std::string(), result);
#pragma omp critical(batch_progress)
    {
      if (result.Status == TBatchStatus::Failed)
        std::cerr << msg::kBatchRow << row.Row << ": " << result.Message << "\n";
      // Stopped runs do not advance the progress line.
      if (result.Status != TBatchStatus::Stopped && lead) progress.Finished(result.Status);
    }
  }

  // Each summary line travels behind its row's status.
  std::vector<std::pair<int, std::string>> lines;
  // The status is sent as one digit before the line, which holds only while every TBatchStatus
  // value is below 10.
  for (const int i : mine) {
    const TBatchResult& r = results[static_cast<size_t>(i)];
    lines.emplace_back(i, static_cast<char>('0' + static_cast<int>(r.Status)) +
                              SummaryLine(plan.Rows[static_cast<size_t>(i)], r));
  }
  lines = ranks.Gather(lines);
  int code = kExitOk;
  if (lead) {
    // The lead starts from its own results, which already hold the skipped rows on every rank. The
    // gathered lines then overwrite the rows that ran.
    std::vector<TBatchStatus> statuses(plan.Rows.size());
    std::vector<std::string> texts(plan.Rows.size());
    for (size_t i = 0; i < plan.Rows.size(); ++i) {
      statuses[i] = results[i].Status;
      texts[i] = SummaryLine(plan.Rows[i], results[i]);
    }
    for (auto& [i, text] : lines) {
      // This decodes the digit written before the line above and strips it off.
      statuses[static_cast<size_t>(i)] = static_cast<TBatchStatus>(text[0] - '0');
      texts[static_cast<size_t>(i)] = text.substr(1);
    }
    const std::string summary = (fs::path(FOut) / "summary.csv").string();
    const bool written = WriteFileSafely(
        summary,
        [&](std::ostream& out) {
          out << SummaryHeader(plan);
          for (const std::string& t : texts) out << t;
          return static_cast<bool>(out);
        },
        &error);
    auto count = [&](TBatchStatus s) { return std::count(statuses.begin(), statuses.end(), s); };
    if (!written) {
      std::cerr << msg::kBatchNotWritten << error << "\n";
      code = kExitBadInput;
    } else {
      std::cerr << msg::kBatchSummaryWritten << summary << "\n";
      // Any stopped row wins over everything else. After that, any row not Done makes the exit
      // code 1, so a plan with one skipped row ends with 1 even if every other row ran.
      code = count(TBatchStatus::Stopped) > 0                   ? kExitInterrupted
             : count(TBatchStatus::Done) < std::ssize(statuses) ? kExitSomeRowsFailed
                                                                : kExitOk;
    }
  }
  // Every rank exits with the lead's code.
  return ranks.Broadcast(code);
}

}  // namespace veldra::cli
