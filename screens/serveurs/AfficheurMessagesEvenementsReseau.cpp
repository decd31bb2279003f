#include "screens/serveurs/AfficheurMessagesEvenementsReseau.h"

#include "platform/win/Ressources.h"
#include "screens/serveurs/Chaines_AfficheurMessagesReseau.h"
#include "ui/messages/KBMessagesNCheckBox.h"

namespace orv {

void TAfficheurMessagesEvenementsReseau::AfficherAvecDiagnostic(const TypeInfosMessageReseau& AMessage) {
  // Freed with its owner when the display is done with it, also after an error.
  TComponent proprietaire(nullptr);
  TKBInformationNCheckBox* boite = &Creer<TKBInformationNCheckBox>(proprietaire);
  boite->SetDisplayHTML(AMessage.Options.Contient(omrFormatHTML));
  boite->SetTitreMessage(AMessage.StrTitre);
  boite->SetTexteMessage(AMessage.StrMessage);
  // Without a diagnostician there is nothing to start: the box comes without the button.
  if (FDiagnostiqueur) {
    boite->AjouterUnBouton(LoadResString(RS_Diagnostiquer), u"BtnLancerDiagReseau", 1, [this, boite](TComponent&) {
      FDiagnosticDemande = true;
      boite->SetModalResult(mrOk);
    });
  }
  FDiagnosticDemande = false;
  boite->Afficher(true);
  if (FDiagnosticDemande && FDiagnostiqueur) FDiagnostiqueur->Diagnostiquer(false);
}

}  // namespace orv
