/*
 * Makes the title bar's assistance button, using the set's dark colour for both face and resting
 * caption and the medium one while hot, pressed or focused.
 */
#include "app/fenetres/TuningBoutonAssistance2022.h"

#include "platform/win/Ressources.h"
#include "ui/controls/KBPanelTitre.h"

namespace orv {

TBoutonAssistance::TBoutonAssistance(TKBPanelTitre* APanelTitre, const TJeuxCouleurs& AJeuCouleurs)
    : TBoutonSansImageEcranPrincipaux(APanelTitre, LoadResString(RS_BA_Assistance), AJeuCouleurs.CouleurSombre,
                                      AJeuCouleurs.CouleurMoyen, AJeuCouleurs.CouleurSombre) {
  SetName(u"BtnAssistanceAdminConnexionSrvEcranPri");
  // Without a panel the button is left unplaced.
  if (APanelTitre) APanelTitre->AjouterControle(this, TKBPanelTitre::kZoneDroite, 5);
}

}  // namespace orv
