// The toolkit's side of a control: the private window that forwards paint,
// mouse, wheel, key, enter, leave, resize, tooltip and close events to the
// control's virtuals. Included by .cpp files of platform/vcl and its tests.
#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

#include "platform/vcl/Controls.h"

class QApplication;
class QMouseEvent;

namespace orv {

class TWidgetControle : public QWidget {
public:
  TWidgetControle(TControl& AControle, bool AFenetre);

  TControl& Controle() const { return FControle; }
  // Asks the control for its hint at APosition (client coordinates) and
  // shows it, or hides the one shown.
  void MontrerHint(QPoint APosition);

protected:
  bool event(QEvent* AEvent) override;
  void paintEvent(QPaintEvent* AEvent) override;
  void mousePressEvent(QMouseEvent* AEvent) override;
  void mouseReleaseEvent(QMouseEvent* AEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvent) override;
  void mouseMoveEvent(QMouseEvent* AEvent) override;
  void wheelEvent(QWheelEvent* AEvent) override;
  void keyPressEvent(QKeyEvent* AEvent) override;
  bool focusNextPrevChild(bool ANext) override;
  void enterEvent(QEnterEvent* AEvent) override;
  void leaveEvent(QEvent* AEvent) override;
  void resizeEvent(QResizeEvent* AEvent) override;
  void contextMenuEvent(QContextMenuEvent* AEvent) override;
  void closeEvent(QCloseEvent* AEvent) override;
  void dragEnterEvent(QDragEnterEvent* AEvent) override;
  void dragMoveEvent(QDragMoveEvent* AEvent) override;
  void dragLeaveEvent(QDragLeaveEvent* AEvent) override;
  void dropEvent(QDropEvent* AEvent) override;

private:
  bool EvenementControle(QEvent* AEvent);
  // The paint of a control that keeps its painting: Paint only when the kept
  // one is stale, then the kept painting and the overlay over it.
  void PeindreGardee();

  TControl& FControle;
  // The next hint of this control once the reshow time-out has passed.
  QTimer FReaffichage;
  int FDelaiReaffichage = 0;
};

// A toolkit widget with a part that takes a press without taking the
// keyboard focus, as a window's frame does (an edit's icon zone). The
// application asks it before the toolkit gives the focus to what is pressed.
class TZoneSansFocusQt {
public:
  // Whether this press (a spontaneous one, in the widget's coordinates)
  // leaves the focus where it is.
  virtual bool AppuiSansFocus(const QMouseEvent& AEvenement) const = 0;

protected:
  ~TZoneSansFocusQt() = default;
};

struct AccesWidgetControle {
  static TWidgetControle& Widget(const TControl& AControl) { return *AControl.FWidget; }
};
// The control's window.
inline TWidgetControle& WidgetQt(const TControl& AControl) { return AccesWidgetControle::Widget(AControl); }

// Where on the screen the last mouse button was pressed in a control.
QPoint PositionDernierAppui();

// The virtual-key code of a toolkit key (0 for keys the console ignores).
Word CodeToucheVirtuelle(int AToucheQt, bool APaveNumerique);

// The control whose window is AWidget or holds it inside the same top-level
// window (a platform widget inside a control), nullptr for a widget of no
// control or of a control being destroyed.
TControl* ControleDuWidget(QObject* AWidget);

// Installs on the application the filter that routes the keys and the focus
// changes of the controls' windows (Clavier.cpp); the application keeps it.
std::unique_ptr<QObject> InstallerFiltreClavier(QApplication& AApplication);

}  // namespace orv
