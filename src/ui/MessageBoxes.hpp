#pragma once
// Every message box of the desktop program is shown through ShowMessage, so the texts come from
// the one message table and tests can answer the boxes without a blocking window.

#include <QString>
#include <functional>
#include <string_view>

class QWidget;

namespace veldra::ui {

enum class TBoxKind { Information, Warning, Error, Question };
enum class TBoxButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class TBoxAnswer { Ok, Cancel, Yes, No };

// Shows text in a modal box and returns the button pressed (Cancel or No when the box is closed
// without one, whichever the buttons offer).
TBoxAnswer ShowMessage(QWidget* parent, const QString& text, TBoxKind kind = TBoxKind::Information,
                       TBoxButtons buttons = TBoxButtons::Ok);
TBoxAnswer ShowMessage(QWidget* parent, std::string_view text, TBoxKind kind = TBoxKind::Information,
                       TBoxButtons buttons = TBoxButtons::Ok);

// Replaces the boxes by a function (tests); an empty function brings the boxes back.
using TMessageAnswerer = std::function<TBoxAnswer(const QString& text, TBoxKind kind, TBoxButtons buttons)>;
void SetMessageAnswerer(TMessageAnswerer answerer);

}  // namespace veldra::ui
