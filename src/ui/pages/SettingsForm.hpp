#pragma once
// A column of labelled settings, each bound to one value of the simulation: the form fills its
// controls from the simulation (Load) and writes them back (Store) in one place. Pages build
// their forms from rows of this kind instead of wiring every control by hand.
//
// Numbers may be shown in other units than the model holds them (scale: shown = held x scale,
// e.g. kg C/m2 as t dry matter/ha). A number the user did not touch is stored back exactly as it
// was loaded, so loading and storing a simulation never changes it by rounding.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractSpinBox;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QVBoxLayout;

namespace veldra {
class TEvsim;
}

namespace veldra::ui {

// Pasture masses: kg C/m2 shown as t dry matter/ha.
inline constexpr double kShowTDMPerHa = 10.0 / 0.45;
// Nitrogen amounts: kg N/m2 shown as kg N/ha.
inline constexpr double kShowKgPerHa = 1e4;
// Fractions shown as percentages.
inline constexpr double kShowPercent = 100.0;
// Supplement amounts: kg C shown as kg dry matter.
inline constexpr double kShowKgDM = 1.0 / 0.45;

template <class V>
using TGetter = std::function<V(const TEvsim&)>;
template <class V>
using TSetter = std::function<void(TEvsim&, V)>;

// A record of the simulation read and written whole (the model's setters derive values from it).
template <class R>
struct TRecordAccess {
  std::function<R(const TEvsim&)> get;
  std::function<void(TEvsim&, const R&)> set;
};

// One field of such a record, as a getter and setter of the field alone.
template <class V, class R, class F>
std::pair<TGetter<V>, TSetter<V>> Field(TRecordAccess<R> record, F field) {
  TGetter<V> get = [record, field](const TEvsim& sim) {
    R r = record.get(sim);
    return static_cast<V>(field(r));
  };
  TSetter<V> set = [record, field](TEvsim& sim, V value) {
    R r = record.get(sim);
    field(r) = value;
    record.set(sim, r);
  };
  return {get, set};
}

// Limits and step of a number entry; decimals 0 makes a whole-number entry, otherwise the entry
// shows as many decimals as its step needs (at least 2).
struct TNumberRange {
  double min = 0.0;
  double max = 1e6;
  double step = 1.0;
  int decimals = 0;
};

class TSettingsForm : public QWidget {
  Q_OBJECT

 public:
  explicit TSettingsForm(QWidget* parent = nullptr);

  // Starts a titled group; the rows that follow go into it.
  void AddGroup(const QString& title);
  // A line of explanation across the form.
  void AddNote(const QString& text);

  // Controls get the object name; labels read "label (unit)".
  QCheckBox* AddCheck(const QString& name, const QString& text,
                      std::pair<TGetter<bool>, TSetter<bool>> access);
  QAbstractSpinBox* AddInt(const QString& name, const QString& label, const QString& unit, TNumberRange range,
                           std::pair<TGetter<int>, TSetter<int>> access);
  QAbstractSpinBox* AddFloat(const QString& name, const QString& label, const QString& unit,
                             TNumberRange range, double scale,
                             std::pair<TGetter<float>, TSetter<float>> access);
  // A choice; the value held is the item's position plus offset.
  QComboBox* AddChoice(const QString& name, const QString& label, const QStringList& items, int offset,
                       std::pair<TGetter<int>, TSetter<int>> access);
  // Day and month as two entries on one row.
  void AddDayMonth(const QString& name, const QString& label, std::pair<TGetter<int>, TSetter<int>> day,
                   std::pair<TGetter<int>, TSetter<int>> month);
  // Any other control, with its own load and store; it reports edits through changed.
  void AddRow(const QString& label, QWidget* control, std::function<void(const TEvsim&)> load,
              std::function<void(TEvsim&)> store);

  void Load(const TEvsim& sim);
  void Store(TEvsim& sim) const;

 signals:
  void Changed();

 private:
  struct TBinding {
    std::function<void(const TEvsim&)> load;
    std::function<void(TEvsim&)> store;
  };
  void AddLabelled(const QString& label, QWidget* control);

  QVBoxLayout* FColumn;
  QFormLayout* FRows = nullptr;
  std::vector<TBinding> FBindings;
};

// ---- numeric entries -----------------------------------------------------------------------
// The one place pages make their number fields (the program's integer and single spin edits),
// so they all look and behave alike.
QAbstractSpinBox* MakeNumberEntry(TNumberRange range, QWidget* parent = nullptr);
double EntryValue(const QAbstractSpinBox* entry);
void SetEntryValue(QAbstractSpinBox* entry, double value);
// Calls done when the user has changed the value.
void OnEntryEdited(QAbstractSpinBox* entry, QObject* receiver, std::function<void()> done);

}  // namespace veldra::ui
