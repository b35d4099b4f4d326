// The main window's start-up and file commands: the caption, New, Open, Save, Save as and
// Reopen with the save-changes prompt, and settings found again after saving and reopening.

#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "Version.hpp"
#include "files/XmlFile.hpp"
#include "messages/Messages.hpp"
#include "ui/window/WindowTestKit.hpp"

namespace veldra::ui {
namespace {

using testkit::WindowTest;
namespace fs = std::filesystem;

const std::string kCaption = std::string("Milvane (") + kVersionShort + ")";

TEST_F(WindowTest, StartsOnTheOverviewWithTheFileNamedOnTheCommandLineAndMarksEditsInTheCaption) {
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile()), "no_such_file.mvsx"});
  EXPECT_EQ(w.windowTitle().toStdString(), kCaption + ": dairy_farm");
  EXPECT_EQ(w.CurrentFileName(), DairyFile());
  EXPECT_TRUE(w.Climate().SiloLoaded);
  EXPECT_EQ(w.CurrentPage(), TFrmVeldra::pgOverview);
  EXPECT_TRUE(Find<QToolButton>("Btn_Overview")->isChecked());
  EXPECT_TRUE(Messages.empty()) << Messages.front();

  Click("Blk_Simulation");
  EXPECT_EQ(w.CurrentPage(), TFrmVeldra::pgSimulation);
  EXPECT_TRUE(Find<QToolButton>("Btn_Simulation")->isChecked());
  Click("ChB_IncludePatches");
  EXPECT_TRUE(w.Unsaved());
  EXPECT_EQ(w.windowTitle().toStdString(), kCaption + ": dairy_farm*");
}

// The window comes back where it was closed, unless that place is off every monitor.
TEST_F(WindowTest, TheWindowOpensWhereItWasClosedOrCentredWhenThatIsOffTheScreens) {
  TFrmVeldra& first = Open();
  first.resize(1400, 820);
  first.move(30, 40);
  ASSERT_TRUE(first.close());
  TFrmVeldra& again = Open();
  EXPECT_EQ(again.pos(), QPoint(30, 40));
  EXPECT_EQ(again.size(), QSize(1400, 820));
  ASSERT_TRUE(again.close());

  TVDFrmOptions options(kModelMilvane);
  options.ReadFromReg();
  options.MainFormLeft = -20000;
  ASSERT_TRUE(options.SaveToReg());
  TFrmVeldra& centred = Open();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centred, give or take the rounding of odd sizes and the layout's last adjustment.
  EXPECT_LT(std::abs(centred.geometry().center().x() - screen.center().x()), 10);
  EXPECT_LT(std::abs(centred.geometry().center().y() - screen.center().y()), 10);
}

// Files that cannot be opened as they are: the user is told, and the window goes on with the
// simulation it has (a file that does not open) or with what could be read.
TEST_F(WindowTest, ProblemFilesAreToldAndLeaveAUsableWindow) {
  struct TCase {
    const char* name;
    std::function<std::string()> make;  // the file to open
    std::string firstMessage;           // how the first message starts
    bool opens;
    bool climate;  // the opened simulation has its climate
  };
  auto edited = [&](const char* name, auto edit) {
    const std::string file = (Farms() / name).string();
    fs::copy_file(DairyFile(), file);
    pugi::xml_document doc;
    EXPECT_TRUE(LoadXMLFile(file, doc, nullptr));
    edit(doc);
    EXPECT_TRUE(SaveXMLFile(file, doc, nullptr));
    return file;
  };
  const std::vector<TCase> cases = {
      {"broken",
       [&] {
         const std::string file = (Farms() / "broken.mvsx").string();
         veldra::testkit::Spit(file, "<Veldra><Evsim>");
         return file;
       },
       Shown(std::string(msg::kProblemWithFile)), false, true},
      {"another edition",
       [&] {
         return edited("wend.mvsx", [](pugi::xml_document& d) {
           d.document_element().attribute("Program").set_value("Wend Pasture Model");
         });
       },
       Shown(std::string(msg::kSimFileFor) + "Wend Pasture Model" + std::string(msg::kAnimalNotRead)), true,
       true},
      {"climate moved away",
       [&] {
         fs::create_directories(Home() / "elsewhere");
         const fs::path file = Home() / "elsewhere" / "dairy.mvsx";
         fs::copy_file(DairyFile(), file);
         return file.string();
       },
       Shown(std::string(msg::kUnableToLocateFile)), true, false},
      {"user set not in the library",
       [&] {
         std::unique_ptr<TEvsim> sim = examples::DairyFarm();
         TEvwater soil(0);
         soil.SetParams(sim->Paddock(1).Water().Params());
         soil.SetName("Deep loam");
         sim->Paddock(1).Water().Assign(&soil);
         const std::string file = SaveFarm(*sim, "own_soil.mvsx");
         fs::remove_all(Library());
         return file;
       },
       Shown(std::string(msg::kModuleImported)), true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.make();
    TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
    Messages.clear();
    w.AskOpenFileName = [&](const QString&, const QString&) { return QString::fromStdString(file); };
    Trigger("Act_Open");
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages[0].rfind(c.firstMessage, 0), 0u) << Messages[0];
    EXPECT_EQ(w.CurrentFileName(), c.opens ? file : DairyFile());
    EXPECT_EQ(w.Climate().SiloLoaded, c.climate);
    // The window runs what it holds (a short run), or says what is missing.
    Click("Btn_Simulation");
    SetDates(QDate(2019, 1, 1), QDate(2019, 3, 31));
    Messages.clear();
    RunToEnd();
    if (c.climate) {
      EXPECT_TRUE(w.ResultsValid()) << (Messages.empty() ? "" : Messages[0]);
    } else {
      ASSERT_EQ(Messages.size(), 1u);
      EXPECT_EQ(Messages[0], msg::kOpenClimateFile);
    }
    Answers.assign(2, TBoxAnswer::No);
    Window->close();
    Window.reset();
    Answers.clear();
  }
  EXPECT_TRUE(fs::exists(Library() / "Deep loam.hyx"));
}

