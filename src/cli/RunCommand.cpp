/*
 * Registers the run subcommand's options on a CLI11 app and carries the run out in stages: open
 * the simulation file, check the graphs and export selection asked for, apply the overrides, run
 * through the run control into a TStorage, then write the outputs. Run sets up an InterruptGuard
 * before anything else, so from then on Ctrl+C only sets the flag that each later stage checks
 * through Interrupted before it starts. A stage that fails prints its reason on standard error and
 * returns an exit code. The summary alone goes to standard output.
 */
#include "cli/RunCommand.hpp"

#include <unistd.h>

#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "cli/ExitCodes.hpp"
#include "cli/OptionChecks.hpp"
#include "cli/ResultGraphFiles.hpp"
#include "cli/ResultsCsv.hpp"
#include "cli/RunOverrides.hpp"
#include "cli/RunProgress.hpp"
#include "cli/RunSummary.hpp"
#include "climate/TextInput.hpp"
#include "export/ExportRun.hpp"
#include "export/ExportSelections.hpp"
#include "export/VeldraExcelExport.hpp"
#include "files/SimulationFile.hpp"
#include "messages/Messages.hpp"
#include "run/RunControl.hpp"
#include "run/UserPdkVarsICLibrary.hpp"

namespace veldra::cli {

namespace {

std::string ClimateName(const TClimateSource& climate) {
  if (climate.SourceIsSilo) return climate.SiloFileName;
  return climate.ExcelFileName + " (worksheet " + climate.ExcelParams.ClimateWS + ")";
}

}  // namespace

// Each option writes into its field. The checks and transforms given here run while CLI11 parses,
// so a value they refuse ends the command before Run opens any file.
RunCommand::RunCommand(CLI::App& app)
    : FApp(app.add_subcommand("run", "Run a simulation file and print the summary of its results")) {
  FApp->add_option("FILE", FFile, "Simulation file (.mvsx)")->required();
  FApp->add_option("--from", FFrom, "First day of the run, instead of the file's")->check(IsoDateText());
  FApp->add_option("--to", FTo, "Last day of the run, instead of the file's")->check(IsoDateText());
  // FLoops stays empty unless given, and an empty value keeps the loops stored in the file
  // (ApplyRunOverrides sets SimLoops only when Loops has a value).
  FApp->add_option("--loops", FLoops, "Times the run goes over its dates (results of the last)")
      ->transform(WholeNumberIn(1, 1000));
  FApp->add_option("--threads", FThreads,
                   "Threads to spread each day's paddocks over (0: every core); the results are the same "
                   "for any number")
      ->transform(WholeNumberIn(0, 1024))
      ->capture_default_str();
  FApp->add_option(
      "--climate", FClimate,
      "Climate file to run with instead of the file's: SILO text, or an Excel workbook (.xlsx) read "
      "with the simulation's column mapping (or the default one)");
  FApp->add_option("--csv", FCsv, "Folder to write the stored daily series to, as CSV files");
  FApp->add_option("--save", FSave, "Save the simulation as run to this file");
  FApp->add_flag("--by-paddock", FByPaddock, "Also summarise each paddock year by year");
  FApp->add_option("--graphs", FGraphs,
                   "Folder to draw result graphs into, each a file named after its title");
  FApp->add_option("--layout", FLayout, "Summary layout whose nine graphs --graphs draws")
      ->capture_default_str();
  FApp->add_option("--graph", FGraphNumbers, "Catalogue graph to draw instead of the layout's (repeatable)")
      ->transform(WholeNumberIn(0, 9999));
  FApp->add_option("--format", FFormat, "Picture format of the graphs")
      ->check(CLI::IsMember({"png", "svg"}, CLI::ignore_case))
      ->capture_default_str();
  FApp->add_option("--size", FSize, "Size of the graphs in pixels")
      ->check(PictureSizeText())
      ->capture_default_str();
  // The option is kept so that --selection can name it: CLI11 then refuses --selection without
  // --export.
  CLI::Option* exportTo = FApp->add_option(
      "--export", FExport,
      "Workbook (.xlsx) to export the results to: every item, every stored paddock and stock group, "
      "the soil profile of the first stored paddock and of the whole farm");
  FApp->add_option("--selection", FSelection, "Stored export selection to export instead of every item")
      ->needs(exportTo);
}

int RunCommand::Run() const {
  // From here on Ctrl+C stops the work at the next safe point: nothing is left half-written.
  const InterruptGuard guard;
  // The options are filled before the file is opened, since the graph catalogue and the stored
  // export selections are looked up through them.
  TVDFrmOptions options(kModelMilvane);
  options.ReadFromReg();
  std::unique_ptr<TEvsim> sim;
  TClimateSource climate;
  const TSimFileResult opened = OpenSimulationFile(FFile, options, sim, climate);
  Print(std::cerr, opened.Messages);
  std::vector<int> graphs;
  // ApplyOverrides comes last in the chain, so it only reaches *sim once the file opened and the
  // graph and selection names checked out.
  if (!opened.Ok || !GraphsToDraw(options, graphs) || !SelectionToUse(options) || !ApplyOverrides(*sim, climate))
    return kExitBadInput;
  // A Ctrl+C while opening or checking ends the command here, before any simulation time is spent.
  if (Interrupted()) {
    std::cerr << msg::kSimulationStopped << "\n";
    return kExitInterrupted;
  }
  TStorage store;
  const int code = RunSimulation(*sim, climate, options, store);
  // A run that failed or was stopped returns its own code, and no output is written.
  return code != kExitOk ? code : WriteOutputs(*sim, climate, options, store, graphs);
}

// A date that ParseIsoDate refuses leaves that end as the file's. The option check has already
// refused badly formed text, and the one date variable serves both ends because each is copied out
// at once.
bool RunCommand::ApplyOverrides(TEvsim& sim, TClimateSource& climate) const {
  TRunOverrides overrides;
  TDateTime date = 0.0;
  if (!FFrom.empty() && ParseIsoDate(FFrom, date)) overrides.From = date;
  if (!FTo.empty() && ParseIsoDate(FTo, date)) overrides.To = date;
  overrides.Loops = FLoops;
  overrides.Climate = FClimate;
  std::vector<TUserMessage> messages;
  const bool ready = ApplyRunOverrides(overrides, sim, climate, messages);
  Print(std::cerr, messages);
  return ready;
}

int RunCommand::RunSimulation(TEvsim& sim, const TClimateSource& climate, const TVDFrmOptions& options,
                              TStorage& store) const {
  const TUserPdkVarsICLibrary library(options);
  // The bar is drawn only when standard error is a terminal. A pipe or log gets one line per
  // percentage instead.
  RunProgress progress(std::cerr, isatty(STDERR_FILENO) != 0);
  TRunControl run(sim, store, &library);
  // By the option's help, 0 spreads the paddocks over every core.
  run.SetThreads(FThreads);
  const TRunResult result = run.Run(climate, progress);
  // The bar is cleared before any message, so a message does not land on the end of the bar's
  // line.
  progress.Finish();
  if (result.Finished()) return kExitOk;
  std::cerr << result.Message << "\n";
  // A run stopped by Ctrl+C gives the interrupted code. Any other unfinished outcome counts as bad
  // input.
  return result.Outcome == TRunOutcome::Stopped ? kExitInterrupted : kExitBadInput;
}

// Without --graphs there is nothing to check, and numbers stays empty.
bool RunCommand::GraphsToDraw(const TVDFrmOptions& options, std::vector<int>& numbers) const {
  if (FGraphs.empty()) return true;
  std::string error;
  if (ResultGraphNumbers(GraphRequest(), options, numbers, &error)) return true;
  std::cerr << error << "\n";
  return false;
}

bool RunCommand::SelectionToUse(const TVDFrmOptions& options) const {
  if (FSelection.empty()) return true;
  TExportSelections selections(options.RegKey());
  selections.ReadLayoutList();
  // Find gives 0 both for the first stored name and for no match. Comparing FSelection with the
  // first stored name, case ignored, tells the two apart.
  if (selections.Find(FSelection) != 0 || LowerAscii(FSelection) == LowerAscii(selections.ex_names()[0])) return true;
  std::cerr << msg::kCliUnknownSelection << "\"" << FSelection << "\"\n" << msg::kCliStoredSelections << "\n";
  for (const std::string& name : selections.ex_names()) std::cerr << "  " << name << "\n";
  return false;
}

// TickStored and InitExport set up the export of every stored item. A named selection is loaded
// after them, so its choices, with the soil choice, are the ones in force.
int RunCommand::ExportWorkbook(TEvsim& sim, const TVDFrmOptions& options, const TStorage& store) const {
  TVeldraExcelExport ex;
  ex.exEvsim = &sim;
  ex.exStorage = &store;
  ex.FrmOptions = &options;
  ex.FileName = FFile;
  ex.TickStored();
  ex.InitExport();
  TexSoilChoice soil;
  if (!FSelection.empty()) {
    TExportSelections selections(options.RegKey());
    selections.ReadLayoutList();
    selections.LoadLayout(selections.Find(FSelection), ex, soil);
  }
  // The soil profile of paddock 1, or of the first paddock the run stored when it has no paddock 1.
  if (store.fnItemNo_pdk(ex.ex_L_pdkNo) == 0) ex.ex_L_pdkNo = store.fnPdkNo(1);
  // Each export step is echoed on standard error as it runs. A nonzero code is turned into text by
  // ExportFailureText.
  const int code = RunExport(ex, FExport, soil, [](const std::string& step) { std::cerr << step << "\n"; });
  if (code != 0) {
    std::cerr << ExportFailureText(code, ex) << "\n";
    return kExitBadInput;
  }
  std::cerr << msg::kExportCompleted << ": " << FExport << "\n";
  return kExitOk;
}

// This is built once to check the graph names before the run and again to draw, from the same
// fields, so both see the same request. Any format other than svg, case ignored, becomes png; the
// --format check allows only those two.
TGraphFilesRequest RunCommand::GraphRequest() const {
  TGraphFilesRequest r;
  r.Folder = FGraphs;
  r.Layout = FLayout;
  r.Graphs = FGraphNumbers;
  r.Format = LowerAscii(FFormat) == "svg" ? TGraphFileFormat::Svg : TGraphFileFormat::Png;
  ParsePictureSize(FSize, r.Width, r.Height);
  return r;
}

// The summary is always printed, even when Ctrl+C came after the run finished. Standard output is
// flushed so the summary comes out before the messages later steps print on standard error.
int RunCommand::WriteOutputs(TEvsim& sim, const TClimateSource& climate, TVDFrmOptions& options,
                             const TStorage& store, const std::vector<int>& graphs) const {
  TRunDescription run;
  run.SimulationFile = FFile;
  run.ClimateFile = ClimateName(climate);
  // A stored loop count below 1 is shown as one loop. The summary mentions loops only when there
  // are more than one.
  run.Loops = std::max(sim.VDOptions().SimLoops, 1);
  WriteRunSummary(std::cout, store, run, FByPaddock);
  std::cout << std::flush;

  // Each output checks Interrupted before it begins, so a Ctrl+C stops the outputs not yet
  // started. An output that fails ends the command with bad input, and the later outputs are
  // skipped.
  if (!FSave.empty() && !Interrupted()) {
    const TSimFileResult saved = SaveSimulationFile(FSave, options, sim, climate);
    Print(std::cerr, saved.Messages);
    if (!saved.Ok) return kExitBadInput;
    std::cerr << msg::kSimulationSaved << FSave << "\n";
  }
  if (!FCsv.empty() && !Interrupted()) {
    std::vector<std::string> written;
    std::string error;
    // Ctrl+C between two files ends the output there; every file written is whole.
    if (!WriteResultsCsv(store, FCsv, Interrupted, written, &error)) {
      std::cerr << msg::kCsvNotWritten << error << "\n";
      return kExitBadInput;
    }
    // The count is printed only for a finished write, since a stop leaves written short of the
    // full set.
    if (!Interrupted()) std::cerr << written.size() << " CSV files written to " << FCsv << "\n";
  }
  if (!FExport.empty() && !Interrupted()) {
    const int code = ExportWorkbook(sim, options, store);
    if (code != kExitOk) return code;
  }
  if (!FGraphs.empty() && !Interrupted()) {
    // The graphs draw on the offscreen platform: the command line never opens a window. Qt's
    // notes about the platform (no runtime folder for a root user, say) are not the user's
    // business; what fails is reported by the drawing itself.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << "\n";
    });
    // QGuiApplication keeps references to argc and argv, so both are locals of this block and
    // outlive app. The arrays are writable because argv is char*, and the list ends in a null
    // pointer after its three entries.
    int argc = 3;
    char name[] = "veldra", platform[] = "-platform", offscreen[] = "offscreen";
    char* argv[] = {name, platform, offscreen, nullptr};
    // The application is made only when graphs are asked for. It is made after the message handler
    // is installed, so its own start-up notes pass through that filter.
    const QGuiApplication app(argc, argv);
    std::vector<std::string> written;
    std::string error;
    if (!WriteResultGraphs(sim, store, GraphRequest(), graphs, Interrupted, written, &error)) {
      std::cerr << msg::kGraphsNotWritten << error << "\n";
      return kExitBadInput;
    }
    if (!Interrupted()) std::cerr << written.size() << " graphs drawn in " << FGraphs << "\n";
  }
  // A Ctrl+C at any point of the outputs ends with this message and the interrupted code. The
  // files already finished stay in place.
  if (Interrupted()) {
    std::cerr << msg::kOutputStopped << "\n";
    return kExitInterrupted;
  }
  return kExitOk;
}

}  // namespace veldra::cli
