#pragma once
// Shared by the page tests: a user whose settings and library live in a temporary folder, a
// simulation the pages work on, the message boxes answered and recorded, and typing into an
// entry as a user does.

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "files/FilesTestKit.hpp"
#include "files/VDFrmOptions.hpp"
#include "model/EvSim.hpp"
#include "ui/MessageBoxes.hpp"

namespace veldra::ui::testkit {

namespace fs = std::filesystem;
using veldra::testkit::Slurp;
using veldra::testkit::Spit;

struct TShownMessage {
  QString text;
  TBoxKind kind;
};

class PageTest : public veldra::testkit::IsolatedUser {
 protected:
  void SetUp() override {
    IsolatedUser::SetUp();
    Options = std::make_unique<TVDFrmOptions>(kModelMilvane);
    Sim = std::make_unique<TEvsim>(kModelMilvane);
    SetMessageAnswerer([this](const QString& text, TBoxKind kind, TBoxButtons) {
      Shown.push_back({text, kind});
      return Answer;
    });
  }
  void TearDown() override {
    SetMessageAnswerer({});
    IsolatedUser::TearDown();
  }
  TEvsim& Simulation() { return *Sim; }
  std::string File(const std::string& name) const { return (Home() / name).string(); }

  std::unique_ptr<TVDFrmOptions> Options;
  std::unique_ptr<TEvsim> Sim;
  std::vector<TShownMessage> Shown;
  TBoxAnswer Answer = TBoxAnswer::Yes;  // how the boxes are answered
};

// Selects the entry's text, types text and presses Return, as a user changes a value.
inline void TypeInto(QAbstractSpinBox* entry, const QString& text) {
  ASSERT_NE(entry, nullptr);
  entry->selectAll();
  QTest::keyClicks(entry, text);
  QTest::keyClick(entry, Qt::Key_Return);
}

// Clicks a button or tick box once the page around it has been laid out; near its left end,
// where a tick box stretched across a form has its box.
inline void Click(QWidget* button) {
  ASSERT_NE(button, nullptr);
  QCoreApplication::processEvents();
  ASSERT_FALSE(button->rect().isEmpty());
  QTest::mouseClick(button, Qt::LeftButton, {},
                    QPoint(std::min(8, button->width() / 2), button->height() / 2));
}

}  // namespace veldra::ui::testkit
