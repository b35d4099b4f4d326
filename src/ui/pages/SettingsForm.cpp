/*
 * Builds labelled rows whose controls are bound to one simulation value each, and makes the
 * program's number entries. Each Add call creates a control, connects its user edits to Changed,
 * places it in the current group, and appends a load/store pair to FBindings. Load and Store then
 * run every pair in the order the rows were added. The number helpers tell a whole entry from a
 * decimal one by type, so every entry the form touches must come from MakeNumberEntry.
 */
#include "ui/pages/SettingsForm.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "model/EvSim.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui {

// ---- numeric entries -----------------------------------------------------------------------

QAbstractSpinBox* MakeNumberEntry(TNumberRange range, QWidget* parent) {
  // Only decimals 0 picks a whole-number entry. Otherwise the entry's own increment decides the
  // digits shown, e.g. step 0.01 gives 3 and step 1 gives the minimum of 2. A min and max of both
  // 0 leaves the entry unclamped.
  QAbstractSpinBox* entry = nullptr;
  if (range.decimals == 0) {
    auto* whole = new TISpinEdit(parent);
    whole->SetMinValue(static_cast<int>(range.min));
    whole->SetMaxValue(static_cast<int>(range.max));
    // Ranges are truncated to int, and a step below 1 (e.g. 0.5) becomes 1 so the arrows still
    // move the value.
    whole->SetIncrement(std::max(1, static_cast<int>(range.step)));
    entry = whole;
  } else {
    auto* single = new TSSpinEdit(parent);
    single->SetMinValue(static_cast<float>(range.min));
    single->SetMaxValue(static_cast<float>(range.max));
    single->SetIncrement(static_cast<float>(range.step));
    entry = single;
  }
  entry->setAlignment(Qt::AlignRight);
  entry->setMinimumWidth(90);
  return entry;
}

// Anything that is not a whole entry is taken to be a single entry, so passing another kind of
// spin box is not allowed.
double EntryValue(const QAbstractSpinBox* entry) {
  if (const auto* whole = qobject_cast<const TISpinEdit*>(entry)) return whole->Value();
  return static_cast<const TSSpinEdit*>(entry)->Value();
}

// Whole entries round to nearest, e.g. 2.5 shows as 3, rather than truncating.
void SetEntryValue(QAbstractSpinBox* entry, double value) {
  if (auto* whole = qobject_cast<TISpinEdit*>(entry))
    whole->SetValue(static_cast<int>(std::lround(value)));
  else
    static_cast<TSSpinEdit*>(entry)->SetValue(static_cast<float>(value));
}

// ValueEdited fires only after the user typed and left the field, or stepped to a different text,
// never on SetValue, so Load does not emit Changed.
void OnEntryEdited(QAbstractSpinBox* entry, QObject* receiver, std::function<void()> done) {
  if (auto* whole = qobject_cast<TISpinEdit*>(entry))
    QObject::connect(whole, &TISpinEdit::ValueEdited, receiver, std::move(done));
  else
    QObject::connect(static_cast<TSSpinEdit*>(entry), &TSSpinEdit::ValueEdited, receiver, std::move(done));
}

// ---- the form --------------------------------------------------------------------------------

namespace {

// E.g. "Area" with "ha" gives "Area (ha)"; an empty unit leaves the label bare.
QString LabelText(const QString& label, const QString& unit) {
  return unit.isEmpty() ? label : label + " (" + unit + ")";
}

}  // namespace

TSettingsForm::TSettingsForm(QWidget* parent) : QWidget(parent), FColumn(new QVBoxLayout(this)) {
  FColumn->setContentsMargins(6, 6, 6, 6);
  // The trailing stretch keeps the groups packed at the top; AddGroup inserts before it.
  FColumn->addStretch(1);
}

void TSettingsForm::AddGroup(const QString& title) {
  auto* group = new QGroupBox(title, this);
  FRows = new QFormLayout(group);
  FRows->setLabelAlignment(Qt::AlignLeft);
  FRows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  // count() - 1 is the stretch's position, so each new group goes just above it and groups stay in
  // the order added.
  FColumn->insertWidget(FColumn->count() - 1, group);
}

void TSettingsForm::AddNote(const QString& text) {
  // Rows added before any AddGroup get an untitled group of their own.
  if (!FRows) AddGroup(QString());
  auto* note = new QLabel(text);
  note->setWordWrap(true);
  FRows->addRow(note);
}

void TSettingsForm::AddLabelled(const QString& label, QWidget* control) {
  if (!FRows) AddGroup(QString());
  if (label.isEmpty())
    FRows->addRow(control);
  else
    FRows->addRow(label, control);
}

// clicked fires only on the user's click, so a setChecked during Load does not report a change.
QCheckBox* TSettingsForm::AddCheck(const QString& name, const QString& text,
                                   std::pair<TGetter<bool>, TSetter<bool>> access) {
  auto* box = new QCheckBox(text);
  box->setObjectName(name);
  connect(box, &QCheckBox::clicked, this, &TSettingsForm::Changed);
  AddLabelled(QString(), box);
  FBindings.push_back({[box, get = access.first](const TEvsim& sim) {
                         const QSignalBlocker quiet(box);
                         box->setChecked(get(sim));
                       },
                       [box, set = access.second](TEvsim& sim) { set(sim, box->isChecked()); }});
  return box;
}

