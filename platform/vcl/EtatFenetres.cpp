#include "platform/vcl/EtatFenetres.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsQt.h"

namespace orv {

TWinControl* FindVCLWindow(TPoint APoint) {
  for (QWidget* w = QApplication::widgetAt(APoint.X, APoint.Y); w; w = w->parentWidget())
    if (auto* fenetre = dynamic_cast<TWidgetControle*>(w))
      if (auto* controle = dynamic_cast<TWinControl*>(&fenetre->Controle())) return controle;
  return nullptr;
}

bool IsWindowVisible(const TControl& AControle) { return WidgetQt(AControle).isVisible(); }

// The toolkit marks the children of a disabled window disabled too (a modal
// run disables the other forms): only a window disabled for itself counts.
bool IsWindowEnabled(const TControl& AControle) { return !WidgetQt(AControle).testAttribute(Qt::WA_ForceDisabled); }

namespace {
int gPicFenetres = 0;
}  // namespace

int NombreFenetresVivantes() {
  const int nombre = static_cast<int>(QApplication::allWidgets().size());
  gPicFenetres = std::max(gPicFenetres, nombre);
  return nombre;
}

int PicFenetresVivantes() {
  NombreFenetresVivantes();
  return gPicFenetres;
}

}  // namespace orv
