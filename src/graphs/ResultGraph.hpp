#pragma once
// Result graphs: a catalogue graph filled from the result store of a run, as its kind
// prescribes, and drawn into the graph control or into a PNG or SVG file.
//
// - Annual graphs: each year's total as bars on a year axis.
// - Monthly statistics: the drawn statistics of the monthly sums over the run's complete years.
// - Day-of-year statistics: the same of each day of the year, 1..365.
// - Daily graphs: the daily values over the whole run on a date axis. A run longer than the
//   control's 1,001 points is cut into kGrThinSpans equal spans of days, and each span gives
//   its lowest and its highest day, in date order and on their own dates: every peak and
//   trough of the series stays on the graph where it happened.
// - Months of the display year: each month's sum, on the 15th.
// - Depth profiles: each soil layer's value on the display day, at the layer's mid-depth.
//
// Where the store holds no value, a point is not a number: it is left out of the axes and the
// curve breaks there. So a paddock or stock group that was not stored, a layer quantity the
// run's layout does not keep, or statistics of a run under 10 complete years draw an empty
// graph with its axes.

#include <QSize>
#include <QString>

#include "graphs/EvGraphCore.hpp"

namespace veldra {

class TGrStuff;
class TStorage;

// What the result graphs show.
struct TGrView {
  int Paddock = 0;    // 0 the whole farm, else the paddock number (1..30)
  int Animal = 0;     // 0 all stock groups, else the group number (1..17)
  int Year = 0;       // display year, taken into the run's years
  int DayOfYear = 1;  // day of the depth profiles, taken into the display year and the run
};

// Spans of days a daily series longer than 1,001 days is cut into (two points each).
inline constexpr int kGrThinSpans = 500;

// Sets the graph's kind, axes, texts, colours and data from catalogue graph grNo and the
// store, leaving its size, fonts and line width as they are. The per-species graphs are first
// rebuilt for the displayed paddock (the first stored paddock for the whole farm) when they
// show another. False, with the data cleared, when the catalogue has no graph grNo.
bool FillResultGraph(TEvGraphCore& g, TGrStuff& catalogue, int grNo, const TStorage& store,
                     const TGrView& view);

// The file name of catalogue graph grNo in a format: its title with the characters that file
// systems refuse replaced by "-", followed by the graph number in brackets when another graph of
// the catalogue has the same title, and the format's extension. Empty when there is no graph.
QString ResultGraphFileName(const TGrStuff& catalogue, int grNo, TGraphFileFormat format);

enum class TGraphFileOutcome { Written, NoSuchGraph, NotWritten };
struct TGraphFileResult {
  TGraphFileOutcome Outcome = TGraphFileOutcome::Written;
  QString Path;  // the file written, or the file that could not be
};

// Draws catalogue graph grNo from the store into folder dir, size pixels, in the file
// ResultGraphFileName names; the file is complete or not there at all. Needs a
// QGuiApplication (fonts); draws without a window.
TGraphFileResult DrawResultGraphFile(TGrStuff& catalogue, int grNo, const TStorage& store,
                                     const TGrView& view, const QString& dir, TGraphFileFormat format,
                                     QSize size);

}  // namespace veldra
