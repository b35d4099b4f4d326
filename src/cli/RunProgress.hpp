#pragma once
// What the command line shows while a simulation runs, and how Ctrl+C stops it. On a terminal a
// progress bar with the simulated year is redrawn in place on standard error; otherwise (a log
// file, a pipe) each new percentage goes on a line of its own. While an InterruptGuard lives,
// Ctrl+C (SIGINT) only sets a flag: the run ends after the simulated day in progress, and a
// file being written is finished first.

#include <csignal>
#include <ostream>

#include "run/RunControl.hpp"

namespace veldra::cli {

// Takes SIGINT for its lifetime and gives the previous handling back at the end.
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  struct sigaction FPrevious {};
};

// Whether Ctrl+C was pressed while an InterruptGuard lived (it stays set once pressed).
bool Interrupted();

// The run's progress; a stop is asked for once Ctrl+C was pressed.
class RunProgress final : public TRunObserver {
 public:
  // terminal: draw a bar (standard error is a terminal).
  RunProgress(std::ostream& out, bool terminal);
  ~RunProgress() override { Finish(); }
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  void Progress(int percent) override;
  void Year(int year) override;
  bool StopRequested() override;
  // Clears the bar from the terminal.
  void Finish();

 private:
  void Draw();

  std::ostream& FOut;
  bool FTerminal;
  int FPercent = -1;
  int FYear = 0;
  bool FDrawn = false;
};

}  // namespace veldra::cli
