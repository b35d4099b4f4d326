#pragma once
// Writing a workbook file (.xlsx): named worksheets appended one after another, typed cells
// (texts, numbers, dates shown d/mm/yyyy) and column widths. The rows of a sheet are written in
// ascending order and each row goes to disk when the next one starts, so memory stays bounded
// by one row however large the sheet.
//
// The workbook is built at a temporary name in the destination's folder and renamed over the
// destination only by Finish, once complete; Discard (or destroying an unfinished writer)
// removes the temporary file, so a failed write leaves nothing behind.

#include <memory>
#include <string>
#include <string_view>

#include "model/EvTypes.hpp"

namespace veldra {

// A worksheet name the spreadsheet accepts: 1 to 31 characters, none of []:*?/\, and no
// apostrophe at either end.
bool IsValidSheetName(std::string_view name);

class TWorkbookWriter {
 public:
  TWorkbookWriter();
  ~TWorkbookWriter();
  TWorkbookWriter(const TWorkbookWriter&) = delete;
  TWorkbookWriter& operator=(const TWorkbookWriter&) = delete;

  // Starts a workbook that Finish will put at path. False, with the reason in ErrorText (the
  // folder missing, no permission to write in it), when the temporary file cannot be created.
  bool Create(const std::string& path);
  // Appends a worksheet after the last and makes it the one written. False for a name that is
  // not valid or is already used (ignoring case).
  bool AddSheet(const std::string& name);

  // Cells of the current sheet by 1-based row and column. A row may not be written after a
  // later row has been started (false).
  bool WriteText(int row, int column, std::string_view text);
  bool WriteNumber(int row, int column, double value);
  bool WriteDate(int row, int column, TDateTime date);
  // Width (in characters) of the columns first..last of the current sheet.
  bool SetColumnWidth(int first, int last, double width);

  // Completes the file and renames it into place. False, with the reason, when it cannot be
  // written (disk full, say); the temporary file is then removed and nothing is at path.
  bool Finish();
  // Abandons the workbook and removes its temporary file.
  void Discard();

  const std::string& ErrorText() const { return FErrorText; }

 private:
  struct TImpl;
  bool Fail(const std::string& reason);
  bool Check(int error);

  std::unique_ptr<TImpl> FImpl;
  std::string FErrorText;
};

}  // namespace veldra
