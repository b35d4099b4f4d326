#pragma once
// The Biophysics page: the buttons that open the parameter editors of the user's library.

#include <QWidget>

class QPushButton;

namespace veldra::ui {

class TBiophysicsPage : public QWidget {
  Q_OBJECT

 public:
  explicit TBiophysicsPage(QWidget* parent = nullptr);

  QPushButton *Btn_Pasture, *Btn_Crop, *Btn_Water, *Btn_Nutrient, *Btn_Stock;
};

}  // namespace veldra::ui
