/*
 * Holds the program-wide options of one edition: the edition's names and settings-store key,
 * chosen once at construction, along with window and graph settings, summary layouts, the climate
 * spreadsheet mapping, the recently-used files and the lists of user library files. The
 * constructor fills defaults and scans the user folder. ReadFromReg then overlays what the store
 * holds, and SaveToReg writes the same keys back. Each layout's RegKey follows its position in the
 * array, so RenumberLayouts runs after every change to that array. A set name maps to its library
 * file through LibraryBaseName, both when an existing file is looked up and when a new path is
 * built.
 */
#include "files/VDFrmOptions.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <memory>

#include "files/SettingsStore.hpp"

namespace veldra {

using namespace settings;

namespace {

// Names and store key of one edition; DlgFilter holds description and pattern pairs separated by
// "|".
struct TEdition {
  const char* ProgName;
  const char* ProgNameFull;
  const char* DefaultFileName;
  const char* DlgExt;
  const char* RegKey;
  const char* DlgFilter;
};

// Indexed by the model number kept in FModel; the animal mappings below branch on the same indices
// 0, 1 and 2. Entry 0 also lists the other two editions' extensions in its filter.
constexpr TEdition kEditions[] = {
    {"VD", "Veldra", "default.vdsx", "vdsx", "\\Software\\Orrin\\Veldra",
     "Veldra simulation|*.vdsx|Milvane simulation|*.mvsx|Wend simulation|*.wndx"},
    {"Wend", "Wend Pasture Model", "default.wndx", "wndx", "\\Software\\Orrin\\wnd5",
     "Wend simulation (*.wndx)|*.wndx"},
    {"MV", "Milvane", "default.mvsx", "mvsx", "\\Software\\Orrin\\mv5", "Milvane simulation (*.mvsx)|*.mvsx"},
};
// Must equal the number of entries in kEditions, since the constructor checks the model number
// against it before indexing.
constexpr int kNoEditions = 3;

// The developer flag is the presence of this key.
constexpr const char* kDeveloperKey = "\\Software\\Orrin\\Ev";

// Indexed by TLibraryKind, so the order here must follow that enumeration.
constexpr const char* kExtensions[kNoLibraryKinds] = {".plx", ".crx", ".hyx", ".nux", ".anx", ".pdkx"};

// The constructor copies entry k-1 to LC[k] for k = 1..10; LC[0] is not set here.
constexpr uint32_t kCurveColours[10] = {0x338033, 0x996633, 0x333399, 0x993366, 0xFFCC00,
                                        0x3399FF, 0x66CC66, 0x0F0FD7, 0xFF0000, 0xFF0000};

// Column names "A".."ZZ" of the Excel climate mapping.
constexpr int kMaxColumn = 702;
// More layouts than a user could ever keep: a larger stored count is damage.
constexpr int kMaxLayouts = 1000;

// Graph ids of the default "Cut trial" layout: Init copies row r, column c to Fgr_id[r+1][c+1].
constexpr int kCutTrial[3][3] = {{5, 6, 0}, {114, 111, 102}, {101, 100, 112}};

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Reads into a local copy, so an unreadable value or one outside 1..702 leaves the caller's column
// unchanged. The limit 702 is 26 one-letter names plus 26 × 26 two-letter names. For example, a
// stored 0 or 703 keeps the default.
bool ReadColumn(const QSettings& s, const QString& key, int& value) {
  int column = value;
  if (!ReadInt(s, key, column) || column < 1 || column > kMaxColumn) return false;
  value = column;
  return true;
}

// Store names of layout k and of graph cell (i, j), for example "Layout2" and "gr_1_3".
QString LayoutGroup(int i) { return QString("Layout%1").arg(i); }
QString GraphKey(int i, int j) { return QString("gr_%1_%2").arg(i).arg(j); }

// Climate mapping: settings names and their fields.
struct TColumnKey {
  const char* key;
  // Pointer to the member that holds this column, so reading and writing run over one table and a
  // new column needs only one entry here.
  int TClimateFileParamsExcel::*field;
};
constexpr TColumnKey kColumnKeys[] = {
    {"Column: date", &TClimateFileParamsExcel::col_dt},
    {"Column: rain", &TClimateFileParamsExcel::col_rain},
    {"Column: solar", &TClimateFileParamsExcel::col_RS},
    {"Column: Tmn", &TClimateFileParamsExcel::col_Tmn},
    {"Column: Tmx", &TClimateFileParamsExcel::col_Tmx},
    {"Column: VP", &TClimateFileParamsExcel::col_VP},
    {"Column: windspeed", &TClimateFileParamsExcel::col_WS},
    {"Column: CO2", &TClimateFileParamsExcel::col_CO2},
};
constexpr const char* kClimateGroup = "Climate file";

// Every value is written inside the climate group, under the same names ReadClimateConfig reads.
void WriteClimateConfig(QSettings& s, const TClimateFileParamsExcel& p) {
  s.beginGroup(kClimateGroup);
  s.setValue("Climate worksheet", Q(p.ClimateWS));
  for (const TColumnKey& c : kColumnKeys) s.setValue(c.key, p.*c.field);
  s.setValue("VP kPa", p.vp_kPa);
  s.setValue("Auto read", p.AutoRead);
  s.endGroup();
}

void ReadClimateConfig(QSettings& s, TClimateFileParamsExcel& p) {
  // Without the group every field keeps its current value.
  if (!GroupExists(s, kClimateGroup)) return;
  s.beginGroup(kClimateGroup);
  // An unreadable or empty worksheet name becomes "Site".
  if (!ReadString(s, "Climate worksheet", p.ClimateWS) || p.ClimateWS.empty()) p.ClimateWS = "Site";
  for (const TColumnKey& c : kColumnKeys) ReadColumn(s, c.key, p.*c.field);
  ReadBool(s, "VP kPa", p.vp_kPa);
  ReadBool(s, "Auto read", p.AutoRead);
  s.endGroup();
}

// A set name as a file name: without a leading "*", and with the characters no file name may
// hold (on any system the library may live on) replaced, so a name can never point outside the
// library folder.
QString LibraryBaseName(const std::string& name) {
  QString base = Q(name);
  // Only one leading "*" is removed: "**a" gives "*a", whose "*" then becomes "_".
  if (base.startsWith('*')) base.remove(0, 1);
  for (QChar& c : base)
    if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = '_';
  // A name that ends up empty or made only of dots gets a leading "_". For example, ".." becomes
  // "_..", so it can never name the folder itself or its parent.
  if (base.isEmpty() || base.count('.') == base.size()) base.prepend('_');
  return base;
}

}  // namespace

// ---- TVDFrmLayout ------------------------------------------------------------------------------

void TVDFrmLayout::Init() {
  // Sets only the name and the grid; RegKey is left as it was.
  Name = "Cut trial";
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) Fgr_id[i][j] = kCutTrial[i - 1][j - 1];
}

