/*
 * Loads whole XML documents under a size cap and a nesting-depth cap, and saves them through
 * WriteFileSafely. LoadXMLFile checks the file's size before allocating anything, reads the file
 * into memory and hands the bytes to LoadXMLBuffer, so both entry points apply the same limits.
 * Each failure returns false and, when error is non-null, stores a message.
 */
#include "files/XmlFile.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "climate/FileWrite.hpp"
#include "messages/Messages.hpp"

namespace veldra {

namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// The depth of the deepest element, walking the tree without recursion.
int Depth(const pugi::xml_document& doc) {
  // Walks the tree in document order: down to a first child when there is one, otherwise up until
  // a next sibling exists. Depth counts levels below the top, so a top-level element counts as 1,
  // and <a><b/></a> gives 2.
  int depth = 0, deepest = 0;
  pugi::xml_node n = doc.first_child();
  while (n) {
    if (n.type() == pugi::node_element) deepest = std::max(deepest, depth + 1);
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (n && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (n) n = n.next_sibling();
  }
  return deepest;
}

}  // namespace

bool LoadXMLBuffer(const void* data, size_t size, pugi::xml_document& doc, std::string* error) {
  if (size > kMaxXMLFileBytes) return Fail(error, std::string(msg::kXmlTooLarge));
  const pugi::xml_parse_result result = doc.load_buffer(data, size);
  if (!result)
    return Fail(error, std::string(msg::kXmlMalformed) + " (" + result.description() + ", at byte " +
                           std::to_string(result.offset) + ")");
  if (Depth(doc) > kMaxXMLDepth) {
    // Clears the parsed tree, so a refused document leaves nothing behind for the caller to use.
    doc.reset();
    return Fail(error, std::string(msg::kXmlTooDeep));
  }
  return true;
}

bool LoadXMLFile(const std::string& file, pugi::xml_document& doc, std::string* error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return Fail(error, std::string(msg::kXmlCannotOpen));
  if (size > kMaxXMLFileBytes) return Fail(error, std::string(msg::kXmlTooLarge));
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes(static_cast<size_t>(size));
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
    return Fail(error, std::string(msg::kXmlCannotOpen));
  return LoadXMLBuffer(bytes.data(), bytes.size(), doc, error);
}

bool SaveXMLFile(const std::string& file, const pugi::xml_document& doc, std::string* error) {
  return WriteFileSafely(
      file,
      [&doc](std::ostream& out) {
        doc.save(out, "  ");
        return static_cast<bool>(out);
      },
      error);
}

}  // namespace veldra
