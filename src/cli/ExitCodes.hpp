#pragma once
// Exit codes of the command-line program.

namespace veldra::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;       // bad arguments, unreadable input, unwritable output
inline constexpr int kExitInterrupted = 130;  // stopped by Ctrl+C (128 + SIGINT, as shells report it)

}  // namespace veldra::cli