// Rows and columns count from 1 to 3; outside that range reads give 0 and writes are ignored.
int TVDFrmLayout::Getgr_id(int i, int j) const {
  return i >= 1 && i <= 3 && j >= 1 && j <= 3 ? Fgr_id[i][j] : 0;
}

void TVDFrmLayout::Setgr_id(int i, int j, int value) {
  if (i >= 1 && i <= 3 && j >= 1 && j <= 3) Fgr_id[i][j] = value;
}

// ---- TVDFrmOptions -----------------------------------------------------------------------------

TVDFrmOptions::TVDFrmOptions(int Model) : FModel(Model >= 0 && Model < kNoEditions ? Model : 2) {
  // FModel is already checked, so a model outside 0..2 (say 5) selects entry 2.
  const TEdition& e = kEditions[FModel];
  FProgName = e.ProgName;
  FProgNameFull = e.ProgNameFull;
  FDefaultFileName = e.DefaultFileName;
  FDlgExt = e.DlgExt;
  FRegKey = e.RegKey;
  FDlgFilter = e.DlgFilter;
  for (int k = 1; k <= 10; ++k) LC[static_cast<size_t>(k)] = kCurveColours[k - 1];
  FLayout_array.assign(1, TVDFrmLayout{});
  // Gives the single default layout its RegKey.
  RenumberLayouts();

  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!data.isEmpty()) {
    const QString folder = QDir(data).filePath("Orrin/Veldra");
    // The folder counts as accessible only when it exists or could be made. With no data location,
    // UserFilePath stays as it was.
    FUserFolderAccessible = QDir().mkpath(folder);
    UserFilePath = S(folder) + "/";
  } else {
    FUserFolderAccessible = false;
  }
  // Scans every library kind; a kind keeps its old list when UserFilePath is empty or the folder
  // is missing.
  SetAllUserFileNames();
}

