#pragma once
// The program options: everything the program remembers from one run of it to the next. The
// edition it runs as, the per-user library of parameter-set files, recently used simulation
// files, window placement, graph appearance, the summary graph layouts, the Excel climate column
// mapping and a few display choices. Kept in the per-user settings store (the registry on
// Windows, an INI file elsewhere) under the organisation "Orrin" and the edition's key; the
// library is the folder Orrin/Veldra in the user's data folder.
//
// The main window owns one instance, reads it at start-up and writes it back when it closes;
// dialogs work on a copy (Assign) and hand it back on OK.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/ClimateFileParamsExcel.hpp"

namespace veldra {

// One summary layout: the catalogue graphs of the main window's 3 x 3 grid.
class TVDFrmLayout {
 public:
  TVDFrmLayout() { Init(); }
  // "Cut trial": graphs 5, 6, 0 / 114, 111, 102 / 101, 100, 112, row by row.
  void Init();
  void Assign(const TVDFrmLayout& source) { *this = source; }
  // Row i and column j, 1..3; 0 outside the grid.
  int Getgr_id(int i, int j) const;
  void Setgr_id(int i, int j, int value);

  std::string RegKey;  // its sub-key in the settings store
  std::string Name;

  bool operator==(const TVDFrmLayout&) const = default;

 private:
  std::array<std::array<int, 4>, 4> Fgr_id{};  // [1..3][1..3]
};

struct TVDClimateFileConfig {
  TClimateFileParamsExcel Params;
  bool operator==(const TVDClimateFileConfig&) const = default;
};

// Appearance of one of the two graph settings sets.
struct TGraphSettings {
  int GrLineWd = 2;
  int GrTitleFontSize = 10;
  int GrLegendFontSize = 9;
  int GrNumberFontSize = 8;
  int GrKeyFontSize = 8;
  float GrWidthSf = 1.0f;
  float GrHeightSf = 1.0f;
  bool operator==(const TGraphSettings&) const = default;
};

// The kinds of parameter set in the user library, each a file extension in one folder.
enum class TLibraryKind { Pasture, Crop, Water, Nutrient, Animal, Pdk };
inline constexpr int kNoLibraryKinds = 6;

inline constexpr int kMruCount = 10;
using TMruList = std::array<std::string, kMruCount>;

class TVDFrmOptions {
 public:
  // Model: the edition, 0 Veldra, 1 Wend, 2 Milvane. Sets every default, makes the library
  // folder when missing and scans it.
  explicit TVDFrmOptions(int Model);
  void Assign(const TVDFrmOptions& source) { *this = source; }

  // ---- settings store ----
  // Reads every value present; a missing or unreadable value keeps the current one.
  void ReadFromReg();
  // Writes every value (not ShowBal); the layouts are written afresh. False when the store
  // could not be written.
  bool SaveToReg();
  // Writes only the Excel climate mapping.
  bool SaveClimateFileConfig();

  // ---- the edition ----
  int Model() const { return FModel; }
  const std::string& MainProgName() const { return FMainProgName; }
  const std::string& ProgName() const { return FProgName; }
  const std::string& ProgNameFull() const { return FProgNameFull; }
  const std::string& DefaultFileName() const { return FDefaultFileName; }
  const std::string& DlgExt() const { return FDlgExt; }
  const std::string& DlgFilter() const { return FDlgFilter; }
  const std::string& RegKey() const { return FRegKey; }
  // Animal categories offered, and list position to model type number and back.
  int GetAnimalSysNo() const;
  int GetAnimalTypeModel(int index) const;
  int GetAnimalTypeFrm(int type) const;

