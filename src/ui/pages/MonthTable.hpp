#pragma once
// Twelve months of one kind of settings in a grid: a row per month, a column per setting.
// Number columns are shown in their own units (scale); tick columns are check boxes; text
// columns hold short codes. As with the settings form, a number the user did not change is
// stored back exactly as loaded.

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QTableWidget;

namespace veldra {
class TEvsim;
}

namespace veldra::ui {

class TMonthTable : public QWidget {
  Q_OBJECT

 public:
  enum class TColumnKind { Number, Tick, Text };
  // One column: how to read and write it for a month of the simulation.
  struct TColumn {
    QString heading;
    TColumnKind kind = TColumnKind::Number;
    double scale = 1.0;
    int decimals = 2;
    std::function<double(const TEvsim&, int month)> getNumber;
    std::function<void(TEvsim&, int month, double)> setNumber;
    std::function<QString(const TEvsim&, int month)> getText;  // Tick: "1" or "0"
    std::function<void(TEvsim&, int month, const QString&)> setText;
  };

  explicit TMonthTable(std::vector<TColumn> columns, QWidget* parent = nullptr);

  void Load(const TEvsim& sim);
  void Store(TEvsim& sim) const;
  QTableWidget* Table() const { return FTable; }
  // Gives every other month the settings of month (1..12).
  void CopyMonthToAll(int month);

 signals:
  void Changed();

 private:
  struct TLoadedCell {
    double held = 0.0;
    QString shown;
  };
  std::vector<TColumn> FColumns;
  QTableWidget* FTable;
  std::vector<std::array<TLoadedCell, 13>> FLoaded;  // [column][month]
};

// Month names as the tables show them.
QStringList MonthNames();

}  // namespace veldra::ui
