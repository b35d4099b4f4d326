#pragma once
// The button rows small dialogs end with: "OK" and "Cancel", or "OK" alone.

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace veldra {

// Makes the two buttons (object names Btn_OK and Btn_Cancel), right-aligned in a row: OK is the
// default button, so Enter presses it, and Cancel rejects the dialog. The caller connects OK,
// to accept or to a check before accepting.
QHBoxLayout* NewOkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

// Makes "OK" alone (object name Btn_OK), centred in a row, the default button, accepting the
// dialog: for messages that only need acknowledging.
QHBoxLayout* NewOkRow(QDialog* dialog, QPushButton*& ok);

}  // namespace veldra