  // ---- plain settings ----
  std::string UserFilePath;  // the library folder, ending with "/"; empty when unknown
  std::string UntitledFileName = "Untitled";
  std::string CurrentDir;
  std::string CurrentClimateDir;
  std::string UserName;  // written as the Author of parameter-set files
  int MainFormLeft = -1, MainFormTop = -1, MainFormWidth = -1, MainFormHeight = -1;
  bool GrCopyIncludeBorder = false;
  bool ShowBal = false;
  std::array<uint32_t, 11> LC{};  // curve colours 1..10, 0x00BBGGRR; not stored
  TVDClimateFileConfig ClimateFileConfig;
  std::string Layout_RegKey = "\\LayoutSummary";
  bool MilkUnits_L = true;
  bool ExportCheckAll = true;
  bool ShowPdkCopyDlg = true;
  bool ShowFeedCopyDlg = true;
  int Threads = 0;  // threads a run spreads its paddocks over; 0 all cores
  bool ev = false;  // developer flag
  // Set when a name dialog was left with Escape, so the window behind it does not close on
  // the same key; held while the program runs, never stored.
  bool Escape = false;

  // False when the library folder could not be created ("Unable to access local roaming
  // directory" is then due to the user).
  bool UserFolderAccessible() const { return FUserFolderAccessible; }

  // Graph settings set 1 or 2 (any other number means set 1).
  const TGraphSettings& GetGraphSettings(int set) const;
  void SetGraphSettings(int set, const TGraphSettings& value);

  // ---- which plant library is current: 0 pasture, 1 crop ----
  int PlantKind() const { return FPlantKind; }
  void SetPlantKind(int value);
  const std::string& PlantExt() const { return FPlantExt; }
  TLibraryKind PlantLibrary() const { return FPlantKind == 1 ? TLibraryKind::Crop : TLibraryKind::Pasture; }

  // ---- user libraries ----
  static const char* Extension(TLibraryKind kind);
  // Full paths, sorted by file name ignoring case.
  const std::vector<std::string>& UserFileNames(TLibraryKind kind) const;
  // Rescans the folder; nothing happens when it is missing.
  void SetUserFileNames(TLibraryKind kind);
  void SetAllUserFileNames();
  // The library file of a set: the entry of that name when there is one (ignoring case, as on
  // Windows), else UserFilePath + name + extension. A leading "*" is ignored, and characters no
  // file name may hold become "_".
  std::string GetFullFileName(TLibraryKind kind, const std::string& name) const;
  // Deletes the file at that list position and rescans; false when there is none or it stays.
  bool RemoveUserFile(TLibraryKind kind, int index);
  // Position of the entry whose file name without folder and extension equals the name,
  // ignoring case and a leading "*"; -1 if none.
  int GetFileID(TLibraryKind kind, const std::string& name) const;

