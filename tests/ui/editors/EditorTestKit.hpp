#pragma once
// Shared by the editor tests: options of the Milvane edition with the settings store and the
// user library in a temporary folder, every message box answered from a script (and recorded),
// and the user's ways of working an editor: clicking a button or a set in the list, typing a
// value into a parameter's control, answering a modal name dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <deque>
#include <memory>

#include "files/FilesTestKit.hpp"
#include "files/VDFrmOptions.hpp"
#include "ui/MessageBoxes.hpp"
#include "ui/widgets/SpinEdits.hpp"

namespace veldra::ui::testkit {

struct TAskedBox {
  QString text;
  TBoxKind kind;
};

class EditorTest : public veldra::testkit::IsolatedUser {
 protected:
  void SetUp() override {
    IsolatedUser::SetUp();
    Options = std::make_unique<TVDFrmOptions>(2);
    Options->UserName = "Ann";
    SetMessageAnswerer([this](const QString& text, TBoxKind kind, TBoxButtons) {
      Asked.push_back({text, kind});
      if (Answers.empty()) {
        ADD_FAILURE() << "unexpected message: " << text.toStdString();
        return TBoxAnswer::Cancel;
      }
      const TBoxAnswer answer = Answers.front();
      Answers.pop_front();
      return answer;
    });
  }
  void TearDown() override {
    SetMessageAnswerer({});
    EXPECT_TRUE(Answers.empty()) << "a scripted answer was not asked for";
    Options.reset();
    IsolatedUser::TearDown();
  }

  static void Click(QWidget& window, const char* button) {
    auto* b = window.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
  }

  // Clicks entry `index` of a section of the set list (0 "System", 1 the user's).
  static void ClickSet(QWidget& window, int section, int index) {
    auto* list = window.findChild<QTreeWidget*>("lbSets");
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* item = list->topLevelItem(section)->child(index);
    ASSERT_NE(item, nullptr);
    emit list->itemClicked(item, 0);
  }

  static QStringList SetList(QWidget& window, int section) {
    auto* list = window.findChild<QTreeWidget*>("lbSets");
    QStringList names;
    for (int i = 0; i < list->topLevelItem(section)->childCount(); ++i)
      names << list->topLevelItem(section)->child(i)->text(0);
    return names;
  }

  // Types a value into a parameter's control and leaves it, as a user does.
  static void Type(QWidget& window, const char* key, float value) {
    if (auto* s = window.findChild<TSSpinEdit*>(key)) {
      s->SetValue(value);
      emit s->ValueEdited();
    } else if (auto* i = window.findChild<TISpinEdit*>(key)) {
      i->SetValue(static_cast<int>(value));
      emit i->ValueEdited();
    } else {
      ADD_FAILURE() << "no control " << key;
    }
  }

  // Answers the modal name dialogs to come, in turn: the text put into the name field, then
  // OK (true) or Cancel. Each answer waits for a dialog other than the one answered before.
  // (A guarded pointer: the next dialog may be built where the last one was.)
  static void AnswerDialogs(std::deque<std::pair<QString, bool>> answers,
                            QPointer<QDialog> previous = nullptr, int tries = 0) {
    if (answers.empty()) return;
    QTimer::singleShot(tries == 0 ? 0 : 10, [answers, previous, tries]() mutable {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog == previous) {
        if (tries < 200)
          AnswerDialogs(answers, previous, tries + 1);
        else
          ADD_FAILURE() << "no modal dialog";
        return;
      }
      const auto [name, ok] = answers.front();
      answers.pop_front();
      AnswerDialogs(answers, dialog);
      for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
        if (!edit->isReadOnly()) edit->setText(name);
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == (ok ? "OK" : "Cancel")) {
          QTest::mouseClick(button, Qt::LeftButton);
          return;
        }
      }
      ADD_FAILURE() << "no " << (ok ? "OK" : "Cancel") << " button";
      dialog->reject();
    });
  }

  std::string LibraryFile(const std::string& name) const { return (Library() / name).string(); }

  std::unique_ptr<TVDFrmOptions> Options;
  std::vector<TAskedBox> Asked;
  std::deque<TBoxAnswer> Answers;
};

}  // namespace veldra::ui::testkit
