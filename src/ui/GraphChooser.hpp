#pragma once
// The graph chooser: the menu a left click on a summary graph opens after a run, with every
// result graph of the catalogue a user can put in a grid position, by group (plant, water,
// soil, stock, greenhouse gases, climate) and by summary, monthly or daily values.

#include <QMenu>
#include <span>

namespace veldra::ui {

// One entry: where it sits in the menu, its text and the catalogue graph it selects.
struct TGraphChoice {
  const char* Group;
  const char* SubGroup;  // null: directly in the group
  const char* SubMenu;   // null: directly in the sub-group
  const char* Text;
  int GrNo;
};

std::span<const TGraphChoice> GraphChoices();

class TGraphChooser : public QMenu {
  Q_OBJECT

 public:
  explicit TGraphChooser(QWidget* parent = nullptr);

  // Shows only what the last run can fill: the crop graphs for a crop simulation, the urine
  // patch graphs when patches were included, the per-species graphs when the displayed
  // paddock has more than one species.
  void Prepare(bool cropSim, bool urinePatches, bool severalSpecies);
  // The entry of a catalogue graph (tests find entries by it); null when there is none.
  QAction* Entry(int grNo) const;

 signals:
  void Chosen(int grNo);

 private:
  QMenu* FUrinePatches = nullptr;
  QMenu* FSpecies = nullptr;
};

}  // namespace veldra::ui
