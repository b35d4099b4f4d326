/*
 * Sends a caller's writer to a temporary file beside the target and renames that file over the
 * target only on success.
 */
#include "climate/FileWrite.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace veldra {

bool WriteFileSafely(const std::string& target, const std::function<bool(std::ostream&)>& write,
                     std::string* error) {
  namespace fs = std::filesystem;
  const fs::path finalPath(target);
  fs::path tempPath = finalPath;
  tempPath += ".tmp";
  auto fail = [&](const std::string& why) {
    std::error_code ignored;
    fs::remove(tempPath, ignored);
    if (error) *error = why + ": " + target;
    return false;
  };

  std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
  if (!out) return fail("cannot create the file");
  const bool written = write(out);
  // The flush comes before the state check so that buffered write errors are counted. The later
  // fail check catches a failing close.
  out.flush();
  const bool good = static_cast<bool>(out);
  out.close();
  if (!written || !good || out.fail()) return fail("cannot write the file");

  std::error_code ec;
  fs::rename(tempPath, finalPath, ec);
  if (ec) return fail("cannot replace the file (" + ec.message() + ")");
  return true;
}

}  // namespace veldra
