#pragma once
// The workbook export of a run's results: the catalogue of exportable items in four groups
// (whole-farm greenhouse gases, stock, paddocks, soil profiles), the user's choices among them,
// and one writer per worksheet. The workbook is written to a temporary file beside its
// destination and renamed into place only when every sheet is complete, so a failed export
// leaves no file behind.
//
// Use: set exEvsim, exStorage, FrmOptions, FileName and dirty; InitExport builds the
// catalogues; the caller ticks items (exInclude), paddocks (exPdk) and stock groups (exAn);
// then RunExport (ExportRun.hpp) writes the sheets in order.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/EvSim.hpp"
#include "results/EvSimStorage.hpp"

namespace veldra {

class TVDFrmOptions;
class TWorkbookWriter;
struct TexSheet;

// Which series table of the result store an item reads.
enum class TexSeries { Pdk, Pdk_L, An };

// One cell of a block: empty, a text, a number, a whole number (years, months, days) or a date.
enum class TexCellKind { Empty, Text, Number, Integer, Date };
struct TexCell {
  TexCellKind Kind = TexCellKind::Empty;
  double Value = 0.0;     // Number, Integer, Date (day count since 30 December 1899)
  std::string_view Text;  // Text; valid while the block lives
};

// The rectangular block of cells one item gives, rows 0..ro_count by columns 0..co_count. It
// holds no values: each cell is read from the result store when asked for, so a sheet of many
// such blocks is written row by row without ever being held whole.
class TexBlock {
 public:
  int ro_count = 0;
  int co_count = 0;
  // The title (annual, monthly and day-of-year blocks) or the value column's heading (daily).
  std::string Heading;
  TexCell Cell(int r, int c) const;

 private:
  friend class TexInfo;
  // v x sf in single precision, the precision of the store.
  TexCell ValueCell(double v) const;

  const TSt_data* S = nullptr;
  const TStorage_dates* Dates = nullptr;
  int ItemNo = 0;
  int SubItemNo = 0;
  int exKind = 0;
  bool IncDate = false;
  float sf = 1.0f;
};

// One exportable item.
class TexInfo {
 public:
  TexInfo();
  // Stored-quantity numbers the item reads: one, or nine for species-resolved items (entry 0
  // the paddock total, entries 1..8 species slots 1..8).
  std::vector<int> CrvID{0};
  // Texts: list 0 serves the whole farm and the check list, list p (1..30) paddock p; line 0
  // is the item's title, lines 1..8 the headings of species columns ("empty" when unused).
  std::array<std::vector<std::string>, kMaxPaddocks + 1> txt;
  float sf = 1.0f;        // scale applied to every value written
  int exKind = 0;         // 0 annual sums, 1 monthly statistics, 2 daily values, 4 day-of-year statistics
  TexSeries st_array = TexSeries::Pdk;
  std::string SheetTitle;  // soil-profile items only
  std::string SheetName;
  bool exInclude = true;

  const std::string& Title() const { return txt[0][0]; }

  // The item's block for store item ItemNo (0 the farm or all stock), soil layer SubItemNo (0
  // for other items), the series CrvID[crvID_index], headed (daily blocks) by line crvID_index
  // of txt[pdkNo]; IncDate adds the leading year or date columns. ro_count and co_count
  // receive the block's last row and column.
  TexBlock Write2arrV(const TStorage& store, int ItemNo, int SubItemNo, int crvID_index, int pdkNo,
                      bool IncDate, int& ro_count, int& co_count) const;
};

using TexInfoArray = std::vector<std::unique_ptr<TexInfo>>;

class TVeldraExcelExport {
 public:
  TVeldraExcelExport();
  ~TVeldraExcelExport();
  TVeldraExcelExport(const TVeldraExcelExport&) = delete;
  TVeldraExcelExport& operator=(const TVeldraExcelExport&) = delete;

  // ---- set by the caller before InitExport
  TEvsim* exEvsim = nullptr;           // not owned
  const TStorage* exStorage = nullptr;  // not owned; holds the results of a completed run
  const TVDFrmOptions* FrmOptions = nullptr;  // not owned
  std::string FileName;  // the simulation's file name
  bool dirty = false;    // the simulation has unsaved changes

  // ---- the catalogues, rebuilt by InitExport
  TexInfoArray exInfo_an, exInfo_pdk, exInfo_pdk_L, exInfo_GHG;
  int ex_count_an = -1, ex_count_pdk = -1, ex_count_pdk_L = -1, ex_count_GHG = -1;
  static constexpr int ex_id_pdk_water = 0, ex_id_pdk_NO3 = 1, ex_id_pdk_NH4 = 2;
  std::vector<std::string> slLayers;  // one depth label per soil layer, "0-10 cm"

  // ---- the user's choices
  std::array<bool, kMaxPaddocks + 1> exPdk{};  // [1..30]: paddock p is exported
  std::array<bool, kMaxAnimals + 1> exAn{};    // [1..17]: stock group a is exported
  int ex_L_pdkNo = 1;             // the paddock whose soil profile is exported
  bool ex_L_Data_include = true;  // export that paddock's profile besides the whole farm's
  int noPdksExport = 0;

  // Ticks every paddock and stock group the result store holds.
  void TickStored();
  // Builds slLayers and the four catalogues from the simulation as it is now.
  void InitExport();

  // Starts the workbook at a temporary name beside path and writes its Info sheet.
  // 0 done; 1 the workbook could not be created or written (ErrorText() gives the reason);
  // 2 nothing to export; 3 a failure while building the Info sheet.
  int InitExport_excel(const std::string& path);
  // Each appends one worksheet; false on a failure (ErrorText()). anNo and pdkNo 0 are the
  // farm-level items; vCount is the soil-profile item (0 water, 1 nitrate, 2 ammonium).
  bool ExportGHG(int pdkNo);
  bool ExportAn_data(int anNo);
  bool ExportAn_summary(int anNo);
  bool ExportPdk_data(int pdkNo);
  bool ExportPdk_summary(int pdkNo);
  bool ExportPdk_L_data(int vCount, int pdkNo);
  // Completes the workbook and renames it into place; false (and no file) on failure.
  bool FinishExport();
  // Abandons the workbook being written and removes its temporary file.
  void AbandonExport();
  const std::string& ErrorText() const { return FErrorText; }

 private:
  // The Info sheet's lines, in order; empty lines stand for empty rows.
  std::vector<std::string> InfoLines() const;
  // The sheet's blocks laid out, then written row by row.
  bool WriteSheet(const TexSheet& sheet);
  // The store's item of paddock pdkNo (of stock group anNo), 0 for 0; false when the run
  // stored no such paddock or group.
  bool PdkItem(int pdkNo, int& ItemNo);
  bool AnItem(int anNo, int& ItemNo);
  bool Fail(const std::string& reason);

  std::unique_ptr<TWorkbookWriter> FWriter;
  std::string FErrorText;
};

}  // namespace veldra
