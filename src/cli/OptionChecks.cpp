#include "cli/OptionChecks.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <string>

#include "climate/TextInput.hpp"

namespace veldra::cli {

namespace {

std::string Text(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

CLI::Validator NumberIn(double lo, double hi, bool aboveLo) {
  const std::string range =
      (aboveLo ? "greater than " : "from ") + Text(lo) + (aboveLo ? " and at most " : " to ") + Text(hi);
  return CLI::Validator(
      [=](std::string& input) -> std::string {
        double v = 0.0;
        const char* end = input.data() + input.size();
        const auto [ptr, ec] = std::from_chars(input.data(), end, v);
        if (input.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
          return "'" + input + "' is not a number";
        if (v < lo || v > hi || (aboveLo && v == lo)) return "the value must be " + range + ", not " + input;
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
        if (input.empty() || ec != std::errc() || ptr != end)
          return "'" + input + "' is not a whole number " + range;
        if (v < lo || v > hi) return "the value must be " + range + ", not " + input;
        input = std::to_string(v);
        return {};
      },
      range);
}

std::string LowerExtension(const std::string& file) {
  return LowerAscii(std::filesystem::path(file).extension().string());
}

}  // namespace veldra::cli
