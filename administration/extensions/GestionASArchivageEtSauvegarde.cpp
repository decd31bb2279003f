/*
 * Forwards the backup screens' requests to a server's backup service and keeps a local copy of its
 * settings. Operations that change something go through AppelerPuisActualiser, which makes the
 * remote call and then has Actualiser refill the copy; checks go through Texte or Verification,
 * which leave the copy alone. The settings getters read only that copy, so they show the state of
 * the last successful reading. Putting a base in service has its own retry loop and reports its
 * failures as errors rather than informations.
 */
#include "administration/extensions/GestionASArchivageEtSauvegarde.h"

#include "administration/entites/ErreursActivationDesactivationOVServeur.h"
#include "administration/entites/ExceptionsAdministrationADistance.h"
#include "administration/extensions/GestionASFichierBase.h"
#include "foundation/affichage/GestionMessageSimple.h"

namespace orv {

// The base-file client is looked up once, here, and the pointer is kept: a client registered in
// the entity later would not be noticed.
TGestionASArchivageEtSauvegarde::TGestionASArchivageEtSauvegarde(TGestionServeurAdministre& AGestion)
    : TObjetInterfacable(false),
      FGestionServeurAdministre(&AGestion),
      FGestionFichierBase(AGestion.Get<TGestionASFichierBase>()) {}

TGestionASArchivageEtSauvegarde* TGestionASArchivageEtSauvegarde::Creer(TGestionServeurAdministre& AGestion) {
  std::unique_ptr<TGestionASArchivageEtSauvegarde> objet(new TGestionASArchivageEtSauvegarde(AGestion));
  // Taken before release() empties the unique_ptr; from the registration on the entity owns the
  // object and this pointer only borrows it.
  TGestionASArchivageEtSauvegarde* resultat = objet.get();
  // Not told of the entity's refreshes: the backup frame subscribes it while it is shown.
  AGestion.AjouterExtension(StaticClassType(), objet.release(), false, true, true);
  return resultat;
}

// Asked of the entity again for each operation rather than kept in a field.
Ref<IServiceASArchivageEtSauvegarde> TGestionASArchivageEtSauvegarde::Service() {
  return FGestionServeurAdministre->GetService<IServiceASArchivageEtSauvegarde>();
}

// ---- Settings and checks

int32_t TGestionASArchivageEtSauvegarde::GetIntervalleSauvegardesEnHeures() {
  // Zero or a negative count would make the division below fail or give a negative interval.
  if (FParametresSauvegarde.FrequenceSauvegarde <= 0) return 24;
  // Integer division, rounded down: 5 backups a day give 4 hours, 3 give 8, and a count above 24
  // gives 0.
  return 24 / FParametresSauvegarde.FrequenceSauvegarde;
}

bool TGestionASArchivageEtSauvegarde::GetBaseChargee() {
  // The answer comes from what the base-file client last learned, without a remote call; with no
  // such client it is false.
  return FGestionFichierBase && FGestionFichierBase->InfosBaseChargee().BaseChargee;
}

template <class F>
void TGestionASArchivageEtSauvegarde::AppelerPuisActualiser(F AAppel) {
  // Looked up outside the try, so a server without the service raises to the caller instead of
  // showing an information. Texte and Verification do the same.
  const Ref<IServiceASArchivageEtSauvegarde> service = Service();
  try {
    AAppel(*service);
    // Does nothing while no base is in service: a change made then reaches the server but does not
    // show in the getters until a later refresh.
    Actualiser();
  } catch (const EAbort&) {
    // Silent by nature: an empty message would say nothing.
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
  }
}

// Both handlers fall through to the final return, so the caller gets an empty text after a
// failure, once the message has been shown. The settings are not reread.
template <class F>
String TGestionASArchivageEtSauvegarde::Texte(F AAppel) {
  const Ref<IServiceASArchivageEtSauvegarde> service = Service();
  try {
    return AAppel(*service);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
  }
  return {};
}

// Same path as Texte for yes-or-no checks: false means either that the server said no or that the
// question failed.
template <class F>
bool TGestionASArchivageEtSauvegarde::Verification(F AAppel) {
  const Ref<IServiceASArchivageEtSauvegarde> service = Service();
  try {
    return AAppel(*service);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
  }
  return false;
}

String TGestionASArchivageEtSauvegarde::VerifierRepertoireArchivage() {
  return Texte([](IServiceASArchivageEtSauvegarde& AService) { return AService.VerifierRepertoireArchivage(); });
}

String TGestionASArchivageEtSauvegarde::VerifierRepertoireSauvegarde() {
  return Texte([](IServiceASArchivageEtSauvegarde& AService) { return AService.VerifierRepertoireSauvegarde(); });
}

bool TGestionASArchivageEtSauvegarde::RepertoireArchivageOK() {
  return Verification([](IServiceASArchivageEtSauvegarde& AService) { return AService.RepertoireArchivageOK(); });
}

bool TGestionASArchivageEtSauvegarde::RepertoireSauvegardeOK() {
  return Verification([](IServiceASArchivageEtSauvegarde& AService) { return AService.RepertoireSauvegardeOK(); });
}

void TGestionASArchivageEtSauvegarde::Initialiser(bool ARAJDateArchivage) {
  AppelerPuisActualiser([=](IServiceASArchivageEtSauvegarde& AService) { AService.Initialiser(ARAJDateArchivage); });
}

void TGestionASArchivageEtSauvegarde::InitialiserArchivage(bool ARAJDateArchivage) {
  AppelerPuisActualiser(
      [=](IServiceASArchivageEtSauvegarde& AService) { AService.InitialiserArchivage(ARAJDateArchivage); });
}

void TGestionASArchivageEtSauvegarde::InitialiserSauvegarde() {
  AppelerPuisActualiser([](IServiceASArchivageEtSauvegarde& AService) { AService.InitialiserSauvegarde(); });
}

// The lambda captures AParametres by reference, which holds because AppelerPuisActualiser runs it
// before returning. Storing or deferring the lambda would need a copy.
void TGestionASArchivageEtSauvegarde::ModifierParametresArchivage(const TypeParametresArchivage& AParametres) {
  AppelerPuisActualiser(
      [&](IServiceASArchivageEtSauvegarde& AService) { AService.ModifierParametresArchivage(AParametres); });
}

void TGestionASArchivageEtSauvegarde::ModifierParametresSauvegarde(const TypeParametresSauvegarde& AParametres) {
  AppelerPuisActualiser(
      [&](IServiceASArchivageEtSauvegarde& AService) { AService.ModifierParametresSauvegarde(AParametres); });
}

void TGestionASArchivageEtSauvegarde::SauvegarderManuellement() {
  // The backup runs on the server: nothing of the cache changes yet.
  const Ref<IServiceASArchivageEtSauvegarde> service = Service();
  // Same handling of failures as AppelerPuisActualiser, without the refresh that follows there.
  try {
    service->SauvegarderManuellement();
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), u"");
  }
}

