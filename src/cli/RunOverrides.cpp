/*
 * Applies the command-line changes of dates, loops and climate to an opened simulation, then reads
 * a workbook's climate data that is loaded but not yet read. Messages come back as TUserMessage,
 * and PlainText and Print turn them into lines for a terminal.
 */
#include "cli/RunOverrides.hpp"

#include <filesystem>

#include "cli/ExcelMapping.hpp"
#include "cli/OptionChecks.hpp"

namespace veldra::cli {

bool ApplyRunOverrides(const TRunOverrides& overrides, TEvsim& sim, TClimateSource& climate,
                       std::vector<TUserMessage>& messages) {
  // The dates are set back even with no override, which leaves them as they were.
  TSimDates dates = sim.Dates();
  if (overrides.From) dates.dt_start = *overrides.From;
  if (overrides.To) dates.dt_end = *overrides.To;
  sim.SetDates(dates);
  if (overrides.Loops) {
    TVDOptions o = sim.VDOptions();
    o.SimLoops = *overrides.Loops;
    sim.SetVDOptions(o);
  }
  bool ready = true;
  if (!overrides.Climate.empty()) {
    const std::string file = std::filesystem::absolute(overrides.Climate).lexically_normal().string();
    // An extension starting ".xl", e.g. ".xlsx", means a workbook. Anything else is read as SILO
    // text.
    if (LowerExtension(file).rfind(".xl", 0) == 0) {
      // A workbook is read with the simulation's own mapping, or the user's default one.
      if (climate.SourceIsSilo) climate.ExcelParams = DefaultExcelMapping();
      ready = OpenExcelClimate(climate, file, "", messages);
    } else {
      ready = LoadSILOClimate(sim.Climate(), climate, file, "", messages);
    }
  }
  // There is no "Read" button here: a workbook opened but not read is read now.
  if (ready && !climate.SourceIsSilo && climate.ExcelLoaded && !climate.ExcelRead)
    ready = ReadExcelClimateData(sim.Climate(), climate, messages);
  return ready;
}

// Each kMessageLineBreak becomes a newline, e.g. with a marker M, "aMbM" gives "a\nb", the
// trailing newline dropped.
std::string PlainText(const TUserMessage& message) {
  const std::string& m = message.Text;
  std::string text;
  for (size_t i = 0; i < m.size(); ++i) {
    const bool lineBreak = m.compare(i, kMessageLineBreak.size(), kMessageLineBreak) == 0;
    text += lineBreak ? '\n' : m[i];
    // This skips the rest of the marker; the loop's ++i steps past its last character.
    if (lineBreak) i += kMessageLineBreak.size() - 1;
  }
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

void Print(std::ostream& out, const std::vector<TUserMessage>& messages) {
  for (const TUserMessage& m : messages) out << PlainText(m) << "\n";
}

}  // namespace veldra::cli
