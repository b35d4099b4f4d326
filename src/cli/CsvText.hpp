#pragma once
// Text of comma-separated files that spreadsheets and data-frame libraries open directly, the
// same in every locale: dates as YYYY-MM-DD, numbers with "." and without thousands separators.

#include <string>
#include <string_view>

#include "model/EvTypes.hpp"

namespace veldra::cli {

// The date's day as YYYY-MM-DD.
void AppendIsoDate(std::string& row, TDateTime date);
std::string IsoDate(TDateTime date);

// The shortest text that reads back as the same float.
void AppendFloat(std::string& row, float value);

// A field as it must stand in a row: quoted, with inner quotes doubled, when it holds a comma,
// a quote or a line break.
std::string CsvField(std::string_view text);

}  // namespace veldra::cli