// Unlike SauvegarderManuellement, this rereads the settings once the server has accepted the call.
void TGestionASArchivageEtSauvegarde::LancerArchivageSpecial() {
  AppelerPuisActualiser([](IServiceASArchivageEtSauvegarde& AService) { AService.LancerArchivageSpecial(); });
}

// ---- The cache

void TGestionASArchivageEtSauvegarde::Actualiser() {
  // Tested before the service is looked up, so a refresh with no base in service neither raises
  // nor makes a remote call. Past this point only ExceptionNecessiteBaseChargee is handled here;
  // other failures reach the caller, and both AppelerPuisActualiser and MettreEnServiceBase have
  // handlers for them.
  if (!GetBaseChargee()) return;
  const Ref<IServiceASArchivageEtSauvegarde> service = Service();
  try {
    // Read whole before anything is kept, so that a failure leaves the cache as it was.
    TypeParametresArchivage archivage;
    TypeParametresSauvegarde sauvegarde;
    bool contexteSAV = false;
    service->GetInfos(archivage, sauvegarde, contexteSAV);
    FParametresArchivage = archivage;
    FParametresSauvegarde = sauvegarde;
    FContexteSAVBaseClient = contexteSAV;
    FArticleBaseCourante = service->GetArticleBaseCourante();
  } catch (const ExceptionNecessiteBaseChargee& e) {
    // The base left the server since the base-file client last looked.
    AfficherInformation(e.Message(), u"");
  }
}

// ---- The backups list

TArrayOfTypeAffichageListeArchi TGestionASArchivageEtSauvegarde::GetListe() {
  Ref<IServiceASArchivageEtSauvegarde> service;
  // TryGetServiceType answers false where Service() would raise, so the list window opens empty on
  // such a server.
  if (!FGestionServeurAdministre->TryGetServiceType(service)) return {};
  return service->GetListe();
}

void TGestionASArchivageEtSauvegarde::MettreEnServiceBase(StringView ACheminComplet, TypeFormatFichierArchive AFormat,
                                                          TypeEnumereTypeArchi ATypeArchi, TDateTime ADateArchi) {
  Ref<IServiceASArchivageEtSauvegarde> service;
  if (!FGestionServeurAdministre->TryGetServiceType(service)) return;
  const String chemin(ACheminComplet);
  TypeContexteDesactivation contexte;
  // The first attempt asks the server to check for connected clients; only the error's handler may
  // change this context for a later attempt.
  contexte.Motif = MDA_ArretFonctionServeur;
  contexte.VerifierClients = true;
  bool appeler = true;
  while (appeler) {
    // Cleared before each attempt: success, an abort or any other error ends the loop, and only
    // the connected-clients handler below can ask for another round.
    appeler = false;
    // Copied before the call because GererErreur modifies contexte in place; the copy is what the
    // refused attempt used.
    const TypeContexteDesactivation appele = contexte;
    try {
      service->MettreEnServiceBase(chemin, AFormat, ATypeArchi, ADateArchi, contexte);
    } catch (const EErreurArretMiseEnServiceClientsConnectesServeurOV& e) {
      // Again only with another context: a handler that answers "again" with the context the
      // server just refused would loop through its question for ever.
      String adresse;
      // If the first call, with VerifierClients true, is refused and the handler answers true
      // after setting it to false, the contexts differ and the call is made again. If that one is
      // refused too and the handler changes nothing, they are equal and the loop stops.
      appeler = e.GererErreur(contexte, adresse) &&
                (contexte.Motif != appele.Motif || contexte.VerifierClients != appele.VerifierClients);
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      AfficherErreur(e.Message());
    }
  }
  // Reached after success and failure alike, since the loop handles its own exceptions. The
  // refresh has a separate try so that its failure is shown too instead of leaving the method.
  try {
    Actualiser();
    FGestionServeurAdministre->DemanderActualisation(false, 0, 0);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    AfficherErreur(e.Message());
  }
}

}  // namespace orv
