#pragma once
// The name field the parameter-set dialogs share: a set's name becomes its library file's name.

class QLineEdit;
class QWidget;

namespace veldra::ui {

// An edit box named "AE_Name" that takes only the characters a set name may hold.
QLineEdit* NewNameField(QWidget* parent);

// True when the field holds a name (more than blanks); otherwise tells the user "Invalid name"
// and puts the focus back in the field, so the dialog stays open for a name.
bool CheckNameGiven(QWidget* dialog, QLineEdit* field);

}  // namespace veldra::ui
