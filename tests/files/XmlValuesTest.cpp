// Typed values of the XML files: number, integer, Boolean and date text in every form a file may
// hold, the list rule of arrays, pool-by-element arrays, and the header with its version.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "files/FileProps.hpp"
#include "files/XmlValues.hpp"
#include "model/EvDates.hpp"

namespace veldra {
namespace {

// An element <v> holding the text, under a fresh parent.
class OneValue {
 public:
  // The document owns both nodes; Parent() returns a handle that is only valid while this object
  // lives, so each test keeps its OneValue in scope while reading.
  explicit OneValue(const std::string& text) {
    FParent = FDoc.append_child("parent");
    FParent.append_child("v").text().set(text.c_str());
  }
  pugi::xml_node Parent() const { return FParent; }

 private:
  pugi::xml_document FDoc;
  pugi::xml_node FParent;
};

// 0.65f widens to the double 0.64999997615814…, and 15 significant digits give
// "0.649999976158142". memcmp compares the bit patterns, so the largest, smallest normal and
// smallest denormal floats must come back exactly, not just equal.
TEST(XmlSingle, WrittenWith15DigitsOfTheWidenedValueAndReadBackBitForBit) {
  EXPECT_EQ(SingleToXMLText(0.65f), "0.649999976158142");
  const float values[] = {0.65f,
                          1.0f / 3.0f,
                          -2.5e-7f,
                          123456789.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          0.0f,
                          0.08888889f};
  for (float v : values) {
    const std::string text = SingleToXMLText(v);
    // The written text holds no comma, whatever decimal mark the locale uses.
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    const float back = XMLTextToSingle(text, "v");
    EXPECT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
  }
}

// The point and the comma both count as decimal marks, including before an exponent, so "1,5e2" is
// 150. Surrounding spaces and a leading plus are accepted.
TEST(XmlSingle, ReadsPointAndCommaDecimalsWhateverTheLocale) {
  const struct {
    const char* text;
    float value;
  } cases[] = {{"1.5", 1.5f},       {"1,5", 1.5f},   {" 2.25 ", 2.25f}, {"+3", 3.0f},
               {"-0,125", -0.125f}, {"1E-5", 1e-5f}, {"1,5e2", 150.0f}, {"7", 7.0f}};
  for (const auto& c : cases) EXPECT_EQ(XMLTextToSingle(c.text, "v"), c.value) << c.text;
}

// Rejected here: empty text, more than one decimal mark, a point mixed with a comma, nan and
// infinities, 1e39 (beyond the float maximum of about 3.4e38), trailing text, hex, doubled signs
// and inner spaces.
TEST(XmlSingle, TextThatIsNotAFiniteSingleIsAnError) {
  for (const char* text :
       {"", "abc", "1.2.3", "1,2,3", "1.5,2", "nan", "inf", "-INF", "1e39", "1.5x", "0x10", "+-1", "1 2"}) {
    EXPECT_THROW(XMLTextToSingle(text, "Wsh_0"), TXMLValueError) << text;
  }
  // The second argument is the element name, and it must appear in the error message.
  try {
    XMLTextToSingle("abc", "Wsh_0");
  } catch (const TXMLValueError& e) {
    EXPECT_NE(std::string(e.what()).find("Wsh_0"), std::string::npos) << "the message names the element";
  }
}

// Signs and surrounding spaces are accepted, but "99999999999" is too large for a 32-bit int and
// fails, as do a decimal point, hex, a lone sign and inner spaces.
TEST(XmlInteger, ReadsDecimalAndRejectsEverythingElse) {
  EXPECT_EQ(XMLTextToInteger("12", "v"), 12);
  EXPECT_EQ(XMLTextToInteger(" -3 ", "v"), -3);
  EXPECT_EQ(XMLTextToInteger("+4", "v"), 4);
  for (const char* text : {"", "1.0", "12a", "0x1f", "99999999999", "-", "1 2"})
    EXPECT_THROW(XMLTextToInteger(text, "v"), TXMLValueError) << text;
}

// The comparison ignores case but trims nothing, so " true" reads as false, as do "1" and "yes".
TEST(XmlBoolean, TrueExactlyWhenTheUpperCasedTextIsTRUE) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"true", true}, {"TRUE", true}, {"True", true},   {"tRuE", true},
               {"1", false},   {"yes", false}, {" true", false}, {"", false}};
  for (const auto& c : cases) {
    OneValue v(c.text);
    // b starts as the opposite of the expected value, so a reader that wrote nothing would fail
    // the check.
    bool b = !c.value;
    XML_ReadBoolean(v.Parent(), "v", b);
    EXPECT_EQ(b, c.value) << '"' << c.text << '"';
  }
}

