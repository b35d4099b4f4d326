#pragma once
// The daily series of a climate record as comma-separated text.

#include <ostream>

#include "climate/Climate.hpp"

namespace veldra::cli {

// One row per day of the record, after a header row: the date (YYYY-MM-DD) and every daily
// quantity in the record's own units, to 9 significant digits with "." as the decimal
// separator whatever the locale. Moves the record's current day. Returns whether out took it all.
bool WriteDailyCsv(TClimate& climate, std::ostream& out);

}  // namespace veldra::cli
