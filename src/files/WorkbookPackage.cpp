#include "files/WorkbookPackage.hpp"

#include <expat.h>
#include <zip.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace veldra {

namespace {

// Inflated bytes handed to the parser at a time. The parser scans a tag that is not yet complete
// again with every chunk, so chunks are large enough for any real tag to span at most a few.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
// Workbook parts nest a dozen elements deep; deeper nesting is not a workbook's.
constexpr int kMaxDepth = 256;
// The parser holds every open element and the whole of a tag or comment, so a part made of one
// endless tag would make it hold the whole part. Its memory is drawn from this budget instead:
// a real part needs about twice the chunk size (a cell holds at most 32,767 characters).
constexpr std::size_t kParserMemory = std::size_t{8} << 20;

// The parser's allocations, counted against kParserMemory. Each block carries its size in front.
thread_local std::size_t tParserMemoryLeft = 0;
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

void* ParserMalloc(std::size_t size) {
  if (size > tParserMemoryLeft || size > SIZE_MAX - kBlockHeader) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
  if (!block) return nullptr;
  tParserMemoryLeft -= size;
  std::memcpy(block, &size, sizeof size);
  return block + kBlockHeader;
}

void ParserFree(void* p) {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - kBlockHeader;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  tParserMemoryLeft += size;
  std::free(block);
}

void* ParserRealloc(void* p, std::size_t size) {
  if (!p) return ParserMalloc(size);
  auto* block = static_cast<unsigned char*>(p) - kBlockHeader;
  std::size_t old = 0;
  std::memcpy(&old, block, sizeof old);
  if (size > old && size - old > tParserMemoryLeft) return nullptr;
  if (size > SIZE_MAX - kBlockHeader) return nullptr;
  auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kBlockHeader));
  if (!grown) return nullptr;
  tParserMemoryLeft = tParserMemoryLeft + old - size;
  std::memcpy(grown, &size, sizeof size);
  return grown + kBlockHeader;
}

const XML_Memory_Handling_Suite kParserMemorySuite{ParserMalloc, ParserRealloc, ParserFree};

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
  int Depth = 0;
};

void Stop(TParseContext& ctx) { XML_StopParser(ctx.Parser, XML_FALSE); }

// The parser may still call back after it was told to stop; those calls are not passed on.
bool Stopped(const TParseContext& ctx) {
  return ctx.Handler->Finished || ctx.Handler->Fault != TWorkbookFault::None;
}

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto& ctx = *static_cast<TParseContext*>(data);
  if (Stopped(ctx)) return;
  if (++ctx.Depth > kMaxDepth) {
    ctx.Handler->Fault = TWorkbookFault::Damaged;
    return Stop(ctx);
  }
  ctx.Handler->StartElement(LocalName(name), attrs);
  if (Stopped(ctx)) Stop(ctx);
}

void XMLCALL OnEnd(void* data, const XML_Char* name) {
  auto& ctx = *static_cast<TParseContext*>(data);
  if (Stopped(ctx)) return;
  --ctx.Depth;
  ctx.Handler->EndElement(LocalName(name));
  if (Stopped(ctx)) Stop(ctx);
}

void XMLCALL OnText(void* data, const XML_Char* s, int len) {
  auto& ctx = *static_cast<TParseContext*>(data);
  if (Stopped(ctx)) return;
  ctx.Handler->Text(std::string_view(s, static_cast<std::size_t>(len)));
  if (Stopped(ctx)) Stop(ctx);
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

  tParserMemoryLeft = kParserMemory;
  std::unique_ptr<XML_ParserStruct, TParserDeleter> parser(
      XML_ParserCreate_MM(nullptr, &kParserMemorySuite, nullptr));
  if (!parser) return TWorkbookFault::TooLarge;
  TParseContext ctx{parser.get(), &handler, 0};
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
      return XML_GetErrorCode(parser.get()) == XML_ERROR_NO_MEMORY ? TWorkbookFault::TooLarge : stopped();
    if (last) break;
  }
  // A well-formed part the handler did not stop: its reading is complete unless it says otherwise.
  return handler.Fault;
}

}  // namespace veldra
