#pragma once
// Numbers written as text in climate files and worksheets, read the same way in every locale.

#include <string_view>

namespace veldra {

// A decimal number written with "." or, as files made in some locales have it, with ","
// (taken as the decimal separator only when there is no "."). A leading "+" is allowed;
// surrounding blanks are not. Values beyond 1e12 in size are refused: no weather value comes
// near them, and the bound keeps every converted value finite in single precision.
bool ParseDecimal(std::string_view s, double& value);

}  // namespace veldra
