// Annual totals of every stored quantity of the ten-paddock example dairy farm over its 30
// years, to show that a change to the model's arithmetic leaves its results where they were.
//
//   annual_totals write FILE     runs the farm and writes its annual totals to FILE
//   annual_totals compare FILE   runs the farm and compares its annual totals with FILE
//
// Every series of the store (paddock, layer, stock-group and climate quantities), every item
// (the farm and each stored paddock or group), every sub-item (soil layer) and every calendar
// year gives one line "series quantity item subitem year total"; totals of exactly 0 are left
// out of the file (and read back as 0), which keeps it small. The comparison prints the
// largest relative difference, |new - old| / max(|new|, |old|), over all lines, and the line
// that gives it; it fails when any line is missing or differs by more than the tolerance
// (1e-5 by default, --tolerance X to change it). Totals that are tiny next to the largest
// total of the same quantity (below 1e-6 of it, e.g. a drainage total of 1e-12 mm beside
// hundreds) are compared against that quantity's scale instead, so rounding noise in values
// that are nought for practical purposes is not taken for a change. The paddocks' carbon,
// nitrogen and water balances are what is left when the books close, rounding alone: they are
// not compared total by total; instead the largest of each, over paddocks and years, must stay
// within twice what it was (plus 1e-9), so the books still close as tightly.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "ExampleFarms.hpp"
#include "results/EvSimStorage.hpp"
#include "results/StoredQuantities.hpp"
#include "run/RunControl.hpp"

