#include "cli/BatchRun.hpp"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <sstream>

#include "Version.hpp"
#include "cli/CsvText.hpp"
#include "cli/ResultsCsv.hpp"
#include "cli/RunProgress.hpp"
#include "cli/RunSummary.hpp"
#include "files/EvSimFileHandling.hpp"
#include "files/SimulationFile.hpp"
#include "messages/Messages.hpp"
#include "run/RunControl.hpp"
#include "run/UserPdkVarsICLibrary.hpp"

namespace veldra::cli {

namespace {

// A batch run shows nothing of its own progress (the batch shows the runs done) and stops on Ctrl+C.
class TQuietRun final : public TRunObserver {
 public:
  void Progress(int) override {}
  void Year(int) override {}
  bool StopRequested() override { return Interrupted(); }
};

std::string Joined(const std::vector<TUserMessage>& messages) {
  std::string text;
  for (const TUserMessage& m : messages) {
    std::string plain = PlainText(m);
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    text += (text.empty() ? "" : " ") + plain;
  }
  return text;
}

bool AddFile(QCryptographicHash& hash, const std::string& file) {
  QFile f(QString::fromStdString(file));
  return f.open(QIODevice::ReadOnly) && hash.addData(&f);
}

}  // namespace

std::string InputHash(const TEvsim& sim, const TClimateSource& climate, const TVDFrmOptions& options) {
  // The simulation as its file would hold it, with headers that name the version alone (no
  // author, no time of writing) and the climate's settings without its file names.
  const TFileProps props{options.ProgName(), kVersion, "", ""};
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child(kSimRoot);
  TClimateSource settings = climate;
  settings.SiloFileName.clear();
  settings.ExcelFileName.clear();
  ClimateFileToXML(root.append_child(kClimateFileElement), settings);
  SimToXML(root.append_child(kSimElement), props, sim);
  for (int pdk = 1; pdk <= kMaxPaddocks; ++pdk)
    PaddockToXML(root.append_child(PaddockElementName(pdk).c_str()), props, sim.Paddock(pdk), {});
  AnimalToXML(root.append_child(kAnimalModule), props, sim.Animal(1));
  std::ostringstream text;
  doc.save(text, "", pugi::format_raw);

  QCryptographicHash hash(QCryptographicHash::Sha256);
  const std::string xml = text.str();
  hash.addData(QByteArrayView(xml.data(), static_cast<qsizetype>(xml.size())));
  AddFile(hash, climate.SourceIsSilo ? climate.SiloFileName : climate.ExcelFileName);
  return hash.result().toHex().left(16).toStdString();
}

bool PrepareRow(const TPlanRow& row, TVDFrmOptions& options, TPreparedRun& run, TBatchResult& result) {
  const TSimFileResult opened = OpenSimulationFile(row.Simulation, options, run.Sim, run.Climate);
  if (!opened.Ok) {
    result.Status = TBatchStatus::Failed;
    result.Message = Joined(opened.Messages);
    return false;
  }
  TRunOverrides overrides;
  TPlanTarget target{*run.Sim, overrides, options};
  ApplyPlanRow(row, target);
  // Settings derived from others follow the changed farm, as they do in a file opened afresh.
  run.Sim->SetSP_GrazeParams(run.Sim->SP_GrazeParams());
  std::vector<TUserMessage> messages;
  if (!ApplyRunOverrides(overrides, *run.Sim, run.Climate, messages)) {
    result.Status = TBatchStatus::Failed;
    result.Message = Joined(messages);
    return false;
  }
  run.Options.emplace(options);
  result.InputHash = InputHash(*run.Sim, run.Climate, options);
  return true;
}

void RunRow(TPreparedRun& run, const std::string& csvFolder, TBatchResult& result) {
  const TUserPdkVarsICLibrary library(*run.Options);
  TStorage store;
  TQuietRun observer;
  // The batch keeps every core busy with whole runs, so each run keeps to its own thread.
  TRunControl control(*run.Sim, store, &library);
  control.SetThreads(1);
  const TRunResult outcome = control.Run(run.Climate, observer);
  if (!outcome.Finished()) {
    const bool stopped = outcome.Outcome == TRunOutcome::Stopped;
    result.Status = stopped ? TBatchStatus::Stopped : TBatchStatus::Failed;
    result.Message = stopped ? std::string() : Joined({{outcome.Kind, outcome.Message}});
    return;
  }
  const TStorage_dates& d = store.Dates();
  result.Period = IsoDate(d.dt_start) + " to " + IsoDate(d.dt_end);
  result.CompleteYears = d.NoYrs_full;
  result.Figures = FarmMeanFigures(store);
  if (!csvFolder.empty()) {
    std::vector<std::string> written;
    std::string error;
    if (!WriteResultsCsv(store, csvFolder, Interrupted, written, &error)) {
      result.Status = TBatchStatus::Failed;
      result.Message = std::string(msg::kCsvNotWritten) + error;
      return;
    }
    if (Interrupted()) {
      result.Status = TBatchStatus::Stopped;
      return;
    }
  }
  result.Status = TBatchStatus::Done;
}

}  // namespace veldra::cli
