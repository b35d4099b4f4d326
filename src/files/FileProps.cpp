/*
 * Builds, writes and reads the header that opens each parameter-set and simulation file, and turns
 * its version text into numbers. The writer and the reader walk kPropNames beside an array of
 * pointers to the matching TFileProps fields, so element names and fields pair by index. Reading
 * copies only the elements that are present and never fails. Version parsing reports failure
 * through its result and all-zero parts rather than by an exception, and FileVersionOf passes
 * those zeros on.
 */
#include "files/FileProps.hpp"

#include <QDateTime>

#include "Version.hpp"
#include "files/XmlValues.hpp"

namespace veldra {

namespace {

// The order must match the field arrays in the writer and the reader, which pair with these names
// by index.
constexpr const char* kPropNames[] = {"Model", "Version", "Author", "DateAndTime"};

// Turns the conversion's TXMLValueError into a false result, so one bad part ends the parse
// instead of throwing out of it.
bool ParseVersionPart(const std::string& text, int& value) {
  try {
    value = XMLTextToInteger(text, "Version");
    return true;
  } catch (const TXMLValueError&) {
    return false;
  }
}

}  // namespace

TFileProps NewFileProps(const std::string& modelName, const std::string& author) {
  // Day/month/year and hour.minute.second without leading zeros; "/" whatever the locale, so
  // the text compares equal on every machine.
  const QDateTime now = QDateTime::currentDateTime();
  // The "/" and "." are literal in the Qt format, so the same moment gives the same text whatever
  // the system locale.
  const std::string when = now.toString("d/M/yyyy; h.m.s").toStdString();
  return {modelName, kVersion, author, when};
}

void XML_WriteFileProps(pugi::xml_node properties, const TFileProps& props, const std::string& name) {
  const std::string* values[] = {&props.ModelName, &props.vst, &props.Author, &props.dtStr};
  for (int k = 0; k < 4; ++k) properties.append_child(kPropNames[k]).text().set(values[k]->c_str());
  properties.append_child("Name").text().set(name.c_str());
}

void XML_ReadFileProps(pugi::xml_node properties, TFileProps& props, std::string& name) {
  std::string* fields[] = {&props.ModelName, &props.vst, &props.Author, &props.dtStr};
  for (int k = 0; k < 4; ++k)
    if (const pugi::xml_node e = properties.child(kPropNames[k])) *fields[k] = e.text().get();
  if (const pugi::xml_node e = properties.child("Name")) name = e.text().get();
}

bool ParseVersionString(const std::string& text, int& major, int& minor, int& release, int& build) {
  int parts[4] = {0, 0, 0, 0};
  size_t start = 0;
  bool ok = true;
  for (int k = 0; k < 4 && ok; ++k) {
    const size_t dot = k < 3 ? text.find('.', start) : std::string::npos;
    if (k < 3 && dot == std::string::npos) ok = false;
    if (ok)
      ok = ParseVersionPart(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start),
                            parts[k]);
    // After the last part dot is npos and start wraps to 0, but the loop ends there, so the
    // wrapped value is never used.
    start = dot + 1;
  }
  // Zeroes the parts already converted as well, so a half-parsed version never reaches the caller.
  if (!ok) parts[0] = parts[1] = parts[2] = parts[3] = 0;
  major = parts[0];
  minor = parts[1];
  release = parts[2];
  build = parts[3];
  return ok;
}

TFileVersion FileVersionOf(const TFileProps& props) {
  TFileVersion v;
  ParseVersionString(props.vst, v.major, v.minor, v.release, v.build);
  return v;
}

}  // namespace veldra