QAbstractSpinBox* TSettingsForm::AddInt(const QString& name, const QString& label, const QString& unit,
                                        TNumberRange range, std::pair<TGetter<int>, TSetter<int>> access) {
  // Forced to 0 so the range always makes a whole-number entry, whatever the caller passed.
  range.decimals = 0;
  QAbstractSpinBox* entry = MakeNumberEntry(range);
  entry->setObjectName(name);
  OnEntryEdited(entry, this, [this] { emit Changed(); });
  AddLabelled(LabelText(label, unit), entry);
  FBindings.push_back({[entry, get = access.first](const TEvsim& sim) { SetEntryValue(entry, get(sim)); },
                       [entry, set = access.second](TEvsim& sim) {
                         set(sim, static_cast<int>(std::lround(EntryValue(entry))));
                       }});
  return entry;
}

QAbstractSpinBox* TSettingsForm::AddFloat(const QString& name, const QString& label, const QString& unit,
                                          TNumberRange range, double scale,
                                          std::pair<TGetter<float>, TSetter<float>> access) {
  QAbstractSpinBox* entry = MakeNumberEntry(range);
  entry->setObjectName(name);
  OnEntryEdited(entry, this, [this] { emit Changed(); });
  AddLabelled(LabelText(label, unit), entry);
  // The held value as loaded, and what the entry showed for it.
  struct TLoaded {
    float held = 0.0f;
    double shown = 0.0;
  };
  // The shared record links this row's load and store, so store can tell whether the user changed
  // the value shown since the last Load.
  auto loaded = std::make_shared<TLoaded>();
  FBindings.push_back({[entry, loaded, scale, get = access.first](const TEvsim& sim) {
                         loaded->held = get(sim);
                         SetEntryValue(entry, loaded->held * scale);
                         // The value is read back after the entry clamped and rounded it, so it
                         // matches exactly what an untouched entry returns later.
                         loaded->shown = EntryValue(entry);
                       },
                       [entry, loaded, scale, set = access.second](TEvsim& sim) {
                         // E.g. held 0.123456 kg C/m2 with scale 10/0.45 shows as 2.74; untouched,
                         // the row stores 0.123456 back instead of 2.74 / 22.22 = 0.1233. Before
                         // any Load the record holds 0 for both values.
                         const double shown = EntryValue(entry);
                         set(sim, shown == loaded->shown ? loaded->held : static_cast<float>(shown / scale));
                       }});
  return entry;
}

QComboBox* TSettingsForm::AddChoice(const QString& name, const QString& label, const QStringList& items,
                                    int offset, std::pair<TGetter<int>, TSetter<int>> access) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  box->addItems(items);
  box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(box, &QComboBox::activated, this, &TSettingsForm::Changed);
  AddLabelled(label, box);
  FBindings.push_back({[box, offset, get = access.first](const TEvsim& sim) {
                         const QSignalBlocker quiet(box);
                         // The held value minus the offset gives the item position, e.g. offset 1
                         // and held 3 selects the third item.
                         box->setCurrentIndex(get(sim) - offset);
                       },
                       [box, offset, set = access.second](TEvsim& sim) {
                         // With no item selected, the simulation's value is left as it was.
                         if (box->currentIndex() >= 0) set(sim, box->currentIndex() + offset);
                       }});
  return box;
}

void TSettingsForm::AddDayMonth(const QString& name, const QString& label,
                                std::pair<TGetter<int>, TSetter<int>> day,
                                std::pair<TGetter<int>, TSetter<int>> month) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  // The two entries are limited separately to 1–31 and 1–12.
  QAbstractSpinBox* dy = MakeNumberEntry({1, 31, 1, 0});
  QAbstractSpinBox* mn = MakeNumberEntry({1, 12, 1, 0});
  dy->setObjectName(name + "_dy");
  mn->setObjectName(name + "_mn");
  dy->setMinimumWidth(60);
  mn->setMinimumWidth(60);
  line->addWidget(new QLabel(tr("day")));
  line->addWidget(dy);
  line->addWidget(new QLabel(tr("month")));
  line->addWidget(mn);
  line->addStretch(1);
  OnEntryEdited(dy, this, [this] { emit Changed(); });
  OnEntryEdited(mn, this, [this] { emit Changed(); });
  AddLabelled(label, row);
  FBindings.push_back({[dy, mn, getDy = day.first, getMn = month.first](const TEvsim& sim) {
                         SetEntryValue(dy, getDy(sim));
                         SetEntryValue(mn, getMn(sim));
                       },
                       [dy, mn, setDy = day.second, setMn = month.second](TEvsim& sim) {
                         // The day setter runs before the month setter.
                         setDy(sim, static_cast<int>(EntryValue(dy)));
                         setMn(sim, static_cast<int>(EntryValue(mn)));
                       }});
}

void TSettingsForm::AddRow(const QString& label, QWidget* control, std::function<void(const TEvsim&)> load,
                           std::function<void(TEvsim&)> store) {
  AddLabelled(label, control);
  FBindings.push_back({std::move(load), std::move(store)});
}

// Bindings run in the order their rows were added, so a later row sees what earlier rows wrote to
// the same record.
void TSettingsForm::Load(const TEvsim& sim) {
  for (const TBinding& b : FBindings) b.load(sim);
}

void TSettingsForm::Store(TEvsim& sim) const {
  for (const TBinding& b : FBindings) b.store(sim);
}

}  // namespace veldra::ui
