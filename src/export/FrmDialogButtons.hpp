#pragma once
// The "OK" and "Cancel" row every small dialog ends with.

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace veldra {

// Makes the two buttons (object names Btn_OK and Btn_Cancel), right-aligned in a row: OK is the
// default button, so Enter presses it, and Cancel rejects the dialog. The caller connects OK,
// to accept or to a check before accepting.
QHBoxLayout* NewOkCancelRow(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

}  // namespace veldra