// Model 0 gives 3, model 1 gives 2 and model 2 gives 1.
int TVDFrmOptions::GetAnimalSysNo() const { return FModel == 0 ? 3 : FModel == 1 ? 2 : 1; }
// Only in edition 2 do form indices and model types differ, by 2: form index 0 is model type 2,
// and GetAnimalTypeFrm undoes this.
int TVDFrmOptions::GetAnimalTypeModel(int index) const { return FModel == 2 ? index + 2 : index; }
int TVDFrmOptions::GetAnimalTypeFrm(int type) const { return FModel == 2 ? type - 2 : type; }

// Set 2 selects the second entry; any other value, 0 and 3 included, selects the first.
const TGraphSettings& TVDFrmOptions::GetGraphSettings(int set) const {
  return FGraphSettings[set == 2 ? 1 : 0];
}

void TVDFrmOptions::SetGraphSettings(int set, const TGraphSettings& value) {
  FGraphSettings[set == 2 ? 1 : 0] = value;
}

void TVDFrmOptions::SetPlantKind(int value) {
  // Any value other than 1 becomes 0, and the extension is taken again from PlantLibrary() so it
  // follows the kind.
  FPlantKind = value == 1 ? 1 : 0;
  FPlantExt = Extension(PlantLibrary());
}

// ---- settings store ------------------------------------------------------------------------------

