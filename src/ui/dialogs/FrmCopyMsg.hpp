#pragma once
// The note that a paddock's set-up (kind 1, "Paddock copy") or a feed plan (kind 2, "Feed
// strategy copy") was copied, shown where the copy was made, with the choice not to be told
// again.

#include <QDialog>

#include "files/VDFrmOptions.hpp"

class QCheckBox;
class QPushButton;

namespace veldra::ui {

class TFrmCopyMsg : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmCopyMsg(int kind /*1 paddock, 2 feed strategy*/, QWidget* parent = nullptr);

  // Shows the note modally with its top left corner at the screen point `at` (moved inside the
  // screen when it would not fit); false when "Don't show this message again" was ticked.
  bool execute(const QPoint& at);

  QCheckBox* CB_DontShow;
  QPushButton* Btn_OK;
};

// What a page does after copying: shows the note of that kind at `at` unless the user chose not
// to see it again (ShowPdkCopyDlg for kind 1, ShowFeedCopyDlg for kind 2), and remembers that
// choice when it is made.
void ShowCopyMsg(int kind, TVDFrmOptions& options, const QPoint& at, QWidget* parent = nullptr);

}  // namespace veldra::ui
