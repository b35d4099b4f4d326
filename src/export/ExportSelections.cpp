/*
 * Keeps named export selections in the settings store and moves them between the store and the
 * exporter's catalogues. Include lists are stored as text by FormatIncludeList and read back by
 * ParseIncludeList, and paddock lists from builds before 94 pass through ConvertOldPdkList.
 * TExportSelections holds the names and ex_current in memory, with entry 0 the built-in selection.
 * Add and Delete write the layout sub-keys first and the name list after, and each call opens the
 * store anew.
 */
#include "export/ExportSelections.hpp"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "Version.hpp"
#include "export/VeldraExcelExport.hpp"
#include "files/SettingsStore.hpp"
#include "messages/Messages.hpp"

namespace veldra {

using namespace settings;

namespace {

constexpr const char* kExRegKey = "\\Export selection";
constexpr const char* kExLayoutKey = "exLayout";
// Selections saved without a "Version" came from this build's catalogue.
constexpr const char* kVersionBeforeStamp = "5.1.16.93";
// Paddock lists of builds before this one are of the older paddock catalogue.
constexpr int kFirstBuildOfPdkCatalogue = 94;
// More selections than a user could ever keep: a larger stored count is damage.
constexpr int kMaxSelections = 1000;

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString LayoutGroup(int n) { return QString("%1%2").arg(kExLayoutKey).arg(n); }
QString NameKey(int n) { return QString("ex_name%1").arg(n); }

std::vector<bool> Includes(const TexInfoArray& items) {
  std::vector<bool> include;
  include.reserve(items.size());
  for (const auto& item : items) include.push_back(item->exInclude);
  return include;
}

// Entries missing from a stored list count as not included.
void ApplyIncludes(TexInfoArray& items, const std::vector<bool>& include) {
  for (size_t k = 0; k < items.size(); ++k) items[k]->exInclude = k < include.size() && include[k];
}

void IncludeAll(TexInfoArray& items) {
  for (auto& item : items) item->exInclude = true;
}

// Copies every value and sub-group of one group into another (which is emptied first).
void CopyGroup(QSettings& s, const QString& from, const QString& to) {
  s.remove(to);
  s.beginGroup(from);
  const QStringList keys = s.allKeys();
  std::vector<std::pair<QString, QVariant>> values;
  for (const QString& key : keys) values.emplace_back(key, s.value(key));
  s.endGroup();
  s.beginGroup(to);
  for (const auto& [key, value] : values) s.setValue(key, value);
  s.endGroup();
}

}  // namespace

std::string FormatIncludeList(const std::vector<bool>& include) {
  std::string text = std::to_string(include.size()) + ";";
  for (const bool in : include) text += in ? "1;" : "0;";
  return text;
}

std::vector<bool> ParseIncludeList(const std::string& text) {
  // After trimming, the text is a count of up to six digits, then "0;" or "1;" pairs. For example,
  // "3;1;0;1;" leaves "1;0;1;", which is six characters, so the count is 3 and the entries are
  // {true, false, true}.
  static const QRegularExpression form(R"(^(\d{1,6});((?:[01];)*)$)");
  const QRegularExpressionMatch m = form.match(Q(text).trimmed());
  if (!m.hasMatch()) return {};
  const QString entries = m.captured(2);
  const qsizetype count = entries.size() / 2;
  // A count that disagrees with the entries, as in "4;1;0;1;", reads as empty.
  if (m.captured(1).toLongLong() != count) return {};
  std::vector<bool> include(static_cast<size_t>(count));
  for (qsizetype k = 0; k < count; ++k) include[static_cast<size_t>(k)] = entries[2 * k] == '1';
  return include;
}

int VersionBuild(const std::string& version) {
  static const QRegularExpression form(R"(^\d+\.\d+\.\d+\.(\d+)$)");
  const QRegularExpressionMatch m = form.match(Q(version));
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const int build = m.captured(1).toInt(&ok);
  return ok ? build : 0;
}

std::vector<bool> ConvertOldPdkList(const std::vector<bool>& old) {
  std::vector<bool> converted(old.size() + 4, false);
  // Old entries 0-2 keep their place, 3-15 move up three and 16 onward move up four. An old list
  // of 20 becomes 24 long, with old 15 landing at 18 and old 16 at 20, so 3, 4, 5 and 19 stay
  // unticked.
  for (size_t k = 0; k < old.size(); ++k) converted[k < 3 ? k : k <= 15 ? k + 3 : k + 4] = old[k];
  return converted;
}

TExportSelections::TExportSelections(std::string regKey) : FRegKey(std::move(regKey)) {}

void TExportSelections::ReadLayoutList() {
  const std::unique_ptr<QSettings> store = OpenStore(FRegKey);
  QSettings& s = *store;
  s.beginGroup(GroupOf(kExRegKey));
  int count = 0, current = 0;
  ReadInt(s, "ex_count", count);
  ReadInt(s, "ex_current", current);
  // A negative count reads as no selections, and more than kMaxSelections is cut to that many.
  count = std::clamp(count, 0, kMaxSelections);
  // Entry 0 is reset to the built-in name before the stored names follow, so each vector index
  // equals the selection number.
  Fex_names.assign(1, std::string(msg::kAllVariables));
  for (int n = 1; n <= count; ++n) {
    std::string name;
    ReadString(s, NameKey(n), name);
    Fex_names.push_back(name);
  }
  s.endGroup();
  ex_current = current >= 0 && current <= count ? current : 0;
}

bool TExportSelections::SaveLayoutList() {
  const std::unique_ptr<QSettings> store = OpenStore(FRegKey);
  QSettings& s = *store;
  s.beginGroup(GroupOf(kExRegKey));
  s.setValue("ex_count", ex_count());
  s.setValue("ex_current", ex_current);
  // Only names 1..ex_count are written; Delete removes the name key left beyond the count.
  for (int n = 1; n <= ex_count(); ++n) s.setValue(NameKey(n), Q(Fex_names[static_cast<size_t>(n)]));
  s.endGroup();
  return Synced(s);
}

void TExportSelections::LoadLayout(int n, TVeldraExcelExport& ex, TexSoilChoice& soil) const {
  // Selection 0 ticks everything without opening the store, and ex_L_pdkNo keeps its value.
  if (n <= 0) {
    IncludeAll(ex.exInfo_GHG);
    IncludeAll(ex.exInfo_an);
    IncludeAll(ex.exInfo_pdk);
    soil = TexSoilChoice{true, true};
    ApplySoilChoice(ex, soil);
    ex.ex_L_Data_include = true;
    return;
  }
  const std::unique_ptr<QSettings> store = OpenStore(FRegKey);
  QSettings& s = *store;
  s.beginGroup(GroupOf(kExRegKey));
  if (!GroupExists(s, LayoutGroup(n))) return;
  s.beginGroup(LayoutGroup(n));
  const auto list = [&](const char* key) {
    std::string text;
    ReadString(s, key, text);
    return ParseIncludeList(text);
  };
  ApplyIncludes(ex.exInfo_GHG, list("exInclude_GHG"));
  ApplyIncludes(ex.exInfo_an, list("exInclude_an"));
  // A selection without "Version" counts as build 93, so its paddock list is converted. An absent
  // paddock list parses empty and converts to four unticked entries, which unticks every paddock
  // item.
  std::string version = kVersionBeforeStamp;
  ReadString(s, "Version", version);
  std::vector<bool> pdk = list("exInclude_pdk");
  if (VersionBuild(version) < kFirstBuildOfPdkCatalogue) pdk = ConvertOldPdkList(pdk);
  ApplyIncludes(ex.exInfo_pdk, pdk);

  // Soil choices missing from the store stay ticked, as ex_L_Data_include does below.
  soil = TexSoilChoice{true, true};
  ReadBool(s, "exInclude_SWC", soil.Water);
  ReadBool(s, "exInclude_N", soil.Nitrogen);
  ApplySoilChoice(ex, soil);
  int pdkNo = 1;
  ReadInt(s, "ex_L_pdkNo", pdkNo);
  // A number that names no paddock (a damaged store) is taken as the nearest paddock.
  ex.ex_L_pdkNo = std::clamp(pdkNo, 1, kMaxPaddocks);
  ex.ex_L_Data_include = true;
  ReadBool(s, "ex_L_Data_include", ex.ex_L_Data_include);
  s.endGroup();
  s.endGroup();
}

bool TExportSelections::SaveLayout(int n, const TVeldraExcelExport& ex, const TexSoilChoice& soil) const {
  if (n < 1) return false;
  const std::unique_ptr<QSettings> store = OpenStore(FRegKey);
  QSettings& s = *store;
  s.beginGroup(GroupOf(kExRegKey));
  // The old sub-key is removed first so that keys written by a previous layout do not survive into
  // this one.
  s.remove(LayoutGroup(n));
  s.beginGroup(LayoutGroup(n));
  s.setValue("Version", kVersion);
  s.setValue("exInclude_GHG", Q(FormatIncludeList(Includes(ex.exInfo_GHG))));
  std::vector<bool> an = Includes(ex.exInfo_an);
  // Without stock no stock item can be exported, whatever the list shows.
  if (ex.exEvsim == nullptr || ex.exEvsim->ManOption() == 0) an.assign(an.size(), false);
  s.setValue("exInclude_an", Q(FormatIncludeList(an)));
  s.setValue("exInclude_pdk", Q(FormatIncludeList(Includes(ex.exInfo_pdk))));
  s.setValue("exInclude_SWC", soil.Water);
  s.setValue("exInclude_N", soil.Nitrogen);
  s.setValue("ex_L_pdkNo", ex.ex_L_pdkNo);
  s.setValue("ex_L_Data_include", ex.ex_L_Data_include);
  s.endGroup();
  s.endGroup();
  return Synced(s);
}

int TExportSelections::Find(const std::string& name) const {
  const QString wanted = Q(name);
  for (int n = 1; n <= ex_count(); ++n)
    if (Q(Fex_names[static_cast<size_t>(n)]).compare(wanted, Qt::CaseInsensitive) == 0) return n;
  return 0;
}

int TExportSelections::Add(const std::string& name, const TVeldraExcelExport& ex, const TexSoilChoice& soil) {
  const int n = ex_count() + 1;
  // The layout is written before the name list, so a failed layout write leaves the list
  // untouched. If the list write fails, the in-memory name and ex_current are restored.
  if (!SaveLayout(n, ex, soil)) return 0;
  const int previous = ex_current;
  Fex_names.push_back(name);
  ex_current = n;
  if (SaveLayoutList()) return n;
  Fex_names.pop_back();
  ex_current = previous;
  return 0;
}

bool TExportSelections::Delete(int n) {
  if (n < 1 || n > ex_count()) return false;
  {
    const std::unique_ptr<QSettings> store = OpenStore(FRegKey);
    QSettings& s = *store;
    s.beginGroup(GroupOf(kExRegKey));
    // Deleting 2 of 3 removes exLayout2, copies exLayout3 to exLayout2 and removes it, then
    // removes ex_name3. SaveLayoutList then rewrites the remaining names as ex_name1 and ex_name2.
    s.remove(LayoutGroup(n));
    for (int k = n + 1; k <= ex_count(); ++k) {
      CopyGroup(s, LayoutGroup(k), LayoutGroup(k - 1));
      s.remove(LayoutGroup(k));
    }
    s.remove(NameKey(ex_count()));
    s.endGroup();
    // This block closes its store before SaveLayoutList opens its own; a failed sync leaves the
    // names in memory unchanged.
    if (!Synced(s)) return false;
  }
  Fex_names.erase(Fex_names.begin() + n);
  ex_current = 0;
  const bool saved = SaveLayoutList();
  ReadLayoutList();
  return saved;
}

}  // namespace veldra