void TVDFrmOptions::ReadFromReg() {
  // The developer flag comes only from the separate developer key; an "ev" value in the edition's
  // own store is removed.
  ev = StoreExists(kDeveloperKey);
  const std::unique_ptr<QSettings> store = OpenStore(FRegKey);
  QSettings& s = *store;
  s.remove("ev");

  ReadString(s, "CurrentDir", CurrentDir);
  // Unlike most keys, a missing climate folder clears the value instead of keeping the previous
  // one.
  if (!ReadString(s, "CurrentClimateDir", CurrentClimateDir)) CurrentClimateDir.clear();
  ReadString(s, "UserName", UserName);
  ReadInt(s, "MainFormLeft", MainFormLeft);
  ReadInt(s, "MainFormTop", MainFormTop);
  ReadInt(s, "MainFormWidth", MainFormWidth);
  ReadInt(s, "MainFormHeight", MainFormHeight);
  ReadBool(s, "MilkUnits_L", MilkUnits_L);
  ReadBool(s, "ExportCheckAll", ExportCheckAll);
  ReadBool(s, "ShowPdkCopyDlg", ShowPdkCopyDlg);
  ReadBool(s, "ShowFeedCopyDlg", ShowFeedCopyDlg);
  // A negative count read from the store means all cores, as 0 does.
  if (ReadInt(s, "Threads", Threads)) Threads = std::max(Threads, 0);
  // Store keys end in "1" or "2" for FGraphSettings[0] and [1].
  for (int set = 1; set <= 2; ++set) {
    TGraphSettings& g = FGraphSettings[static_cast<size_t>(set - 1)];
    const QString n = QString::number(set);
    ReadInt(s, "GrTitleFontSize" + n, g.GrTitleFontSize);
    ReadInt(s, "GrLegendFontSize" + n, g.GrLegendFontSize);
    ReadInt(s, "GrNumberFontSize" + n, g.GrNumberFontSize);
    ReadInt(s, "GrKeyFontSize" + n, g.GrKeyFontSize);
    ReadInt(s, "GrLineWd" + n, g.GrLineWd);
    ReadFloat(s, "GrWidthSf" + n, g.GrWidthSf);
    ReadFloat(s, "GrHeightSf" + n, g.GrHeightSf);
  }
  ReadBool(s, "GrCopyIncludeBorder", GrCopyIncludeBorder);
  // A missing ShowBal key turns the balance display off.
  if (!ReadBool(s, "ShowBal", ShowBal)) ShowBal = false;

  // Layouts: a stored count of 0 (or less) removes the key and leaves the default layout.
  const QString layouts = GroupOf(Layout_RegKey);
  bool haveLayouts = GroupExists(s, layouts);
  // Both start from the present values, so a layouts group lacking either key keeps them.
  int count = GetLayout_count(), current = FLayout_current;
  if (haveLayouts) {
    s.beginGroup(layouts);
    ReadInt(s, "Layout_count", count);
    ReadInt(s, "Layout_current", current);
    s.endGroup();
    if (count <= 0) {
      s.remove(layouts);
      haveLayouts = false;
    }
  }
  if (haveLayouts) {
    // A count above kMaxLayouts is cut to kMaxLayouts; each layout starts default-constructed, so
    // missing keys keep those defaults.
    count = std::min(count, kMaxLayouts);
    FLayout_array.assign(static_cast<size_t>(count), TVDFrmLayout{});
    for (int k = 0; k < count; ++k) {
      TVDFrmLayout& layout = FLayout_array[static_cast<size_t>(k)];
      s.beginGroup(layouts + "/" + LayoutGroup(k));
      ReadString(s, "Name", layout.Name);
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
          int id = layout.Getgr_id(i, j);
          if (ReadInt(s, GraphKey(i, j), id)) layout.Setgr_id(i, j, id);
        }
      s.endGroup();
    }
    // A stored current index outside the list is pulled inside it. For example, count 3 with
    // current 7 gives 2.
    FLayout_current = std::clamp(current, 0, count - 1);
  } else {
    FLayout_array.assign(1, TVDFrmLayout{});
    FLayout_current = 0;
  }
  RenumberLayouts();

  ReadClimateConfig(s, ClimateFileConfig.Params);

  // Cleared first, so entries the store lacks stay empty.
  Fmru_FileList.fill(std::string());
  if (GroupExists(s, "MRU Items")) {
    s.beginGroup("MRU Items");
    for (int k = 0; k < kMruCount; ++k)
      ReadString(s, "F" + QString::number(k), Fmru_FileList[static_cast<size_t>(k)]);
    s.endGroup();
  }
  RebuildMruNames();
}

