/*
 * Finds climate files relative to a simulation's folder and loads them into a TClimateSource,
 * turning each failure into a TUserMessage. A SILO file is read straight into the climate record
 * in one call. Excel takes two calls in order: OpenExcelClimate keeps the workbook open in the
 * source, then ReadExcelClimateData reads the worksheet mapped by source.ExcelParams. Each load
 * call first clears the loaded flags, so after a failure none of them is true.
 */
#include "files/ClimateSource.hpp"

#include <filesystem>

#include "climate/SiloFile.hpp"
#include "files/ExcelClimate.hpp"
#include "messages/Messages.hpp"

namespace veldra {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& p) {
  std::error_code ec;
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  return !p.empty() && fs::is_regular_file(p, ec);
}

// The file part of a name written on any system: after the last "/" or "\".
std::string FilePart(const std::string& fileName) {
  // Example: "C:\data\site.txt" gives "site.txt"; a name with no separator is returned whole.
  const size_t cut = fileName.find_last_of("/\\");
  return cut == std::string::npos ? fileName : fileName.substr(cut + 1);
}

std::string Paragraphs(std::string_view first, const std::string& second) {
  std::string text(first);
  text += kMessageLineBreak;
  text += kMessageLineBreak;
  text += second;
  return text;
}

// The cell at fault and what was wrong with it, or the workbook's own failure.
std::string ExcelFault(const TExcelClimateReadInfo& info) {
  std::string text;
  // Example: cell "C12" with a fault gives "C12: " and then the fault, followed on a new line by
  // the workbook's fault text when the workbook status failed.
  if (!info.Cell.empty()) text += info.Cell + ": ";
  text += info.Fault;
  if (!info.Workbook.Ok()) {
    text += kMessageLineBreak;
    text += WorkbookFaultText(info.Workbook.Fault);
    if (!info.Workbook.Where.empty()) text += " " + info.Workbook.Where;
  }
  return text;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  // The separator goes only between names: {"Site", "Data"} gives "Site, Data"; an empty list
  // gives "".
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

}  // namespace

std::string LocateClimateFile(const std::string& fileName, const std::string& folder) {
  if (fileName.empty()) return {};
  const fs::path stored(fileName);
  // With a folder given, a relative name is never tried as it stands, so the working folder is not
  // searched.
  if (stored.is_absolute() || folder.empty()) {
    if (IsFile(stored)) return fs::absolute(stored).lexically_normal().string();
  }
  if (folder.empty()) return {};
  const fs::path relative = fs::path(folder) / stored;
  // Next comes the file part alone inside the folder: "/old/site.txt" with folder "/sim" tries
  // "/sim/site.txt".
  if (!stored.is_absolute() && IsFile(relative)) return fs::absolute(relative).lexically_normal().string();
  const fs::path beside = fs::path(folder) / FilePart(fileName);
  return IsFile(beside) ? fs::absolute(beside).lexically_normal().string() : std::string();
}

bool LoadSILOClimate(TClimate& climate, TClimateSource& source, const std::string& fileName,
                     const std::string& folder, std::vector<TUserMessage>& messages) {
  // The climate record itself is not touched until ReadSILOFile runs.
  source.SiloLoaded = source.ExcelLoaded = source.ExcelRead = false;
  const std::string file = LocateClimateFile(fileName, folder);
  if (file.empty()) {
    messages.push_back({TMessageKind::Information, Paragraphs(msg::kUnableToLocateFile, fileName)});
    return false;
  }
  TSiloReadInfo info;
  if (ReadSILOFile(climate, file, &info) == kSiloFailed) {
    std::string detail = file;
    detail += kMessageLineBreak;
    // The line number is shown only when the reader reported a positive one.
    if (info.FaultLine > 0) detail += "line " + std::to_string(info.FaultLine) + ": ";
    detail += info.Fault;
    messages.push_back({TMessageKind::Error, Paragraphs(msg::kClimateFileProblem, detail)});
    return false;
  }
  source.SiloLoaded = true;
  source.SourceIsSilo = true;
  source.SiloFileName = file;
  return true;
}

bool OpenExcelClimate(TClimateSource& source, const std::string& fileName, const std::string& folder,
                      std::vector<TUserMessage>& messages) {
  source.SiloLoaded = source.ExcelLoaded = source.ExcelRead = false;
  // The previous workbook is released before the new one is tried, so a failed open leaves the
  // source with no workbook.
  source.Workbook.reset();
  const std::string file = LocateClimateFile(fileName, folder);
  if (file.empty()) {
    messages.push_back({TMessageKind::Information, Paragraphs(msg::kUnableToLocateFile, fileName)});
    return false;
  }
  auto workbook = std::make_shared<TWorkbook>();
  if (const TWorkbookStatus status = workbook->Open(file); !status.Ok()) {
    std::string text = std::string(msg::kUnableToOpen) + file;
    text += kMessageLineBreak;
    text += WorkbookFaultText(status.Fault);
    if (!status.Where.empty()) text += " " + status.Where;
    messages.push_back({TMessageKind::Error, text});
    return false;
  }
  // The workbook is stored only after Open succeeded.
  source.Workbook = std::move(workbook);
  source.ExcelLoaded = true;
  source.SourceIsSilo = false;
  source.ExcelFileName = file;
  return true;
}

bool ReadExcelClimateData(TClimate& climate, TClimateSource& source, std::vector<TUserMessage>& messages) {
  source.ExcelRead = false;
  // With no open workbook this returns false without adding a message.
  if (!source.Workbook) return false;
  const TClimateFileParamsExcel& mapping = source.ExcelParams;
  TExcelClimateReadInfo info;
  switch (ReadExcelClimate(climate, *source.Workbook, mapping, &info)) {
    case kExcelLoaded: source.ExcelRead = true; return true;
    case kExcelNoWorksheet: {
      std::string text = std::string(msg::kCantFindWorksheet) + mapping.ClimateWS;
      text += kMessageLineBreak;
      text += kMessageLineBreak;
      text += msg::kCantFindWorksheetHint;
      text += kMessageLineBreak;
      text += kMessageLineBreak;
      text += std::string(msg::kWorkbookSheetsAre) + Joined(source.Workbook->SheetNames());
      messages.push_back({TMessageKind::Error, text});
      return false;
    }
    // Too few years for a summary, or no usable dates, is reported as information rather than as
    // an error. It still returns false, with ExcelRead left unset.
    case kExcelLoadedNoSummary:
    case kExcelNoDates: {
      std::string text = Paragraphs(msg::kExcelClimateProblem, std::string(msg::kExcelClimateTenYears));
      text = Paragraphs(text, std::string(msg::kExcelClimateBefore1901));
      if (!info.Fault.empty()) text = Paragraphs(text, ExcelFault(info));
      messages.push_back({TMessageKind::Information, text});
      return false;
    }
    // Every other result of ReadExcelClimate is reported as an error with the cell and fault.
    default:
      messages.push_back({TMessageKind::Error, Paragraphs(msg::kExcelClimateProblem, ExcelFault(info))});
      return false;
  }
}

}  // namespace veldra
