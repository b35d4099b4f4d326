#pragma once
// Reading climate text files and worksheet texts line by line and number by number, the same way
// in every locale.

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace veldra {

// A decimal number written with "." or, as files made in some locales have it, with ","
// (taken as the decimal separator only when there is no "."). A leading "+" is allowed;
// surrounding blanks are not. Values beyond 1e12 in size are refused: no weather value comes
// near them, and the bound keeps every converted value finite in single precision.
bool ParseDecimal(std::string_view s, double& value);

// s with the letters A to Z in lower case (names, keys and file extensions are ASCII).
std::string LowerAscii(std::string_view s);

// s without leading and trailing blanks (spaces and tabs).
std::string_view TrimBlanks(std::string_view s);

// Climate file lines are about 110 characters; anything far longer is not a climate file, and
// the cap keeps a file of junk without line breaks from being held in memory.
inline constexpr std::size_t kMaxTextLineLength = 65536;

enum class TLineRead { Line, End, TooLong };

// One line without its line break ("\n" or "\r\n").
TLineRead ReadTextLine(std::streambuf& sb, std::string& line);

}  // namespace veldra