// 5 March 2001 is written day/month/year without leading zeros, and the 0.75 day (18:00) is
// dropped.
TEST(XmlDate, WrittenDayMonthYearAndReadInTheFormsOfOtherLocales) {
  const TDateTime d = EncodeDate(2001, 3, 5);
  EXPECT_EQ(DateToXMLText(d), "5/3/2001");
  EXPECT_EQ(DateToXMLText(d + 0.75), "5/3/2001") << "only the date part";
  // Leading zeros, dots, dashes, year-first ISO order and a two-digit year all read as the same
  // day; "01" gives 2001 and "99" gives 1999 on the next line.
  for (const char* text : {"5/3/2001", "05/03/2001", "05.03.2001", "5-3-2001", "2001-03-05", "5/3/01"})
    EXPECT_EQ(XMLTextToDate(text, "v"), d) << text;
  EXPECT_EQ(XMLTextToDate("1/1/99", "v"), EncodeDate(1999, 1, 1));
  // Rejected here: a day that does not exist, a missing year, a time part, mixed separators, month
  // 13 and day 0.
  for (const char* text :
       {"", "31/2/2001", "5/3", "5/3/2001 12:00", "5/3-2001", "x", "5/13/2001", "0/1/2001"})
    EXPECT_THROW(XMLTextToDate(text, "v"), TXMLValueError) << text;
}

