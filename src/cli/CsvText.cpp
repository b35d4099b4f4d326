/*
 * Builds CSV text by appending pieces to a caller's row string, so a row grows without temporary
 * strings, and std::to_chars keeps the digits the same in every locale.
 */
#include "cli/CsvText.hpp"

#include <algorithm>
#include <charconv>

#include "model/EvDates.hpp"

namespace veldra::cli {

namespace {

// Writes a non-negative value in decimal and left-pads it with zeros to width digits. For example,
// 987 at width 4 gives "0987", and 12345 stays "12345".
void AppendDigits(std::string& row, int value, int width) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  row.append(static_cast<size_t>(std::max(0, width - static_cast<int>(r.ptr - buf))), '0');
  row.append(buf, r.ptr);
}

}  // namespace

void AppendIsoDate(std::string& row, TDateTime date) {
  const TDecodedDate d = DecodeDate(date);
  AppendDigits(row, d.year, 4);
  row += '-';
  AppendDigits(row, d.month, 2);
  row += '-';
  AppendDigits(row, d.day, 2);
}

std::string IsoDate(TDateTime date) {
  std::string text;
  AppendIsoDate(text, date);
  return text;
}

void AppendFloat(std::string& row, float value) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  row.append(buf, r.ptr);
}

std::string CsvField(std::string_view text) {
  // For example, say "hi" becomes "say ""hi""" with a quote added at each end.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

}  // namespace veldra::cli
