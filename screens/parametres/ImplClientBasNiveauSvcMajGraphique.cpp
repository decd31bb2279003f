/*
 * Decides whether the console may stop so that an update can be installed, by putting two refusals
 * in front of the base client's own answer: an input in progress, and a user who cancels the
 * question.
 */
#include "screens/parametres/ImplClientBasNiveauSvcMajGraphique.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_MiseAJourGraphique.h"
#include "ui/forms/I_Saisies.h"
#include "ui/wait/PatienceInterlocuteur.h"

namespace orv {

TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique(
    const Ref<IInformationApplication>& AInformationApplication, const Ref<IAttente>& AAttente,
    const Ref<IPersistanceParametresApplicatif>& APersistance, const Ref<ISessionsClientsHttp>& ASessionsHttp,
    const TypeParamClientSvcMaj& AParamDefaut, const Ref<ISourceNomServiceNT>& ASourceNomServiceNT,
    TEnvironnementClientSvcMaj AEnvironnement)
    : TClientBasNiveauSvcMaj(AInformationApplication, AAttente, APersistance, ASessionsHttp, AParamDefaut,
                             Ref<IGestionAttenteMaxInterlocuteur>(Creer<TPatienceInterlocuteur>(true).get()),
                             ASourceNomServiceNT, std::move(AEnvironnement)) {}

bool TClientBasNiveauSvcMajGraphique::ArretPossiblePourMaj(bool AServiceDemande, String& ARaisonRefus) {
  // Tested first, so no question opens over an input, and it refuses even when the service did not
  // ask.
  if (TSingletonGestionSaisies::EstEnSaisie()) {
    ARaisonRefus = LoadResString(RS_EnSaisie);
    return false;
  }
  if (AServiceDemande) {
    const TModalResult reponse =
        AfficherMessageAvecDelai(LoadResString(RS_ArretPourMaj), u"", kDelaiQuestionArretPourMaj, GM_Confirmation,
                                 BM_OK | BM_Annuler, true, EM_NonEmpilable, false);
    // Only mrCancel refuses; any other result falls through to the base class.
    if (reponse == mrCancel) {
      ARaisonRefus = LoadResString(RS_AnnulationUtilisateur);
      return false;
    }
  }
  // The base class has the last word and can still refuse after the user has accepted.
  return TClientBasNiveauSvcMaj::ArretPossiblePourMaj(AServiceDemande, ARaisonRefus);
}

}  // namespace orv
