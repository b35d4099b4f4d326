/*
 * Runs one export by calling the exporter's sheet writers in workbook order, each stage only while
 * every earlier sheet succeeded. Stock and paddock ticks are first narrowed for one-paddock and
 * one-group runs. InitExport_excel then opens the workbook; a sheet failure abandons it with code
 * 3, and otherwise FinishExport chooses 0 or 1.
 */
#include "export/ExportRun.hpp"

#include <algorithm>

#include "export/VeldraExcelExport.hpp"
#include "messages/Messages.hpp"

namespace veldra {

namespace {

bool AnyIncluded(const TexInfoArray& items) {
  return std::any_of(items.begin(), items.end(), [](const auto& i) { return i->exInclude; });
}

}  // namespace

void ApplySoilChoice(TVeldraExcelExport& ex, const TexSoilChoice& soil) {
  TexInfoArray& items = ex.exInfo_pdk_L;
  const auto set = [&](int id, bool value) {
    // Ids past the catalogue's end are skipped, and nitrate and ammonium both follow Nitrogen.
    if (id < static_cast<int>(items.size())) items[static_cast<size_t>(id)]->exInclude = value;
  };
  set(TVeldraExcelExport::ex_id_pdk_water, soil.Water);
  set(TVeldraExcelExport::ex_id_pdk_NO3, soil.Nitrogen);
  set(TVeldraExcelExport::ex_id_pdk_NH4, soil.Nitrogen);
}

int RunExport(TVeldraExcelExport& ex, const std::string& path, const TexSoilChoice& soil,
              const std::function<void(const std::string&)>& progress) {
  const auto say = [&](std::string_view text) {
    if (progress) progress(std::string(text));
  };
  TEvsim* sim = ex.exEvsim;
  if (!sim) return 2;

  // The paddocks and stock groups: a single-paddock simulation exports its own paddock, and a
  // herd of one group that group, whatever was ticked.
  if (sim->Single_pdk_sim()) {
    ex.exPdk.fill(false);
    ex.exPdk[sim->Single_pdk()] = true;
  }
  int groups = 0, lastGroup = 0;
  // Counts the groups the animal category implements and keeps the highest as lastGroup; groups
  // stays 0 when ManOption is 0.
  if (sim->ManOption() != 0) {
    for (int a = 1; a <= kMaxAnimals; ++a)
      if (sim->ImplementAnimalSysNo(sim->AnimalCategory(), a)) ++groups, lastGroup = a;
    if (groups == 1) {
      ex.exAn.fill(false);
      ex.exAn[lastGroup] = true;
    }
  }

  say(msg::kExportInitialising);
  const int started = ex.InitExport_excel(path);
  if (started != 0) return started;

  bool ok = true;
  if (AnyIncluded(ex.exInfo_GHG)) {
    say(msg::kExportingGHG);
    ok = ex.ExportGHG(0);
  }

  if (ok && sim->ManOption() != 0 && groups >= 1 && AnyIncluded(ex.exInfo_an)) {
    say(msg::kExportingStock);
    // Sheet 0, the averages over groups, is written only when there are two or more groups and
    // averages are asked for.
    if (groups > 1 && sim->IncludeAnAverages()) ok = ex.ExportAn_data(0) && ex.ExportAn_summary(0);
    for (int a = 1; ok && a <= kMaxAnimals; ++a)
      if (ex.exAn[a]) ok = ex.ExportAn_data(a) && ex.ExportAn_summary(a);
  }

  if (ok && AnyIncluded(ex.exInfo_pdk)) {
    if (sim->GetNoPaddocks() >= 2) {
      say(msg::kExportingWholeFarm);
      ok = ex.ExportPdk_data(0) && ex.ExportPdk_summary(0);
    }
    for (int p = 1; ok && p <= kMaxPaddocks; ++p) {
      if (!ex.exPdk[p]) continue;
      say(std::string(msg::kExportingPaddock) + std::to_string(p) + std::string(msg::kExportingPaddockTail));
      ok = ex.ExportPdk_data(p) && ex.ExportPdk_summary(p);
    }
  }

  // Soil sheets go only when the soil catalogue's last index equals the ammonium item's id; the
  // loop runs over ids 0 to that index.
  if (ok && ex.ex_count_pdk_L == TVeldraExcelExport::ex_id_pdk_NH4) {
    ApplySoilChoice(ex, soil);
    if (sim->Single_pdk_sim()) ex.ex_L_pdkNo = sim->Single_pdk();
    say(msg::kExportingSoilProfile);
    for (int v = 0; ok && v <= ex.ex_count_pdk_L; ++v) {
      if (!ex.exInfo_pdk_L[static_cast<std::size_t>(v)]->exInclude) continue;
      if (sim->Single_pdk_sim()) {
        ok = ex.ExportPdk_L_data(v, ex.ex_L_pdkNo);
      } else {
        // With several paddocks, each ticked variable gets a sheet for paddock 0 and, when
        // ex_L_Data_include is set, one for ex_L_pdkNo as well.
        ok = ex.ExportPdk_L_data(v, 0) && (!ex.ex_L_Data_include || ex.ExportPdk_L_data(v, ex.ex_L_pdkNo));
      }
    }
  }

  if (!ok) {
    ex.AbandonExport();
    return 3;
  }
  // The file itself failing to be written (the disk filling up, say) is a write failure.
  return ex.FinishExport() ? 0 : 1;
}

std::string ExportFailureText(int code, const TVeldraExcelExport& ex) {
  // Code 1 appends the reason straight after its message and code 2 gives none. Code 3, or any
  // other code, adds ": reason" only when there is one.
  switch (code) {
    case 1: return std::string(msg::kExportNotWritten) + ex.ErrorText();
    case 2: return std::string(msg::kExportNothing);
    default:
      return ex.ErrorText().empty() ? std::string(msg::kExportError)
                                    : std::string(msg::kExportError) + ": " + ex.ErrorText();
  }
}

}  // namespace veldra
