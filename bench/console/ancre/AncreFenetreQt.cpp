// The anchor of the console's start-up benchmark: a program of the same toolkit that shows one
// plain window of the console's minimum size and waits; a stop order ends it.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget fenetre;
  fenetre.setWindowTitle(QStringLiteral("Ancre"));
  fenetre.resize(1110, 800);
  fenetre.show();
  return application.exec();
}