bool TVDFrmOptions::SaveToReg() {
  const std::unique_ptr<QSettings> store = OpenStore(FRegKey);
  QSettings& s = *store;
  s.setValue("CurrentDir", Q(CurrentDir));
  s.setValue("CurrentClimateDir", Q(CurrentClimateDir));
  s.setValue("UserName", Q(UserName));
  s.setValue("MainFormLeft", MainFormLeft);
  s.setValue("MainFormTop", MainFormTop);
  s.setValue("MainFormWidth", MainFormWidth);
  s.setValue("MainFormHeight", MainFormHeight);
  s.setValue("MilkUnits_L", MilkUnits_L);
  s.setValue("ExportCheckAll", ExportCheckAll);
  s.setValue("ShowPdkCopyDlg", ShowPdkCopyDlg);
  s.setValue("ShowFeedCopyDlg", ShowFeedCopyDlg);
  s.setValue("Threads", Threads);
  for (int set = 1; set <= 2; ++set) {
    const TGraphSettings& g = FGraphSettings[static_cast<size_t>(set - 1)];
    const QString n = QString::number(set);
    s.setValue("GrTitleFontSize" + n, g.GrTitleFontSize);
    s.setValue("GrLegendFontSize" + n, g.GrLegendFontSize);
    s.setValue("GrNumberFontSize" + n, g.GrNumberFontSize);
    s.setValue("GrKeyFontSize" + n, g.GrKeyFontSize);
    s.setValue("GrLineWd" + n, g.GrLineWd);
    s.setValue("GrWidthSf" + n, static_cast<double>(g.GrWidthSf));
    s.setValue("GrHeightSf" + n, static_cast<double>(g.GrHeightSf));
  }
  s.setValue("GrCopyIncludeBorder", GrCopyIncludeBorder);

  const QString layouts = GroupOf(Layout_RegKey);
  // The whole group is removed first, so layouts deleted since the last save leave no groups
  // behind. For example, going from 4 layouts to 2 drops Layout2 and Layout3.
  s.remove(layouts);
  s.beginGroup(layouts);
  s.setValue("Layout_count", GetLayout_count());
  s.setValue("Layout_current", FLayout_current);
  for (int k = 0; k < GetLayout_count(); ++k) {
    const TVDFrmLayout& layout = FLayout_array[static_cast<size_t>(k)];
    s.beginGroup(LayoutGroup(k));
    s.setValue("Name", Q(layout.Name));
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) s.setValue(GraphKey(i, j), layout.Getgr_id(i, j));
    s.endGroup();
  }
  s.endGroup();

  WriteClimateConfig(s, ClimateFileConfig.Params);
  s.beginGroup("MRU Items");
  for (int k = 0; k < kMruCount; ++k)
    s.setValue("F" + QString::number(k), Q(Fmru_FileList[static_cast<size_t>(k)]));
  s.endGroup();
  return Synced(s);
}

// Writes only the climate mapping; all other keys in the store are left as they are.
bool TVDFrmOptions::SaveClimateFileConfig() {
  const std::unique_ptr<QSettings> store = OpenStore(FRegKey);
  WriteClimateConfig(*store, ClimateFileConfig.Params);
  return Synced(*store);
}

// ---- user libraries ------------------------------------------------------------------------------

const char* TVDFrmOptions::Extension(TLibraryKind kind) { return kExtensions[static_cast<size_t>(kind)]; }

const std::vector<std::string>& TVDFrmOptions::UserFileNames(TLibraryKind kind) const {
  return FLibraries[static_cast<size_t>(kind)];
}

void TVDFrmOptions::SetUserFileNames(TLibraryKind kind) {
  // A missing path or folder leaves the list as it was.
  if (UserFilePath.empty()) return;
  QDir folder(Q(UserFilePath));
  if (!folder.exists()) return;
  // The extension is matched as written, as the library's own files are named.
  QFileInfoList files = folder.entryInfoList(
      {QString("*") + Extension(kind)}, QDir::Files | QDir::CaseSensitive | QDir::Readable, QDir::NoSort);
  // Sorted ignoring case, with names that differ only in case ordered case-sensitively so the
  // order is fixed. For example, "b", "a" and "A" sort as "A", "a", "b".
  std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    const int c = a.fileName().compare(b.fileName(), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.fileName() < b.fileName();
  });
  std::vector<std::string>& list = Library(kind);
  list.clear();
  for (const QFileInfo& f : files) list.push_back(S(f.filePath()));
}

void TVDFrmOptions::SetAllUserFileNames() {
  for (int k = 0; k < kNoLibraryKinds; ++k) SetUserFileNames(static_cast<TLibraryKind>(k));
}

std::string TVDFrmOptions::GetFullFileName(TLibraryKind kind, const std::string& name) const {
  // An existing file whose base name matches keeps its actual path and case; otherwise a new path
  // is built in the user folder, for example "*Rye" gives UserFilePath + "Rye" + extension.
  const int id = GetFileID(kind, name);
  if (id >= 0) return UserFileNames(kind)[static_cast<size_t>(id)];
  return UserFilePath + S(LibraryBaseName(name)) + Extension(kind);
}

