/*
 * Parses a decimal that may use a comma separator, with bounded length and size.
 */
#include "climate/NumberText.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace veldra {

bool ParseDecimal(std::string_view s, double& value) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::array<char, 64> buf{};
  if (s.empty() || s.size() >= buf.size()) return false;
  const bool hasPoint = s.find('.') != std::string_view::npos;
  // A comma becomes a point only when no point exists: "1,5" reads as 1.5, while "1,000.5" fails
  // because from_chars stops at the comma.
  for (std::size_t i = 0; i < s.size(); ++i) buf[i] = (s[i] == ',' && !hasPoint) ? '.' : s[i];
  const char* end = buf.data() + s.size();
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(buf.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v) || std::fabs(v) > 1e12) return false;
  value = v;
  return true;
}

}  // namespace veldra
