#pragma once
// Shared by the dialog tests: acting on a modal dialog while its execute runs, and recording
// the message boxes it shows.

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <functional>
#include <vector>

#include "ui/MessageBoxes.hpp"

namespace veldra::ui::testkit {

// Runs act once the dialog's own event loop has started (call before execute). A dialog that
// act leaves open is a failure, and is closed so the test goes on.
inline void WhenOpen(QDialog& dialog, std::function<void()> act) {
  QTimer::singleShot(0, &dialog, [&dialog, act = std::move(act)] {
    act();
    if (dialog.isVisible()) {
      ADD_FAILURE() << "the dialog was left open";
      dialog.reject();
    }
  });
}

// Answers every message box with OK and keeps its text and kind, for the life of the object.
class RecordedMessages {
 public:
  struct TMessage {
    QString text;
    TBoxKind kind;
  };
  RecordedMessages() {
    SetMessageAnswerer([this](const QString& text, TBoxKind kind, TBoxButtons) {
      Shown.push_back({text, kind});
      return TBoxAnswer::Ok;
    });
  }
  ~RecordedMessages() { SetMessageAnswerer({}); }
  RecordedMessages(const RecordedMessages&) = delete;
  RecordedMessages& operator=(const RecordedMessages&) = delete;

  std::vector<TMessage> Shown;
};

}  // namespace veldra::ui::testkit
