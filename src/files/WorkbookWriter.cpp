#include "files/WorkbookWriter.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace veldra {

namespace {

// Why a file could not be made or written in folder, in the user's terms.
std::string Reason(int error, const std::string& folder) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "the folder " + folder + " does not exist";
    case EACCES:
    case EPERM:
    case EROFS: return "no permission to write in the folder " + folder;
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    default: return std::strerror(error);
  }
}

}  // namespace

bool IsValidSheetName(std::string_view name) {
  if (name.empty() || name.size() > 31) return false;
  if (name.front() == '\'' || name.back() == '\'') return false;
  return name.find_first_of("[]:*?/\\") == std::string_view::npos;
}

struct TWorkbookWriter::TImpl {
  std::string Path;      // the destination
  std::string TempPath;  // where the workbook is built
  std::string Folder;
  lxw_workbook* Book = nullptr;
  lxw_worksheet* Sheet = nullptr;
  lxw_format* DateFormat = nullptr;

  ~TImpl() {
    if (Book) lxw_workbook_free(Book);
    if (!TempPath.empty()) std::remove(TempPath.c_str());
  }
};

TWorkbookWriter::TWorkbookWriter() = default;
TWorkbookWriter::~TWorkbookWriter() = default;

bool TWorkbookWriter::Create(const std::string& path) {
  Discard();
  FErrorText.clear();
  namespace fs = std::filesystem;
  auto impl = std::make_unique<TImpl>();
  impl->Path = path;
  const fs::path parent = fs::path(path).parent_path();
  impl->Folder = parent.empty() ? "." : parent.string();
  std::string hidden = ".";
  hidden += fs::path(path).filename().string();
  const std::string stem = (parent / hidden).string();
  // The temporary name is claimed with O_EXCL, so two exports into one folder never share it;
  // creating it also finds out at once whether the folder can be written.
  for (int n = 0; impl->TempPath.empty(); ++n) {
    const std::string candidate = stem + "." + std::to_string(getpid()) + "-" + std::to_string(n) + ".tmp";
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      impl->TempPath = candidate;
    } else if (errno != EEXIST || n > 1000) {
      FErrorText = path + ": " + Reason(errno, impl->Folder);
      return false;
    }
  }
  // Sheets wait in temporary files until the workbook is assembled; they go in the destination's
  // folder, which has room for the finished file, rather than a possibly small system one.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = impl->Folder.data();
  impl->Book = workbook_new_opt(impl->TempPath.c_str(), &options);
  if (!impl->Book) {
    FErrorText = path + ": " + Reason(ENOMEM, impl->Folder);
    return false;
  }
  impl->DateFormat = workbook_add_format(impl->Book);
  format_set_num_format(impl->DateFormat, "d/mm/yyyy");
  FImpl = std::move(impl);
  return true;
}

bool TWorkbookWriter::AddSheet(const std::string& name) {
  if (!FImpl) return Fail("no workbook is open");
  if (!IsValidSheetName(name) || workbook_validate_sheet_name(FImpl->Book, name.c_str()) != LXW_NO_ERROR)
    return Fail("the sheet name \"" + name + "\" cannot be used");
  FImpl->Sheet = workbook_add_worksheet(FImpl->Book, name.c_str());
  return FImpl->Sheet ? true : Fail("the sheet \"" + name + "\" could not be added");
}

bool TWorkbookWriter::WriteText(int row, int column, std::string_view text) {
  if (!FImpl || !FImpl->Sheet) return Fail("no sheet is open");
  const std::string s(text);
  return Check(worksheet_write_string(FImpl->Sheet, static_cast<lxw_row_t>(row - 1),
                                      static_cast<lxw_col_t>(column - 1), s.c_str(), nullptr));
}

bool TWorkbookWriter::WriteNumber(int row, int column, double value) {
  if (!FImpl || !FImpl->Sheet) return Fail("no sheet is open");
  return Check(worksheet_write_number(FImpl->Sheet, static_cast<lxw_row_t>(row - 1),
                                      static_cast<lxw_col_t>(column - 1), value, nullptr));
}

bool TWorkbookWriter::WriteDate(int row, int column, TDateTime date) {
  if (!FImpl || !FImpl->Sheet) return Fail("no sheet is open");
  // Day counts from 30 December 1899 are the spreadsheet's own date numbers from March 1900 on.
  return Check(worksheet_write_number(FImpl->Sheet, static_cast<lxw_row_t>(row - 1),
                                      static_cast<lxw_col_t>(column - 1), date, FImpl->DateFormat));
}

bool TWorkbookWriter::SetColumnWidth(int first, int last, double width) {
  if (!FImpl || !FImpl->Sheet) return Fail("no sheet is open");
  return Check(worksheet_set_column(FImpl->Sheet, static_cast<lxw_col_t>(first - 1),
                                    static_cast<lxw_col_t>(last - 1), width, nullptr));
}

bool TWorkbookWriter::Finish() {
  if (!FImpl) return Fail("no workbook is open");
  errno = 0;
  const lxw_error error = workbook_close(FImpl->Book);
  const int systemError = errno;
  FImpl->Book = nullptr;  // closed, and freed, whatever the outcome
  if (error != LXW_NO_ERROR) {
    std::string reason = lxw_strerror(error);
    if (systemError != 0) reason += " (" + Reason(systemError, FImpl->Folder) + ")";
    const std::string path = FImpl->Path;
    Discard();
    FErrorText = path + ": " + reason;
    return false;
  }
  if (std::rename(FImpl->TempPath.c_str(), FImpl->Path.c_str()) != 0) {
    const std::string reason = FImpl->Path + ": " + Reason(errno, FImpl->Folder);
    Discard();
    FErrorText = reason;
    return false;
  }
  FImpl->TempPath.clear();  // now the destination: not to be removed
  FImpl.reset();
  return true;
}

void TWorkbookWriter::Discard() { FImpl.reset(); }

bool TWorkbookWriter::Fail(const std::string& reason) {
  FErrorText = reason;
  return false;
}

bool TWorkbookWriter::Check(int error) {
  if (error == LXW_NO_ERROR) return true;
  // Rows out of order or past the sheet's last row or column.
  return Fail(lxw_strerror(static_cast<lxw_error>(error)));
}

}  // namespace veldra
