/*
 * Converts typed values to and from the text of XML elements without regard to the locale. The
 * text converters for numbers, integers and dates are shared by the single-value readers and the
 * array readers. Every conversion failure goes through Fail, which throws TXMLValueError carrying
 * the element name and a clipped copy of the text. Array text is built by JoinList and split by
 * ReadItems. ReadList and ReadCountedList convert every item into a local vector before anything
 * reaches the caller's target.
 */
#include "files/XmlValues.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "messages/Messages.hpp"
#include "model/EvDates.hpp"

namespace veldra {

namespace {

// Two-digit years, as some locales' short date format wrote them, are taken within 1950..2049.
constexpr int kTwoDigitYearPivot = 50;
// Long texts are cut in error messages: a broken file may hold anything.
constexpr size_t kQuotedTextMax = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A leading "+" is allowed (a sign after it is not).
std::string_view DropPlus(std::string_view s) {
  // std::from_chars accepts no leading "+", so the plus is stripped only when a non-sign follows
  // it. "+5" becomes "5", while "+-5" and a lone "+" are kept and then fail to convert.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

[[noreturn]] void Fail(std::string_view what, const char* element, std::string_view text) {
  // Keeps the first kQuotedTextMax characters and marks a longer text with "..."; a null element
  // gives an empty name before the colon.
  std::string quoted(text.substr(0, kQuotedTextMax));
  if (text.size() > kQuotedTextMax) quoted += "...";
  throw TXMLValueError(std::string(element ? element : "") + ": " + std::string(what) + "\"" + quoted + "\"");
}

// The whole of text as a whole number, or false.
template <class Int>
bool ParseWhole(std::string_view text, Int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports an out-of-range value as an error, so "99999999999" for an int fails rather
  // than wrapping. The end check refuses trailing characters such as "12x", and an empty text is
  // refused too.
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Upper-cases ASCII letters only, so the result does not depend on the locale.
bool EqualsTrueText(std::string_view text) {
  constexpr std::string_view kTrue = "TRUE";
  // The length must match exactly and nothing is trimmed, so "True", "true" and "TRUE" give true,
  // while " true" or "yes" give false.
  if (text.size() != kTrue.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != kTrue[i]) return false;
  }
  return true;
}

pugi::xml_node AddValue(pugi::xml_node parent, const char* name, const char* type, const char* text) {
  pugi::xml_node e = parent.append_child(name);
  e.append_attribute("Type") = type;
  e.text().set(text);
  return e;
}

template <class T, class Format>
std::string JoinList(std::span<const T> values, Format format) {
  // Every value is followed by "; ", the last one included: {1, 2} gives "1; 2; ", and an empty
  // span gives an empty text.
  std::string text;
  for (const T& v : values) {
    text += format(v);
    text += "; ";
  }
  return text;
}

// The list rule over text: the values of at most limit items, converted by convert(item).
template <class T, class Convert>
std::vector<T> ReadItems(std::string_view text, size_t limit, Convert convert) {
  std::vector<T> items;
  // Tracing "1; 2; " with limit 3: "1" is taken and " 2; " remains; the space is dropped and "2"
  // is taken, leaving " ". That single character is not stripped and holds no ";", so the loop
  // ends with two items. Text without a final ";" loses its last item, so "1; 2" gives only 1.
  while (items.size() < limit) {
    while (text.size() > 1 && (text.front() == ';' || text.front() == ' ')) text.remove_prefix(1);
    const size_t semi = text.find(';');
    if (semi == std::string_view::npos || semi == 0) break;
    items.push_back(convert(text.substr(0, semi)));
    text.remove_prefix(semi + 1);
  }
  return items;
}

// The list rule into values: positions past the items read keep their values. A conversion
// error leaves values unchanged.
template <class T, class Convert>
void ReadList(pugi::xml_node parent, const char* name, std::span<T> values, Convert convert) {
  const pugi::xml_node e = parent.child(name);
  if (!e) return;
  // Every item is converted before the copy, so an item that throws leaves values untouched. When
  // there are fewer items than positions, only the leading positions change.
  const std::vector<T> items = ReadItems<T>(e.text().get(), values.size(), convert);
  std::copy(items.begin(), items.end(), values.begin());
}

template <class T, class Convert>
std::optional<std::vector<T>> ReadCountedList(pugi::xml_node parent, const char* name, int count,
                                              Convert convert) {
  const pugi::xml_node e = parent.child(name);
  if (!e) return std::nullopt;
  if (count < 0) Fail(msg::kXmlNegativeCount, name, std::to_string(count));
  // A count of zero reads nothing and returns an empty list. Items beyond count are never
  // converted.
  std::vector<T> items = ReadItems<T>(e.text().get(), static_cast<size_t>(count), convert);
  if (items.size() < static_cast<size_t>(count))
    Fail(msg::kXmlShortList, name, std::to_string(items.size()) + " of " + std::to_string(count));
  return items;
}

// Indexed by pool number, so this order fixes which child element holds which pool.
constexpr const char* kPoolNames[kNoOMPools] = {"PoolFast", "PoolSlow", "PoolInert"};

}  // namespace

// ---- Text of values ------------------------------------------------------------------------------

std::string SingleToXMLText(float value) {
  char buf[40];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

float XMLTextToSingle(std::string_view text, const char* element) {
  const std::string_view t = DropPlus(Trim(text));
  // "," is the decimal separator of a comma-decimal locale when there is no ".".
  std::string number(t);
  // Only the first comma is swapped, and only when the text has no ".". "1,5" reads as 1.5, while
  // "1.234,5" and "1,234,5" stop at a comma and are refused.
  if (number.find('.') == std::string::npos) {
    const size_t comma = number.find(',');
    if (comma != std::string::npos) number[comma] = '.';
  }
  double wide = 0.0;
  const auto [end, ec] =
      std::from_chars(number.data(), number.data() + number.size(), wide, std::chars_format::general);
  const bool whole = ec == std::errc() && end == number.data() + number.size() && !number.empty();
  // Up to half a unit above the largest single still rounds to it (15 digits of it round up).
  const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  // Fails for text that from_chars cannot read in full, a value too large for a double, and "inf"
  // or "nan". The negated comparison also catches NaN.
  if (!whole || !std::isfinite(wide) || !(std::fabs(wide) < limit)) Fail(msg::kXmlBadNumber, element, text);
  return static_cast<float>(wide);
}

int XMLTextToInteger(std::string_view text, const char* element) {
  int value = 0;
  if (!ParseWhole(DropPlus(Trim(text)), value)) Fail(msg::kXmlBadInteger, element, text);
  return value;
}

std::string DateToXMLText(TDateTime value) {
  // A non-finite value is written as the date DecodeDate gives for 0.0.
  const TDecodedDate d = DecodeDate(std::isfinite(value) ? value : 0.0);
  char buf[32];
  // Day and month are written without padding and the year with at least four digits, so 5 March
  // 2024 gives "5/3/2024". A negative snprintf result yields an empty text.
  const int n = std::snprintf(buf, sizeof buf, "%d/%d/%04d", d.day, d.month, d.year);
  return std::string(buf, static_cast<size_t>(std::max(n, 0)));
}

// Day/month/year with "/", "." or "-" between the parts (the short date forms of the locales
// older files were written in), or year-month-day when the first part has four digits.
TDateTime XMLTextToDate(std::string_view text, const char* element) {
  std::string_view t = Trim(text);
  int parts[3] = {0, 0, 0};
  size_t digits[3] = {0, 0, 0};
  char separator = 0;
  // Each of the three parts has 1 to 4 digits, and the first separator seen must be repeated.
  // "5/3/2024" and "5.3.24" pass, but "5/3-2024" fails.
  for (int k = 0; k < 3; ++k) {
    size_t n = 0;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    if (n == 0 || n > 4 || !ParseWhole(t.substr(0, n), parts[k])) Fail(msg::kXmlBadDate, element, text);
    digits[k] = n;
    t.remove_prefix(n);
    if (k == 2) break;
    if (t.empty() || (t.front() != '/' && t.front() != '.' && t.front() != '-') ||
        (separator != 0 && t.front() != separator))
      Fail(msg::kXmlBadDate, element, text);
    separator = t.front();
    t.remove_prefix(1);
  }
  // Anything after the third part, such as a time, refuses the whole text.
  if (!t.empty()) Fail(msg::kXmlBadDate, element, text);
  int day = parts[0], month = parts[1], year = parts[2];
  size_t yearDigits = digits[2];
  // A four-digit first part means year-month-day: "2024-03-05" has parts 2024, 3 and 5 and becomes
  // year 2024, month 3, day 5.
  if (digits[0] == 4) {
    year = parts[0];
    day = parts[2];
    yearDigits = 4;
  }
  // Only one- and two-digit years are shifted: "49" becomes 2049 and "50" becomes 1950, while a
  // three-digit year is taken as written.
  if (yearDigits <= 2) year += year < kTwoDigitYearPivot ? 2000 : 1900;
  if (!IsValidDate(year, month, day)) Fail(msg::kXmlBadDate, element, text);
  return EncodeDate(year, month, day);
}

// ---- Single values ----------------------------------------------------------------------------

void XML_WriteString(pugi::xml_node parent, const char* name, const std::string& value) {
  AddValue(parent, name, "String", value.c_str());
}

void XML_WriteSingle(pugi::xml_node parent, const char* name, float value) {
  AddValue(parent, name, "Single", SingleToXMLText(value).c_str());
}

void XML_WriteInteger(pugi::xml_node parent, const char* name, int value) {
  AddValue(parent, name, "Integer", std::to_string(value).c_str());
}

void XML_WriteBoolean(pugi::xml_node parent, const char* name, bool value) {
  AddValue(parent, name, "Boolean", value ? "True" : "False");
}

void XML_WriteDate(pugi::xml_node parent, const char* name, TDateTime value) {
  AddValue(parent, name, "TDateTime", DateToXMLText(value).c_str());
}

void XML_ReadString(pugi::xml_node parent, const char* name, std::string& value) {
  if (const pugi::xml_node e = parent.child(name)) value = e.text().get();
}

void XML_ReadSingle(pugi::xml_node parent, const char* name, float& value) {
  if (const pugi::xml_node e = parent.child(name)) value = XMLTextToSingle(e.text().get(), name);
}

void XML_ReadInteger(pugi::xml_node parent, const char* name, int& value) {
  if (const pugi::xml_node e = parent.child(name)) value = XMLTextToInteger(e.text().get(), name);
}

void XML_ReadBoolean(pugi::xml_node parent, const char* name, bool& value) {
  // Never throws: any text other than a case variant of "TRUE" reads as false.
  if (const pugi::xml_node e = parent.child(name)) value = EqualsTrueText(e.text().get());
}

void XML_ReadDate(pugi::xml_node parent, const char* name, TDateTime& value) {
  if (const pugi::xml_node e = parent.child(name)) value = XMLTextToDate(e.text().get(), name);
}

// ---- Arrays -----------------------------------------------------------------------------------

void XML_WriteIntArray(pugi::xml_node parent, const char* name, const char* typeLabel,
                       std::span<const int> values) {
  AddValue(parent, name, typeLabel, JoinList(values, [](int v) { return std::to_string(v); }).c_str());
}

void XML_WriteSingleArray(pugi::xml_node parent, const char* name, const char* typeLabel,
                          std::span<const float> values) {
  AddValue(parent, name, typeLabel, JoinList(values, SingleToXMLText).c_str());
}

void XML_WriteBoolArray(pugi::xml_node parent, const char* name, const char* typeLabel,
                        std::span<const bool> values) {
  AddValue(parent, name, typeLabel,
           JoinList(values, [](bool v) { return std::string(v ? "true" : "false"); }).c_str());
}

void XML_ReadIntArray(pugi::xml_node parent, const char* name, std::span<int> values) {
  ReadList(parent, name, values, [name](std::string_view item) { return XMLTextToInteger(item, name); });
}

void XML_ReadSingleArray(pugi::xml_node parent, const char* name, std::span<float> values) {
  ReadList(parent, name, values, [name](std::string_view item) { return XMLTextToSingle(item, name); });
}

void XML_ReadBoolArray(pugi::xml_node parent, const char* name, std::span<bool> values) {
  ReadList(parent, name, values, EqualsTrueText);
}

std::optional<std::vector<int>> XML_ReadIntList(pugi::xml_node parent, const char* name, int count) {
  return ReadCountedList<int>(parent, name, count,
                              [name](std::string_view item) { return XMLTextToInteger(item, name); });
}

std::optional<std::vector<float>> XML_ReadSingleList(pugi::xml_node parent, const char* name, int count) {
  return ReadCountedList<float>(parent, name, count,
                                [name](std::string_view item) { return XMLTextToSingle(item, name); });
}

// ---- Pool-by-element arrays ---------------------------------------------------------------------

void XML_WritePoolElArray(pugi::xml_node parent, const char* name, const char* typeLabel,
                          const TPoolElValues& values) {
  pugi::xml_node e = parent.append_child(name);
  e.append_attribute("Type") = typeLabel;
  for (int pool = 0; pool < kNoOMPools; ++pool)
    XML_WriteSingleArray(e.append_child(kPoolNames[pool]), "el", "TElArrayS", values[pool]);
}

void XML_ReadPoolElArray(pugi::xml_node parent, const char* name, TPoolElValues& values) {
  const pugi::xml_node e = parent.child(name);
  if (!e) return;
  // Starts from zeros. A pool child that is absent reads through a null node, finds no "el"
  // element and keeps its zeros. The assignment comes last, so a conversion error in any pool
  // leaves values as they were.
  TPoolElValues read{};
  for (int pool = 0; pool < kNoOMPools; ++pool)
    XML_ReadSingleArray(e.child(kPoolNames[pool]), "el", read[pool]);
  values = read;
}

}  // namespace veldra
