#pragma once
// What the command line shows while a simulation runs, and how Ctrl+C stops it. On a terminal a
// progress bar with the simulated year is redrawn in place on standard error; otherwise (a log
// file, a pipe) each new percentage goes on a line of its own. While the object lives, SIGINT
// only asks the run to stop: the run ends after the simulated day in progress.

#include <csignal>
#include <ostream>

#include "run/RunControl.hpp"

namespace veldra::cli {

class RunProgress final : public TRunObserver {
 public:
  // terminal: draw a bar (standard error is a terminal).
  RunProgress(std::ostream& out, bool terminal);
  ~RunProgress() override;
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
  struct sigaction FPrevious {};
};

// Whether Ctrl+C was pressed while a RunProgress lived (it stays set once pressed).
bool Interrupted();

}  // namespace veldra::cli
