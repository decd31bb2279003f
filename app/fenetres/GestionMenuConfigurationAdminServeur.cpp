/*
 * Decides which commands of the configuration menu show for the selected entity. The constructor
 * hands the entity's services to the base menu, adds a complement sector to the menu structure and
 * sets the starting visibilities. The Update overrides then refine these from the same borrowed
 * pointer, so the entity must stay alive as long as updates can run. With no entity, the commands
 * that depend on one are hidden.
 */
#include "app/fenetres/GestionMenuConfigurationAdminServeur.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "foundation/object/Attente.h"
#include "foundation/properties/I_DossiersApplication.h"
#include "foundation/properties/I_InformationApplication.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

namespace {

Ref<IDossierSpecial> DossiersDe(TEntiteAdministrable* AEntite) {
  return AEntite ? AEntite->DossierSpecial() : Ref<IDossierSpecial>();
}

Ref<IInformationApplication> InformationDe(TEntiteAdministrable* AEntite) {
  return AEntite ? AEntite->InformationApplication() : Ref<IInformationApplication>();
}

}  // namespace

// The entity's services are read from the parameter because the base is built before FEntite is
// set. The complement sector must exist before its separator is turned off.
TGestionMenuConfigurationAdminServeur::TGestionMenuConfigurationAdminServeur(
    TComponent* AOwner, TEntiteAdministrable* AEntite, Ref<ISessionsClientsHttp> ASessionsClientsHttp,
    Ref<IAttente> AAttente, std::optional<bool> AAdministrateur)
    : TGestionMenuConfiguration(AOwner, false, false, nullptr, nullptr, DossiersDe(AEntite), InformationDe(AEntite),
                                nullptr, nullptr, std::move(ASessionsClientsHttp), std::move(AAttente), {},
                                AAdministrateur),
      FEntite(AEntite) {
  FStructure->AjouterSecteurs(kSecteurConfigurationKerbel1, {kSecteurConfigurationComplement});
  FStructure->SetSeparateur(kSecteurConfigurationComplement, false);
  ReinitialiserVisibilites();
}

void TGestionMenuConfigurationAdminServeur::ReinitialiserVisibilites() {
  Action_GestionProfilMessagerie.SetVisible(true);
  Action_ConfigClientsHttp.SetVisible(FEntite && FEntite->EstLocal());
  Action_TesterPerformancesConnexion.SetVisible(false);
  Action_MettreAJourFichierVacances.SetVisible(false);
  Action_AdministrerParametresWindows.SetVisible(true);
  Action_AccederFichiersConfiguration.SetVisible(true);
  Action_APropos.SetVisible(true);
  Action_AProposDeLaBase.SetVisible(FAvecAProposDeLaBase);
  FStructure->ViderContenu(kSecteurConfigurationComplement);
}

void TGestionMenuConfigurationAdminServeur::Action_GestionProfilMessagerieUpdate() {
  Action_GestionProfilMessagerie.SetVisible(false);
}

void TGestionMenuConfigurationAdminServeur::Action_AdministrerParametresWindowsUpdate() {
  // Only an odd type value shows the command: 3 % 2 gives 1 and shows it, 2 % 2 gives 0 and hides
  // it.
  Action_AdministrerParametresWindows.SetVisible(FEntite && FEntite->GetTypeEntite() % 2 == 1);
}

void TGestionMenuConfigurationAdminServeur::Action_AccederFichiersConfigurationUpdate() {
  Action_AccederFichiersConfiguration.SetVisible(FEntite && FEntite->EstLocal());
}

void TGestionMenuConfigurationAdminServeur::Action_FaireUneCaptureEcranUpdate(TAction& AAction) {
  AAction.SetVisible(FEntite != nullptr);
}

}  // namespace orv
