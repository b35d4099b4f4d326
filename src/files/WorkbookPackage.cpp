#include "files/WorkbookPackage.hpp"

#include <expat.h>
#include <zip.h>

#include <array>
#include <cstring>
#include <fstream>
#include <vector>

namespace veldra {

namespace {

constexpr std::size_t kChunkBytes = 1 << 16;

constexpr std::string_view kZipSignature = "PK";
// The compound-file container of binary workbooks (.xls) and of password-protected .xlsx files.
constexpr std::string_view kCompoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// What the parser's callbacks need: the handler, and the parser itself so they can stop it.
struct TParseContext {
  XML_Parser Parser;
  TXmlHandler* Handler;
};

void Stop(TParseContext& ctx) { XML_StopParser(ctx.Parser, XML_FALSE); }

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto& ctx = *static_cast<TParseContext*>(data);
  ctx.Handler->StartElement(LocalName(name), attrs);
  if (ctx.Handler->Finished || ctx.Handler->Fault != TWorkbookFault::None) Stop(ctx);
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  auto& ctx = *static_cast<TParseContext*>(data);
  ctx.Handler->EndElement(LocalName(name));
  if (ctx.Handler->Finished || ctx.Handler->Fault != TWorkbookFault::None) Stop(ctx);
}

void XMLCALL OnText(void* data, const XML_Char* s, int len) {
  auto& ctx = *static_cast<TParseContext*>(data);
  ctx.Handler->Text(std::string_view(s, static_cast<std::size_t>(len)));
  if (ctx.Handler->Finished || ctx.Handler->Fault != TWorkbookFault::None) Stop(ctx);
}

void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto& ctx = *static_cast<TParseContext*>(data);
  ctx.Handler->Fault = TWorkbookFault::Damaged;
  Stop(ctx);
}

struct TParserDeleter {
  void operator()(XML_ParserStruct* p) const { XML_ParserFree(p); }
};
struct TZipFileDeleter {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

std::string_view XmlAttribute(const char** attrs, std::string_view name) {
  for (int i = 0; attrs[i] != nullptr; i += 2)
    if (LocalName(attrs[i]) == name) return attrs[i + 1];
  return {};
}

struct TWorkbookPackage::TArchive {
  std::string Bytes;  // the workbook itself when opened from memory; the archive reads from it
  zip_t* Zip = nullptr;
  ~TArchive() {
    if (Zip) zip_discard(Zip);
  }
};

TWorkbookPackage::TWorkbookPackage() = default;
TWorkbookPackage::~TWorkbookPackage() = default;

void TWorkbookPackage::Close() { FArchive.reset(); }

bool TWorkbookPackage::IsOpen() const { return FArchive && FArchive->Zip; }

TWorkbookFault TWorkbookPackage::OpenArchive(std::string_view head, void* source) {
  auto* src = static_cast<zip_source_t*>(source);
  if (head.substr(0, kCompoundFileSignature.size()) == kCompoundFileSignature) {
    zip_source_free(src);
    return TWorkbookFault::OldFormat;
  }
  if (head.substr(0, kZipSignature.size()) != kZipSignature) {
    zip_source_free(src);
    return TWorkbookFault::NotAWorkbook;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_t* zip = zip_open_from_source(src, ZIP_RDONLY, &error);
  const int code = zip_error_code_zip(&error);
  zip_error_fini(&error);
  if (!zip) {
    zip_source_free(src);
    // The file starts as an archive does, so an archive that does not open is a damaged one
    // (most often a truncated download or copy).
    return code == ZIP_ER_OPEN || code == ZIP_ER_READ ? TWorkbookFault::CannotOpen : TWorkbookFault::Damaged;
  }
  FArchive->Zip = zip;
  return TWorkbookFault::None;
}

TWorkbookFault TWorkbookPackage::Open(const std::string& fileName) {
  Close();
  std::array<char, 8> head{};
  std::size_t got = 0;
  {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return TWorkbookFault::CannotOpen;
    in.read(head.data(), head.size());
    got = static_cast<std::size_t>(in.gcount());
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_file_create(fileName.c_str(), 0, 0, &error);
  zip_error_fini(&error);
  if (!src) return TWorkbookFault::CannotOpen;
  FArchive = std::make_unique<TArchive>();
  const TWorkbookFault fault = OpenArchive(std::string_view(head.data(), got), src);
  if (fault != TWorkbookFault::None) Close();
  return fault;
}

TWorkbookFault TWorkbookPackage::OpenBuffer(std::string bytes) {
  Close();
  FArchive = std::make_unique<TArchive>();
  FArchive->Bytes = std::move(bytes);
  const std::string& held = FArchive->Bytes;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(held.data(), held.size(), 0, &error);
  zip_error_fini(&error);
  if (!src) {
    Close();
    return TWorkbookFault::CannotOpen;
  }
  const TWorkbookFault fault = OpenArchive(std::string_view(held).substr(0, 8), src);
  if (fault != TWorkbookFault::None) Close();
  return fault;
}

bool TWorkbookPackage::Has(std::string_view part) const {
  if (!IsOpen() || part.empty()) return false;
  return zip_name_locate(FArchive->Zip, std::string(part).c_str(), ZIP_FL_NOCASE) >= 0;
}

TWorkbookFault TWorkbookPackage::Parse(std::string_view part, uint64_t maxBytes, TXmlHandler& handler) const {
  if (!IsOpen()) return TWorkbookFault::CannotOpen;
  const zip_int64_t index = zip_name_locate(FArchive->Zip, std::string(part).c_str(), ZIP_FL_NOCASE);
  if (index < 0) return TWorkbookFault::Damaged;
  std::unique_ptr<zip_file_t, TZipFileDeleter> file(
      zip_fopen_index(FArchive->Zip, static_cast<zip_uint64_t>(index), 0));
  if (!file) return TWorkbookFault::Damaged;

  std::unique_ptr<XML_ParserStruct, TParserDeleter> parser(XML_ParserCreate(nullptr));
  if (!parser) return TWorkbookFault::TooLarge;
  TParseContext ctx{parser.get(), &handler};
  XML_SetUserData(parser.get(), &ctx);
  XML_SetElementHandler(parser.get(), OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser.get(), OnText);
  XML_SetStartDoctypeDeclHandler(parser.get(), OnDoctype);

  // What the parse ended with once the handler or the parser stopped it.
  auto stopped = [&]() {
    if (handler.Fault != TWorkbookFault::None) return handler.Fault;
    return handler.Finished ? TWorkbookFault::None : TWorkbookFault::Damaged;
  };

  std::vector<char> chunk(kChunkBytes);
  uint64_t total = 0;
  for (;;) {
    const zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
    if (n < 0) return TWorkbookFault::Damaged;  // does not inflate, or fails its checksum
    const bool last = n == 0;
    total += static_cast<uint64_t>(n);
    if (total > maxBytes) return TWorkbookFault::TooLarge;
    if (XML_Parse(parser.get(), chunk.data(), static_cast<int>(n), last ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK)
      return stopped();
    if (last) break;
  }
  // A well-formed part the handler did not stop: its reading is complete unless it says otherwise.
  return handler.Fault;
}

}  // namespace veldra
