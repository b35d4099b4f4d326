#pragma once
// The summary "veldra climate" prints of a loaded climate record.

#include <ostream>
#include <string>
#include <string_view>

#include "climate/Climate.hpp"
#include "climate/SiloFile.hpp"

namespace veldra::cli {

// The file, the worksheet (for a workbook; empty for a text file), the site, the dates, whether
// and where the record was cut (cut is the message, empty when it was not) and the annual rain
// statistics.
void PrintSummary(std::ostream& out, const std::string& file, std::string_view sheet, const TClimate& climate,
                  std::string_view cut, TDateTime cutFrom);

// A date as YYYY-MM-DD.
std::string DateText(TDateTime date);

// The message of a SILO file's cut; empty when it was read whole.
std::string_view SiloCutText(TSiloCut cut);

}  // namespace veldra::cli
