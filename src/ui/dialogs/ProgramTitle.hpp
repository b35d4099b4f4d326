#pragma once
// The program's name and version as the about box and the splash window show them.

#include "files/VDFrmOptions.hpp"

class QVBoxLayout;
class QWidget;

namespace veldra::ui {

// The edition's full name ("Lbl_ProgName", large), "Version " and the build's version
// ("Lbl_Version") and the model family it belongs to, centred, one under the other; labels
// are children of parent.
QVBoxLayout* NewProgramTitle(const TVDFrmOptions& options, QWidget* parent);

}  // namespace veldra::ui
