#pragma once
// The container of a workbook file (.xlsx): a zip archive of XML parts. Parts are inflated a
// chunk at a time and handed to a streaming XML parser, so no part is ever held whole and a
// reader can stop as soon as it has what it needs. Nothing the archive says about itself is
// trusted: every part is read against a cap on its inflated size and its checksum is verified.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace veldra {

// Why a workbook could not be read. Each has a message (WorkbookFaultText).
enum class TWorkbookFault {
  None,
  CannotOpen,    // the file is missing or cannot be read
  NotAWorkbook,  // not a zip archive, or no workbook inside
  OldFormat,     // a binary workbook (.xls) or a password-protected one
  Damaged,       // a part is missing, is not well-formed XML, fails its checksum or says something impossible
  TooLarge,      // a part inflates past its cap, or a range holds more than can be kept
  NoSheet,       // no worksheet of the name asked for
  BadRange,      // the cell names of a range are not valid
};

// What went wrong and in which part, sheet or range (Where may be empty).
struct TWorkbookStatus {
  TWorkbookFault Fault = TWorkbookFault::None;
  std::string Where;
  bool Ok() const { return Fault == TWorkbookFault::None; }
};

// Receives a part's XML as it is parsed. Element and attribute names arrive without their
// namespace prefix ("x:row" arrives as "row"). A handler ends the parse early by setting
// Finished (its reading is complete) or Fault (the content is unusable).
class TXmlHandler {
 public:
  virtual ~TXmlHandler() = default;
  // attrs alternates names and values and ends with a null pointer, as the parser gives them.
  virtual void StartElement(std::string_view name, const char** attrs) = 0;
  virtual void EndElement(std::string_view name) = 0;
  virtual void Text(std::string_view) {}

  bool Finished = false;
  TWorkbookFault Fault = TWorkbookFault::None;
};

// The value of an attribute by its name without prefix; empty when it is absent.
std::string_view XmlAttribute(const char** attrs, std::string_view name);

class TWorkbookPackage {
 public:
  TWorkbookPackage();
  ~TWorkbookPackage();
  TWorkbookPackage(const TWorkbookPackage&) = delete;
  TWorkbookPackage& operator=(const TWorkbookPackage&) = delete;

  // Opens a workbook file, or one held in memory. A package already open is closed first.
  TWorkbookFault Open(const std::string& fileName);
  TWorkbookFault OpenBuffer(std::string bytes);
  bool IsOpen() const;

  // Whether the archive has the part; part names are "xl/workbook.xml" (no leading "/"),
  // matched without regard to case as package part names are.
  bool Has(std::string_view part) const;

  // Parses the part into handler. Fails with TooLarge when the part inflates past maxBytes,
  // Damaged when it is missing, does not inflate or is not well-formed XML (a document type
  // declaration counts as not well-formed: workbook parts never have one, and refusing them
  // rules out entity expansion), or with the handler's own fault.
  TWorkbookFault Parse(std::string_view part, uint64_t maxBytes, TXmlHandler& handler) const;

 private:
  TWorkbookFault OpenArchive(std::string_view head, void* source);
  void Close();

  struct TArchive;
  std::unique_ptr<TArchive> FArchive;
};

}  // namespace veldra
