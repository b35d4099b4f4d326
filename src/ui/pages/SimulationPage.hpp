#pragma once
// What every page of the main window is: a view of part of the simulation that fills its
// controls from the simulation (Load) and writes them back in one place (Store), so switching a
// page stores its values with one call. A page says Changed when the user alters a setting, so
// the window can mark the simulation unsaved.

#include <QWidget>

namespace veldra {
class TEvsim;
}

namespace veldra::ui {

class TSimulationPage : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  virtual void Load(const TEvsim& sim) = 0;
  virtual void Store(TEvsim& sim) const = 0;

 signals:
  void Changed();
};

}  // namespace veldra::ui