// Each command that replaces the simulation asks first when there are unsaved changes.
TEST_F(WindowTest, TheSaveChangesPromptGuardsNewOpenReopenAndClosing) {
  enum TCommand { cmNew, cmOpen, cmReopen, cmClose };
  enum TSave { ToFile, Fails };  // Yes saves to the current file, or to a folder that is not there
  struct TCase {
    TCommand command;
    TBoxAnswer answer;
    TSave save;
    bool goesOn;
  };
  const TCase cases[] = {
      {cmNew, TBoxAnswer::Yes, ToFile, true},        {cmNew, TBoxAnswer::No, ToFile, true},
      {cmNew, TBoxAnswer::Cancel, ToFile, false},    {cmNew, TBoxAnswer::Yes, Fails, false},
      {cmOpen, TBoxAnswer::Yes, ToFile, true},       {cmOpen, TBoxAnswer::Cancel, ToFile, false},
      {cmOpen, TBoxAnswer::Yes, Fails, false},       {cmReopen, TBoxAnswer::No, ToFile, true},
      {cmReopen, TBoxAnswer::Cancel, ToFile, false}, {cmClose, TBoxAnswer::No, ToFile, true},
      {cmClose, TBoxAnswer::Cancel, ToFile, false},  {cmClose, TBoxAnswer::Yes, Fails, false},
  };
  const std::string other = (Farms() / "other.mvsx").string();
  fs::copy_file(DairyFile(), other);
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "command " << c.command << ", answer " << static_cast<int>(c.answer)
                                    << (c.save == Fails ? ", save fails" : ""));
    TFrmVeldra& w = Open();
    ASSERT_TRUE(w.OpenFile(other));  // the Reopen list's first entry
    ASSERT_TRUE(w.OpenFile(DairyFile()));
    if (c.save == Fails) {
      ASSERT_TRUE(w.NewSimulation());
    }
    w.AskOpenFileName = [&](const QString&, const QString&) { return QString::fromStdString(other); };
    w.AskSaveFileName = [&](const QString&, const QString&) {
      return QString::fromStdString((Home() / "gone" / "x.mvsx").string());
    };
    w.ShowPage(TFrmVeldra::pgSimulation);
    Type("ISE_Loops", 4);
    ASSERT_TRUE(w.Unsaved());
    const std::string before = w.CurrentFileName();
    Messages.clear();
    Answers = {c.answer};

    bool closed = false;
    switch (c.command) {
      case cmNew: Trigger("Act_New"); break;
      case cmOpen: Trigger("Act_Open"); break;
      case cmReopen: Trigger("Act_Reopen1"); break;
      case cmClose: closed = w.close(); break;
    }
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages[0], msg::kSaveCurrentSimulation);
    if (c.save == Fails && c.answer == TBoxAnswer::Yes) {
      EXPECT_TRUE(Told(msg::kErrorSavingFile));
    }
    if (c.command == cmClose) {
      EXPECT_EQ(closed, c.goesOn);
    } else if (c.goesOn) {
      EXPECT_FALSE(w.Unsaved());
      EXPECT_EQ(w.CurrentFileName(), c.command == cmNew ? "Untitled" : other);
    } else {
      EXPECT_TRUE(w.Unsaved());
      EXPECT_EQ(w.CurrentFileName(), before);
      EXPECT_EQ(Find<TISpinEdit>("ISE_Loops")->Value(), 4);
    }
    // What Yes saved is on file.
    if (c.answer == TBoxAnswer::Yes && c.save == ToFile) {
      TVDFrmOptions options(kModelMilvane);
      std::unique_ptr<TEvsim> sim;
      TClimateSource climate;
      ASSERT_TRUE(OpenSimulationFile(before, options, sim, climate).Ok);
      EXPECT_EQ(sim->VDOptions().SimLoops, 4);
      fs::copy_file(fs::path(VELDRA_EXAMPLES_DIR) / examples::kDairyFarmFile, before,
                    fs::copy_options::overwrite_existing);
    }
    Answers.assign(4, TBoxAnswer::No);
    Window->close();
    Window.reset();
    Answers.clear();
  }
}

