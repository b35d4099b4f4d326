/*
 * Turns a graph request into catalogue numbers, then draws each graph with DrawResultGraphFile
 * from a TGrStuff catalogue bound to the finished simulation. ResultGraphNumbers needs only the
 * options, and WriteResultGraphs takes the numbers it returns together with the run's store.
 */
#include "cli/ResultGraphFiles.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "climate/TextInput.hpp"
#include "graphs/ResultGraph.hpp"
#include "graphs/VDGrStuff.hpp"
#include "messages/Messages.hpp"

namespace veldra::cli {

bool ResultGraphNumbers(const TGraphFilesRequest& request, const TVDFrmOptions& options,
                        std::vector<int>& numbers, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  TGrStuff catalogue;
  // With no simulation attached, this catalogue is used only to check that each requested number
  // is a graph.
  catalogue.Init();
  if (!request.Graphs.empty()) {
    for (const int no : request.Graphs)
      if (!catalogue.Graph(no)) return fail(std::string(msg::kNoSuchGraph) + std::to_string(no));
    numbers = request.Graphs;
    return true;
  }
  const std::string wanted = LowerAscii(request.Layout);
  // The first layout whose lowercased name matches is used.
  for (int k = 0; k < options.GetLayout_count(); ++k) {
    const TVDFrmLayout& layout = options.GetLayout(k);
    if (LowerAscii(layout.Name) != wanted) continue;
    numbers.clear();
    // Reads the layout's 3 by 3 grid row by row, giving nine numbers in the order (1,1), (1,2) and
    // so on to (3,3).
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) numbers.push_back(layout.Getgr_id(i, j));
    return true;
  }
  std::string names;
  for (int k = 0; k < options.GetLayout_count(); ++k)
    names += (k ? ", \"" : "\"") + options.GetLayout(k).Name + "\"";
  return fail(std::string(msg::kNoSuchLayout) + request.Layout + msg::kLayoutsAre.data() + names);
}

bool WriteResultGraphs(const TEvsim& sim, const TStorage& store, const TGraphFilesRequest& request,
                       const std::vector<int>& numbers, const std::function<bool()>& stop,
                       std::vector<std::string>& written, std::string* error) {
  std::error_code made;
  std::filesystem::create_directories(request.Folder, made);
  if (made) {
    if (error) *error = request.Folder + ": " + made.message();
    return false;
  }
  TGrStuff catalogue;
  // The simulation is attached before Init, so the catalogue is built for this run.
  catalogue.IJsim = &sim;
  catalogue.Init();
  const TStorage_dates& dates = store.Dates();
  TGrView view;
  // NoYrs_full counts the complete years; when there are none, the run's first year is shown.
  view.Year = dates.NoYrs_full > 0 ? dates.yr_start_full : dates.yr_start;
  view.DayOfYear = 1;
  for (const int no : numbers) {
    // A stop request ends drawing with success, and written then lists only the files drawn so
    // far.
    if (stop()) return true;
    const TGraphFileResult r =
        DrawResultGraphFile(catalogue, no, store, view, QString::fromStdString(request.Folder),
                            request.Format, QSize(request.Width, request.Height));
    if (r.Outcome != TGraphFileOutcome::Written) {
      if (error)
        *error = r.Outcome == TGraphFileOutcome::NoSuchGraph
                     ? std::string(msg::kNoSuchGraph) + std::to_string(no)
                     : r.Path.toStdString();
      return false;
    }
    written.push_back(r.Path.toStdString());
  }
  return true;
}

}  // namespace veldra::cli
