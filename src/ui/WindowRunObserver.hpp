#pragma once
// The run's observer when the window runs a simulation on a worker thread: progress and the
// year go to the window as queued signals (so the window's thread draws them), and a stop
// request set on the window's thread is read by the worker once a simulated day.

#include <QObject>
#include <atomic>

#include "run/RunControl.hpp"

namespace veldra::ui {

class TWindowRunObserver : public QObject, public TRunObserver {
  Q_OBJECT

 public:
  using QObject::QObject;

  void Progress(int percent) override;
  void Year(int year) override;
  bool StopRequested() override;

  void RequestStop();
  void ClearStop();

 signals:
  void ProgressMade(int percent);
  void YearReached(int year);

 private:
  std::atomic<bool> FStop{false};
};

}  // namespace veldra::ui
