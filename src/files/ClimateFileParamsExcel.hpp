#pragma once
// Where the columns of an Excel climate worksheet are. Kept by the program options as the user's
// default mapping and by each simulation file for its own climate source.

#include <string>

namespace veldra {

struct TClimateFileParamsExcel {
  std::string ClimateWS = "Site";  // worksheet name
  // 1-based positions in the column names "A".."Z", "AA".."ZZ".
  int col_dt = 1;
  int col_rain = 2;  // mm/d
  int col_Tmn = 3;   // deg C
  int col_Tmx = 4;   // deg C
  int col_RS = 5;    // MJ/m2/d
  int col_VP = 6;    // kPa or hPa, by vp_kPa
  int col_WS = 7;    // m/s
  int col_CO2 = 8;   // ppm
  bool vp_kPa = false;
  bool AutoRead = false;  // read the data as soon as the workbook is opened

  bool operator==(const TClimateFileParamsExcel&) const = default;
};

}  // namespace veldra
