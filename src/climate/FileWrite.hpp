#pragma once
// Writing a file so that no reader ever sees it half-written: the content goes to a temporary
// name in the target's folder and is renamed over the target only once it is complete.

#include <functional>
#include <ostream>
#include <string>

namespace veldra {

// Calls write with a stream on the temporary file; when write returns true and every byte
// reached the disk, renames the temporary file over target. On any failure the temporary
// file is removed, target is left as it was, false is returned and *error says why.
bool WriteFileSafely(const std::string& target, const std::function<bool(std::ostream&)>& write,
                     std::string* error);

}  // namespace veldra
