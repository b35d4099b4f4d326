// milvane: the desktop program. Every argument that names a file is opened as a simulation.

#include <QApplication>

#include "ui/FrmVeldra.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Milvane");
  QStringList files = QApplication::arguments();
  files.removeFirst();
  veldra::ui::TFrmVeldra window(files);
  window.show();
  return QApplication::exec();
}
