/*
 * Keeps the Ctrl+C flag that a SIGINT handler sets and the run and the outputs poll, and draws the
 * run's progress.
 */
#include "cli/RunProgress.hpp"

#include <algorithm>
#include <string>

namespace veldra::cli {

namespace {

// A volatile sig_atomic_t is the type a signal handler may portably write.
volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) { gInterrupted = 1; }

constexpr int kBarWidth = 40;

}  // namespace

bool Interrupted() { return gInterrupted != 0; }

// The previous action is saved in FPrevious, and the destructor puts it back.
InterruptGuard::InterruptGuard() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &FPrevious);
}

InterruptGuard::~InterruptGuard() { sigaction(SIGINT, &FPrevious, nullptr); }

RunProgress::RunProgress(std::ostream& out, bool terminal) : FOut(out), FTerminal(terminal) {}

void RunProgress::Progress(int percent) {
  // A repeated percentage is skipped, so a log gets each percentage once.
  if (percent == FPercent) return;
  FPercent = percent;
  if (FTerminal)
    Draw();
  else
    FOut << percent << "%" << std::endl;
}

void RunProgress::Year(int year) {
  FYear = year;
  if (FTerminal) Draw();
}

bool RunProgress::StopRequested() { return Interrupted(); }

void RunProgress::Finish() {
  if (!FDrawn) return;
  // This writes kBarWidth + 24 = 64 spaces, wider than the longest bar line: 9 + 40 + 2 + 4
  // ("100%") + 2 + 4 (year) + 2 = 63.
  FOut << '\r' << std::string(kBarWidth + 24, ' ') << '\r' << std::flush;
  FDrawn = false;
}

void RunProgress::Draw() {
  // FPercent is -1 until the first Progress, so a Year call drawn before then shows 0%. For
  // example, 37% fills 37 * 40 / 100 = 14 places.
  const int percent = std::max(FPercent, 0);
  const int filled = percent * kBarWidth / 100;
  std::string line = "\rRunning [" + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] ";
  line += std::to_string(percent) + "%";
  if (FYear > 0) line += "  " + std::to_string(FYear);
  line += "  ";
  FOut << line << std::flush;
  FDrawn = true;
}

}  // namespace veldra::cli
