/*
 * Builds the Climate page as two tabs and moves data between its controls, the window's climate
 * source and the live simulation. The source controls write the user's choices into FSource, and
 * the load, open and read commands call the file readers, show their messages, and then redraw the
 * source labels and the graphs. Load fills the location form from a simulation and Store writes it
 * back; each edit goes straight to the live record through LocationEdited. RefreshGraphs draws six
 * graphs from the record's climate summary, or clears them all when the summary is not good.
 */
#include "ui/pages/ClimatePage.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "files/CellNames.hpp"
#include "graphs/EvGraph2.hpp"
#include "model/EvSim.hpp"
#include "ui/MessageBoxes.hpp"
#include "ui/pages/MonthTable.hpp"
#include "ui/pages/SettingsForm.hpp"

namespace veldra::ui {

namespace {

// The site the climate page's link opens.
const char* const kSiloWebSite = "https://www.longpaddock.qld.gov.au/silo/";

// Reads the whole parameter record from the simulation's climate and writes it back through
// SetParams; the location fields below are bound through this pair.
TRecordAccess<TClimateParams> ClimateRec() {
  return {[](const TEvsim& s) { return s.Climate().Params(); },
          [](TEvsim& s, const TClimateParams& v) { s.Climate().SetParams(v); }};
}

// Yields a lambda that returns a reference to one member of TClimateParams; for example,
// CLIMATE_FIELD(RainHours[0]) reaches the hours used while they are constant.
#define CLIMATE_FIELD(path) \
  [](TClimateParams & p) -> auto& { return p.path; }

// Columns of the summary's pcRain statistics that the monthly graphs draw, named for the mean and
// the 10th, 50th and 90th percentiles.
constexpr int kStatMean = 1, kStat10 = 4, kStat50 = 6, kStat90 = 8;

// The graphs are reused on every refresh, so each one is first reset to one common state. Callers
// then switch on what their own graph needs, such as year or month axes or a free Y origin.
void StartGraph(TEvGraph2& g, const QString& title, const QString& yLegend) {
  g.ClearData();
  g.SetTitle(title);
  g.SetYLegend(yLegend);
  g.SetXLegend(QString());
  g.SetDateGraph(false);
  g.SetMonthGraph(false);
  g.SetYearGraph(false);
  g.SetYZeroOrigin(true);
  g.SetShowKey(true);
  g.LimitPoints = false;
}

// Curves are numbered from 1, and each takes the default colour of its number and shows its key
// text.
void AddCurve(TEvGraph2& g, int c, const QString& key) {
  g.SetLineColor(c, TEvGraphCore::DefaultLineColor(c));
  g.SetKeyText(c, key);
  g.SetIncludeInKey(c, true);
}

}  // namespace

// For example, "/data/climate/archive/regions/north/stations/site.txt" (53 characters) has its
// second "/" at index 5, so it shows as "/data/.../site.txt". A name with fewer than two
// separators is returned whole.
QString ShortenedFileName(const QString& fileName) {
  if (fileName.size() < 46) return fileName;
  const QString sep = fileName.contains('\\') ? QStringLiteral("\\") : QStringLiteral("/");
  const int first = fileName.indexOf(sep);
  const int second = first < 0 ? -1 : fileName.indexOf(sep, first + 1);
  if (second < 0) return fileName;
  return fileName.left(second + 1) + "..." + fileName.mid(fileName.lastIndexOf(sep));
}

TClimatePage::TClimatePage(TVDFrmOptions& options, TClimateSource& source, TSimulationAccess simulation,
                           QWidget* parent)
    : TSimulationPage(parent), FOptions(options), FSource(source), FSimulation(std::move(simulation)) {
  // Two tabs: the data's source and the site, and the summary graphs.
  auto* content = new QWidget;
  // The source column comes first, then the location form; the trailing stretch keeps both at the
  // left of the scroll area.
  auto* columns = new QHBoxLayout(content);
  auto* left = new QVBoxLayout;
  columns->addLayout(left);
  BuildSource(left);

  // Location parameters of the site.
  FLocation = new TSettingsForm;
  const auto r = ClimateRec();
  FLocation->AddGroup(tr("Location"));
  FLocation->AddFloat("lat", tr("Latitude"), tr("degrees, south negative"), {-66.5, 66.5, 0.5, 2}, 1.0,
                      Field<float>(r, CLIMATE_FIELD(lat)));
  FLocation->AddFloat("elevation", tr("Elevation"), tr("m"), {-500, 6000, 10, 0}, 1.0,
                      Field<float>(r, CLIMATE_FIELD(elevation)));
  FLocation->AddFloat("tau", tr("Atmospheric diffusivity"), tr("clear-sky transmissivity"),
                      {0.1, 1.0, 0.01, 2}, 1.0, Field<float>(r, CLIMATE_FIELD(tau)));
  FLocation->AddFloat("Js_frac_clear", tr("Direct light on a clear day"), "%", {0, 100, 1, 1}, kShowPercent,
                      Field<float>(r, CLIMATE_FIELD(Js_frac_clear)));
  FLocation->AddFloat("Patm_sf", tr("Fall of air pressure with height"), tr("per 1000 m"), {0, 1, 0.01, 3},
                      1000.0, Field<float>(r, CLIMATE_FIELD(Patm_sf)));
  FLocation->AddGroup(tr("Rain"));
  // The check box is kept so it can switch the month grid on and off below.
  QCheckBox* fixedHours = FLocation->AddCheck("RainHoursFixed", tr("Constant for each month"),
                                              Field<bool>(r, CLIMATE_FIELD(RainHoursFixed)));
  // RainHours[0] holds the single value used while the hours are constant, and months 1 to 12 use
  // their own indices.
  FLocation->AddInt("RainHours0", tr("Hours of rain per rain day"), tr("h"), {1, 24, 1, 0},
                    Field<int>(r, CLIMATE_FIELD(RainHours[0])));
  // Hours by month, open while the hours are not constant.
  auto* byMonth = new QWidget;
  auto* monthGrid = new QGridLayout(byMonth);
  monthGrid->setContentsMargins(0, 0, 0, 0);
  // Index 0 is left empty so that hours[m] lines up with RainHours[m].
  std::array<QAbstractSpinBox*, 13> hours{};
  const QStringList months = MonthNames();
  for (int m = 1; m <= 12; ++m) {
    hours[m] = MakeNumberEntry({1, 24, 1, 0});
    hours[m]->setObjectName(QString("RainHours%1").arg(m));
    hours[m]->setMinimumWidth(60);
    // Labels go on even grid rows and entries on the row below. For example, month 8 has its label
    // at row 2 and its entry at row 3, both in column 1.
    monthGrid->addWidget(new QLabel(months[m - 1]), (m - 1) / 6 * 2, (m - 1) % 6);
    monthGrid->addWidget(hours[m], (m - 1) / 6 * 2 + 1, (m - 1) % 6);
    // Editing a month runs LocationEdited, whose Store also runs this row's store function below.
    OnEntryEdited(hours[m], this, [this] { LocationEdited(); });
  }
  FLocation->AddRow(
      tr("Hours by month"), byMonth,
      [hours, byMonth](const TEvsim& s) {
        for (int m = 1; m <= 12; ++m) SetEntryValue(hours[m], s.Climate().Params().RainHours[m]);
        byMonth->setEnabled(!s.Climate().Params().RainHoursFixed);
      },
      [hours](TEvsim& s) {
        // The whole record is copied and only months 1 to 12 are replaced, so RainHours[0] and the
        // other fields keep their values.
        TClimateParams p = s.Climate().Params();
        for (int m = 1; m <= 12; ++m) p.RainHours[m] = static_cast<int>(EntryValue(hours[m]));
        s.Climate().SetParams(p);
      });
  FLocation->AddGroup(tr("Evaporation"));
  FLocation->AddFloat("ga_0", tr("Aerodynamic conductance, still air"), tr("mm/s"), {0, 100, 0.5, 1}, 1000.0,
                      Field<float>(r, CLIMATE_FIELD(ga_0)));
  FLocation->AddFloat("ga_ref", tr("Aerodynamic conductance, wind 2 m/s"), tr("mm/s"), {0, 100, 0.5, 1},
                      1000.0, Field<float>(r, CLIMATE_FIELD(ga_ref)));
  FLocation->AddFloat("gcC3", tr("Canopy conductance, C3"), tr("mm/s"), {0, 100, 0.5, 1}, 1000.0,
                      Field<float>(r, CLIMATE_FIELD(gcC3)));
  FLocation->AddFloat("gcC4", tr("Canopy conductance, C4"), tr("mm/s"), {0, 100, 0.5, 1}, 1000.0,
                      Field<float>(r, CLIMATE_FIELD(gcC4)));
  FLocation->AddGroup(tr("Wind and CO2"));
  // toggled fires for loads as well as for clicks, so the grid follows the box either way.
  connect(fixedHours, &QCheckBox::toggled, byMonth, [byMonth](bool fixed) { byMonth->setEnabled(!fixed); });
  QCheckBox* wsConst =
      FLocation->AddCheck("WS_const", tr("Use constant wind speed"), Field<bool>(r, CLIMATE_FIELD(WS_const)));
  FLocation->AddFloat("WS_const_value", tr("Wind speed"), tr("m/s"), {0, 50, 0.5, 1}, 1.0,
                      Field<float>(r, CLIMATE_FIELD(WS_const_value)));
  QCheckBox* co2Const =
      FLocation->AddCheck("CO2_const", tr("Use constant CO2"), Field<bool>(r, CLIMATE_FIELD(CO2_const)));
  FLocation->AddFloat("CO2_const_value", tr("CO2"), tr("ppm"), {100, 2000, 10, 0}, 1.0,
                      Field<float>(r, CLIMATE_FIELD(CO2_const_value)));
  // Any edit in the form is applied to the live record at once.
  connect(FLocation, &TSettingsForm::Changed, this, &TClimatePage::LocationEdited);
  // Wind and CO2 from the sheet or not: the sheet must be read again.
  connect(wsConst, &QCheckBox::clicked, this, [this] {
    if (FSource.ExcelLoaded) SetReadPending(true);
  });
  connect(co2Const, &QCheckBox::clicked, this, [this] {
    if (FSource.ExcelLoaded) SetReadPending(true);
  });
  auto* middle = new QVBoxLayout;
  middle->addWidget(FLocation);
  middle->addStretch(1);
  columns->addLayout(middle);

  columns->addStretch(1);

  // The scroll area lets the tall form and the source column fit small windows.
  auto* area = new QScrollArea;
  area->setWidget(content);
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  auto* graphs = new QWidget;
  auto* graphGrid = new QGridLayout(graphs);
  BuildGraphs(graphGrid);
  auto* tabs = new QTabWidget;
  tabs->setObjectName("ClimateTabs");
  tabs->addTab(area, tr("Climate data and location"));
  tabs->addTab(graphs, tr("Climate summary"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tabs);
}

void TClimatePage::BuildSource(QVBoxLayout* column) {
  auto* sourceBox = new QGroupBox(tr("Climate data source"));
  auto* sourceRows = new QVBoxLayout(sourceBox);
  FUseSilo = new QRadioButton(tr("SILO daily file"));
  FUseSilo->setObjectName("UseSILO");
  FUseExcel = new QRadioButton(tr("Excel worksheet"));
  FUseExcel->setObjectName("UseExcel");
  // The group makes the two radios exclusive. They react to clicked, which Qt emits only for user
  // actions, so the setChecked calls in ShowSourceState neither change FSource nor emit Changed.
  auto* group = new QButtonGroup(this);
  group->addButton(FUseSilo);
  group->addButton(FUseExcel);
  sourceRows->addWidget(FUseSilo);
  sourceRows->addWidget(FUseExcel);
  connect(FUseSilo, &QRadioButton::clicked, this, [this] {
    FSource.SourceIsSilo = true;
    emit Changed();
  });
  connect(FUseExcel, &QRadioButton::clicked, this, [this] {
    FSource.SourceIsSilo = false;
    emit Changed();
  });
  column->addWidget(sourceBox);

  auto* silo = new QGroupBox(tr("SILO (standard including FAO56 reference evapotranspiration)"));
  auto* siloRows = new QVBoxLayout(silo);
  auto* load = new QPushButton(tr("Load"));
  load->setObjectName("LoadSILO");
  FSiloFile = new QLabel;
  FSiloFile->setObjectName("SiloFileName");
  auto* link =
      new QLabel(QString("<a href=\"%1\">%2</a>").arg(kSiloWebSite, tr("Click here for SILO web site")));
  link->setObjectName("SiloLink");
  link->setTextInteractionFlags(Qt::TextBrowserInteraction);
  // The link opens in the system's browser.
  connect(link, &QLabel::linkActivated, this,
          [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
  auto* siloLine = new QHBoxLayout;
  siloLine->addWidget(load);
  siloLine->addWidget(FSiloFile, 1);
  siloRows->addLayout(siloLine);
  siloRows->addWidget(link);
  connect(load, &QPushButton::clicked, this, [this] { LoadSilo(); });
  column->addWidget(silo);

  auto* excel = new QGroupBox(tr("Excel workbook"));
  auto* excelRows = new QFormLayout(excel);
  auto* open = new QPushButton(tr("Open"));
  open->setObjectName("OpenExcel");
  FExcelFile = new QLabel;
  FExcelFile->setObjectName("ExcelFileName");
  auto* openLine = new QHBoxLayout;
  openLine->addWidget(open);
  openLine->addWidget(FExcelFile, 1);
  excelRows->addRow(openLine);
  connect(open, &QPushButton::clicked, this, [this] { OpenExcel(); });
  FWorksheet = new QLineEdit;
  FWorksheet->setObjectName("Worksheet");
  // Worksheet names are limited to letters, digits, spaces and dots.
  FWorksheet->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9 .]*"), FWorksheet));
  excelRows->addRow(tr("Worksheet"), FWorksheet);
  // The sheet settings listen to textEdited, activated and clicked, which only user actions emit,
  // so Load filling them does not mark the sheet to be read again.
  connect(FWorksheet, &QLineEdit::textEdited, this, &TClimatePage::ExcelSettingsEdited);
  QStringList columnNames;
  // Each combo lists the column names from 1 to kColumnNameCount, so combo index i stands for
  // column i + 1.
  for (int c = 1; c <= kColumnNameCount; ++c) columnNames << QString::fromStdString(ColumnName(c));
  const QString labels[] = {tr("Date"),
                            tr("Rain (mm/d)"),
                            tr("Min temperature (°C)"),
                            tr("Max temperature (°C)"),
                            tr("Solar radiation (MJ/m²/d)"),
                            tr("Vapour pressure"),
                            tr("Wind speed (m/s)"),
                            tr("CO2 (ppm)")};
  // labels, names and FColumns share one order, which is also the order of cols in Load and
  // StoreExcelSettings.
  const char* names[] = {"col_dt", "col_rain", "col_Tmn", "col_Tmx", "col_RS", "col_VP", "col_WS", "col_CO2"};
  for (int i = 0; i < 8; ++i) {
    FColumns[i] = new QComboBox;
    FColumns[i]->setObjectName(names[i]);
    FColumns[i]->addItems(columnNames);
    FColumns[i]->setMaxVisibleItems(20);
    excelRows->addRow(labels[i], FColumns[i]);
    connect(FColumns[i], &QComboBox::activated, this, &TClimatePage::ExcelSettingsEdited);
  }
  FVPUnits = new QComboBox;
  FVPUnits->setObjectName("vp_kPa");
  // Index 1 means kPa, matching vp_kPa.
  FVPUnits->addItems({tr("hPa"), tr("kPa")});
  excelRows->addRow(tr("Vapour pressure in"), FVPUnits);
  connect(FVPUnits, &QComboBox::activated, this, &TClimatePage::ExcelSettingsEdited);
  FAutoRead = new QCheckBox(tr("Automatically read when opening"));
  FAutoRead->setObjectName("AutoRead");
  excelRows->addRow(FAutoRead);
  connect(FAutoRead, &QCheckBox::clicked, this, &TClimatePage::ExcelSettingsEdited);
  FRead = new QPushButton(tr("Read"));
  FRead->setObjectName("ReadExcel");
  auto* saveDefault = new QPushButton(tr("Save as default"));
  saveDefault->setObjectName("SaveExcelDefault");
  auto* readLine = new QHBoxLayout;
  readLine->addWidget(FRead);
  readLine->addWidget(saveDefault);
  readLine->addStretch(1);
  excelRows->addRow(readLine);
  excelRows->addRow(
      new QLabel(tr("Use the 'Read data' button if you make changes to the file while it is open.")));
  connect(FRead, &QPushButton::clicked, this, [this] { ReadExcel(); });
  // The form is stored first, so the default saved is what the form shows.
  connect(saveDefault, &QPushButton::clicked, this, [this] {
    StoreExcelSettings();
    FOptions.ClimateFileConfig.Params = FSource.ExcelParams;
    FOptions.SaveClimateFileConfig();
  });
  column->addWidget(excel);
  column->addStretch(1);
}

void TClimatePage::BuildGraphs(QGridLayout* grid) {
  // The six graphs fill two rows of three; for example, graph 4 goes to row 1, column 1. Object
  // names count from 1.
  for (int i = 0; i < static_cast<int>(FGraphs.size()); ++i) {
    FGraphs[i] = new TEvGraph2;
    FGraphs[i]->setObjectName(QString("ClimateGraph%1").arg(i + 1));
    FGraphs[i]->setMinimumSize(300, 240);
    grid->addWidget(FGraphs[i], i / 3, i % 3);
  }
}

// ---- loading and storing ------------------------------------------------------------------------

void TClimatePage::Load(const TEvsim& sim) {
  FLocation->Load(sim);
  const TClimateFileParamsExcel& x = FSource.ExcelParams;
  FWorksheet->setText(QString::fromStdString(x.ClimateWS));
  const int cols[] = {x.col_dt, x.col_rain, x.col_Tmn, x.col_Tmx, x.col_RS, x.col_VP, x.col_WS, x.col_CO2};
  // Stored column numbers are 1-based and clamped into the list. For example, column 3 selects
  // index 2, and a stored 0 selects the first entry.
  for (int i = 0; i < 8; ++i) FColumns[i]->setCurrentIndex(std::clamp(cols[i], 1, kColumnNameCount) - 1);
  FVPUnits->setCurrentIndex(x.vp_kPa ? 1 : 0);
  FAutoRead->setChecked(x.AutoRead);
  ShowSourceState();
  RefreshGraphs();
}

void TClimatePage::Store(TEvsim& sim) const {
  // The record is copied before the form writes, so a change can be detected afterwards.
  const TClimateParams before = sim.Climate().Params();
  FLocation->Store(sim);
  // New parameters derive the record's daily values and summary again when it holds weather.
  if (!(sim.Climate().Params() == before) && sim.Climate().ClimateSet()) {
    sim.Climate().Init();
    sim.Climate().CalcSummary();
  }
}

void TClimatePage::LocationEdited() {
  // The form is written into the live simulation, not into a copy.
  Store(FSimulation());
  RefreshGraphs();
  emit Changed();
}

bool TClimatePage::ClimatePresent() const {
  // ?: binds more loosely than &&, so an Excel source counts only once it has been both opened and
  // read.
  return FSource.SourceIsSilo ? FSource.SiloLoaded : FSource.ExcelLoaded && FSource.ExcelRead;
}

// ---- the climate source -------------------------------------------------------------------------

void TClimatePage::ShowMessages(const std::vector<TUserMessage>& messages) {
  // Each message gets its own box; errors show as error boxes and everything else as information.
  for (const TUserMessage& m : messages)
    ShowMessage(this, m.Text, m.Kind == TMessageKind::Error ? TBoxKind::Error : TBoxKind::Information);
}

void TClimatePage::ShowSourceState() {
  FUseSilo->setChecked(FSource.SourceIsSilo);
  FUseExcel->setChecked(!FSource.SourceIsSilo);
  // A file name shows only while its file is loaded, but the tooltip always holds the full name.
  FSiloFile->setText(FSource.SiloLoaded ? ShortenedFileName(QString::fromStdString(FSource.SiloFileName))
                                        : QString());
  FSiloFile->setToolTip(QString::fromStdString(FSource.SiloFileName));
  FExcelFile->setText(FSource.ExcelLoaded ? ShortenedFileName(QString::fromStdString(FSource.ExcelFileName))
                                          : QString());
  FExcelFile->setToolTip(QString::fromStdString(FSource.ExcelFileName));
  // An opened sheet that has not been read asks for the Read button.
  SetReadPending(FSource.ExcelLoaded && !FSource.ExcelRead);
}

bool TClimatePage::LoadSilo(const QString& fileName) {
  QString file = fileName;
  if (file.isEmpty()) {
    file = QFileDialog::getOpenFileName(this, tr("Load"), QString::fromStdString(FOptions.CurrentClimateDir),
                                        tr("SILO (standard inc FAO56...) (*.txt)"));
    // A cancelled dialog returns false before any state changes.
    if (file.isEmpty()) return false;
    // The folder is kept with a trailing "/" for the next dialog.
    FOptions.CurrentClimateDir = QFileInfo(file).absolutePath().toStdString() + "/";
  }
  TEvsim& sim = FSimulation();
  TClimateParams params = sim.Climate().Params();
  params.WS_const = true;  // SILO files carry neither wind nor CO2
  params.CO2_const = true;
  sim.Climate().SetParams(params);
  std::vector<TUserMessage> messages;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = LoadSILOClimate(sim.Climate(), FSource, file.toStdString(), std::string(), messages);
  // The cursor is restored before the messages show, so no wait cursor stays over the message
  // boxes.
  QApplication::restoreOverrideCursor();
  ShowMessages(messages);
  FLocation->Load(sim);  // latitude and elevation come from the file
  ShowSourceState();
  RefreshGraphs();
  // Labels and graphs are refreshed whatever the result, but Changed is emitted only for a
  // successful load.
  if (ok) emit Changed();
  return ok;
}

bool TClimatePage::OpenExcel(const QString& fileName) {
  QString file = fileName;
  if (file.isEmpty()) {
    file = QFileDialog::getOpenFileName(this, tr("Open"), QString::fromStdString(FOptions.CurrentClimateDir),
                                        tr("Excel files (*.xl*)"));
    if (file.isEmpty()) return false;
    FOptions.CurrentClimateDir = QFileInfo(file).absolutePath().toStdString() + "/";
  }
  // The form's mapping is put into FSource before the workbook is opened.
  StoreExcelSettings();
  std::vector<TUserMessage> messages;
  const bool ok = OpenExcelClimate(FSource, file.toStdString(), std::string(), messages);
  ShowMessages(messages);
  ShowSourceState();
  if (ok) {
    emit Changed();
    // With AutoRead on, the result is that of reading the sheet.
    if (FSource.ExcelParams.AutoRead) return ReadExcel();
  }
  return ok;
}

bool TClimatePage::ReadExcel() {
  StoreExcelSettings();
  std::vector<TUserMessage> messages;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ReadExcelClimateData(FSimulation().Climate(), FSource, messages);
  QApplication::restoreOverrideCursor();
  ShowMessages(messages);
  SetReadPending(!ok && !FSource.ExcelRead);
  ShowSourceState();
  RefreshGraphs();
  // Changed is emitted even when reading fails, since the source flags may have changed.
  emit Changed();
  return ok;
}

void TClimatePage::StoreExcelSettings() {
  TClimateFileParamsExcel& x = FSource.ExcelParams;
  x.ClimateWS = FWorksheet->text().toStdString();
  int* cols[] = {&x.col_dt, &x.col_rain, &x.col_Tmn, &x.col_Tmx, &x.col_RS, &x.col_VP, &x.col_WS, &x.col_CO2};
  // This is the inverse of Load: combo index 2 is stored as column 3.
  for (int i = 0; i < 8; ++i) *cols[i] = FColumns[i]->currentIndex() + 1;
  x.vp_kPa = FVPUnits->currentIndex() == 1;
  x.AutoRead = FAutoRead->isChecked();
}

void TClimatePage::ExcelSettingsEdited() {
  StoreExcelSettings();
  // Edits made before a workbook is open leave the Read button alone, since there is nothing to
  // read yet.
  if (FSource.ExcelLoaded) SetReadPending(true);
  emit Changed();
}

void TClimatePage::SetReadPending(bool pending) {
  FReadPending = pending;
  // A pending read shows the button in bold red.
  FRead->setStyleSheet(pending ? "color: red; font-weight: bold" : QString());
}

// ---- summary graphs -----------------------------------------------------------------------------

void TClimatePage::RefreshGraphs() {
  const TClimate& climate = FSimulation().Climate();
  const TClimateSummary& s = climate.Summary();
  // Without a good summary, all six graphs are cleared and nothing is drawn.
  if (!s.GoodSummary) {
    for (TEvGraph2* g : FGraphs) g->Clear();
    return;
  }
  const TClimateDates& dates = climate.Dates();

  TEvGraph2& annual = *FGraphs[0];
  StartGraph(annual, tr("Annual rain"), tr("mm"));
  annual.SetGraphType(TGraphType::Bar);
  annual.SetYearGraph(true);
  annual.SetShowKey(false);
  AddCurve(annual, 1, tr("Rain"));
  int n = 0;
  // One bar per year. yrRain is indexed from kSummaryFirstYear, so a year two past it reads index
  // 2. The loop also stops once the point count passes kGrMaxPoint.
  for (int yr = dates.yr_start; yr <= dates.yr_end && n <= kGrMaxPoint; ++yr, ++n) {
    annual.x[1][n] = static_cast<float>(yr);
    annual.y[1][n] = s.yrRain[yr - kSummaryFirstYear];
  }
  annual.SetNoCurves(1);
  // SetNoPts takes the index of the last point, which is why 12 months give 11 below.
  annual.SetNoPts(n - 1);

  TEvGraph2& monthly = *FGraphs[1];
  StartGraph(monthly, tr("Monthly rain"), tr("mm"));
  monthly.SetGraphType(TGraphType::Line);
  monthly.SetMonthGraph(true);
  // The curves are drawn in the order 90th percentile, median, mean, 10th percentile, so they are
  // numbered 1 to 4.
  const std::pair<int, QString> stats[] = {{kStat90, tr("90th percentile")},
                                           {kStat50, tr("Median")},
                                           {kStatMean, tr("Mean")},
                                           {kStat10, tr("10th percentile")}};
  for (int c = 1; c <= 4; ++c) {
    AddCurve(monthly, c, stats[c - 1].second);
    for (int m = 1; m <= 12; ++m) {
      monthly.x[c][m - 1] = static_cast<float>(m);
      monthly.y[c][m - 1] = s.pcRain[m][stats[c - 1].first];
    }
  }
  monthly.SetNoCurves(4);
  monthly.SetNoPts(11);

  // The day arrays are indexed from 1 to 365 and plotted as points 0 to 364, with one curve per
  // pair in the given order, each multiplied by scale.
  auto daily = [](TEvGraph2& g, const std::vector<std::pair<const TClimateSummary::Days*, QString>>& curves,
                  float scale) {
    int c = 0;
    for (const auto& [days, key] : curves) {
      AddCurve(g, ++c, key);
      for (int d = 1; d <= 365; ++d) {
        g.x[c][d - 1] = static_cast<float>(d);
        g.y[c][d - 1] = (*days)[d] * scale;
      }
    }
    g.SetNoCurves(c);
    g.SetNoPts(364);
  };
  TEvGraph2& temps = *FGraphs[2];
  StartGraph(temps, tr("Temperature"), tr("°C"));
  // Temperatures can fall below zero, so the Y axis is not tied to zero.
  temps.SetYZeroOrigin(false);
  temps.SetXLegend(tr("Day of year"));
  daily(temps,
        {{&s.mxTmx, tr("Highest max")},
         {&s.avTmx, tr("Mean max")},
         {&s.avTmn, tr("Mean min")},
         {&s.mnTmn, tr("Lowest min")}},
        1.0f);

  TEvGraph2& water = *FGraphs[3];
  StartGraph(water, tr("Monthly rain and evaporation"), tr("mm"));
  water.SetMonthGraph(true);
  AddCurve(water, 1, tr("Mean rain"));
  AddCurve(water, 2, tr("Mean FAO56 ET"));
  for (int m = 1; m <= 12; ++m) {
    // Rain and reference evaporation share month positions, so the two curves line up by month.
    water.x[1][m - 1] = water.x[2][m - 1] = static_cast<float>(m);
    water.y[1][m - 1] = s.pcRain[m][kStatMean];
    water.y[2][m - 1] = s.mn_avFAO56[m];
  }
  water.SetNoCurves(2);
  water.SetNoPts(11);

  TEvGraph2& radiation = *FGraphs[4];
  StartGraph(radiation, tr("Solar radiation"), tr("MJ/m²/d"));
  radiation.SetXLegend(tr("Day of year"));
  // The 1e-6 factor plots the summary's radiation in the MJ/m²/d of the legend.
  daily(radiation, {{&s.avRSmx, tr("Highest")}, {&s.avRSmean, tr("Mean")}, {&s.avRSmn, tr("Lowest")}}, 1e-6f);

  TEvGraph2& transp = *FGraphs[5];
  StartGraph(transp, tr("Potential evaporation"), tr("mm/d"));
  transp.SetXLegend(tr("Day of year"));
  daily(transp,
        {{&s.avFAO56, tr("FAO56 ET")}, {&s.avTranspC3, tr("Transp. C3")}, {&s.avTranspC4, tr("Transp. C4")}},
        1.0f);

  // Each graph is drawn only after all of its data and settings are in place.
  for (TEvGraph2* g : FGraphs) g->DrawGraph(0);
}

}  // namespace veldra::ui
