#include "files/ClimateSource.hpp"

#include <filesystem>

#include "climate/SiloFile.hpp"
#include "messages/Messages.hpp"

namespace veldra {

namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

// The file part of a name written on any system: after the last "/" or "\".
std::string FilePart(const std::string& fileName) {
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

}  // namespace

std::string LocateClimateFile(const std::string& fileName, const std::string& folder) {
  if (fileName.empty()) return {};
  const fs::path stored(fileName);
  if (stored.is_absolute() || folder.empty()) {
    if (IsFile(stored)) return fs::absolute(stored).lexically_normal().string();
  }
  if (folder.empty()) return {};
  const fs::path relative = fs::path(folder) / stored;
  if (!stored.is_absolute() && IsFile(relative)) return fs::absolute(relative).lexically_normal().string();
  const fs::path beside = fs::path(folder) / FilePart(fileName);
  return IsFile(beside) ? fs::absolute(beside).lexically_normal().string() : std::string();
}

bool LoadSILOClimate(TClimate& climate, TClimateSource& source, const std::string& fileName,
                     const std::string& folder, std::vector<TUserMessage>& messages) {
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

}  // namespace veldra
