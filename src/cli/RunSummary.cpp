/*
 * Prints the text summary of a finished run: a heading, a whole-farm table per calendar year with
 * the mean over complete years, a table of each paddock's complete-year means, and optionally each
 * paddock's own year table. Every column comes from kFigures, where each entry reads its value
 * from the store. Figures filters that list for the farm or for a paddock. SummaryFigureNames and
 * FarmMeanFigures give the same list, in the same order, to other code.
 */
#include "cli/RunSummary.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "cli/CsvText.hpp"
#include "model/EvDates.hpp"

namespace veldra::cli {

namespace {

// ---- the figures ------------------------------------------------------------------------------

double Annual(const TStorage& s, int q, int item, int year) { return s.St_pdk(q).Getx(item, 0, 0, year); }

// The stock groups' milk (L) and animal-days over the days of a year the run covers.
struct TMilk {
  // litres adds head times milk per head over the days, animalDays adds the head, and days counts
  // the days visited.
  double litres = 0.0, animalDays = 0.0;
  int days = 0;
};

TMilk Milk(const TStorage& s, int year) {
  TMilk m;
  const TStorage_dates& d = s.Dates();
  // The days run from the later of the run's start and 1 January to the earlier of its end and 31
  // December, with floor dropping any time of day. For example, a run from 2020-07-01 gives 184
  // days for 2020. A year outside the run gives no days.
  const double first = std::max(std::floor(d.dt_start), EncodeDate(year, 1, 1));
  const double last = std::min(std::floor(d.dt_end), EncodeDate(year, 12, 31));
  for (double day = first; day <= last; day += 1.0) {
    const int doy = DayNoInYear(day);
    for (int k = 1; k <= s.NoAns(); ++k) {
      const double head = s.St_an(aqNumber).Getx(k, 0, doy, year);
      m.litres += head * s.St_an(aqMilk).Getx(k, 0, doy, year);
      m.animalDays += head;
    }
    ++m.days;
  }
  return m;
}

// kEveryItem marks figures for the farm and every paddock, kFarm marks figures for the farm only,
// and kFarmWithAnimals marks farm figures used only when the run stored animals.
enum TFigureOf { kEveryItem, kFarm, kFarmWithAnimals };

struct TFigure {
  const char* name;
  const char* unit;
  int decimals;
  TFigureOf of;
  double (*value)(const TStorage&, int item, int year);
};

// The order here is the order of the table columns and of SummaryFigureNames and FarmMeanFigures.
// Some values are divided by 1000 to reach the unit shown; Cut is used as stored.
const TFigure kFigures[] = {
    {"Grown", "t DM/ha", 2, kEveryItem,
     [](const TStorage& s, int i, int y) { return Annual(s, pqNetPosGrowth, i, y) / 1000.0; }},
    {"Eaten", "t DM/ha", 2, kEveryItem,
     [](const TStorage& s, int i, int y) { return Annual(s, pqPastureEaten, i, y) / 1000.0; }},
    {"Cut", "t DM/ha", 2, kEveryItem,
     [](const TStorage& s, int i, int y) { return Annual(s, pqCutYield, i, y); }},
    {"Milk", "L/cow", 0, kFarmWithAnimals,
     [](const TStorage& s, int, int y) {
       const TMilk m = Milk(s, y);
       // Litres divided by the mean head (animalDays / days). For example, 100 head every day of a
       // 365-day year and 730000 L give 36500 animal-days, a mean of 100, and 7300 L/cow. The
       // guard on animalDays also keeps days from being zero.
       return m.animalDays > 0.0 ? m.litres / (m.animalDays / m.days) : 0.0;
     }},
    {"Milk", "L/ha", 0, kFarmWithAnimals,
     [](const TStorage& s, int, int y) {
       // The farm's area is that of item 0.
       const double area = s.Area(0);
       return area > 0.0 ? Milk(s, y).litres / area : 0.0;
     }},
    {"N leached", "kg N/ha", 1, kEveryItem,
     [](const TStorage& s, int i, int y) { return Annual(s, pqNLeached, i, y); }},
    {"N2O-N", "kg N/ha", 2, kEveryItem,
     [](const TStorage& s, int i, int y) { return Annual(s, pqN2O, i, y) + Annual(s, pqN2O_fire, i, y); }},
    {"CH4-C", "kg C/ha", 1, kEveryItem,
     [](const TStorage& s, int i, int y) {
       return Annual(s, pqCH4_stock, i, y) + Annual(s, pqCH4_fire, i, y);
     }},
    {"CO2e", "t/ha", 2, kEveryItem,
     [](const TStorage& s, int i, int y) { return Annual(s, pqCO2e, i, y) / 1000.0; }},
    {"Rain", "mm", 0, kFarm,
     [](const TStorage& s, int, int y) -> double { return s.St_clm(cqRain).Getx(0, 0, 0, y); }},
    {"Irrigation", "mm", 0, kEveryItem,
     [](const TStorage& s, int i, int y) { return Annual(s, pqIrrigation, i, y); }},
    {"ET", "mm", 0, kEveryItem, [](const TStorage& s, int i, int y) { return Annual(s, pqET, i, y); }},
    {"Drainage", "mm", 0, kEveryItem,
     [](const TStorage& s, int i, int y) { return Annual(s, pqDrainage, i, y); }},
    {"Runoff", "mm", 0, kEveryItem,
     [](const TStorage& s, int i, int y) { return Annual(s, pqRunoff, i, y); }},
};

// The figures of the farm (milk only when the run stored animals), or of a paddock.
std::vector<const TFigure*> Figures(const TStorage& s, bool farm) {
  std::vector<const TFigure*> figures;
  for (const TFigure& f : kFigures)
    if (f.of == kEveryItem || (farm && (f.of == kFarm || s.NoAns() > 0))) figures.push_back(&f);
  return figures;
}

// ---- tables -------------------------------------------------------------------------------------

std::string Fixed(double v, int decimals) {
  // -0.0 compares equal to 0.0, so it is reset here. Infinite and NaN values print as 0.
  if (v == 0.0 || !std::isfinite(v)) v = 0.0;  // no "-0"
  char buf[48];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string text(buf, r.ptr);
  // A small negative that rounds to zero, e.g. -0.004 with 2 decimals giving "-0.00", loses its
  // sign.
  if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
  return text;
}

// Rows of cells under two heading lines, right-aligned, the first column left-aligned.
struct TTable {
  std::vector<std::string> names, units;
  std::vector<std::vector<std::string>> rows;

