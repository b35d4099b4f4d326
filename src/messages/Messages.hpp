#pragma once
// Every user-visible message, word for word, in one place. The desktop program shows them in
// message boxes and the command-line program prints them to standard error. Header-only, so any
// layer may use it; each layer keeps its texts in a section of its own below.

#include <string_view>

namespace veldra::msg {

// ---- Climate files

// A climate file could not be read (any failure of the SILO reader).
inline constexpr std::string_view kClimateFileProblem = "There is a problem with the climate file";
// A climate file named by the user does not exist; the file name follows on the next line.
inline constexpr std::string_view kUnableToLocateFile = "Unable to locate the file:";

// What was wrong with a SILO file, shown after kClimateFileProblem to help the user mend it.
inline constexpr std::string_view kSiloCannotOpen = "the file cannot be opened";
inline constexpr std::string_view kSiloUnreadable = "the file could not be read to the end";
inline constexpr std::string_view kSiloTooShort = "the file has fewer than 15 lines";
inline constexpr std::string_view kSiloLineTooLong = "the line is too long";
inline constexpr std::string_view kSiloNoLatitude =
    "no southern latitude (a number with a \"-\", after \"Lat:\")";
inline constexpr std::string_view kSiloNoElevation = "no elevation (whole metres and \"m\", after a \":\")";
inline constexpr std::string_view kSiloNoData = "no data line dated 1 January 1901 to 31 December 2099";
inline constexpr std::string_view kSiloBadDate = "the line does not start with a calendar date YYYYMMDD";
inline constexpr std::string_view kSiloDateSequence =
    "the date does not follow the previous line's date by one day (missing, repeated or out of order)";
inline constexpr std::string_view kSiloBadValue =
    "a value is missing or is not a number (T.Max, T.Min, Rain, Radn and VP are fields 4, 6, 8, 12 and 14)";
inline constexpr std::string_view kSiloBlankLine = "a blank line inside the data";

// The climate record takes at most 54,900 days and the climate summary stops at 2099; a SILO
// file with more is read up to that limit and the rest is left out.
inline constexpr std::string_view kRecordCutFull = "The climate record holds at most 54,900 days: data from ";
inline constexpr std::string_view kRecordCutAfter2099 = "Dates after 2099 are ignored: data from ";
inline constexpr std::string_view kRecordCutTail = " on were not read.";

// ---- Graphs

// A date on a date axis could not be computed (data outside the calendar); drawing goes on.
inline constexpr std::string_view kGraphError = "Graph error";
// A new graph's title, axis legends and the start of each curve's key text (followed by the
// curve number).
inline constexpr std::string_view kGraphDefaultTitle = "EvGraph";
inline constexpr std::string_view kGraphDefaultXLegend = "X axis";
inline constexpr std::string_view kGraphDefaultYLegend = "Y axis";
inline constexpr std::string_view kGraphDefaultKeyText = "Line ";
// ---- Running a simulation

// The saved paddock initial conditions in use are not in the library; the set's name follows.
inline constexpr std::string_view kCantFindInitFile = "Can't find the initialisation file: \n\r\n\r";
// A parameter-set file could not be read; its name follows.
inline constexpr std::string_view kErrorOpeningFile = "Error opening file: \n\r\n\r";

// The checks before a run, in the order they are made.
inline constexpr std::string_view kTwoPaddocks =
    "You must implement at least two paddocks for a multiple paddock simulation...";
inline constexpr std::string_view kSoilCNForGrazing =
    "You must implement soil C and N for a grazing simulation...";
inline constexpr std::string_view kOpenClimateFile = "Please open a climate data file";
inline constexpr std::string_view kSiloClimateProblem = "There is a problem with the SILO climate file";
inline constexpr std::string_view kReadExcelClimate = "Please click 'Read' to read the Excel climate data";
inline constexpr std::string_view kRotationPhase =
    "You must implement at least one management phase for a multiple paddock grazing simulation";
// Followed by the first complete climate year, kInvalidDatesTo and the last complete year.
inline constexpr std::string_view kInvalidDates = "Invalid dates.  Climate data are from ";
inline constexpr std::string_view kInvalidDatesTo = " to ";
inline constexpr std::string_view kEndBeforeStart = "Invalid dates.  The simulation ends before it starts";

// The result store could not get the memory for the run.
inline constexpr std::string_view kInsufficientMemory =
    "Insufficient memory - try running with less paddocks";
inline constexpr std::string_view kSimulationStopped = "Simulation stopped";
// ---- Parameter-set files, program options and the user library

// A parameter set or simulation could not be written.
inline constexpr std::string_view kErrorSavingFile = "Error saving file";
// A parameter-set file of the kind could not be opened or read.
inline constexpr std::string_view kErrorOpeningPlantFile = "Error opening Plant file";
inline constexpr std::string_view kErrorOpeningWaterFile = "Error opening Water file";
inline constexpr std::string_view kErrorOpeningNutrientFile = "Error opening Nutrient file";
inline constexpr std::string_view kErrorOpeningAnimalFile = "Error opening Animal file";
inline constexpr std::string_view kErrorOpeningPdkFile = "Error opening Paddock initial conditions file";
// The per-user library folder could not be created.
inline constexpr std::string_view kUnableToAccessRoamingDir = "Unable to access local roaming directory";

// Why an XML file did not load, shown after the message of its kind.
inline constexpr std::string_view kXmlCannotOpen = "the file cannot be opened";
inline constexpr std::string_view kXmlTooLarge = "the file is larger than any file the program writes";
inline constexpr std::string_view kXmlMalformed = "the file is not well-formed XML";
inline constexpr std::string_view kXmlTooDeep =
    "the file nests elements deeper than any file the program writes";
inline constexpr std::string_view kXmlNoModule = "the file holds no element ";
inline constexpr std::string_view kXmlMissingPart =
    "a required part of the parameter set is missing, or it names a type this program does not have";
// A value element's text does not convert: the element's name and text follow.
inline constexpr std::string_view kXmlBadNumber = "not a number: ";
inline constexpr std::string_view kXmlBadInteger = "not a whole number: ";
inline constexpr std::string_view kXmlBadDate = "not a day/month/year date: ";
// A list whose count is stored beside it holds fewer values than the count, or the count is
// negative: the element's name and the numbers follow.
inline constexpr std::string_view kXmlShortList = "the list holds fewer values than its count: ";
inline constexpr std::string_view kXmlNegativeCount = "a count of values must not be negative: ";
// A simulation file names a paddock or a management option this program does not have.
inline constexpr std::string_view kXmlBadPaddockNo = "not a paddock number (1 to 30): ";
inline constexpr std::string_view kXmlBadManOption = "not a management option (0 to 4): ";

// ---- Simulation files

// A simulation file could not be opened; its name and why follow.
inline constexpr std::string_view kProblemWithFile = "There is a problem with file:\n\r\n\r";
// Why: the document is not a simulation.
inline constexpr std::string_view kNotASimulationFile =
    "the file holds no simulation (no element \"Evsim\" in the document element)";
// A file of another edition: "This is a simulation file for " + its program + kAnimalNotRead.
inline constexpr std::string_view kSimFileFor = "This is a simulation file for ";
inline constexpr std::string_view kAnimalNotRead = ".\n\rAnimal selection will not be read.";
// Embedded sets added to the user's library on opening: the heading (one set, several sets),
// then per kind its heading and one line per set.
inline constexpr std::string_view kModuleImported = "The following module has been imported:\n\r\n\r";
inline constexpr std::string_view kModulesImported = "The following modules have been imported:\n\r\n\r";
inline constexpr std::string_view kModuleImportedRenamed =
    "The following module has been imported and renamed to avoid parameter set conflict:\n\r\n\r";
inline constexpr std::string_view kModulesImportedRenamed =
    "The following modules have been imported and renamed to avoid parameter set conflict:\n\r\n\r";
inline constexpr std::string_view kImportHeadingPlant = "Plant:";
inline constexpr std::string_view kImportHeadingWater = "Water:";
inline constexpr std::string_view kImportHeadingSoil = "Soil:";
inline constexpr std::string_view kImportHeadingStock = "Stock:";
// An embedded set could not be written to the library (the simulation keeps it); why follows.
inline constexpr std::string_view kImportFailed = "A parameter set could not be added to your library: ";
// Parts of a simulation file that could not be read, so the defaults stand in for them.
inline constexpr std::string_view kSimSettingsNotRead =
    "The simulation settings in the file have no header (\"Properties\") and were not read: the "
    "default settings are used.";
inline constexpr std::string_view kPaddockNotRead = "Paddock ";
inline constexpr std::string_view kPaddockNotReadTail =
    " could not be read (a part is missing or names a parameter set this program does not have): "
    "it has the default set-up.";
inline constexpr std::string_view kAnimalSetNotRead =
    "The animal type could not be read (a part is missing or it names a type this program does not "
    "have): the current animal type is kept.";
// Saving: user-defined sets in use whose library file is missing or unreadable were written from
// the simulation's own copy; one line per set follows.
inline constexpr std::string_view kSavedOwnCopy =
    "These parameter sets are not in your library (or their library file could not be read), so "
    "the simulation's own copy of each was saved in the file:\n\r\n\r";

// ---- The command-line program

// "veldra run --csv": the folder or a file could not be written; why follows.
inline constexpr std::string_view kCsvNotWritten = "The CSV files were not written: ";
// Ctrl+C while the results were being written: the files written so far are whole.
inline constexpr std::string_view kOutputStopped =
    "Output stopped: the files written before Ctrl+C are complete, the others were not written.";

// "veldra run --save": the simulation as it ran was saved; the file name follows.
inline constexpr std::string_view kSimulationSaved = "Simulation saved: ";

// "veldra run --graphs": what was asked for is not there; the number or name follows (and, for
// a layout, kLayoutsAre and the names of the layouts there are).
inline constexpr std::string_view kNoSuchGraph = "There is no result graph numbered ";
inline constexpr std::string_view kNoSuchLayout = "There is no summary layout named ";
inline constexpr std::string_view kLayoutsAre = "; the layouts are ";
// The folder or a graph file could not be written; the file or why follows.
inline constexpr std::string_view kGraphsNotWritten = "The graphs were not written: ";

// "veldra params export": no built-in or user set of the kind has the name given.
inline constexpr std::string_view kParamsUnknownSet = "No parameter set of that name: ";
// ---- Workbooks (reading .xlsx files)

// Why a workbook or a range of it could not be read; the part, sheet or range at fault follows.
inline constexpr std::string_view kWorkbookCannotOpen = "The file cannot be opened.";
inline constexpr std::string_view kWorkbookNotAWorkbook = "The file is not an Excel workbook (.xlsx).";
inline constexpr std::string_view kWorkbookOldFormat =
    "The file is an older Excel workbook (.xls) or is protected with a password: save it from the "
    "spreadsheet program as an Excel workbook (.xlsx) without a password.";
inline constexpr std::string_view kWorkbookDamaged = "The workbook is damaged and cannot be read:";
inline constexpr std::string_view kWorkbookTooLarge = "The workbook holds more than can be read at once:";
inline constexpr std::string_view kWorkbookBadRange = "The cell range is not valid:";
// A workbook the program should open could not be opened; the file name follows.
inline constexpr std::string_view kUnableToOpen = "Unable to open: ";

// ---- Excel climate files

// No worksheet of the mapped name (result 2); the name follows, then the hint on its own line.
inline constexpr std::string_view kCantFindWorksheet = "Can't find Worksheet:  ";
inline constexpr std::string_view kCantFindWorksheetHint =
    "Make sure that the file has been opened from this program and that the Worksheet is specified "
    "correctly";
// Shown after the hint: the worksheets the workbook does have, separated by ", ".
inline constexpr std::string_view kWorkbookSheetsAre = "The workbook's worksheets are: ";
// No run of dates found (result 3): the three paragraphs of the message.
inline constexpr std::string_view kExcelClimateProblem = "There is a problem with the Excel climate file.";
inline constexpr std::string_view kExcelClimateTenYears =
    "It must have at least 10 years of continuous data.";
inline constexpr std::string_view kExcelClimateBefore1901 = "Dates prior to 1901 are ignored.";

// What was wrong, shown after kExcelClimateProblem with the cell at fault.
inline constexpr std::string_view kExcelNoStartDate =
    "no date in 1901 or later in rows 1 to 1000 of the date column";
inline constexpr std::string_view kExcelTooFewDates = "the dates must cover at least two days";
inline constexpr std::string_view kExcelDateSequence =
    "the date does not follow the date above it by one day (missing, repeated or out of order)";
inline constexpr std::string_view kExcelBadColumn = "a column of the mapping is not between A and ZZ";
inline constexpr std::string_view kExcelEmptyValue = "the cell is empty";
inline constexpr std::string_view kExcelNotANumber = "the cell does not hold a number";
inline constexpr std::string_view kExcelUnreadable = "the worksheet could not be read";

// An Excel worksheet is read for at most 150 years from its first date.
inline constexpr std::string_view kRecordCut150Years =
    "The climate record holds at most 150 years: data from ";

// ---- Batch runs ("veldra batch")

// The plan as a whole cannot run; the file, column or list follows where the text ends in ": ".
inline constexpr std::string_view kPlanUnreadable = "The plan cannot be read: ";
inline constexpr std::string_view kPlanNoHeader = "The plan has no header row.";
inline constexpr std::string_view kPlanNoSimulationColumn = "The plan has no column \"simulation\".";
inline constexpr std::string_view kPlanUnknownColumn = "The plan has a column that is none of ";
inline constexpr std::string_view kPlanRepeatedColumn = "The plan names a column twice: ";
// A row that is not run; the column and what is wrong follow.
inline constexpr std::string_view kPlanRowTooLong = "the row has more cells than the plan has columns";
inline constexpr std::string_view kPlanNoSimulation = "the row names no simulation file";
inline constexpr std::string_view kPlanHerdTwice = "the row gives both animals and stocking_rate";
inline constexpr std::string_view kPlanNoFile = "there is no file ";
inline constexpr std::string_view kPlanNotDate = " is not a date YYYY-MM-DD";
inline constexpr std::string_view kPlanNotOnOff = " is neither on nor off";
inline constexpr std::string_view kPlanNoWaterSet = "there is no soil water set called ";
inline constexpr std::string_view kPlanNoNutrientSet = "there is no soil nutrient set called ";
// Standard error: a plan row reported before the runs or when its run fails; the row number,
// then the reason.
inline constexpr std::string_view kBatchRow = "Plan row ";
// The output folder or summary could not be written; why follows.
inline constexpr std::string_view kBatchNotWritten = "The batch results were not written: ";
// Started by mpirun with several ranks, in a build made without MPI.
inline constexpr std::string_view kBatchNoMpi =
    "This veldra was built without MPI: run the batch without mpirun, or build with -DVELDRA_MPI=ON.";
// Standard error at the end; the file follows.
inline constexpr std::string_view kBatchSummaryWritten = "Summary written: ";
// The summary's status of each row.
inline constexpr std::string_view kBatchDone = "done";
inline constexpr std::string_view kBatchFailed = "failed";
inline constexpr std::string_view kBatchSkipped = "not run";
inline constexpr std::string_view kBatchStopped = "stopped";

// ---- Command line

// "--columns" of "veldra climate FILE.xlsx"; the item at fault follows.
inline constexpr std::string_view kCliColumnsNotKeyEqualsColumn =
    "--columns takes KEY=COLUMN items separated by commas (keys date, rain, tmin, tmax, radiation, vp, "
    "wind, co2; columns A to ZZ): ";
inline constexpr std::string_view kCliColumnsUnknownKey =
    "--columns: the key is not one of date, rain, tmin, tmax, radiation, vp, wind, co2: ";
inline constexpr std::string_view kCliColumnsRepeated = "--columns: the key is given twice: ";
inline constexpr std::string_view kCliColumnsBadColumn = "--columns: the column is not one of A to ZZ: ";
// "climate convert" with its input before the word convert; the file follows.
inline constexpr std::string_view kCliConvertFileFirst =
    "climate convert takes its file after the word convert: ";
// "climate convert" of a file whose extension does not say its layout; the file follows.
inline constexpr std::string_view kCliConvertNoFormat =
    "climate convert: give the layout with --format met or csv: ";
// Options of Excel climate files given for a SILO file; the option follows.
inline constexpr std::string_view kCliExcelOnlyOption =
    "A SILO file carries its own site and columns; this option is for Excel workbooks only: ";

// ---- Daily weather text files (.met and CSV), converted to the SILO layout

// What was wrong with the file; the line number comes before, the item at fault after.
inline constexpr std::string_view kWeatherTextCannotOpen = "the file cannot be opened";
inline constexpr std::string_view kWeatherTextLineTooLong = "the line is too long";
inline constexpr std::string_view kMetNoHeader =
    "no line naming the columns (year day radn maxt mint rain, and vp when there is one)";
inline constexpr std::string_view kCsvNoHeader = "no first line naming the columns";
inline constexpr std::string_view kWeatherTextMissingColumn = "no column for ";
inline constexpr std::string_view kWeatherTextRepeatedColumn = "two columns for ";
inline constexpr std::string_view kWeatherTextBadUnit = "the unit is not one this program reads: ";
inline constexpr std::string_view kWeatherTextBadSite = "the value is not a number in its range: ";
inline constexpr std::string_view kWeatherTextBadDate = "not a calendar date: ";
inline constexpr std::string_view kWeatherTextDateSequence =
    "the date does not follow the previous line's date by one day (missing, repeated or out of order)";
inline constexpr std::string_view kWeatherTextBadValue = "a value is missing or is not a number: ";
inline constexpr std::string_view kWeatherTextNoData = "no data lines";
inline constexpr std::string_view kWeatherTextTooManyDays = "more than 100,000 days";

// "veldra climate convert": the outcome.
inline constexpr std::string_view kConvertProblem = "There is a problem with the daily weather file";
inline constexpr std::string_view kConvertNoLatitude =
    "The file gives no latitude of the site: give it with --lat.";
inline constexpr std::string_view kConvertNorthern =
    "Climate files are read for sites in the southern hemisphere only (latitude 0 to -90); the latitude is ";
inline constexpr std::string_view kConvertUnreadable =
    "The converted file would not read as a climate file, so it was not written:";
inline constexpr std::string_view kConvertNotWritten = "The converted file was not written: ";
inline constexpr std::string_view kConvertVPFromTmin =
    "Vapour pressure: the file has none; the saturation vapour pressure at the minimum temperature is "
    "written (the dew point taken as the minimum temperature).";
inline constexpr std::string_view kConvertElevationAssumed =
    "Elevation: the file has none; 0 m is written (--elevation sets it).";

// ---- Export of results to a workbook

// The outcome of an export, by the export run's result code.
// 1: the workbook could not be created or written; the reason follows (missing folder, no
// permission, disk full). No spreadsheet program is needed to write one, so this takes the
// place of "Can't find Excel...".
inline constexpr std::string_view kExportNotWritten = "The workbook could not be written: ";
// 2: no paddock ticked, fewer than 2 paddocks and no stock simulated.
inline constexpr std::string_view kExportNothing = "Nothing to export...";
// 3: a sheet could not be built.
inline constexpr std::string_view kExportError = "There is an error with the export";
inline constexpr std::string_view kExportCompleted = "Export completed";

// Progress of an export, in the order the sheets are written.
inline constexpr std::string_view kExportInitialising = "Initialising...";
inline constexpr std::string_view kExportingGHG = "Exporting GHG data...";
inline constexpr std::string_view kExportingStock = "Exporting stock data...";
inline constexpr std::string_view kExportingWholeFarm = "Exporting whole farm data...";
// Followed by the paddock number and kExportingPaddockTail.
inline constexpr std::string_view kExportingPaddock = "Exporting paddock ";
inline constexpr std::string_view kExportingPaddockTail = " data...";
inline constexpr std::string_view kExportingSoilProfile = "Exporting soil profile data";

// "veldra run --selection NAME": no stored export selection has that name; the stored names
// follow, one per line.
inline constexpr std::string_view kCliUnknownSelection = "There is no stored export selection named ";
inline constexpr std::string_view kCliStoredSelections = "Stored export selections:";

// ---- Export dialog

// The main window's export command before a run has completed.
inline constexpr std::string_view kExportRunFirst = "You must run the simulation before exporting data";
// The built-in selection of every item, entry 0 of the stored selections' list.
inline constexpr std::string_view kAllVariables = "All variables";
// Saving a selection: an empty name; the name "All variables" (followed by kCantBeOverwritten);
// a name already stored (question).
inline constexpr std::string_view kExportProfileNoName = "You must enter a name for the export profile";
inline constexpr std::string_view kCantBeOverwritten = " can't be overwritten";
inline constexpr std::string_view kOverwriteExportProfile = "Overwrite existing export profile?";
// Deleting a selection: "All variables"; any other (question, the name follows).
inline constexpr std::string_view kCantDeleteAllVariables =
    "You can't delete the 'All variables' export selection. ";
inline constexpr std::string_view kDeleteExportSelection = "Are you sure you want to delete the export selection: ";
// The settings store refused the selection (read-only or full); nothing was changed.
inline constexpr std::string_view kExportSelectionNotSaved = "The export selection could not be saved in the settings";

// ---- Main window

// Asked before New, Open, Reopen and closing when the simulation has unsaved changes (Yes, No,
// Cancel).
inline constexpr std::string_view kSaveCurrentSimulation = "Do you want to save the current simulation to file?";
// Saving a summary layout under the name of another one (question, the name and "?" follow).
inline constexpr std::string_view kOverwriteLayout = "Overwrite existing layout: ";
// Deleting the current summary layout (question, the name and "?" follow).
inline constexpr std::string_view kDeleteLayout = "Are you sure you want to delete the layout: ";
// The date label between the two date pickers, when no run shows its year there.
inline constexpr std::string_view kDateLabelTo = "to";
// "&Help": how the program is used, in short.
inline constexpr std::string_view kHelpText =
    "Set up the farm on the Climate, Paddocks and Management pages, choose the dates on the "
    "Simulation page and press Run.\n\r\n\rAfter a run, click a graph to choose what it shows, "
    "and right-click it for its curves, full screen and copying. File, Export simulation results "
    "writes the results to a workbook.";

// ---- Parameter editors

// Leaving, or closing on, a set that was edited (Yes saves it first).
inline constexpr std::string_view kSaveCurrentSet = "Would you like to save the current parameter set?";
// Saving over a library file: the name, then its header's author, time of writing and program.
inline constexpr std::string_view kOverwriteSetName = "Overwrite the existing parameter set?\n\r\n\r    Name: ";
inline constexpr std::string_view kOverwriteSetAuthor = "\n\r    Author: ";
inline constexpr std::string_view kOverwriteSetSaved = "\n\r    Last saved: ";
inline constexpr std::string_view kOverwriteSetModel = "\n\r    Model: ";
inline constexpr std::string_view kSystemDefaultsCannotBeDeleted = "System defaults cannot be deleted";
// Save on a built-in set with no library set of its name yet (OK saves a new user set).
inline constexpr std::string_view kSystemSavedAsNew =
    "System defaults cannot be deleted or overwritten.  Any changes are saved as a new parameter set.";
// Import of a file that is not there; its name follows.
inline constexpr std::string_view kCantFindFile = "Can't find file: ";
// "Delete '" + name + "' <kind> parameter set?"
inline constexpr std::string_view kDeleteSetHead = "Delete '";
inline constexpr std::string_view kDeletePlantSetTail = "' plant parameter set?";
inline constexpr std::string_view kDeleteWaterSetTail = "' soil water parameter set?";
inline constexpr std::string_view kDeleteNutrientSetTail = "' soil parameter set?";
inline constexpr std::string_view kDeleteAnimalSetTail = "' animal parameter set?";
// Export copies a library file; a built-in set has none until it is saved.
inline constexpr std::string_view kExportSaveFirst = "Only user parameter sets can be exported: save the set first";
// The list's two sections and the import file filters.
inline constexpr std::string_view kSystemSets = "System";
inline constexpr std::string_view kUserSets = "User";
inline constexpr std::string_view kPlantFilter = "Pasture file|*.plx|All files|*.*";
inline constexpr std::string_view kCropFilter = "Crop file|*.crx|All files|*.*";
inline constexpr std::string_view kWaterFilter = "Hydrology file|*.hyx|All files|*.*";
inline constexpr std::string_view kNutrientFilter = "Nutrient file|*.nux|All files|*.*";
inline constexpr std::string_view kAnimalFilter = "Animal file|*.anx|All files|*.*";

// ---- Small dialogs of the desktop program

// A parameter set's name dialog closed with OK and no name.
inline constexpr std::string_view kInvalidName = "Invalid name";

// ---- Pages of the main window (climate, paddocks, management)

// Saved paddock initial-condition sets. The overwrite question is followed by the set's name
// and "'"; the delete question and the import failures (kCantFindFile above) by a name.
inline constexpr std::string_view kPdkSetOverwrite = "Overwrite the existing parameter set?\n\r\n\r    Name: '";
inline constexpr std::string_view kPdkSetNothingToDelete = "Nothing to delete...";
inline constexpr std::string_view kPdkSetDelete = "Delete parameter set: \n\r\n\r";

}  // namespace veldra::msg
