/*
 * Prints a loaded climate record as plain text lines. The lines give the file, the worksheet, the
 * site, the date range, any notice that the record was cut, the complete years and, when the
 * summary is good, the annual rain statistics. Dates and numbers are formatted without regard to
 * the locale. SiloCutText maps the kind of a SILO cut to its message.
 */
#include "cli/ClimateSummary.hpp"

#include <charconv>
#include <cstdio>

#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra::cli {

namespace {

// The shortest text that reads back as the same value, with "." whatever the locale.
std::string Number(float v) {
  // std::to_chars without a precision gives the shortest text that round-trips, for example -37.5f
  // gives "-37.5"; 32 bytes hold any float.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string DateText(TDateTime date) {
  const TDecodedDate d = DecodeDate(date);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

void PrintSummary(std::ostream& out, const std::string& file, std::string_view sheet, const TClimate& climate,
                  std::string_view cut, TDateTime cutFrom) {
  const TClimateDates& dates = climate.Dates();
  out << "Climate file: " << file << "\n";
  if (!sheet.empty()) out << "Worksheet: " << sheet << "\n";
  out << "Site: latitude " << Number(climate.Params().lat) << ", elevation "
      << Number(climate.Params().elevation) << " m\n";
  out << "Dates: " << DateText(dates.dt_start) << " to " << DateText(dates.dt_end) << " (" << climate.NoDays()
      << " days)\n";
  // The cut message is followed by the date the cut starts from and a fixed closing text.
  if (!cut.empty()) out << cut << DateText(cutFrom) << msg::kRecordCutTail << "\n";
  // An end year before the start year means there is no complete year; the count is inclusive, so
  // 1990 to 1999 gives 10.
  if (dates.yr_end >= dates.yr_start)
    out << "Complete years: " << dates.yr_start << " to " << dates.yr_end << " ("
        << dates.yr_end - dates.yr_start + 1 << ")\n";
  else
    out << "Complete years: none\n";

  const TClimateSummary& s = climate.Summary();
  if (!s.GoodSummary) {
    out << "Summary: not available (it needs 10 complete calendar years)\n";
    return;
  }
  out << "Summary: good\n";
  out << "Annual rain (mm):\n";
  // Slot 0 is empty because the statistics are read at indices 1 to 10, from mean at 1 to maximum
  // at 10.
  static constexpr const char* kStats[] = {"",
                                           "mean",
                                           "minimum",
                                           "5th percentile",
                                           "10th percentile",
                                           "25th percentile",
                                           "50th percentile",
                                           "75th percentile",
                                           "90th percentile",
                                           "95th percentile",
                                           "maximum"};
  for (int k = 1; k <= 10; ++k) {
    std::string label = kStats[k];
    // The label is padded to 17 characters so the values line up; the longest label, "50th
    // percentile", has 15.
    label.resize(17, ' ');
    out << "  " << label << Number(s.yrRainStats[k]) << "\n";
  }
}

std::string_view SiloCutText(TSiloCut cut) {
  switch (cut) {
    case TSiloCut::None: return {};
    case TSiloCut::RecordFull: return msg::kRecordCutFull;
    case TSiloCut::After2099: return msg::kRecordCutAfter2099;
  }
  // Reached only for a value outside the enumerators, which then gives no message.
  return {};
}

}  // namespace veldra::cli
