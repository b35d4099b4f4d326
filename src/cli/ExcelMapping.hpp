#pragma once
// Which worksheet columns hold which climate quantity, as the command line gives them.

#include <string>
#include <string_view>

#include "files/ClimateFileParamsExcel.hpp"

namespace veldra::cli {

// The mapping an Excel climate file is read with when the command line names no columns: the
// one the user saved as the default in the program options, else the mapping's own defaults
// (sheet "Site", columns A to H, vapour pressure in hPa).
TClimateFileParamsExcel DefaultExcelMapping();

// Applies "date=A,rain=B,tmin=C,tmax=D,radiation=E,vp=F,wind=G,co2=H" (any of the keys, in any
// order, either case; columns "A" to "ZZ") to mapping. On a fault returns false, leaves mapping
// as it was and says why in *error.
bool ApplyColumns(std::string_view text, TClimateFileParamsExcel& mapping, std::string* error);

}  // namespace veldra::cli
