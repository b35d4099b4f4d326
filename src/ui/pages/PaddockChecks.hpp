#pragma once
// One tick box per paddock, 1 to 30, in rows of ten: which paddocks take part in something.

#include <QWidget>
#include <array>

class QCheckBox;

namespace veldra::ui {

using TPaddockFlags = std::array<bool, 31>;  // paddocks 1..30

class TPaddockChecks : public QWidget {
  Q_OBJECT

 public:
  explicit TPaddockChecks(QWidget* parent = nullptr);

  TPaddockFlags Flags() const;
  void SetFlags(const TPaddockFlags& flags);
  // The box of paddock pdk (1..30), named "Paddock" + pdk.
  QCheckBox* Box(int pdk) const { return FBoxes[pdk]; }

 signals:
  void Changed();

 private:
  std::array<QCheckBox*, 31> FBoxes{};
};

}  // namespace veldra::ui
