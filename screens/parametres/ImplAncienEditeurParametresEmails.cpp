/*
 * Edits SMTP settings through a modal window, loaded from the caller's parameters and read back
 * only when the user accepts.
 */
#include "screens/parametres/ImplAncienEditeurParametresEmails.h"

#include "platform/vcl/Forms.h"
#include "screens/parametres/FicheParametresInternet.h"

namespace orv {

// AParametres is written only on mrOk; any other closing returns false and leaves it untouched.
// Without an Application the window has no owner.
bool TAncienEditeurParametresEmails::Editer(TypeParametresSmtp& AParametres,
                                            const Ref<IGestionnaireMethodeEnvoiEMail>& AGestionnaire, uint8_t AOptions,
                                            TCustomTraceur* ATraceur, const Ref<IInterface>&) {
  TFicheParametresInternet fiche(Application() ? Application()->MainForm() : nullptr, FSessionsHttp,
                                 FInformationApplication, FAttente, AOptions, ATraceur);
  fiche.Charger(AParametres);
  fiche.SetGestionnaireMethodeEnvoiEMail(AGestionnaire);
  if (fiche.ShowModal() != mrOk) return false;
  AParametres = fiche.ParametresCourants();
  return true;
}

}  // namespace orv
