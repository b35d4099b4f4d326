#pragma once
// Shared by the main window's tests: a user whose settings and library live in a temporary
// folder, copies of the example farm and its climate there, the window driven through its
// controls, and every message box answered and recorded.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ExampleFarms.hpp"
#include "files/FilesTestKit.hpp"
#include "files/SimulationFile.hpp"
#include "ui/FrmVeldra.hpp"
#include "ui/MessageBoxes.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui::testkit {

namespace fs = std::filesystem;

class WindowTest : public veldra::testkit::IsolatedUser {
 protected:
  void SetUp() override {
    IsolatedUser::SetUp();
    fs::create_directories(Farms());
    for (const char* f : {examples::kDairyFarmFile, examples::kClimateFile})
      fs::copy_file(fs::path(VELDRA_EXAMPLES_DIR) / f, Farms() / f);
    SetMessageAnswerer([this](const QString& text, TBoxKind, TBoxButtons buttons) {
      Messages.push_back(text.toStdString());
      if (!Answers.empty()) {
        const TBoxAnswer a = Answers.front();
        Answers.pop_front();
        return a;
      }
      // An unexpected question is left unanswered: the cautious answer.
      return buttons == TBoxButtons::Ok      ? TBoxAnswer::Ok
             : buttons == TBoxButtons::YesNo ? TBoxAnswer::No
                                             : TBoxAnswer::Cancel;
    });
  }
  void TearDown() override {
    if (Window) {
      Window->AskSaveFileName = [](const QString&, const QString&) { return QString(); };
      Answers.assign(4, TBoxAnswer::No);
      Window->close();
      Window.reset();
    }
    SetMessageAnswerer({});
    IsolatedUser::TearDown();
  }

  fs::path Farms() const { return Home() / "farms"; }
  std::string DairyFile() const { return (Farms() / examples::kDairyFarmFile).string(); }

  // A simulation of one's own, saved beside the example climate.
  std::string SaveFarm(TEvsim& sim, const std::string& name) {
    TVDFrmOptions options(kModelMilvane);
    TClimateSource climate = examples::ExampleClimate();
    const std::string file = (Farms() / name).string();
    EXPECT_TRUE(SaveSimulationFile(file, options, sim, climate).Ok);
    return file;
  }

  TFrmVeldra& Open(const QStringList& files = {}) {
    Window = std::make_unique<TFrmVeldra>(files);
    Window->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return *Window;
  }

  template <class T = QWidget>
  T* Find(const char* name) const {
    T* w = Window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(const char* name) { QTest::mouseClick(Find<QAbstractButton>(name), Qt::LeftButton); }
  void Trigger(const char* action) { Find<QAction>(action)->trigger(); }

  // Types a number into a numeric field and leaves it with Enter, as a user does.
  void Type(const char* name, int value) {
    auto* field = Find<TISpinEdit>(name);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::number(value));
    QTest::keyClick(field, Qt::Key_Return);
  }
  void SetDates(QDate from, QDate to) {
    Find<QDateEdit>("DTP_start")->setDate(from);
    Find<QDateEdit>("DTP_end")->setDate(to);
  }

  // Presses Run and waits for the run to end (its end is handled on the window's thread).
  void RunToEnd() {
    Click("Btn_Run");
    QTRY_VERIFY_WITH_TIMEOUT(!Window->Running(), 300000);
  }
  // A message as its box shows it: the table's "\n\r" line breaks as line feeds.
  static std::string Shown(std::string text) {
    for (size_t at; (at = text.find("\n\r")) != std::string::npos;) text.erase(at + 1, 1);
    return text;
  }
  bool Told(std::string_view text) const {
    for (const std::string& m : Messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<TFrmVeldra> Window;
  std::vector<std::string> Messages;
  std::deque<TBoxAnswer> Answers;
};

}  // namespace veldra::ui::testkit
