#pragma once
// Workbooks made in memory for the workbook reader's tests: zip archives of parts written out
// by hand, so a test can hold exactly the cells, styles or faults it needs.

#include <zip.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "files/CellNames.hpp"
#include "model/EvTypes.hpp"

namespace veldra::testkit {

struct TPart {
  std::string Name;
  std::string Content;
};

// The parts zipped, deflated (or stored, to keep the bytes of a part visible in the archive).
// Throws when libzip refuses them (two parts of one name); nothing is left allocated.
inline std::string ZipParts(const std::vector<TPart>& parts, bool deflate = true) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_error_fini(&error);
  if (!out) throw std::runtime_error("zip_source_buffer_create");
  zip_source_keep(out);  // the archive's reference goes with zip_close; ours reads the result
  zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, nullptr);
  if (!zip) {
    zip_source_free(out);
    zip_source_free(out);
    throw std::runtime_error("zip_open_from_source");
  }
  auto fail = [&](const std::string& what) {
    zip_discard(zip);
    zip_source_free(out);
    throw std::runtime_error(what);
  };
  for (const TPart& part : parts) {
    zip_source_t* src = zip_source_buffer(zip, part.Content.data(), part.Content.size(), 0);
    if (!src) fail("zip_source_buffer " + part.Name);
    const zip_int64_t index = zip_file_add(zip, part.Name.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(src);
      fail("zip_file_add " + part.Name);
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                             0);
  }
  if (zip_close(zip) != 0) fail("zip_close");
  zip_stat_t st;
  zip_source_stat(out, &st);
  std::string bytes(static_cast<std::size_t>(st.size), '\0');
  zip_source_open(out);
  zip_source_read(out, bytes.data(), st.size);
  zip_source_close(out);
  zip_source_free(out);
  return bytes;
}

// The parts of a zip archive; empty when it is not one.
inline std::vector<TPart> UnzipParts(const std::string& bytes) {
  std::vector<TPart> parts;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* zip = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
  zip_error_fini(&error);
  if (!zip) {
    if (src) zip_source_free(src);
    return parts;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t st;
    zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
    if (!f || zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
      if (f) zip_fclose(f);
      continue;
    }
    TPart part{st.name, std::string(static_cast<std::size_t>(st.size), '\0')};
    zip_fread(f, part.Content.data(), st.size);
    zip_fclose(f);
    parts.push_back(std::move(part));
  }
  zip_discard(zip);
  return parts;
}

inline const char* const kMainNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
inline const char* const kRelNs =
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
inline const char* const kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The cells of one sheet, by row and column, written as sheetData.
class TSheet {
 public:
  TSheet& Number(int row, int column, double v) { return Put(row, column, "", "<v>" + Text(v) + "</v>"); }
  // A date as a day number of the 1900 system, with cell format 1 (a date format).
  TSheet& Date(int row, int column, TDateTime date) {
    return Put(row, column, " s=\"1\"", "<v>" + Text(date) + "</v>");
  }
  TSheet& String(int row, int column, const std::string& text) {
    return Put(row, column, " t=\"inlineStr\"", "<is><t>" + text + "</t></is>");
  }
  // Any cell element body and attributes.
  TSheet& Put(int row, int column, const std::string& attrs, const std::string& body) {
    FCells[row][column] = "<c r=\"" + CellName(row, column) + "\"" + attrs + ">" + body + "</c>";
    return *this;
  }
  std::string SheetData() const {
    std::string xml = "<sheetData>";
    for (const auto& [row, cells] : FCells) {
      xml += "<row r=\"" + std::to_string(row) + "\">";
      for (const auto& [column, cell] : cells) xml += cell;
      xml += "</row>";
    }
    return xml + "</sheetData>";
  }

 private:
  static std::string Text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
  }
  std::map<int, std::map<int, std::string>> FCells;
};

// A workbook of the named sheets, each given as its sheetData; cell format 1 shows dates.
inline std::vector<TPart> WorkbookParts(const std::vector<std::pair<std::string, std::string>>& sheets,
                                        const std::string& workbookPr = "") {
  std::string book = std::string("<workbook ") + kMainNs + " " + kRelNs + ">" + workbookPr + "<sheets>";
  std::string rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::vector<TPart> parts;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    book += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelType + "worksheet\" Target=\"worksheets/sheet" +
            n + ".xml\"/>";
    parts.push_back({"xl/worksheets/sheet" + n + ".xml",
                     std::string("<worksheet ") + kMainNs + ">" + sheets[i].second + "</worksheet>"});
  }
  book += "</sheets></workbook>";
  rels += std::string("<Relationship Id=\"rIdS\" Type=\"") + kRelType + "styles\" Target=\"styles.xml\"/>";
  rels += "</Relationships>";
  parts.push_back(
      {"_rels/.rels", std::string("<Relationships "
                                  "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"") +
                          kRelType + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
  parts.push_back({"xl/workbook.xml", book});
  parts.push_back({"xl/_rels/workbook.xml.rels", rels});
  parts.push_back(
      {"xl/styles.xml", std::string("<styleSheet ") + kMainNs +
                            "><cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>"
                            "</styleSheet>"});
  return parts;
}

inline std::string MakeWorkbook(const std::vector<std::pair<std::string, std::string>>& sheets,
                                const std::string& workbookPr = "") {
  return ZipParts(WorkbookParts(sheets, workbookPr));
}

}  // namespace veldra::testkit
