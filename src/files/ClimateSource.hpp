#pragma once
// Where a simulation's climate comes from, and how far it has been loaded: a SILO daily text
// file, or a worksheet of an Excel workbook whose columns the user maps. The simulation file
// keeps the source; opening a simulation re-establishes it; every run reads the SILO file again
// (or takes the workbook's data as last read).

#include <string>
#include <vector>

#include "climate/Climate.hpp"
#include "files/ClimateFileParamsExcel.hpp"
#include "messages/UserMessage.hpp"

namespace veldra {

struct TClimateSource {
  bool SiloLoaded = false;   // a SILO file has been read into the record
  bool ExcelLoaded = false;  // an Excel climate workbook is open
  bool ExcelRead = false;    // its data have been read into the record
  bool SourceIsSilo = true;  // the run takes the SILO file (else the workbook)
  std::string SiloFileName;  // full path; read again before every run
  std::string ExcelFileName;
  TClimateFileParamsExcel ExcelParams;  // the worksheet and its column mapping

  // Whether the source in use has its file loaded.
  bool FileLoaded() const { return SourceIsSilo ? SiloLoaded : ExcelLoaded; }

  bool operator==(const TClimateSource&) const = default;
};

// The file a stored climate file name refers to, or empty when there is none. A relative name
// is taken in folder (the simulation file's folder) and never in the working folder; a full
// path is taken as it is and, when that file is gone, the same file name is looked for in
// folder (a simulation moved with its climate, or written on another machine).
std::string LocateClimateFile(const std::string& fileName, const std::string& folder);

// Loads a SILO file into the climate record as the source in use: the flags are cleared first,
// the file is found by LocateClimateFile, and on success the source is the SILO file (full
// path) with the record filled. On failure the message for the user is added to messages and
// the record keeps what it held.
bool LoadSILOClimate(TClimate& climate, TClimateSource& source, const std::string& fileName,
                     const std::string& folder, std::vector<TUserMessage>& messages);

}  // namespace veldra
