/*
 * Reads climate text the same way in every locale. ReadTextLine takes one line at a time straight
 * from a stream buffer, TrimBlanks and LowerAscii tidy fields, and ParseDecimal converts numbers
 * with std::from_chars, which ignores the locale.
 */
#include "climate/TextInput.hpp"

#include <array>
#include <charconv>
#include <cmath>

namespace veldra {

bool ParseDecimal(std::string_view s, double& value) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::array<char, 64> buf{};
  // A copy is needed to swap "," for "."; fields of 64 characters or more are refused.
  if (s.empty() || s.size() >= buf.size()) return false;
  const bool hasPoint = s.find('.') != std::string_view::npos;
  // "1,5" reads as 1.5. In "1,234.5" the comma is kept, so from_chars stops at it, ptr != end, and
  // the parse fails.
  for (std::size_t i = 0; i < s.size(); ++i) buf[i] = (s[i] == ',' && !hasPoint) ? '.' : s[i];
  const char* end = buf.data() + s.size();
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(buf.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v) || std::fabs(v) > 1e12) return false;
  value = v;
  return true;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

TLineRead ReadTextLine(std::streambuf& sb, std::string& line) {
  using traits = std::streambuf::traits_type;
  line.clear();
  bool any = false;
  for (;;) {
    const traits::int_type c = sb.sbumpc();
    // End only when no character came before end of file, so a last line without "\n" still counts
    // as a Line.
    if (traits::eq_int_type(c, traits::eof())) return any ? TLineRead::Line : TLineRead::End;
    any = true;
    if (traits::to_char_type(c) == '\n') break;
    // Checked before storing, so at most kMaxTextLineLength characters are held; the rest of the
    // line stays unread.
    if (line.size() >= kMaxTextLineLength) return TLineRead::TooLong;
    line.push_back(traits::to_char_type(c));
  }
  // Removes the "\r" of a "\r\n" line break.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return TLineRead::Line;
}

}  // namespace veldra
