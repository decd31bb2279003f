/*
 * Decides which assistance actions a banner offers and gives them the services they work with. The
 * assistance service picks a provider by banner kind; the provider gathers the application's
 * services once, at construction, then builds new action objects each time a list is asked for.
 * The support mail can also be opened directly, from a record gathered for that call. The waiting
 * service and the HTTP sessions must be registered before a provider is made or the mail is
 * opened.
 */
#include "assistance/fenetres/FournisseursActionsAssistance.h"

#include "administration/entites/GestionServeurAdministre.h"
#include "assistance/fenetres/CourrierAssistanceUtile.h"
#include "comm/tcp/InterfacesGestionSessions.h"
#include "foundation/object/Attente.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

namespace {

// The record every action of a provider gets: the application's services from the extension
// dictionary (the waiting service and the HTTP sessions are required).
TypeDonneesActionAssistanceCP DonneesActions(TEntiteAdministrable* AEntite) {
  TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  TypeDonneesActionAssistanceCP donnees;
  donnees.EnModeClient = false;
  // Without an entity, the application information keeps its default value.
  if (AEntite) donnees.InformationApplication = AEntite->InformationApplication();
  donnees.Attente = dictionnaire.Get<IAttente>();
  donnees.SessionsHttp = dictionnaire.Get<ISessionsClientsHttp>();
  // The argument true makes this extension optional: its absence does not raise, unlike that of
  // the two above.
  donnees.ConsultationEtatModeExclusif = dictionnaire.Get<IConsultationEtatModeExclusif>(true);
  return donnees;
}

}  // namespace

// The record is filled here and not refreshed, so an extension registered later is not seen by
// this provider.
TFournisseurActionsAssistanceListeServeursADistance::TFournisseurActionsAssistanceListeServeursADistance(
    TEntiteAdministrable* AEntite, StringView ANomLogo)
    : TObjetInterfacable(true), FNomLogo(ANomLogo), FDonneesCP(DonneesActions(AEntite)) {}

TActionsReponses TFournisseurActionsAssistanceListeServeursADistance::GetReponses() {
  TActionsReponses reponses;
  reponses.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonneesCP));
  return reponses;
}

TFournisseurActionsAssistanceAdminServeurOV::TFournisseurActionsAssistanceAdminServeurOV(TEntiteAdministrable* AEntite,
                                                                                         StringView ANomLogo)
    : TFournisseurActionsAssistanceListeServeursADistance(AEntite, ANomLogo), FDonneesServeur{AEntite} {}

// Rebuilds the whole list without calling the inherited method, so an answer added to the parent
// must be added here too.
TActionsReponses TFournisseurActionsAssistanceAdminServeurOV::GetReponses() {
  TActionsReponses reponses;
  reponses.push_back(std::make_unique<TAAS_AccederAideEnLigne>(FDonneesCP));
  reponses.push_back(std::make_unique<TAAS_AccederForumDiscussionAdminServeurOV>(FDonneesCP, FDonneesServeur));
  return reponses;
}

TActionsServices TFournisseurActionsAssistanceAdminServeurOV::GetServices() {
  TActionsServices services;
  services.push_back(std::make_unique<TAAS_ContacterParMailAdminServeurOV>(FDonneesCP, FDonneesServeur));
  services.push_back(std::make_unique<TAAS_AccesTelechargementMiseAJour>(FDonneesCP));
  return services;
}

// Differs from the parent's list only in the first action, the contact mail; the answers are
// inherited unchanged.
TActionsServices TFournisseurActionsAssistanceAdminServeurOVAvecBase::GetServices() {
  TActionsServices services;
  services.push_back(std::make_unique<TAAS_ContacterParMailAdminServeurOVAvecBase>(FDonneesCP, FDonneesServeur));
  services.push_back(std::make_unique<TAAS_AccesTelechargementMiseAJour>(FDonneesCP));
  return services;
}

Ref<IFournisseurActionsAssistance> TServiceAssistance::CreerFournisseur(TypeBandeauAssistance ABandeau,
                                                                        TEntiteAdministrable* AEntite,
                                                                        const String& ANomLogo) {
  switch (ABandeau) {
    case BA_ListeServeursADistance:
      return Creer<TFournisseurActionsAssistanceListeServeursADistance>(AEntite, ANomLogo);
    case BA_AdminServeurOV: return Creer<TFournisseurActionsAssistanceAdminServeurOV>(AEntite, ANomLogo);
    case BA_AdminServeurOVAvecBase:
      return Creer<TFournisseurActionsAssistanceAdminServeurOVAvecBase>(AEntite, ANomLogo);
  }
  // Reached by a banner value that no case names: the caller gets a null provider.
  return nullptr;
}

void TServiceAssistance::LancerCourrierAssistance(TEntiteAdministrable* AEntite,
                                                  const TypePiecesJointesCourrierAssistance& APiecesJointes) {
  // Goes through the same gathering as the providers, so a missing required service raises here,
  // before the mail is launched.
  const TypeDonneesActionAssistanceCP donnees = DonneesActions(AEntite);
  TCourrierAssistanceUtile::Lancer(donnees.InformationApplication, donnees.SessionsHttp, donnees.Attente, nullptr,
                                   nullptr, APiecesJointes, objSansBaseJointe);
}

void EnregistrerServiceAssistance() {
  TDictionnaireExtensions& dictionnaire = TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  // Asked as optional, since on the first call the service is not there yet and a required lookup
  // would raise.
  if (dictionnaire.Get<IServiceAssistance>(true)) return;
  Ref<TServiceAssistance> service = Creer<TServiceAssistance>(true);
  // Filed under the interface's IID, the one that later lookups of IServiceAssistance ask for.
  dictionnaire.AjouterExtension(IServiceAssistance::IID, Ref<IServiceAssistance>(service.get()));
}

}  // namespace orv
