/*
 * Writes a finished run's store as a folder of CSV tables. Each table is first built as a list of
 * columns, each a store series with its item, sub-item and heading, taken from the quantity tables
 * of paddocks, animals, climate and soil layers. WriteTable then writes one row per day.
 */
#include "cli/ResultsCsv.hpp"

#include <cmath>
#include <filesystem>
#include <ostream>

#include "cli/CsvText.hpp"
#include "climate/FileWrite.hpp"
#include "model/EvDates.hpp"

namespace veldra::cli {

namespace fs = std::filesystem;

namespace {

// One column of a table: a series of the store, its item and sub-item, and its heading.
struct TColumn {
  const TSt_data* series;
  int item, sub;
  std::string heading;
};

// For example, "Nitrate" with suffix ", layer 2" and unit "kg/ha" gives "Nitrate, layer 2
// (kg/ha)", which CsvField quotes because of its comma.
std::string Heading(const TQuantityInfo& q, const std::string& suffix = {}) {
  std::string h(q.Name);
  h += suffix;
  if (!q.Unit.empty()) h += " (" + std::string(q.Unit) + ")";
  return CsvField(h);
}

// Every quantity of a table, for one item. A quantity stored as nothing ("Not written") has no
// column.
template <class Table, class Series>
std::vector<TColumn> ItemColumns(const Table& table, Series series, int item) {
  std::vector<TColumn> columns;
  for (const TQuantityInfo& q : table)
    if (q.Factor != 0.0f) columns.push_back({&series(q.No), item, 0, Heading(q)});
  return columns;
}

std::string TwoDigits(int k) {
  std::string text = std::to_string(k);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

// "Nitrate, background soil" -> "nitrate_background_soil".
std::string Slug(std::string_view name) {
  std::string slug;
  for (const char c : name) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Lowercases ASCII letters and turns any run of other characters into one "_", never a leading
    // one. For example, "  pH (top)" gives "ph_top" once the trailing "_" is removed below.
    if (alnum)
      slug += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    else if (!slug.empty() && slug.back() != '_')
      slug += '_';
  }
  while (!slug.empty() && slug.back() == '_') slug.pop_back();
  return slug;
}

bool WriteTable(const TStorage& store, const std::vector<TColumn>& columns, std::ostream& out) {
  std::string row = "Date";
  for (const TColumn& c : columns) row += "," + c.heading;
  row += '\n';
  out.write(row.data(), static_cast<std::streamsize>(row.size()));
  // Flooring makes both ends whole days, so the table has one row for each day from the start day
  // to the end day inclusive.
  const int first = static_cast<int>(std::floor(store.Dates().dt_start));
  const int last = static_cast<int>(std::floor(store.Dates().dt_end));
  // A failed write ends the day loop, and the stream's state is returned.
  for (int day = first; day <= last && out; ++day) {
    // Series are addressed by year and day of year, not by date.
    const int year = DecodeDate(day).year, doy = DayNoInYear(day);
    row.clear();
    AppendIsoDate(row, day);
    for (const TColumn& c : columns) {
      row += ',';
      AppendFloat(row, c.series->Getx(c.item, c.sub, doy, year));
    }
    row += '\n';
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  return static_cast<bool>(out);
}

}  // namespace

bool WriteResultsCsv(const TStorage& store, const std::string& folder, const std::function<bool()>& stop,
                     std::vector<std::string>& written, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // is_directory also catches a path that exists but is not a folder; that case is reported as
  // "not a folder" when no error code was set.
  if (ec || !fs::is_directory(folder, ec)) {
    if (error) *error = folder + ": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  const auto pdk = [&](int q) -> const TSt_data& { return store.St_pdk(q); };
  const auto an = [&](int q) -> const TSt_data& { return store.St_an(q); };
  const auto clm = [&](int q) -> const TSt_data& { return store.St_clm(q); };

  std::vector<std::pair<std::string, std::vector<TColumn>>> tables;
  // Item 0 gives farm.csv; items 1 to NoPdks give one file each.
  tables.emplace_back("farm.csv", ItemColumns(PdkQuantities(), pdk, 0));
  for (int k = 1; k <= store.NoPdks(); ++k)
    tables.emplace_back("paddock_" + TwoDigits(store.fnPdkNo(k)) + ".csv",
                        ItemColumns(PdkQuantities(), pdk, k));
  // animals.csv and the animal files are written only when the store has animals.
  if (store.NoAns() > 0) {
    tables.emplace_back("animals.csv", ItemColumns(AnQuantities(), an, 0));
    for (int k = 1; k <= store.NoAns(); ++k)
      tables.emplace_back("animal_" + TwoDigits(store.fnAnNo(k)) + ".csv",
                          ItemColumns(AnQuantities(), an, k));
  }
  tables.emplace_back("climate.csv", ItemColumns(ClmQuantities(), clm, 0));
  // One file per layer quantity, with one column per layer read from sub-item layer of item 0.
  for (const TQuantityInfo& q : LayerQuantities(store.IncludePatches())) {
    std::vector<TColumn> columns;
    for (int layer = 1; layer <= store.NoLayers(); ++layer)
      columns.push_back({&store.St_pdk_L(q.No), 0, layer, Heading(q, ", layer " + std::to_string(layer))});
    tables.emplace_back("layers_" + Slug(q.Name) + ".csv", std::move(columns));
  }

  for (const auto& [name, columns] : tables) {
    // A stop ends with success before the next file. A failed write returns false at once, with
    // written listing the files finished so far.
    if (stop()) return true;
    const std::string file = (fs::path(folder) / name).string();
    if (!WriteFileSafely(
            file, [&](std::ostream& out) { return WriteTable(store, columns, out); }, error))
      return false;
    written.push_back(file);
  }
  return true;
}

}  // namespace veldra::cli
