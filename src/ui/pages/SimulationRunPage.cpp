/*
 * Lays out the Simulation page's controls in four groups above the summary graphs, and binds the
 * dates, loop count and the two include options to the simulation. Dates move between the model's
 * day numbers and QDate through a fixed day zero. Only those bound controls emit Changed. During a
 * run the window calls EnableSetUp to lock the set-up and swap Run and Stop.
 */
#include "ui/pages/SimulationRunPage.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "messages/Messages.hpp"
#include "model/EvSim.hpp"
#include "ui/SummaryGraphs.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui {

namespace {

// Day counts start on 30 December 1899.
const QDate kDayZero(1899, 12, 30);

// The time of day is dropped by rounding down, e.g. 36526.75 gives 1 January 2000.
QDate DateOf(TDateTime day) { return kDayZero.addDays(static_cast<qint64>(std::floor(day))); }
// Always gives a whole day, so a stored date loses any time of day it had.
TDateTime DayOf(const QDate& date) { return static_cast<TDateTime>(kDayZero.daysTo(date)); }

// The object name lets the window and other code find each control by name.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

TISpinEdit* SpinEdit(const char* name, int min, int max) {
  auto* s = Named(new TISpinEdit, name);
  s->SetMinValue(min);
  s->SetMaxValue(max);
  // Starting at the minimum puts the entry inside its range before any Load.
  s->SetValue(min);
  return s;
}

}  // namespace

TSimulationRunPage::TSimulationRunPage(QWidget* parent) : TSimulationPage(parent) {
  setObjectName("SimulationRunPage");
  DTP_start = Named(new QDateEdit, "DTP_start");
  DTP_end = Named(new QDateEdit, "DTP_end");
  for (QDateEdit* d : {DTP_start, DTP_end}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat("d MMM yyyy");
    // The same years as the display-year entry's limits, so any simulated year can be displayed.
    d->setDateRange(QDate(1901, 1, 1), QDate(2099, 12, 31));
  }
  Lbl_Date =
      Named(new QLabel(QString::fromUtf8(msg::kDateLabelTo.data(), msg::kDateLabelTo.size())), "Lbl_Date");
  Lbl_Date->setAlignment(Qt::AlignCenter);
  Lbl_Date->setMinimumWidth(40);
  ISE_Loops = SpinEdit("ISE_Loops", 1, 1000);
  ChB_IncludeNutrient = Named(new QCheckBox("Include soil C and N"), "ChB_IncludeNutrient");
  ChB_IncludePatches = Named(new QCheckBox("Include urine patches"), "ChB_IncludePatches");
  CB_Layout = Named(new QComboBox, "CB_Layout");
  CB_Layout->setMinimumContentsLength(14);
  Btn_LayoutSave = Named(new QPushButton("Save..."), "Btn_LayoutSave");
  Btn_LayoutDelete = Named(new QPushButton("Delete..."), "Btn_LayoutDelete");
  ISE_DisplayYear = SpinEdit("ISE_DisplayYear", 1901, 2099);
  ISE_DayOfYear = SpinEdit("ISE_DayOfYear", 1, 366);
  ISE_DisplayPdk = SpinEdit("ISE_DisplayPdk", 1, kMaxPaddocks);
  ISE_DisplayAn = SpinEdit("ISE_DisplayAn", 1, kMaxAnimals);
  ChB_WholeFarm = Named(new QCheckBox("Whole farm"), "ChB_WholeFarm");
  ChB_AllAnimals = Named(new QCheckBox("All animals"), "ChB_AllAnimals");
  Btn_Run = Named(new QPushButton("Run"), "Btn_Run");
  Btn_Stop = Named(new QPushButton("Stop"), "Btn_Stop");
  // No run is going when the page is built, so only Run is usable.
  Btn_Stop->setEnabled(false);
  ISE_Threads = SpinEdit("ISE_Threads", 0, 64);
  ISE_Threads->setToolTip("Processor threads a run spreads the paddocks over (0: all cores)");
  ProgressBar = Named(new QProgressBar, "ProgressBar");
  ProgressBar->setRange(0, 100);
  ProgressBar->setValue(0);
  Graphs = new TSummaryGraphs;

  auto* dates = new QGroupBox("Simulation");
  auto* dl = new QGridLayout(dates);
  dl->addWidget(DTP_start, 0, 0);
  dl->addWidget(Lbl_Date, 0, 1);
  dl->addWidget(DTP_end, 0, 2);
  dl->addWidget(new QLabel("Loops"), 0, 3);
  dl->addWidget(ISE_Loops, 0, 4);
  dl->addWidget(ChB_IncludeNutrient, 1, 0, 1, 2);
  dl->addWidget(ChB_IncludePatches, 1, 2, 1, 3);

  auto* layout = new QGroupBox("Layout");
  auto* ll = new QGridLayout(layout);
  ll->addWidget(CB_Layout, 0, 0, 1, 2);
  ll->addWidget(Btn_LayoutSave, 1, 0);
  ll->addWidget(Btn_LayoutDelete, 1, 1);

  auto* display = new QGroupBox("Display");
  auto* pl = new QGridLayout(display);
  pl->addWidget(new QLabel("Display year"), 0, 0);
  pl->addWidget(ISE_DisplayYear, 0, 1);
  pl->addWidget(new QLabel("Paddock:"), 0, 2);
  pl->addWidget(ISE_DisplayPdk, 0, 3);
  pl->addWidget(ChB_WholeFarm, 0, 4);
  pl->addWidget(new QLabel("Day of year"), 1, 0);
  pl->addWidget(ISE_DayOfYear, 1, 1);
  pl->addWidget(new QLabel("Animal ID:"), 1, 2);
  pl->addWidget(ISE_DisplayAn, 1, 3);
  pl->addWidget(ChB_AllAnimals, 1, 4);

  auto* run = new QGroupBox("Run");
  auto* rl = new QGridLayout(run);
  rl->addWidget(Btn_Run, 0, 0);
  rl->addWidget(Btn_Stop, 0, 1);
  rl->addWidget(new QLabel("Threads"), 0, 2);
  rl->addWidget(ISE_Threads, 0, 3);
  rl->addWidget(ProgressBar, 1, 0, 1, 4);

  auto* top = new QHBoxLayout;
  for (QGroupBox* box : {dates, layout, display, run}) top->addWidget(box);
  top->addStretch(1);
  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  // Stretch factor 1 gives the graphs all the height the control groups do not need.
  page->addWidget(Graphs, 1);

  // Only the simulation's own settings report Changed; the layout, display and thread controls are
  // left to the window to wire.
  for (QDateEdit* d : {DTP_start, DTP_end})
    connect(d, &QDateEdit::dateChanged, this, &TSimulationPage::Changed);
  connect(ISE_Loops, &TISpinEdit::ValueEdited, this, &TSimulationPage::Changed);
  for (QCheckBox* c : {ChB_IncludeNutrient, ChB_IncludePatches})
    connect(c, &QCheckBox::clicked, this, &TSimulationPage::Changed);
}