namespace veldra {
namespace {

struct TQuiet final : TRunObserver {
  void Progress(int) override {}
  void Year(int) override {}
  bool StopRequested() override { return false; }
};

// (series, quantity, item, sub-item, year)
using TKey = std::tuple<std::string, int, int, int, int>;
using TTotals = std::map<TKey, double>;

template <class Series>
void Collect(const std::string& name, int count, Series series, const TStorage_dates& dates, TTotals& totals) {
  for (int q = 0; q < count; ++q) {
    const TSt_data& s = series(q);
    if (!s.Allocated()) continue;
    for (int item = 0; item <= s.Item_mx(); ++item)
      for (int sub = 0; sub <= s.SubItem_mx(); ++sub)
        for (int yr = dates.yr_start; yr <= dates.yr_end; ++yr)
          totals[{name, q, item, sub, yr}] = s.Getx(item, sub, 0, yr);
  }
}

TTotals RunExample() {
  const std::string folder = VELDRA_EXAMPLES_DIR;
  auto sim = examples::DairyFarm();
  TClimateSource climate = examples::ExampleClimate();
  climate.SiloFileName = folder + "/" + climate.SiloFileName;
  TStorage store;
  TRunControl run(*sim, store, nullptr);
  TQuiet quiet;
  const TRunResult result = run.Run(climate, quiet);
  if (!result.Finished()) {
    std::fprintf(stderr, "the example did not run: %s\n", result.Message.c_str());
    std::exit(2);
  }
  TTotals totals;
  const TStorage_dates& dates = store.Dates();
  Collect("pdk", kNoPdkQuantities, [&](int q) -> const TSt_data& { return store.St_pdk(q); }, dates, totals);
  Collect("layer", store.NoLayerQuantities(), [&](int q) -> const TSt_data& { return store.St_pdk_L(q); }, dates,
          totals);
  Collect("an", kNoAnQuantities, [&](int q) -> const TSt_data& { return store.St_an(q); }, dates, totals);
  Collect("clm", kNoClmQuantities, [&](int q) -> const TSt_data& { return store.St_clm(q); }, dates, totals);
  return totals;
}

bool Write(const TTotals& totals, const std::string& file) {
  std::ofstream out(file);
  out.precision(17);  // every bit of a double, so an unchanged model compares as equal
  for (const auto& [key, value] : totals) {
    if (value == 0.0) continue;
    const auto& [series, q, item, sub, yr] = key;
    out << series << ' ' << q << ' ' << item << ' ' << sub << ' ' << yr << ' ' << value << '\n';
  }
  return static_cast<bool>(out);
}

bool Read(const std::string& file, TTotals& totals) {
  std::ifstream in(file);
  if (!in) return false;
  std::string series;
  int q = 0, item = 0, sub = 0, yr = 0;
  double value = 0.0;
  while (in >> series >> q >> item >> sub >> yr >> value) totals[{series, q, item, sub, yr}] = value;
  return in.eof() && !totals.empty();
}

bool IsBalance(const TKey& key) {
  const int q = std::get<1>(key);
  return std::get<0>(key) == "pdk" && (q == pqCBalance || q == pqNBalance || q == pqWaterBalance);
}

// The largest balance of each kind, before and now; false when one grew.
bool BooksClose(const TTotals& now, const TTotals& before) {
  std::map<int, std::pair<double, double>> largest;  // quantity -> (before, now)
  for (const auto& [key, value] : before)
    if (IsBalance(key)) largest[std::get<1>(key)].first = std::max(largest[std::get<1>(key)].first, std::fabs(value));
  for (const auto& [key, value] : now)
    if (IsBalance(key)) largest[std::get<1>(key)].second = std::max(largest[std::get<1>(key)].second, std::fabs(value));
  bool close = true;
  for (const auto& [q, pair] : largest) {
    const bool ok = pair.second <= 2.0 * pair.first + 1e-9;
    std::printf("  books, paddock quantity %d: largest annual balance %.3e before, %.3e now%s\n", q, pair.first,
                pair.second, ok ? "" : " (grew)");
    close = close && ok;
  }
  return close;
}

// Every total of the new run against the file's (0 where the file has none); a total in the
// file that the new run does not have at all is missing.
int Compare(const TTotals& now, const TTotals& before, double tolerance) {
  // The scale of each quantity: its largest total over items, layers and years.
  std::map<std::pair<std::string, int>, double> scale;
  for (const auto& [key, value] : before) {
    double& s = scale[{std::get<0>(key), std::get<1>(key)}];
    s = std::max(s, std::fabs(value));
  }
  long missing = 0, over = 0;
  for (const auto& entry : before) missing += now.count(entry.first) == 0 ? 1 : 0;
  double worst = 0.0;
  const TKey* worstKey = nullptr;
  for (const auto& [key, value] : now) {
    if (IsBalance(key)) continue;
    const auto it = before.find(key);
    const double old = it == before.end() ? 0.0 : it->second;
    const double floor = 1e-6 * scale[{std::get<0>(key), std::get<1>(key)}];
    const double denominator = std::max({std::fabs(value), std::fabs(old), floor});
    const double relative = denominator > 0.0 ? std::fabs(value - old) / denominator : 0.0;
    if (relative > tolerance) ++over;
    if (relative > worst) {
      worst = relative;
      worstKey = &key;
    }
  }
  std::printf("%zu annual totals compared, %ld missing, %ld over %.1e; worst relative difference %.3e\n",
              now.size(), missing, over, tolerance, worst);
  if (worstKey) {
    const auto& [series, q, item, sub, yr] = *worstKey;
    const auto it = before.find(*worstKey);
    std::printf("  at %s quantity %d item %d sub-item %d year %d: %.9g before, %.9g now\n", series.c_str(), q,
                item, sub, yr, it == before.end() ? 0.0 : it->second, now.at(*worstKey));
  }
  const bool books = BooksClose(now, before);
  return missing == 0 && over == 0 && books ? 0 : 1;
}

}  // namespace
}  // namespace veldra

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s write|compare FILE [--tolerance X]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1], file = argv[2];
  double tolerance = 1e-5;
  if (argc == 5 && std::string(argv[3]) == "--tolerance") tolerance = std::atof(argv[4]);
  const veldra::TTotals now = veldra::RunExample();
  if (mode == "write") return veldra::Write(now, file) ? 0 : 1;
  veldra::TTotals before;
  if (mode != "compare" || !veldra::Read(file, before)) {
    std::fprintf(stderr, "cannot read %s\n", file.c_str());
    return 2;
  }
  return veldra::Compare(now, before, tolerance);
}