bool TVDFrmOptions::RemoveUserFile(TLibraryKind kind, int index) {
  const std::vector<std::string>& list = UserFileNames(kind);
  // An index out of range returns false without a rescan. Otherwise the list is rescanned whether
  // or not the removal worked.
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  const bool removed = QFile::remove(Q(list[static_cast<size_t>(index)]));
  SetUserFileNames(kind);
  return removed;
}

int TVDFrmOptions::GetFileID(TLibraryKind kind, const std::string& name) const {
  const QString wanted = LibraryBaseName(name);
  const std::vector<std::string>& list = UserFileNames(kind);
  for (size_t k = 0; k < list.size(); ++k)
    if (QFileInfo(Q(list[k])).completeBaseName().compare(wanted, Qt::CaseInsensitive) == 0)
      return static_cast<int>(k);
  return -1;
}

// ---- summary layouts ------------------------------------------------------------------------------

const TVDFrmLayout& TVDFrmOptions::GetLayout(int index) const {
  // No path in this file leaves the array empty, which the clamp needs: an empty array would give
  // the range 0..-1.
  return FLayout_array[static_cast<size_t>(std::clamp(index, 0, GetLayout_count() - 1))];
}

void TVDFrmOptions::SetLayout_current(int value) {
  FLayout_current = std::clamp(value, 0, GetLayout_count() - 1);
}

void TVDFrmOptions::SetCurrentLayout(const TVDFrmLayout& layout) {
  FLayout_array[static_cast<size_t>(FLayout_current)].Assign(layout);
}

void TVDFrmOptions::AddLayout(const TVDFrmLayout& layout) {
  FLayout_array.push_back(layout);
  // The added layout becomes the current one.
  FLayout_current = GetLayout_count() - 1;
  RenumberLayouts();
}

void TVDFrmOptions::DeleteCurrentLayout() {
  // The last remaining layout cannot be deleted. After a deletion the current index moves back
  // one, or stays at 0, and the options are saved at once.
  if (GetLayout_count() <= 1) return;
  FLayout_array.erase(FLayout_array.begin() + FLayout_current);
  FLayout_current = std::max(FLayout_current - 1, 0);
  RenumberLayouts();
  SaveToReg();
}

void TVDFrmOptions::RenumberLayouts() {
  for (int k = 0; k < GetLayout_count(); ++k)
    FLayout_array[static_cast<size_t>(k)].RegKey = Layout_RegKey + "\\" + S(LayoutGroup(k));
}

// ---- recently used files ---------------------------------------------------------------------------

void TVDFrmOptions::Update_mru(const std::string& file) {
  const auto found = std::find(Fmru_FileList.begin(), Fmru_FileList.end(), file);
  // A file already listed moves to the front; a new one pushes the last entry out. For example,
  // [A,B,C,D] with C gives [C,A,B,D], and with E gives [E,A,B,C].
  const auto position = found != Fmru_FileList.end() ? found : Fmru_FileList.end() - 1;
  std::move_backward(Fmru_FileList.begin(), position, position + 1);
  Fmru_FileList[0] = file;
  RebuildMruNames();
}

void TVDFrmOptions::RebuildMruNames() {
  const QString documents =
      QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  for (int k = 0; k < kMruCount; ++k) {
    const std::string& entry = Fmru_FileList[static_cast<size_t>(k)];
    std::string& shown = Fmru_FileNameList[static_cast<size_t>(k)];
    // Entries that are empty or whose file no longer exists show as blank.
    if (entry.empty() || !QFileInfo::exists(Q(entry))) {
      shown.clear();
      continue;
    }
    const QString path = QDir::cleanPath(Q(entry));
    // The trailing "/" keeps a sibling folder such as "Documents2" from matching. A path under the
    // documents folder shows as "My Documents" plus the rest, in native separators.
    shown = !documents.isEmpty() && path.startsWith(documents + "/")
                ? "My Documents" + S(QDir::toNativeSeparators(path.mid(documents.size())))
                : entry;
  }
}

}  // namespace veldra
