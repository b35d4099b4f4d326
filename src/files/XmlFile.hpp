#pragma once
// Whole XML documents on disk. Loading is bounded, so a huge or hostile file costs no more
// memory than the largest file the program writes; saving goes through a temporary file that
// replaces the target only once complete.

#include <cstdint>
#include <pugixml.hpp>
#include <string>

namespace veldra {

// Far above any simulation file (30 paddocks with every set embedded is a few megabytes).
inline constexpr std::uintmax_t kMaxXMLFileBytes = 64u << 20;
// Far deeper than any file the program writes (a simulation file nests about eight elements
// deep); a document nested deeper is refused as no file of this program.
inline constexpr int kMaxXMLDepth = 64;

// False, with the reason in *error, when the file cannot be read, is too large, is not
// well-formed XML or nests elements deeper than kMaxXMLDepth.
bool LoadXMLFile(const std::string& file, pugi::xml_document& doc, std::string* error);
// Parses a document held in memory by the same rules.
bool LoadXMLBuffer(const void* data, size_t size, pugi::xml_document& doc, std::string* error);
bool SaveXMLFile(const std::string& file, const pugi::xml_document& doc, std::string* error);

}  // namespace veldra