  void Write(std::ostream& out) const {
    // Each column is as wide as its widest name, unit or cell. Every row must have a cell for each
    // name, since cells are looked up by the names' index.
    std::vector<size_t> width(names.size(), 0);
    for (size_t c = 0; c < names.size(); ++c) {
      width[c] = std::max(names[c].size(), units[c].size());
      for (const auto& row : rows) width[c] = std::max(width[c], row[c].size());
    }
    auto line = [&](const std::vector<std::string>& cells) {
      std::string text = "  ";
      for (size_t c = 0; c < cells.size(); ++c) {
        const std::string pad(width[c] - cells[c].size(), ' ');
        // The first column is padded on the right, and the others are padded on the left after a
        // two-space gap. Trailing spaces, e.g. after an empty unit, are then trimmed.
        text += c == 0 ? cells[c] + pad : "  " + pad + cells[c];
      }
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out << text << '\n';
    };
    line(names);
    line(units);
    for (const auto& row : rows) line(row);
  }
};

TTable FigureTable(const char* first, const char* firstUnit, const std::vector<const TFigure*>& figures) {
  TTable t;
  t.names.push_back(first);
  t.units.push_back(firstUnit);
  for (const TFigure* f : figures) {
    t.names.push_back(f->name);
    t.units.push_back(f->unit);
  }
  return t;
}

bool FullYear(const TStorage_dates& d, int year) {
  // With no complete year, no year counts as full, whatever the two full-year bounds hold.
  return d.NoYrs_full > 0 && year >= d.yr_start_full && year <= d.yr_end_full;
}

// The figures of one item for every year of the run, then their mean over the complete years.
TTable YearTable(const TStorage& s, int item, bool farm) {
  const TStorage_dates& d = s.Dates();
  const std::vector<const TFigure*> figures = Figures(s, farm);
  TTable t = FigureTable("Year", "", figures);
  std::vector<double> sums(figures.size(), 0.0);
  for (int year = d.yr_start; year <= d.yr_end; ++year) {
    // A part year is marked "*": its values are shown but left out of the sums.
    std::vector<std::string> row{std::to_string(year) + (FullYear(d, year) ? "" : "*")};
    for (size_t f = 0; f < figures.size(); ++f) {
      const double v = figures[f]->value(s, item, year);
      if (FullYear(d, year)) sums[f] += v;
      row.push_back(Fixed(v, figures[f]->decimals));
    }
    t.rows.push_back(std::move(row));
  }
  // The mean divides by the number of complete years, so the row appears only when there is at
  // least one.
  if (d.NoYrs_full > 0) {
    std::vector<std::string> row{"Mean"};
    for (size_t f = 0; f < figures.size(); ++f)
      row.push_back(Fixed(sums[f] / d.NoYrs_full, figures[f]->decimals));
    t.rows.push_back(std::move(row));
  }
  return t;
}

double FullYearMean(const TStorage& s, const TFigure& f, int item) {
  const TStorage_dates& d = s.Dates();
  double sum = 0.0;
  for (int year = d.yr_start_full; year <= d.yr_end_full; ++year) sum += f.value(s, item, year);
  // This divides by NoYrs_full. Both callers first check that it is above zero.
  return sum / d.NoYrs_full;
}

}  // namespace

std::vector<TSummaryFigureName> SummaryFigureNames() {
  std::vector<TSummaryFigureName> names;
  for (const TFigure& f : kFigures) names.push_back({f.name, f.unit});
  return names;
}

std::vector<std::string> FarmMeanFigures(const TStorage& store) {
  const std::vector<const TFigure*> farm = Figures(store, true);
  std::vector<std::string> texts;
  for (const TFigure& f : kFigures) {
    // There is one text per entry of kFigures, empty where the figure does not apply to the farm
    // or there is no complete year, so the texts line up with SummaryFigureNames.
    const bool has = store.Dates().NoYrs_full > 0 && std::find(farm.begin(), farm.end(), &f) != farm.end();
    texts.push_back(has ? Fixed(FullYearMean(store, f, 0), f.decimals) : std::string());
  }
  return texts;
}

void WriteRunSummary(std::ostream& out, const TStorage& store, const TRunDescription& run, bool byPaddock) {
  const TStorage_dates& d = store.Dates();
  out << "Simulation: " << run.SimulationFile << '\n';
  out << "Climate:    " << run.ClimateFile << '\n';
  out << "Period:     " << IsoDate(d.dt_start) << " to " << IsoDate(d.dt_end) << ", " << d.NoYrs_full
      << (d.NoYrs_full == 1 ? " complete year" : " complete years");
  if (run.Loops > 1) out << " (results of the last of " << run.Loops << " loops)";
  out << '\n';
  double head = 0.0;
  const int firstDoy = DayNoInYear(d.dt_start), firstYear = DecodeDate(d.dt_start).year;
  // The head at the start adds each stock group's number on the first day of the run.
  for (int k = 1; k <= store.NoAns(); ++k) head += store.St_an(aqNumber).Getx(k, 0, firstDoy, firstYear);
  out << "Farm:       " << store.NoPdks() << (store.NoPdks() == 1 ? " paddock, " : " paddocks, ")
      << Fixed(store.Area(0), 1) << " ha";
  if (store.NoAns() > 0) out << ", " << Fixed(head, 0) << " animals at the start";
  out << '\n';

  out << "\nWhole farm, per calendar year\n";
  YearTable(store, 0, true).Write(out);
  if (d.NoYrs_full == 0) out << "  No complete calendar year, so no means.\n";
  // The footnote is printed when the first or last year is partial, or when no year is complete.
  if (d.yr_start < d.yr_start_full || d.yr_end > d.yr_end_full || d.NoYrs_full == 0)
    out << "  * part of a year, left out of the mean\n";

  if (d.NoYrs_full > 0) {
    out << "\nPaddocks, mean of the complete years\n";
    const std::vector<const TFigure*> figures = Figures(store, false);
    TTable t = FigureTable("Paddock", "", figures);
    // The Area column goes straight after the paddock number, and item k is shown by its paddock
    // number from fnPdkNo.
    t.names.insert(t.names.begin() + 1, "Area");
    t.units.insert(t.units.begin() + 1, "ha");
    for (int k = 1; k <= store.NoPdks(); ++k) {
      std::vector<std::string> row{std::to_string(store.fnPdkNo(k)), Fixed(store.Area(k), 1)};
      for (const TFigure* f : figures) row.push_back(Fixed(FullYearMean(store, *f, k), f->decimals));
      t.rows.push_back(std::move(row));
    }
    t.Write(out);
  }
  // Each paddock's own year table is printed only when byPaddock is set.
  if (!byPaddock) return;
  for (int k = 1; k <= store.NoPdks(); ++k) {
    out << "\nPaddock " << store.fnPdkNo(k) << ", per calendar year\n";
    YearTable(store, k, false).Write(out);
  }
}

}  // namespace veldra::cli