  // The same per kind under the names the editors use; "Plant" is the current plant library.
  const std::vector<std::string>& UserPastureFileNames() const {
    return UserFileNames(TLibraryKind::Pasture);
  }
  const std::vector<std::string>& UserCropFileNames() const { return UserFileNames(TLibraryKind::Crop); }
  const std::vector<std::string>& UserPlantFileNames() const { return UserFileNames(PlantLibrary()); }
  const std::vector<std::string>& UserWaterFileNames() const { return UserFileNames(TLibraryKind::Water); }
  const std::vector<std::string>& UserNutrientFileNames() const {
    return UserFileNames(TLibraryKind::Nutrient);
  }
  const std::vector<std::string>& UserAnimalFileNames() const { return UserFileNames(TLibraryKind::Animal); }
  const std::vector<std::string>& UserPdkFileNames() const { return UserFileNames(TLibraryKind::Pdk); }
  void SetUserPlantFileNames() { SetUserFileNames(PlantLibrary()); }
  void SetUserWaterFileNames() { SetUserFileNames(TLibraryKind::Water); }
  void SetUserNutrientFileNames() { SetUserFileNames(TLibraryKind::Nutrient); }
  void SetUserAnimalFileNames() { SetUserFileNames(TLibraryKind::Animal); }
  void SetUserPdkFileNames() { SetUserFileNames(TLibraryKind::Pdk); }
  std::string GetFullPlantFileName(const std::string& name) const {
    return GetFullFileName(PlantLibrary(), name);
  }
  std::string GetFullWaterFileName(const std::string& name) const {
    return GetFullFileName(TLibraryKind::Water, name);
  }
  std::string GetFullNutrientFileName(const std::string& name) const {
    return GetFullFileName(TLibraryKind::Nutrient, name);
  }
  std::string GetFullAnimalFileName(const std::string& name) const {
    return GetFullFileName(TLibraryKind::Animal, name);
  }
  std::string GetFullPdkFileName(const std::string& name) const {
    return GetFullFileName(TLibraryKind::Pdk, name);
  }
  bool RemoveUserPlantFile(int index) { return RemoveUserFile(PlantLibrary(), index); }
  bool RemoveUserWaterFile(int index) { return RemoveUserFile(TLibraryKind::Water, index); }
  bool RemoveUserNutrientFile(int index) { return RemoveUserFile(TLibraryKind::Nutrient, index); }
  bool RemoveUserAnimalFile(int index) { return RemoveUserFile(TLibraryKind::Animal, index); }
  bool RemoveUserPdkFile(int index) { return RemoveUserFile(TLibraryKind::Pdk, index); }
  int GetPlantFileID(const std::string& name) const { return GetFileID(PlantLibrary(), name); }
  int GetWaterFileID(const std::string& name) const { return GetFileID(TLibraryKind::Water, name); }
  int GetNutrientFileID(const std::string& name) const { return GetFileID(TLibraryKind::Nutrient, name); }
  int GetAnimalFileID(const std::string& name) const { return GetFileID(TLibraryKind::Animal, name); }
  int GetPdkFileID(const std::string& name) const { return GetFileID(TLibraryKind::Pdk, name); }

  // ---- summary layouts ----
  int GetLayout_count() const { return static_cast<int>(FLayout_array.size()); }
  // The layout at index (clamped into the list).
  const TVDFrmLayout& GetLayout(int index) const;
  int GetLayout_current() const { return FLayout_current; }
  void SetLayout_current(int value);
  const TVDFrmLayout& GetCurrentLayout() const { return GetLayout(FLayout_current); }
  // Copies the layout into the current one.
  void SetCurrentLayout(const TVDFrmLayout& layout);
  // Appends a copy and makes it current.
  void AddLayout(const TVDFrmLayout& layout);
  // Removes the current layout unless it is the only one; the previous one becomes current and
  // the options are saved at once.
  void DeleteCurrentLayout();

  // ---- recently used simulation files, most recent first ----
  const TMruList& mru_FileList() const { return Fmru_FileList; }
  // What the "Reopen" items show: empty for a file that no longer exists, "My Documents" and
  // the rest of the path for one in the user's documents folder, else the full path.
  const TMruList& mru_FileNameList() const { return Fmru_FileNameList; }
  void Update_mru(const std::string& file);

 private:
  void RebuildMruNames();
  // Each layout's RegKey follows its position.
  void RenumberLayouts();
  std::vector<std::string>& Library(TLibraryKind kind) { return FLibraries[static_cast<size_t>(kind)]; }

  int FModel;
  std::string FMainProgName = "Veldra";
  std::string FProgName;
  std::string FProgNameFull;
  std::string FDefaultFileName;
  std::string FDlgExt;
  std::string FDlgFilter;
  std::string FRegKey;
  bool FUserFolderAccessible = true;
  std::array<TGraphSettings, 2> FGraphSettings{};
  int FPlantKind = 0;
  std::string FPlantExt = ".plx";
  std::array<std::vector<std::string>, kNoLibraryKinds> FLibraries;
  std::vector<TVDFrmLayout> FLayout_array;
  int FLayout_current = 0;
  TMruList Fmru_FileList;
  TMruList Fmru_FileNameList;
};

}  // namespace veldra
