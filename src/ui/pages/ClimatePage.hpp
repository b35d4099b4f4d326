#pragma once
// The Climate page: where the simulation's climate comes from (a SILO daily file, or an Excel
// worksheet whose columns the user maps and then reads), the site's location parameters, and
// graphs of the climate summary (rain by year and by month, rain against evaporation by month,
// and temperature, radiation and potential evaporation through the year).
//
// The climate source and its flags live in the window's TClimateSource, which the run checks;
// the page loads files into the climate record of the simulation it is given access to.
// A change of a location parameter takes effect at once: the record derives its daily values
// and summary again.

#include <QString>
#include <array>
#include <string>

#include "files/ClimateSource.hpp"
#include "files/VDFrmOptions.hpp"
#include "ui/pages/PaddocksPage.hpp"
#include "ui/pages/SimulationPage.hpp"

class QAbstractSpinBox;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace veldra {
class TEvGraph2;
}

namespace veldra::ui {

class TSettingsForm;

class TClimatePage : public TSimulationPage {
  Q_OBJECT

 public:
  // options: the climate folder and the default Excel mapping; source: the window's climate
  // source. Both must outlive the page.
  TClimatePage(TVDFrmOptions& options, TClimateSource& source, TSimulationAccess simulation,
               QWidget* parent = nullptr);

  void Load(const TEvsim& sim) override;
  void Store(TEvsim& sim) const override;

  // The climate source and its flags (SILO loaded, Excel loaded, Excel read, source in use).
  const TClimateSource& Source() const { return FSource; }
  // Whether the climate record holds data of the source in use.
  bool ClimatePresent() const;

  // The source's commands, as the buttons run them; a file name of "" asks the user for one.
  bool LoadSilo(const QString& fileName = {});
  bool OpenExcel(const QString& fileName = {});
  bool ReadExcel();
  // Whether the "Read" button asks to be pressed (the sheet's settings changed since reading).
  bool ReadPending() const { return FReadPending; }

  // Draws the summary graphs from the simulation's climate record.
  void RefreshGraphs();

 private:
  void BuildSource(QVBoxLayout* column);
  void BuildGraphs(QGridLayout* grid);
  void ShowMessages(const std::vector<TUserMessage>& messages);
  void ShowSourceState();
  void ExcelSettingsEdited();
  void SetReadPending(bool pending);
  void StoreExcelSettings();
  // Applies the location form to the live climate record.
  void LocationEdited();

  TVDFrmOptions& FOptions;
  TClimateSource& FSource;
  TSimulationAccess FSimulation;
  bool FReadPending = false;

  QRadioButton* FUseSilo = nullptr;
  QRadioButton* FUseExcel = nullptr;
  QLabel* FSiloFile = nullptr;
  QLabel* FExcelFile = nullptr;
  QLineEdit* FWorksheet = nullptr;
  std::array<QComboBox*, 8> FColumns{};  // date, rain, Tmn, Tmx, RS, VP, WS, CO2
  QComboBox* FVPUnits = nullptr;
  QCheckBox* FAutoRead = nullptr;
  QPushButton* FRead = nullptr;
  TSettingsForm* FLocation = nullptr;
  std::array<TEvGraph2*, 6> FGraphs{};
};

// A file name as the page shows it: whole when shorter than 46 characters, else the start up
// to the second folder separator, "...", and the file's own name.
QString ShortenedFileName(const QString& fileName);

}  // namespace veldra::ui
