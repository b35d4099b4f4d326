#pragma once
// The Management page: a tree of management topics, each node one page of settings: the
// management option, stock groups and their breeding, weaner and replacement calendars, the
// single-paddock cutting, crop and grazing rules, the subdivided paddock, the multiple-paddock
// rotation with its phases, conservation cuts, dated cuts and crops, supplements and the monthly
// feed plans, fire, and the fertiliser, irrigation and nitrification-inhibitor strategies.
// Date lists are edited in grids with "Paste" and "Clear"; a month's feed plan can be copied to
// every month.

#include <vector>

#include "files/VDFrmOptions.hpp"
#include "ui/pages/SimulationPage.hpp"

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace veldra::ui {

class TSettingsForm;

// Node numbers of the tree, in the order the tree shows them (parents before their children).
enum TManagementNode {
  mnOption = 0,
  mnStock,
  mnBreeding,
  mnWeaners,
  mnReplacements,
  mnSingleCut,
  mnSingleCrop,
  mnSingleGraze,
  mnSubdivided,
  mnRotation,
  mnRotationPhases,  // 10: the run's check for a rotation without phases opens this node
  mnConservationCuts,
  mnDatedCuts,
  mnRotationCrops,
  mnSupplements,
  mnFeedPlans,
  mnFire,
  mnFertiliser,
  mnIrrigation,
  mnNitrifInhib,
  kManagementNodeCount
};

class TManagementPage : public TSimulationPage {
  Q_OBJECT

 public:
  // options: whether to show the note after a feed plan is copied; it must outlive the page.
  explicit TManagementPage(TVDFrmOptions& options, QWidget* parent = nullptr);

  void Load(const TEvsim& sim) override;
  void Store(TEvsim& sim) const override;

  // Shows node number node (a TManagementNode) and selects it in the tree; numbers outside the
  // tree are ignored.
  void SelectNode(int node);
  int CurrentNode() const;

 private:
  void AddNode(int node, const QString& title, QWidget* page, QTreeWidgetItem* parent = nullptr);
  TSettingsForm* NewForm();

  TVDFrmOptions& FOptions;
  QTreeWidget* FTree;
  QStackedWidget* FPages;
  std::vector<QTreeWidgetItem*> FItems;  // by node number
  std::vector<TSettingsForm*> FForms;
};

}  // namespace veldra::ui
