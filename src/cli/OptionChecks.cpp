/*
 * Builds CLI11 validators that parse option text with std::from_chars, which ignores the locale.
 * Text they accept is replaced with a canonical decimal form before CLI11 converts it.
 * ParseIsoDate and ParsePictureSize are also called directly to get the values once checked.
 */
#include "cli/OptionChecks.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>

#include "climate/TextInput.hpp"
#include "model/EvDates.hpp"

namespace veldra::cli {

namespace {

std::string Text(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

CLI::Validator NumberIn(double lo, double hi, bool aboveLo) {
  // For example, NumberIn(0, 90, true) describes itself as "greater than 0 and at most 90", and
  // NumberIn(0, 90) as "from 0 to 90".
  const std::string range =
      (aboveLo ? "greater than " : "from ") + Text(lo) + (aboveLo ? " and at most " : " to ") + Text(hi);
  return CLI::Validator(
      [=](std::string& input) -> std::string {
        double v = 0.0;
        const char* end = input.data() + input.size();
        const auto [ptr, ec] = std::from_chars(input.data(), end, v);
        // Rejects empty text, trailing characters such as "5kg", and the infinities and NaN that
        // from_chars can read.
        if (input.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
          return "'" + input + "' is not a number";
        if (v < lo || v > hi || (aboveLo && v == lo)) return "the value must be " + range + ", not " + input;
        // Rewrites the accepted text as its shortest form, so "1e2" becomes "100" and "010"
        // becomes "10".
        input = Text(v);
        return {};
      },
      range);
}

CLI::Validator WholeNumberIn(uint64_t lo, uint64_t hi) {
  const std::string range = "from " + std::to_string(lo) + " to " + std::to_string(hi);
  return CLI::Validator(
      [=](std::string& input) -> std::string {
        uint64_t v = 0;
        const char* end = input.data() + input.size();
        const auto [ptr, ec] = std::from_chars(input.data(), end, v);
        // For an unsigned type from_chars takes no minus sign, so "-1" fails here, as does a value
        // too large for 64 bits.
        if (input.empty() || ec != std::errc() || ptr != end)
          return "'" + input + "' is not a whole number " + range;
        if (v < lo || v > hi) return "the value must be " + range + ", not " + input;
        input = std::to_string(v);
        return {};
      },
      range);
}

bool ParseIsoDate(const std::string& text, TDateTime& date) {
  // The dashes are fixed at offsets 4 and 7, and the three parts are then read by offset and
  // length.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  int parts[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k) {
    const char* first = text.data() + starts[k];
    const char* last = first + lengths[k];
    const auto [ptr, ec] = std::from_chars(first, last, parts[k]);
    // from_chars takes a leading '-' as a sign for int, so a year field "-001" would otherwise be
    // read as -1.
    if (ec != std::errc() || ptr != last || *first == '-' || *first == '+') return false;
  }
  // Each part now holds digits only; whether that day exists in the calendar is left to
  // IsValidDate.
  if (!IsValidDate(parts[0], parts[1], parts[2])) return false;
  date = EncodeDate(parts[0], parts[1], parts[2]);
  return true;
}

CLI::Validator IsoDateText() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        TDateTime date = 0.0;
        return ParseIsoDate(input, date) ? std::string() : "'" + input + "' is not a date written YYYY-MM-DD";
      },
      "YYYY-MM-DD");
}

bool ParsePictureSize(const std::string& text, int& width, int& height) {
  // Splits at the first 'x' or 'X', so "800x600" gives 800 by 600. "800x600x2" fails because
  // "600x2" has trailing text.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int sides[2] = {0, 0};
  const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
  for (int k = 0; k < 2; ++k) {
    const char* first = parts[k].data();
    const char* last = first + parts[k].size();
    const auto [ptr, ec] = std::from_chars(first, last, sides[k]);
    if (parts[k].empty() || ec != std::errc() || ptr != last || sides[k] < 100 || sides[k] > 10000)
      return false;
  }
  width = sides[0];
  height = sides[1];
  return true;
}

CLI::Validator PictureSizeText() {
  return CLI::Validator(
      [](std::string& input) -> std::string {
        int w = 0, h = 0;
        return ParsePictureSize(input, w, h)
                   ? std::string()
                   : "'" + input + "' is not a size written WxH, each side 100 to 10000 pixels";
      },
      "WxH");
}

std::string LowerExtension(const std::string& file) {
  // Takes only the last extension: "data.tar.GZ" gives ".gz", and a name without an extension
  // gives "".
  return LowerAscii(std::filesystem::path(file).extension().string());
}

}  // namespace veldra::cli
