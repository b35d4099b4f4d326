#pragma once
// Typed values in the program's XML files. A value element carries an attribute Type, written
// for the human reader only (readers never look at it), and holds its value as text. Arrays are
// the values joined with "; " (the text ends with "; ").
//
// Numbers are always written with "." and dates as day/month/year, whatever the user's locale;
// readers take "." or "," decimals and day/month/year dates, so a file written on one machine
// opens on any other. A Single is written with 15 significant digits of its value widened to
// double ("0.65" held as a float is written 0.649999976158142), which reads back to the
// identical float.
//
// Readers replace a value only when its element exists, so an absent element leaves the value
// as it was. A number, integer or date whose text does not convert throws TXMLValueError, which
// ends the load; array readers work on a copy, so the target is then unchanged.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/EvTypes.hpp"

namespace veldra {

class TXMLValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- Text of values, independent of the locale -----------------------------------------------

std::string SingleToXMLText(float value);
std::string DateToXMLText(TDateTime value);
// Each throws TXMLValueError naming element when text does not convert.
float XMLTextToSingle(std::string_view text, const char* element);
int XMLTextToInteger(std::string_view text, const char* element);
TDateTime XMLTextToDate(std::string_view text, const char* element);

// ---- Single values: one child element of parent ---------------------------------------------

void XML_WriteString(pugi::xml_node parent, const char* name, const std::string& value);
void XML_WriteSingle(pugi::xml_node parent, const char* name, float value);
void XML_WriteInteger(pugi::xml_node parent, const char* name, int value);
void XML_WriteBoolean(pugi::xml_node parent, const char* name, bool value);
void XML_WriteDate(pugi::xml_node parent, const char* name, TDateTime value);

void XML_ReadString(pugi::xml_node parent, const char* name, std::string& value);
void XML_ReadSingle(pugi::xml_node parent, const char* name, float& value);
void XML_ReadInteger(pugi::xml_node parent, const char* name, int& value);
// True exactly when the upper-cased text is "TRUE".
void XML_ReadBoolean(pugi::xml_node parent, const char* name, bool& value);
void XML_ReadDate(pugi::xml_node parent, const char* name, TDateTime& value);

// ---- Arrays: the span's values, in order ------------------------------------------------------

void XML_WriteIntArray(pugi::xml_node parent, const char* name, const char* typeLabel,
                       std::span<const int> values);
void XML_WriteSingleArray(pugi::xml_node parent, const char* name, const char* typeLabel,
                          std::span<const float> values);
// Items "true" or "false".
void XML_WriteBoolArray(pugi::xml_node parent, const char* name, const char* typeLabel,
                        std::span<const bool> values);

// The list rule: for each position in turn, leading ";" and " " are dropped (while more than
// one character remains); the text up to the next ";" is converted; with no ";" left, or one at
// the start, reading stops and the remaining positions keep their values. Extra items are
// ignored.
void XML_ReadIntArray(pugi::xml_node parent, const char* name, std::span<int> values);
void XML_ReadSingleArray(pugi::xml_node parent, const char* name, std::span<float> values);
void XML_ReadBoolArray(pugi::xml_node parent, const char* name, std::span<bool> values);

// A list whose number of values is stored beside it (a date list and the lists that go with
// it): exactly count values, by the list rule. Nothing when the element is absent; throws
// TXMLValueError when count is negative or the element holds fewer values than count.
std::optional<std::vector<int>> XML_ReadIntList(pugi::xml_node parent, const char* name, int count);
std::optional<std::vector<float>> XML_ReadSingleList(pugi::xml_node parent, const char* name, int count);

// ---- Pool-by-element arrays ---------------------------------------------------------------------

using TPoolElValues = std::array<TElArrayS, kNoOMPools>;  // [pool][el]

// The element holds "PoolFast", "PoolSlow" and "PoolInert", each with one child "el" holding
// the pool's five element values.
void XML_WritePoolElArray(pugi::xml_node parent, const char* name, const char* typeLabel,
                          const TPoolElValues& values);
// When the element exists, the whole array is cleared and each pool present is read.
void XML_ReadPoolElArray(pugi::xml_node parent, const char* name, TPoolElValues& values);

// ---- The same operations as a visitor ------------------------------------------------------------
//
// A record's layout is written once, as a function template calling a visitor for each value in
// document order; the writer below puts the values into an element and the reader takes them
// back, so the element names and their order cannot drift apart between writing and reading.

class TXMLValueWriter {
 public:
  explicit TXMLValueWriter(pugi::xml_node parent) : FParent(parent) {}
  void String(const char* name, const std::string& value) { XML_WriteString(FParent, name, value); }
  void Single(const char* name, float value) { XML_WriteSingle(FParent, name, value); }
  void Integer(const char* name, int value) { XML_WriteInteger(FParent, name, value); }
  void Boolean(const char* name, bool value) { XML_WriteBoolean(FParent, name, value); }
  void Date(const char* name, TDateTime value) { XML_WriteDate(FParent, name, value); }
  void Singles(const char* name, const char* typeLabel, std::span<const float> values) {
    XML_WriteSingleArray(FParent, name, typeLabel, values);
  }
  void Integers(const char* name, const char* typeLabel, std::span<const int> values) {
    XML_WriteIntArray(FParent, name, typeLabel, values);
  }
  void Booleans(const char* name, const char* typeLabel, std::span<const bool> values) {
    XML_WriteBoolArray(FParent, name, typeLabel, values);
  }
  void PoolElArray(const char* name, const char* typeLabel, const TPoolElValues& values) {
    XML_WritePoolElArray(FParent, name, typeLabel, values);
  }
  // A value kept in the file for older readers and never read back.
  void Constant(const char* name, float value) { XML_WriteSingle(FParent, name, value); }
  // A wrapper element without a Type, holding values of its own.
  TXMLValueWriter Group(const char* name) { return TXMLValueWriter(FParent.append_child(name)); }

 private:
  pugi::xml_node FParent;
};

class TXMLValueReader {
 public:
  explicit TXMLValueReader(pugi::xml_node parent) : FParent(parent) {}
  void String(const char* name, std::string& value) { XML_ReadString(FParent, name, value); }
  void Single(const char* name, float& value) { XML_ReadSingle(FParent, name, value); }
  void Integer(const char* name, int& value) { XML_ReadInteger(FParent, name, value); }
  // A 16-bit field, widened to Integer in the file.
  void Integer(const char* name, uint16_t& value) {
    int wide = value;
    XML_ReadInteger(FParent, name, wide);
    value = static_cast<uint16_t>(std::clamp(wide, 0, 0xFFFF));
  }
  void Boolean(const char* name, bool& value) { XML_ReadBoolean(FParent, name, value); }
  void Date(const char* name, TDateTime& value) { XML_ReadDate(FParent, name, value); }
  void Singles(const char* name, const char*, std::span<float> values) {
    XML_ReadSingleArray(FParent, name, values);
  }
  void Integers(const char* name, const char*, std::span<int> values) {
    XML_ReadIntArray(FParent, name, values);
  }
  void Booleans(const char* name, const char*, std::span<bool> values) {
    XML_ReadBoolArray(FParent, name, values);
  }
  void PoolElArray(const char* name, const char*, TPoolElValues& values) {
    XML_ReadPoolElArray(FParent, name, values);
  }
  void Constant(const char*, float) {}
  TXMLValueReader Group(const char* name) const { return TXMLValueReader(FParent.child(name)); }

 private:
  pugi::xml_node FParent;
};

}  // namespace veldra
