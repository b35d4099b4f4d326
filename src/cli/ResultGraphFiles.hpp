#pragma once
// The result graphs of a finished run as picture files: the nine graphs of a summary layout, or
// the catalogue graphs asked for, each in a PNG or SVG file named after its title. The graphs
// show the whole farm and all stock groups, the run's first complete year (its first year when
// none is complete) and the profiles on its 1 January, as the window shows them after a run.

#include <functional>
#include <string>
#include <vector>

#include "files/VDFrmOptions.hpp"
#include "graphs/EvGraphCore.hpp"
#include "model/EvSim.hpp"
#include "results/EvSimStorage.hpp"

namespace veldra::cli {

struct TGraphFilesRequest {
  std::string Folder;                // made when missing
  std::string Layout = "Cut trial";  // the summary layout drawn when Graphs is empty
  std::vector<int> Graphs;           // catalogue graph numbers, drawn instead of the layout
  TGraphFileFormat Format = TGraphFileFormat::Png;
  int Width = 800, Height = 600;  // pixels
};

// The catalogue graph numbers to draw: the request's own, or the nine of its layout (by name,
// in any letter case, among the options' layouts). False with *error when the layout is not
// there or a number is not a graph of the catalogue.
bool ResultGraphNumbers(const TGraphFilesRequest& request, const TVDFrmOptions& options,
                        std::vector<int>& numbers, std::string* error);

// Draws the graphs from the store into the request's folder, each file whole or not at all; a
// QGuiApplication must exist (the fonts).
// stop is asked before each graph; when it says so, drawing ends there. Returns false with
// *error when the folder or a file cannot be written; written lists the files, in order.
bool WriteResultGraphs(const TEvsim& sim, const TStorage& store, const TGraphFilesRequest& request,
                       const std::vector<int>& numbers, const std::function<bool()>& stop,
                       std::vector<std::string>& written, std::string* error);

}  // namespace veldra::cli
