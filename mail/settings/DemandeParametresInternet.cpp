/*
 * Checks the SMTP settings and the OAuth tokens before a send, and opens the store's editor when
 * they cannot be used. Both checks go through EditerParametres, which edits a local record and
 * writes it to the store only on confirmation. ObtenirParametresEmailValides opens the editor at
 * most once and raises on refusal; VerificationParamSMTP repeats until the settings are complete
 * or the user gives up.
 */
#include "mail/settings/DemandeParametresInternet.h"

#include "foundation/object/InterfaceExtensible.h"
#include "mail/Chaines_Messagerie.h"

namespace orv {

namespace {

// The completion step: true when the stored parameters are complete; otherwise the user is
// asked to complete them.
bool CompleterParametresSmtpDemande(IStockageParametresInternet& AStockage) {
  if (!AStockage.LireParametresSmtp().ParametresIncomplets()) return true;
  AfficherInformation(RS_CompleterParametresSMTP);
  return false;
}

}  // namespace

Ref<IStockageParametresInternet> GetStockageParametresInternet(bool AAutoriserNil) {
  return TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IStockageParametresInternet>(AAutoriserNil);
}

bool TDemandeParametresInternet::EditerParametres(const Ref<IStockageParametresInternet>& AStockage,
                                                  bool AMasquerCopieSauvegardeMail, TCustomTraceur* ATraceur) {
  const Ref<IEditeurParametresEMails> editeur = AStockage->GetEditeurParametres();
  TypeParametresSmtp parametres = AStockage->LireParametresSmtp();
  const Ref<IInterface> complement = AStockage->GetComplementEditeur();
  uint8_t options = AMasquerCopieSauvegardeMail ? kOptionEditeurMasquerCopieSauvegardeMail : 0;
  if (AStockage->GetOptions() & kOptionStockageEditeurOption1) options |= kOptionEditeurOption1;
  // Without an editor (a role without screens) nothing can be confirmed.
  if (!editeur) return false;
  const bool confirme =
      editeur->Editer(parametres, AStockage->GetGestionnaireMethodeEnvoiEMail(), options, ATraceur, complement);
  // Until this point the edits exist only in parametres, so a refusal leaves the store as it was.
  if (confirme) AStockage->EcrireParametresSmtp(parametres);
  return confirme;
}

TypeParametresEmail ObtenirParametresEmailValides() {
  const Ref<IStockageParametresInternet> stockage = GetStockageParametresInternet();
  String raison;
  // Completeness comes first, so no token refresh is asked for with incomplete settings. Of the
  // refresh states only a failure counts; a refresh still in progress lets the send go on.
  if (stockage->LireParametresSmtp().ParametresIncomplets()) {
    raison = RS_ParametresEnvoiEMailsIncomplets;
  } else if (stockage->MettreAJourJetonsOAuth(true) == kEtatJetonsEchecActualisation) {
    raison = RS_EchecMajJetonsOAuthSmtp;
    AfficherInformation(raison);
  }
  if (!raison.empty() && !TDemandeParametresInternet::EditerParametres(stockage, false, nullptr)) throw EAbort(raison);
  // Read after the editor has closed, so that confirmed changes are included.
  return stockage->GetParametresEmail();
}

bool TUtilitaireMailSMTP::VerificationParamSMTP() {
  const Ref<IStockageParametresInternet> stockage = GetStockageParametresInternet();
  const TypeParametresSmtp parametres = stockage->LireParametresSmtp();
  // When the server does the sending, incomplete SMTP settings do not matter.
  if (parametres.ComptesExpediteur.EnvoyerSurLeServeur || !parametres.ParametresIncomplets()) return true;
  if (CompleterParametresSmtpDemande(*stockage)) return true;
  // A confirmation with gaps is stored, the message is shown again and the editor reopens on those
  // values. Without an editor EditerParametres returns false, which ends the loop too.
  for (;;) {
    if (!TDemandeParametresInternet::EditerParametres(stockage, false, nullptr)) return false;
    if (CompleterParametresSmtpDemande(*stockage)) return true;
  }
}

}  // namespace orv
