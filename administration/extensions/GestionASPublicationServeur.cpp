/*
 * Drives the remote service that puts a server's planning in or out of service and mirrors the
 * state it reports. Both operations share one loop: call with a context, let a raised error amend
 * it, call again only if it really changed, then end in Terminer, which rereads the state and asks
 * the entity to refresh. That state holds the identifier from which the users-base row, then its
 * GUID, are found. A flag raised around the activation call holds back the tab change queued by a
 * server notification.
 */
#include "administration/extensions/GestionASPublicationServeur.h"

#include "administration/extensions/GestionASBaseUTI.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "comm/services/GestionnaireInvocateursMultiplesCS.h"
#include "foundation/affichage/GestionMessageSimple.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/stockage/InstanciateursBaseUTI.h"

namespace orv {

namespace {

// The retry loops depend on this comparison covering what a handler can change: a field left out
// here would make an amended context look unchanged and end the retries.
bool MemeContexte(const TypeContexteActivation& AA, const TypeContexteActivation& AB) {
  return AA.VerifierEmplacementBase == AB.VerifierEmplacementBase &&
         AA.VerifierArchiveSauvegarde == AB.VerifierArchiveSauvegarde;
}

bool MemeContexte(const TypeContexteDesactivation& AA, const TypeContexteDesactivation& AB) {
  return AA.Motif == AB.Motif && AA.VerifierClients == AB.VerifierClients;
}

}  // namespace

TGestionASPublicationServeurOV::TGestionASPublicationServeurOV(TGestionServeurAdministre& AGestion,
                                                               const Ref<IInvocateurMultiple>& AInvocateurNotifications)
    : TObjetInterfacable(false),
      FGestionServeurAdministre(&AGestion),
      FInvocateurAbonnes(AGestion.GetInvocateurAbonnes()),
      FInvocateurNotifications(AInvocateurNotifications) {
  FInvocateurAbonnes->Ajouter(Ref<IInterface>(static_cast<IAbonneGestionServeurAdministre*>(this)), false);
  FInfosEtatServeur = {};
  if (FInvocateurNotifications)
    FInvocateurNotifications->Ajouter(Ref<IInterface>(static_cast<INotifieurASEvenementBase*>(this)), false);
}

TGestionASPublicationServeurOV::~TGestionASPublicationServeurOV() {
  // The casts mirror the constructor's: with several interface bases each conversion gives its own
  // subobject pointer, so the one withdrawn must be the one that was added.
  if (FInvocateurNotifications)
    FInvocateurNotifications->Retirer(Ref<IInterface>(static_cast<INotifieurASEvenementBase*>(this)));
  FInvocateurAbonnes->Retirer(Ref<IInterface>(static_cast<IAbonneGestionServeurAdministre*>(this)));
}

TGestionASPublicationServeurOV* TGestionASPublicationServeurOV::Creer(TGestionServeurAdministreSignale& AGestion) {
  Ref<IInvocateurMultiple> invocateur;
  if (const Ref<TInterlocuteurServiceCommunication>& interlocuteur = AGestion.Interlocuteur())
    invocateur = interlocuteur->GetGestionnaireInvocateursMultiples()->GetInvocateur<INotifieurASEvenementBase>();
  return Creer<TGestionASPublicationServeurOV>(AGestion, invocateur);
}

// ---- Putting in service and out of it

void TGestionASPublicationServeurOV::MettreEnService() {
  // Fetched before the loop and outside its try, so a failure here reaches the caller and Terminer
  // does not run.
  const Ref<IServiceASPublicationServeurOV> service =
      FGestionServeurAdministre->GetService<IServiceASPublicationServeurOV>();
  // The starting tab; a handler may replace it through GererErreur, and an empty address makes
  // Terminer show none.
  String adresse(kAdresseParametresConnexion);
  TypeContexteActivation contexte;
  bool appeler = true;
  while (appeler) {
    appeler = false;
    // Copied before the call because GererErreur amends contexte in place. If a handler flips
    // VerifierEmplacementBase and answers true, the two differ and a second call follows; if it
    // answers true again without a further change, they match and the loop ends.
    const TypeContexteActivation appele = contexte;
    try {
      FMiseEnServiceEnCours = true;
      // A destructor lowers the flag, so it falls on a normal return and on an exception alike,
      // before the matching catch block runs.
      struct Fin {
        bool& EnCours;
        ~Fin() { EnCours = false; }
      } fin{FMiseEnServiceEnCours};
      service->MettreEnService(contexte);
    } catch (const EErreurActivationServeur& e) {
      // Again only with another context: a handler that answers "again" with the context the
      // server just refused would loop through its message for ever.
      appeler = e.GererErreur(contexte, adresse) && !MemeContexte(contexte, appele);
    } catch (const EAbort&) {
      // Silent by nature: no message, no new call.
    } catch (const Exception& e) {
      AfficherInformation(e.Message(), u"");
    }
  }
  Terminer(adresse);
}

void TGestionASPublicationServeurOV::ArreterMiseEnService() {
  Ref<IServiceASPublicationServeurOV> service;
  if (!FGestionServeurAdministre->TryGetServiceType(service)) return;
  TypeContexteDesactivation contexte;
  contexte.Motif = MDA_ArretFonctionServeur;
  // The first call asks for the client check; a handler that sets this to false and answers true
  // gets one more call without it.
  contexte.VerifierClients = true;
  bool appeler = true;
  while (appeler) {
    appeler = false;
    const TypeContexteDesactivation appele = contexte;
    try {
      service->ArreterMiseEnService(contexte);
    } catch (const EErreurDesactivationServeur& e) {
      String adresse;  // taking out of service changes no tab
      appeler = e.GererErreur(contexte, adresse) && !MemeContexte(contexte, appele);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      AfficherErreur(e.Message());
    }
  }
  Terminer(u"");
}

// The steps run in order and a failure skips the rest: if Actualiser raises, the entity's own
// refresh is not requested.
void TGestionASPublicationServeurOV::Terminer(StringView AAdresse) {
  try {
    if (!AAdresse.empty())
      if (IControleAffichage* controle = FGestionServeurAdministre->ControleAffichage())
        controle->AfficherAdresse(AAdresse, false);
    Actualiser();
    FGestionServeurAdministre->DemanderActualisation(false, 0, 0);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
  }
}

// ---- What the banner and the screens read

String TGestionASPublicationServeurOV::GetTexteClientsConnectes() {
  Ref<IServiceASPublicationServeurOV> service;
  if (!FGestionServeurAdministre->TryGetServiceType(service)) return {};
  return service->GetTexteClientsConnectes();
}

TBaseXiUTI* TGestionASPublicationServeurOV::BaseUtilisateurs() {
  // Both the extension and its manager may be absent; callers see one nil for either case.
  const TGestionASBaseUTI* extension = FGestionServeurAdministre->Get<TGestionASBaseUTI>();
  if (!extension || !extension->GestionBaseUtilisateurs()) return nullptr;
  return extension->GestionBaseUtilisateurs()->GetBaseXiUTI();
}

uint32_t TGestionASPublicationServeurOV::GetNumeroServeurDonnees() {
  TBaseXiUTI* base = BaseUtilisateurs();
  // An identifier of 0 counts as no server known, so the table is not searched for it.
  if (!base || FInfosEtatServeur.IdentServeurDonnees == 0) return 0;
  return base->GetTable<TXiServeurDonnees>()->NumeroDIdent(FInfosEtatServeur.IdentServeurDonnees);
}

String TGestionASPublicationServeurOV::GetGUIDServeurDonnees() {
  const uint32_t numero = GetNumeroServeurDonnees();
  if (numero == 0) return {};
  TypeServeurDonnees serveur;
  // The base needs no nil test here: a non-zero row number was just obtained from it.
  if (!BaseUtilisateurs()->GetTable<TXiServeurDonnees>()->LireServeurDonnees(numero, serveur)) return {};
  return serveur.GUID;
}

void TGestionASPublicationServeurOV::Actualiser() {
  Ref<IServiceASPublicationServeurOV> service;
  // Without the service the previous state is kept, and the GUID step below still runs on it. A
  // lookup that finds nothing is tried again at later refreshes, as long as the entity answers an
  // empty GUID.
  if (FGestionServeurAdministre->TryGetServiceType(service)) FInfosEtatServeur = service->GetInfosEtatServeur();
  // Learnt once: a users base loaded later does not move the entity to another row.
  if (const Ref<IGUIDServeurDonneesAS> entite =
          Interroger<IGUIDServeurDonneesAS>(FGestionServeurAdministre->CommeIInterface()))
    if (entite->GetGUIDServeurDonnees().empty()) entite->SetGUIDServeurDonnees(GetGUIDServeurDonnees());
}

// Queued rather than shown at once: during MettreEnService the condition answers true and the
// treatment waits, so the backup tab comes after that call has returned. Without a
// deferred-treatment manager the notification has no effect.
void TGestionASPublicationServeurOV::SurErreurArchiveSauvegardeSurMiseEnService() {
  if (const Ref<IGestionTraitementDiffere>& gestion = FGestionServeurAdministre->GestionTraitementDiffere())
    gestion->Ajouter(
        orv::Creer<TTraitementDifferePermuterAffichage>(FGestionServeurAdministre, kAdresseSauvegardeEtArchivage,
                                                        [this] { return FMiseEnServiceEnCours; }),
        false);
}

// ---- The deferred tab change

TTraitementDifferePermuterAffichage::TTraitementDifferePermuterAffichage(TEntiteAdministrable* AEntite,
                                                                         StringView AAdresse,
                                                                         std::function<bool()> AAttendre)
    : TTraitementDiffereAbonneEntiteAdministrable(AEntite), FAdresse(AAdresse), FAttendre(std::move(AAttendre)) {}

TypeEtatTraitementDiffere TTraitementDifferePermuterAffichage::GetEtatExecution(bool AApplicationTerminee) {
  // The entity owns what AAttendre reads: nothing is asked once it is gone.
  if (FEntite == nullptr) return ETD_AAbandonner;
  // Tested before the base class is asked, so while the condition holds even AApplicationTerminee
  // is not considered.
  if (FAttendre && FAttendre()) return ETD_EnAttente;
  return TTraitementDiffereAbonneEntiteAdministrable::GetEtatExecution(AApplicationTerminee);
}

bool TTraitementDifferePermuterAffichage::Executer() {
  // When the base class answers false, no tab is touched.
  if (!TTraitementDiffereAbonneEntiteAdministrable::Executer()) return true;
  if (IControleAffichage* controle = FEntite->ControleAffichage()) controle->AfficherAdresse(FAdresse, false);
  return true;
}

}  // namespace orv
