#pragma once
// The header of every parameter-set and simulation file: which program and version wrote it,
// who, and when, and the name of the set it holds.

#include <pugixml.hpp>
#include <string>

namespace veldra {

struct TFileProps {
  std::string ModelName;  // short program name of the edition that wrote the file
  std::string vst;        // program version, "major.minor.release.build"
  std::string Author;
  std::string dtStr;  // local time of writing, "d/m/yyyy; h.m.s"

  bool operator==(const TFileProps&) const = default;
};

// A header for a file written now by this program: its version, the edition's short name and
// the user's name.
TFileProps NewFileProps(const std::string& modelName, const std::string& author);

// The children "Model", "Version", "Author", "DateAndTime" and "Name" of the "Properties"
// element, plain text without a Type.
void XML_WriteFileProps(pugi::xml_node properties, const TFileProps& props, const std::string& name);
// Copies whichever of the five are present; never fails.
void XML_ReadFileProps(pugi::xml_node properties, TFileProps& props, std::string& name);

// "major.minor.release.build": the text after the third "." is the build number. When any part
// does not convert all four are 0 and the result is false.
bool ParseVersionString(const std::string& text, int& major, int& minor, int& release, int& build);

// The numbers of a header's version (all 0 when it does not parse), for the rules that let
// files of older builds load.
struct TFileVersion {
  int major = 0, minor = 0, release = 0, build = 0;
};
TFileVersion FileVersionOf(const TFileProps& props);

}  // namespace veldra
