#pragma once
// The daily series of a finished run as CSV files, one table per file: the date (YYYY-MM-DD) in
// the first column, then one column per stored quantity headed by its name and unit from the
// store's table of quantities, every day of the run in order.
//
//   farm.csv             the paddock quantities of the whole farm (item 0: area-weighted)
//   paddock_NN.csv       those of each stored paddock NN
//   animals.csv          the stock quantities of all animals (item 0: head-weighted)
//   animal_NN.csv        those of each stored stock group NN
//   climate.csv          the climate quantities
//   layers_NAME.csv      one soil-layer quantity of the whole farm, a column per layer

#include <functional>
#include <string>
#include <vector>

#include "results/EvSimStorage.hpp"

namespace veldra::cli {

// Writes the files into folder (made when missing), each whole or not at all. stop is asked
// before each file; when it says so, writing ends there. Returns false with *error when a file
// or the folder cannot be written; written lists the files written, in order.
bool WriteResultsCsv(const TStorage& store, const std::string& folder, const std::function<bool()>& stop,
                     std::vector<std::string>& written, std::string* error);

}  // namespace veldra::cli
