#pragma once
// The Overview page: the farm's parts as blocks in the order a user sets them up (simulation,
// climate, paddocks, management); a click on a block opens its page.

#include <QWidget>

namespace veldra::ui {

class TOverviewPage : public QWidget {
  Q_OBJECT

 public:
  // The pages the blocks open.
  enum TBlock { Simulation, Climate, Paddocks, Management };

  explicit TOverviewPage(QWidget* parent = nullptr);

 signals:
  void BlockClicked(int block);
};

}  // namespace veldra::ui
