/*
 * Passes run progress and the year on as signals and keeps a stop flag. The flag stays set until
 * ClearStop, so it has to be cleared before a new run, or StopRequested is true from the start.
 */
#include "ui/WindowRunObserver.hpp"

namespace veldra::ui {

void TWindowRunObserver::Progress(int percent) { emit ProgressMade(percent); }

void TWindowRunObserver::Year(int year) { emit YearReached(year); }

// Relaxed order is enough, because the flag carries no other data with it.
bool TWindowRunObserver::StopRequested() { return FStop.load(std::memory_order_relaxed); }

void TWindowRunObserver::RequestStop() { FStop.store(true, std::memory_order_relaxed); }

void TWindowRunObserver::ClearStop() { FStop.store(false, std::memory_order_relaxed); }

}  // namespace veldra::ui
