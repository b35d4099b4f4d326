#pragma once
// A message for the user, handed up as data by the layers below the programs: the desktop
// program shows it in a message box of its kind, the command line prints it to standard error.
// Line breaks in the text are written "\n\r".

#include <string>
#include <string_view>

namespace veldra {

enum class TMessageKind { Information, Error };

struct TUserMessage {
  TMessageKind Kind = TMessageKind::Information;
  std::string Text;

  bool operator==(const TUserMessage&) const = default;
};

// The line break of message texts.
inline constexpr std::string_view kMessageLineBreak = "\n\r";

}  // namespace veldra