// None of the named children exist under parent, so every reader, the array and pool forms
// included, must leave its variable as it was.
TEST(XmlValues, AbsentElementsLeaveTheValueAsItWas) {
  pugi::xml_document doc;
  const pugi::xml_node parent = doc.append_child("parent");
  std::string s = "kept";
  float f = 2.5f;
  int i = 7;
  bool b = true;
  TDateTime d = 42.0;
  std::array<float, 3> a{1.0f, 2.0f, 3.0f};
  TPoolElValues pools{};
  pools[1][2] = 9.0f;
  XML_ReadString(parent, "s", s);
  XML_ReadSingle(parent, "f", f);
  XML_ReadInteger(parent, "i", i);
  XML_ReadBoolean(parent, "b", b);
  XML_ReadDate(parent, "d", d);
  XML_ReadSingleArray(parent, "a", a);
  XML_ReadPoolElArray(parent, "p", pools);
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(i, 7);
  EXPECT_TRUE(b);
  EXPECT_EQ(d, 42.0);
  EXPECT_EQ(a, (std::array<float, 3>{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(pools[1][2], 9.0f);
}

// A single writes "Single" as its Type and 0.5 as "0.5", and a Boolean writes "False" with a
// capital. Arrays take their Type from the third argument and end every item, the last one
// included, with "; ". A null node makes the writer do nothing.
TEST(XmlValues, WritersAddOneTypedChildAndNothingWithoutAParent) {
  pugi::xml_document doc;
  const pugi::xml_node parent = doc.append_child("parent");
  XML_WriteSingle(parent, "f", 0.5f);
  XML_WriteBoolean(parent, "b", false);
  XML_WriteIntArray(parent, "a", "Int array", std::array<int, 3>{1, -2, 3});
  XML_WriteBoolArray(parent, "c", "Boolean array", std::array<bool, 2>{true, false});
  EXPECT_STREQ(parent.child("f").attribute("Type").value(), "Single");
  EXPECT_STREQ(parent.child("f").text().get(), "0.5");
  EXPECT_STREQ(parent.child("b").text().get(), "False");
  EXPECT_STREQ(parent.child("a").attribute("Type").value(), "Int array");
  EXPECT_STREQ(parent.child("a").text().get(), "1; -2; 3; ");
  EXPECT_STREQ(parent.child("c").text().get(), "true; false; ");
  XML_WriteSingle(pugi::xml_node(), "f", 1.0f);  // no parent: nothing, no crash
}

// An item counts only when a ";" ends it: "1" alone reads nothing, empty items between separators
// are skipped, and items past the array's length are ignored. Positions with no item keep their
// old value.
TEST(XmlArrays, ListRule) {
  const struct {
    const char* text;
    std::array<float, 3> expected;
  } cases[] = {
      {"1; 2; ", {1.0f, 2.0f, 9.0f}},           // two values into three: the third is kept
      {"1; 2; 3; 4; 5; ", {1.0f, 2.0f, 3.0f}},  // extra items ignored
      {";; 1;2;", {1.0f, 2.0f, 9.0f}},          // leading separators dropped
      {"1", {9.0f, 9.0f, 9.0f}},                // no ";": nothing read
      {"; ", {9.0f, 9.0f, 9.0f}},               // only a separator
      {"", {9.0f, 9.0f, 9.0f}},
      {"1,5; 2,5; 3,5; ", {1.5f, 2.5f, 3.5f}},  // comma decimals
  };
  for (const auto& c : cases) {
    OneValue v(c.text);
    // The value 9 marks the positions the reader did not write.
    std::array<float, 3> values{9.0f, 9.0f, 9.0f};
    XML_ReadSingleArray(v.Parent(), "v", values);
    EXPECT_EQ(values, c.expected) << '"' << c.text << '"';
  }
}

// The whole list is checked before anything is stored, so the valid first item 1 is not written
// either.
TEST(XmlArrays, ABadItemIsAnErrorAndLeavesTheWholeArrayUnchanged) {
  OneValue v("1; x; 3; ");
  std::array<int, 3> values{7, 8, 9};
  EXPECT_THROW(XML_ReadIntArray(v.Parent(), "v", values), TXMLValueError);
  EXPECT_EQ(values, (std::array<int, 3>{7, 8, 9}));
}

// Only a case-insensitive "TRUE" gives true, so "1" gives false. The fifth position has no item
// and keeps its true.
TEST(XmlArrays, BooleanItemsAreTrueOnlyForTRUE) {
  OneValue v("true; FALSE; True; 1; ");
  std::array<bool, 5> values{false, true, false, true, true};
  XML_ReadBoolArray(v.Parent(), "v", values);
  EXPECT_EQ(values, (std::array<bool, 5>{true, false, true, false, true}));
}

// Each cell gets 0.1·(5p + e + 1); for example, pool 1 element 2 gets 0.8.
TEST(XmlPoolElArray, RoundTripsAndAPresentElementClearsPoolsItDoesNotHold) {
  pugi::xml_document doc;
  pugi::xml_node parent = doc.append_child("parent");
  TPoolElValues written{};
  for (int p = 0; p < kNoOMPools; ++p)
    for (int e = 0; e < kNoElements; ++e) written[p][e] = 0.1f * static_cast<float>(p * 5 + e + 1);
  XML_WritePoolElArray(parent, "fNuOrg_0", "TOMPoolElArrayS", written);
  // The writer nests one child per pool, such as PoolSlow, which holds "el" children.
  EXPECT_TRUE(parent.child("fNuOrg_0").child("PoolSlow").child("el"));
  TPoolElValues read{};
  XML_ReadPoolElArray(parent, "fNuOrg_0", read);
  EXPECT_EQ(read, written);

  // When the element is present, a pool missing from it is zeroed; when the whole element is
  // absent, the values are left alone, as in the earlier test.
  pugi::xml_node stored = parent.child("fNuOrg_0");
  stored.remove_child("PoolFast");
  TPoolElValues held{};
  for (auto& pool : held) pool.fill(5.0f);
  XML_ReadPoolElArray(parent, "fNuOrg_0", held);
  EXPECT_EQ(held[Fast], TElArrayS{}) << "a pool missing from the file is cleared";
  EXPECT_EQ(held[Slow], written[Slow]);
}

// The header holds the model name, version, author and date text, with the set name passed
// separately. Its elements are written without the Type attribute that value elements carry.
TEST(FileProps, HeaderRoundTripsAndPartialHeadersCopyWhatIsThere) {
  pugi::xml_document doc;
  pugi::xml_node props = doc.append_child("Properties");
  const TFileProps written{"MV", "5.8.2.186", "Ann", "5/3/2001; 9.7.5"};
  XML_WriteFileProps(props, written, "My set");
  EXPECT_FALSE(props.child("Model").attribute("Type")) << "header elements carry no Type";
  TFileProps read;
  std::string name;
  XML_ReadFileProps(props, read, name);
  EXPECT_EQ(read, written);
  EXPECT_EQ(name, "My set");

  // Once Author and Name are removed, the reader copies only the elements still present: the
  // version comes from the file, while the author and name keep their old values.
  props.remove_child("Author");
  props.remove_child("Name");
  TFileProps partial{"x", "y", "kept author", "z"};
  std::string keptName = "kept";
  XML_ReadFileProps(props, partial, keptName);
  EXPECT_EQ(partial.Author, "kept author");
  EXPECT_EQ(partial.vst, "5.8.2.186");
  EXPECT_EQ(keptName, "kept");
}

// Only the shape of the date text is checked, d/m/y followed by "; " and h.m.s, because it comes
// from the current time.
TEST(FileProps, NewHeaderCarriesTheProgramVersionAndAFixedDateForm) {
  const TFileProps p = NewFileProps("MV", "Ann");
  EXPECT_EQ(p.ModelName, "MV");
  EXPECT_EQ(p.vst, "5.8.2.186");
  EXPECT_EQ(p.Author, "Ann");
  int day = 0, month = 0, year = 0, h = 0, m = 0, s = 0;
  EXPECT_EQ(std::sscanf(p.dtStr.c_str(), "%d/%d/%d; %d.%d.%d", &day, &month, &year, &h, &m, &s), 6)
      << p.dtStr;
}

// Exactly four dot-separated integers are accepted; anything else returns false and sets all four
// outputs to 0.
TEST(FileProps, ParseVersionString) {
  const struct {
    const char* text;
    bool ok;
    int major, minor, release, build;
  } cases[] = {
      {"5.8.2.186", true, 5, 8, 2, 186}, {"5.2.0.139", true, 5, 2, 0, 139},  {"5.8.2", false, 0, 0, 0, 0},
      {"5.x.2.1", false, 0, 0, 0, 0},    {"5.8.2.186.7", false, 0, 0, 0, 0}, {"", false, 0, 0, 0, 0},
      {"a.b.c.d", false, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The outputs start at −1, so a result of 0 proves the parser wrote them.
    int major = -1, minor = -1, release = -1, build = -1;
    EXPECT_EQ(ParseVersionString(c.text, major, minor, release, build), c.ok) << c.text;
    EXPECT_EQ(std::tie(major, minor, release, build), std::tie(c.major, c.minor, c.release, c.build))
        << c.text;
  }
}

}  // namespace
}  // namespace veldra
