// The structure spy's property panel: what the current control is, and the
// overlay that shows it.
#include "debug/espion/CadreSelection.h"
#include "debug/espion/Chaines_Espion.h"
#include "debug/espion/FicheEspionStructureF11.h"
#include "platform/win/Ressources.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {

void TFicheEspionStructureF11::RefreshProprietes() {
  TControl* controle = GetControleCourant();
  if (!controle) {
    if (FCadre) FCadre->Hide();
    return;
  }
  if (FCadre) {
    if (FDrawingType == dtNone) {
      FCadre->Hide();
    } else {
      FCadre->Show();
      FCadre->DessinerCadre(*controle, FDrawingType);
      if (Visible()) Show();
    }
  }
  FEdName->SetText(controle->Name().empty() ? LoadResString(RS_PasDeNom) : controle->Name());
}

}  // namespace orv
