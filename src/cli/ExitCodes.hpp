#pragma once
// Exit codes of the command-line program.

namespace veldra::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;  // bad arguments, unreadable input, unwritable output

}  // namespace veldra::cli
