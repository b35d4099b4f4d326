#pragma once
// Checks of option values, parsed the same way in every locale. Each check also rewrites the
// value in a canonical form, so the parser's own conversion (which would read "010" as octal)
// sees plain decimal text.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "model/EvTypes.hpp"

namespace veldra::cli {

// A finite decimal number from lo to hi; above lo only, when aboveLo.
CLI::Validator NumberIn(double lo, double hi, bool aboveLo = false);

// A whole number written in decimal digits, from lo to hi.
CLI::Validator WholeNumberIn(uint64_t lo, uint64_t hi);

// A calendar date written YYYY-MM-DD.
CLI::Validator IsoDateText();
// The date of such a text; false when it is not one.
bool ParseIsoDate(const std::string& text, TDateTime& date);
// A picture size written WxH in pixels, each side from 100 to 10000.
CLI::Validator PictureSizeText();
// The sides of such a text; false when it is not one.
bool ParsePictureSize(const std::string& text, int& width, int& height);
// The extension of a file name in lower case, with its ".": "site.XLSX" gives ".xlsx".
std::string LowerExtension(const std::string& file);

}  // namespace veldra::cli