void TSimulationRunPage::Load(const TEvsim& sim) {
  // setDate emits dateChanged even when set from code, so blocking it keeps Load from marking the
  // simulation unsaved.
  const QSignalBlocker blockStart(DTP_start), blockEnd(DTP_end);
  DTP_start->setDate(DateOf(sim.Dates().dt_start));
  DTP_end->setDate(DateOf(sim.Dates().dt_end));
  // A stored loop count of 0 or less shows as 1.
  ISE_Loops->SetValue(std::max(sim.VDOptions().SimLoops, 1));
  // setChecked does not emit clicked, so the check boxes need no blocker.
  ChB_IncludeNutrient->setChecked(sim.VDOptions().IncludeNutrient);
  ChB_IncludePatches->setChecked(sim.VDOptions().IncludePatches);
}

void TSimulationRunPage::Store(TEvsim& sim) const {
  sim.SetDates({DayOf(DTP_start->date()), DayOf(DTP_end->date())});
  // Read, modify and write back, so the options this page does not show keep their values.
  TVDOptions o = sim.VDOptions();
  o.SimLoops = ISE_Loops->Value();
  o.IncludeNutrient = ChB_IncludeNutrient->isChecked();
  o.IncludePatches = ChB_IncludePatches->isChecked();
  sim.SetVDOptions(o);
}

void TSimulationRunPage::EnableSetUp(bool enabled) {
  // The display entries other than the year, and the two display check boxes, stay enabled so the
  // graphs can still be browsed during a run.
  for (QWidget* w :
       std::initializer_list<QWidget*>{DTP_start, DTP_end, ChB_IncludeNutrient, ChB_IncludePatches, ISE_Loops, ISE_Threads,
                                       ISE_DisplayYear, CB_Layout, Btn_LayoutSave, Btn_LayoutDelete})
    w->setEnabled(enabled);
  Btn_Run->setEnabled(enabled);
  Btn_Stop->setEnabled(!enabled);
}

}  // namespace veldra::ui
