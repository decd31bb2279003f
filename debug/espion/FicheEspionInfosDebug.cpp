// The structure spy's debug information page of the current control.
#include "debug/espion/FicheEspionStructureF11.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {

void TFicheEspionStructureF11::RefreshInfosDebug() {
  if (!GetControleCourant()) return;
  FHTMLViewer->ChargerHtml(u"");
}

}  // namespace orv