TEST_F(WindowTest, SettingsChangedOnAPageAreSavedAndFoundAgainOnReopening) {
  TFrmVeldra& w = Open({QString::fromStdString(DairyFile())});
  Click("Btn_Simulation");
  Type("ISE_Loops", 3);
  Click("ChB_IncludePatches");
  const std::string copy = (Farms() / "changed.mvsx").string();
  w.AskSaveFileName = [&](const QString&, const QString&) { return QString::fromStdString(copy); };
  Trigger("Act_SaveAs");
  EXPECT_FALSE(w.Unsaved());
  EXPECT_EQ(w.windowTitle().toStdString(), kCaption + ": changed");

  Trigger("Act_New");
  EXPECT_EQ(w.windowTitle().toStdString(), kCaption);
  Click("Btn_Simulation");
  EXPECT_EQ(Find<TISpinEdit>("ISE_Loops")->Value(), 1);
  EXPECT_EQ(Find<QAction>("Act_Reopen0")->text().toStdString(), "&0 " + copy);
  Trigger("Act_Reopen0");
  EXPECT_EQ(w.CurrentFileName(), copy);
  EXPECT_EQ(Find<TISpinEdit>("ISE_Loops")->Value(), 3);
  EXPECT_FALSE(Find<QCheckBox>("ChB_IncludePatches")->isChecked());
  EXPECT_TRUE(Messages.empty()) << Messages.front();
  EXPECT_FALSE(w.Unsaved());
}

}  // namespace
}  // namespace veldra::ui

namespace veldra::ui::testkit {
namespace {

// Each Biophysics button opens its editor; a set saved there is offered by the paddock page as
// soon as the editor closes.
TEST_F(WindowTest, TheBiophysicsButtonsOpenTheirEditorsAndASavedSetJoinsTheLibrary) {
  TFrmVeldra& w = Open();
  Click("Btn_Biophysics");
  const struct {
    const char* button;
    const char* title;
  } cases[] = {{"Btn_Pasture", "Pasture parameters"}, {"Btn_Crop", "Crop parameters"},
               {"Btn_Water", "Soil water parameters"},
               {"Btn_Nutrient", "Soil organic matter and nutrient parameters"},
               {"Btn_Stock", "Animal parameters"}};
  for (const auto& c : cases) {
    QString title;
    QTimer::singleShot(0, [&] {
      QWidget* editor = QApplication::activeModalWidget();
      ASSERT_NE(editor, nullptr);
      title = editor->windowTitle();
      QTest::mouseClick(editor->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    });
    Click(c.button);
    EXPECT_TRUE(title.startsWith(c.title)) << c.button << ": " << title.toStdString();
  }

  ASSERT_TRUE(w.Options().UserFileNames(TLibraryKind::Water).empty());
  auto* waterSets = Find<QComboBox>("WaterSet");
  const int setsBefore = waterSets->count();
  Answers.push_back(TBoxAnswer::Ok);  // a built-in set is saved as a new user set
  QTimer::singleShot(0, [] {
    QWidget* editor = QApplication::activeModalWidget();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    QTest::mouseClick(editor->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
  });
  Click("Btn_Water");
  ASSERT_EQ(w.Options().UserFileNames(TLibraryKind::Water).size(), 1u);
  // The paddock page offers the new set at once.
  EXPECT_EQ(waterSets->count(), setsBefore + 1);
}

}  // namespace
}  // namespace veldra::ui::testkit

namespace veldra::ui::testkit {
namespace {

// The thread count is the program's option: typed on the Simulation page, it is kept when the
// window closes and offered again by the next one.
TEST_F(WindowTest, TheRunsThreadCountIsAProgramOptionKeptAcrossSessions) {
  Open();
  Click("Btn_Simulation");
  Type("ISE_Threads", 1);
  EXPECT_EQ(Window->Options().Threads, 1);
  EXPECT_FALSE(Window->Unsaved());  // not part of the simulation
  Window->close();
  Window.reset();
  Open();
  EXPECT_EQ(Find<TISpinEdit>("ISE_Threads")->Value(), 1);
}

}  // namespace
}  // namespace veldra::ui::testkit
