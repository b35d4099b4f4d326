#pragma once
// The window shown while the program starts: its name and version on a frameless panel that
// closes itself.

#include <QFrame>
#include <QTimer>

#include "files/VDFrmOptions.hpp"

namespace veldra::ui {

class TFrmSplash : public QFrame {
  Q_OBJECT

 public:
  explicit TFrmSplash(const TVDFrmOptions& options, QWidget* parent = nullptr);

  // Shows the panel centred on the screen and closes it after that many milliseconds (a new
  // call starts the time again).
  void ShowFor(int milliseconds);

 private:
  QTimer FCloseTimer;
};

}  // namespace veldra::ui
