#pragma once
// Where a simulation's climate comes from, and how far it has been loaded: a SILO daily text
// file, or a worksheet of an Excel workbook whose columns the user maps. The simulation file
// keeps the source; opening a simulation re-establishes it; every run reads the SILO file again
// (or takes the workbook's data as last read).

#include <memory>
#include <string>
#include <vector>

#include "climate/Climate.hpp"
#include "files/ClimateFileParamsExcel.hpp"
#include "files/Workbook.hpp"
#include "messages/UserMessage.hpp"

namespace veldra {

struct TClimateSource {
  bool SiloLoaded = false;                    // a SILO file has been read into the record
  bool ExcelLoaded = false;                   // an Excel climate workbook is open
  bool ExcelRead = false;                     // its data have been read into the record
  bool SourceIsSilo = true;                   // the run takes the SILO file (else the workbook)
  std::string SiloFileName;                   // full path; read again before every run
  std::string ExcelFileName;                  // full path
  TClimateFileParamsExcel ExcelParams;        // the worksheet and its column mapping
  std::shared_ptr<const TWorkbook> Workbook;  // the Excel workbook, open while ExcelLoaded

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

// Opens an Excel workbook as the source in use: the flags are cleared first and the file is
// found by LocateClimateFile; on success the workbook stays open in the source (ExcelLoaded),
// whose data are not read yet. On failure the message for the user is added to messages.
bool OpenExcelClimate(TClimateSource& source, const std::string& fileName, const std::string& folder,
                      std::vector<TUserMessage>& messages);

// Reads the open workbook's mapped worksheet into the climate record (the "Read" button); the
// climate's parameters say whether wind speed and CO2 come from the sheet. True, with ExcelRead
// set, when the data were read and make a good climate summary; otherwise the message for the
// user is added to messages and the record keeps what it held (or, with too few years for a
// summary, the data read).
bool ReadExcelClimateData(TClimate& climate, TClimateSource& source, std::vector<TUserMessage>& messages);

}  // namespace veldra
