#pragma once
// The Simulation page: the run's dates and loops, whether soil carbon and nitrogen and urine
// patches are included, the summary layout chooser, what the graphs show (year, day of year,
// paddock, stock group), Run and Stop with the progress bar, and the nine summary graphs.
// Load and Store cover the simulation's settings; the layout and display controls belong to
// the window, which wires them.

#include "ui/pages/SimulationPage.hpp"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;

namespace veldra::ui {

class TISpinEdit;
class TSummaryGraphs;

class TSimulationRunPage : public TSimulationPage {
  Q_OBJECT

 public:
  explicit TSimulationRunPage(QWidget* parent = nullptr);

  void Load(const TEvsim& sim) override;
  void Store(TEvsim& sim) const override;

  // The controls a run disables (everything that could change the set-up or the layout).
  void EnableSetUp(bool enabled);

  QDateEdit *DTP_start, *DTP_end;
  QLabel* Lbl_Date;  // "to" between the dates; the year being simulated during a run
  TISpinEdit* ISE_Loops;
  QCheckBox *ChB_IncludeNutrient, *ChB_IncludePatches;
  QComboBox* CB_Layout;
  QPushButton *Btn_LayoutSave, *Btn_LayoutDelete;
  TISpinEdit *ISE_DisplayYear, *ISE_DayOfYear, *ISE_DisplayPdk, *ISE_DisplayAn;
  QCheckBox *ChB_WholeFarm, *ChB_AllAnimals;
  QPushButton *Btn_Run, *Btn_Stop;
  TISpinEdit* ISE_Threads;  // the program option, not the simulation's: the window keeps it
  QProgressBar* ProgressBar;
  TSummaryGraphs* Graphs;
};

}  // namespace veldra::ui
