// What the tests of the administered server entity share: a server entity on the manual clock whose
// services, unlock answer and action handlers the test sets, the console's wait service, lock and
// update client as recording doubles, and a fixture holding one remote server in service.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "administration/entites/ServeurAdministre.h"
#include "administration/entites/ServicesServeurAdministre.h"
#include "administration/entites/tests/EssaiEntites.h"
#include "system/environnement/InformationApplication.h"

namespace orv::test {

// Builds the identity of an application from its version alone, the country and kind having
// defaults: product and customer names stay fixed, so two results made with the defaults differ
// only by version. The fixture uses it for the console, with {2026, 1, 0, 5}.
inline Ref<IInformationApplication> Information(const TypeVersion& AVersion,
                                                TypePaysDistribution APays = TypePaysDistribution::FRANCE,
                                                TypeGenreApplicationKerbel AGenre = GAI_AdminServeurDonnees) {
  return Creer<TInformationApplication>(true, u"ORVALIS", PKB_VARDEX, AGenre, AVersion, 1, APays, 0);
}

// The wait service of the console, over the manual clock: each turn moves the clock by 100 ms.
class TAttenteServeurEssai : public TObjetInterfacable, public IAttente {
  ORV_CLASSE(TAttenteServeurEssai, TObjetInterfacable, IAttente, IReveilThread)
public:
  TAttenteServeurEssai() : TObjetInterfacable(true) {}
  void Attendre(const Ref<IConditionFinDAttente>& ACondition, int64_t /*ADelaiMaxAvantVerif*/) override {
    // FDebut and FDuree describe the last wait only: a second call overwrites both. The maximum
    // delay passed by the caller is ignored.
    FDebut = gMaintenantEssai;
    // The condition is tested before the clock moves, so one already met costs 0 ms and one met at
    // the fourth test costs 300 ms. After 1000 turns the loop gives up silently: started at 50000,
    // a condition that stays unmet leaves the clock at 150000 and FDuree at 100000.
    for (int i = 0; i < 1000 && !ACondition->EstAtteinte(false, true); ++i) gMaintenantEssai += 100;
    FDuree = gMaintenantEssai - FDebut;
  }
  bool EstEnAttente() override { return false; }
  Ref<IInterface> DebutAttente() override { return nullptr; }
  void FinAttente(const Ref<IInterface>&) override {}
  void Reveiller() override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}

  uint64_t FDebut = 0;
  uint64_t FDuree = 0;
};

// The console lock, recording what it is asked.
class TVerrouServeurEssai : public TObjetInterfacable, public IVerrouillageAdministrationAuthentification {
  ORV_CLASSE(TVerrouServeurEssai, TObjetInterfacable, IVerrouillageAdministrationAuthentification)
public:
  TVerrouServeurEssai() : TObjetInterfacable(true) {}
  bool GetVerrouille() override { return FVerrouille; }
  // Each call is written down, even one that sets the value already held, so the journal counts
  // requests rather than changes. Subscribers are not told from here; a test that needs them told
  // has to go through FNotifications.
  void SetVerrouille(bool AVerrouille) override {
    FVerrouille = AVerrouille;
    FJournal += AVerrouille ? "verrou;" : "deverrou;";
  }
  void VerrouillerTout() override {}
  void AppliquerVerrouillage(bool) override {}
  int32_t GetDelai() override { return 0; }
  void SetDelai(int32_t) override {}
  void ActiverControle(bool) override {}
  TDateTime GetFinDelai() override { return 0; }
  void InitialiserBouton(IModeleBoutonVerrou&) override {}
  void ActualiserBouton(IModeleBoutonVerrou&) override {}
  TInvocateurNotificationChangementVerrouillageIU& GetNotifications() override { return FNotifications; }

  bool FVerrouille = false;
  std::string FJournal;
  TInvocateurNotificationChangementVerrouillageIU FNotifications;
};

// The server's administration service: records the time of each stop, raises when asked.
class TServiceArretEssai : public TObjetInterfacable, public IServiceAdministrationApplicatifServeur {
  ORV_CLASSE(TServiceArretEssai, TObjetInterfacable, IServiceAdministrationApplicatifServeur)
public:
  TServiceArretEssai() : TObjetInterfacable(true) {}
  void AffecterLibelles(const String& ANom, const String& ADescriptif) override {
    // Raising comes before recording, so FLibelles holds only the labels the server accepted, as
    // "Serveur C|Salle 3;".
    if (FLeverLibelles) throw Exception(u"Nom déjà pris");
    FLibelles += ANom + u"|" + ADescriptif + u";";
  }
  void StopperApplication() override {
    // Recorded before the exception, unlike the labels: a stop that fails still leaves its time,
    // so the size of FArrets is the number of attempts, successful or not.
    FArrets.push_back(gMaintenantEssai);
    if (FLever) throw Exception(u"serveur parti");
  }
  void GenererException() override {}
  bool GetConfigRapportErreur() override { return FRapportErreur; }
  void SetConfigRapportErreur(bool AActif) override { FRapportErreur = AActif; }

  std::vector<uint64_t> FArrets;
  bool FRapportErreur = false;
  bool FLever = false;
  String FLibelles;
  bool FLeverLibelles = false;
};

// A server's file service that answers nothing: what the tests hand to the remote choosers without
// calling it.
class TServiceFichiersInerteEssai : public TObjetInterfacable, public IServiceSystemeFichiersADistance {
  ORV_CLASSE(TServiceFichiersInerteEssai, TObjetInterfacable, IServiceSystemeFichiersADistance)
public:
  TServiceFichiersInerteEssai() : TObjetInterfacable(true) {}
  // The callbacks received, here and in the methods below, are dropped without being called, not
  // even to report a status. Code that waits for an answer from this double would get none.
  void EnregistrementCible(const String&, const Ref<ICallbackWorkerServiceSystemeFichiersADistance>&) override {}
  void GetInfosServeur(const String&, const Ref<ICallbackInfoServeur>&, const Ref<ICallbackStatutOperation>&) override {
  }
  void GetPartageMemorises(const String&, const Ref<ICallbackPartageMemorises>&,
                           const Ref<ICallbackStatutOperation>&) override {}
  void TestAccesChemin(const String&, const String&, bool, bool, const Ref<ICallbackAccesChemin>&,
                       const Ref<ICallbackStatutOperation>&) override {}
  void GetRepertoiresFils(const String&, const String&, bool, const Ref<ICallbackListeRepertoire>&,
                          const Ref<ICallbackStatutOperation>&) override {}
  void GetRepertoiresEtFichiers(const String&, const String&, const std::vector<String>&, bool,
                                const Ref<ICallbackListeRepertoiresEtFichiers>&,
                                const Ref<ICallbackStatutOperation>&) override {}
  void CreerDossier(const String&, const String&, const String&, const Ref<ICallbackStatutOperation>&) override {}
  void RenommerDossier(const String&, const String&, const String&, const String&,
                       const Ref<ICallbackStatutOperation>&) override {}
  void EditerPartage(const String&, const String&, bool, const Ref<ICallbackStatutOperation>&) override {}
  void RecupererContenuFichier(const String&, const String&, const Ref<ICallbackContenuFichier>&,
                               const Ref<ICallbackStatutOperation>&) override {}
  void EnregistrerContenuFichier(const String&, const String&, const TBytes&,
                                 const Ref<ICallbackStatutOperation>&) override {}
};

// The update client of the console, recording the installs asked.
class TClientMajServeurEssai : public TObjetInterfacable, public IClientSvcMaj, public IClientSvcMajSecondaire {
  ORV_CLASSE(TClientMajServeurEssai, TObjetInterfacable, IClientSvcMaj, ISourceJournalEvenements,
             IClientSvcMajSecondaire)
public:
  TClientMajServeurEssai() : TObjetInterfacable(true) {}
  Ref<IDOMDocument> GetDocumentJournal(const TypeCategories&, int) override { return nullptr; }
  Ref<IDOMDocument> GetDocumentExtraction(const std::vector<String>&) override { return nullptr; }
  bool EstConnecte() override { return true; }
  bool ServiceTelechargementAccessible() override { return true; }
  TypeParamClientSvcMaj GetParam() override { return {}; }
  void SetParam(const TypeParamClientSvcMaj&) override {}
  Ref<IInformationApplication> GetInformationApplication() override { return nullptr; }
  // Hands back what SetMeilleureVersion stored, or what the test wrote straight into FMeilleure.
  TypeVersion GetMeilleureVersion() override { return FMeilleure; }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { FMeilleure = AVersion; }
  void Demarrer() override {}
  void Arreter() override {}
  void AttendreConnexionServiceMaj() override {}
  bool MettreAJour() override { return false; }
  bool MajProgrammee(TypeProduitKerbel&, TypeGenreApplicationKerbel&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }
  void AjouterAbonne(const Ref<IAbonneClientSvcMaj>&) override {}
  void EnleverAbonne(const Ref<IAbonneClientSvcMaj>&) override {}
  Ref<IClientBasNiveauSvcMaj> GetClientBasNiveau() override { return nullptr; }
  // Appends one entry per request and answers false whatever was asked, so a caller sees the same
  // result each time and the test reads FInstallations instead. With ASiPrete true and
  // AAutomatique false the entry is the version followed by " compatible;"; with false and true it
  // ends in " incompatible auto;".
  bool InstallerVersion(const TypeVersion& AVersion, bool ASiPrete, bool AAutomatique) override {
    FInstallations += String(AVersion.EnChaine()) + (ASiPrete ? u" compatible" : u" incompatible") +
                      (AAutomatique ? u" auto;" : u";");
    return false;
  }
  // Leaves no trace: an empty FInstallations says nothing about calls made through this method.
  bool InstallerVersionCompatible(const TypeVersion&) override { return false; }

  TypeVersion FMeilleure;
  String FInstallations;
};

// The server entity under test. The base class keeps its real work on labels, progress windows,
// choosers and sessions; the overrides replace what would need a live server or a user, and answer
// from public fields the test sets or count the calls they receive.
class TServeurEssai : public TGestionServeurAdministre {
  ORV_CLASSE(TServeurEssai, TGestionServeurAdministre)
public:
  TServeurEssai(const Ref<IVerrouillageAdministrationAuthentification>& AVerrouillage,
                const Ref<IGestionTraitementDiffere>& AGestion, const Ref<IInformationApplication>& AConsole,
                const Ref<IAttente>& AAttente)
      : TGestionServeurAdministre(AVerrouillage, AGestion, AConsole, false, u"IconeServeur", u"IconeServeur64",
                                  GAI_ServeurDonnees, AAttente, HorlogeEssai) {
    // FNom belongs to a base class, so it can only be assigned here, once the base is built, and
    // not in the initialiser list.
    FNom = u"Serveur A";
  }

  // Three tabs in a fixed order, without the journal that TCollectionJournal keeps. The caller
  // receives ownership of the collection.
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    auto onglets = std::make_unique<TCollectionAffichage>(nullptr);
    onglets->Creer(u"General");
    onglets->Creer(u"Utilisateurs");
    onglets->Creer(u"Bases");
    return onglets;
  }
  // The anonymous administrator's sessions, as a server without users base declares them.
  void DeclarerFabriquesSessions() override {
    // Counts the declarations, so a test can tell whether the factories were registered once or
    // again. The instantiator and the filler go together, both for the anonymous administrator;
    // sessions opened under kIdentAdminServeurAnonyme are of that kind.
    ++FDeclarations;
    FGestionSessions->AjouterInstanciateurQui(Creer<TInstanciateurQuiAdminServeurAnonyme>(true));
    FGestionSessions->AjouterRemplisseur(Creer<TRemplisseurSessionAdminServeurAnonyme>(true));
  }
  TypeEtatServeurAdministre GetEtat() override { return FEtatEssai; }
  // Depends on the identifier alone, not on FService: with FService null the administration
  // service is still listed although TryGetService fails. The entries of FAutresServices are the
  // reverse case, obtainable but not listed.
  bool ServiceRecense(const Guid& AGuid) override { return AGuid == IServiceAdministrationApplicatifServeur::IID; }
  bool TryGetService(const Guid& AGuid, Ref<IInterface>& AService) override {
    // Services other than administration come from the map the test fills. An unknown identifier
    // gives false and leaves AService as it was, so clearing the output is up to the caller.
    if (AGuid != IServiceAdministrationApplicatifServeur::IID) {
      auto autre = FAutresServices.find(AGuid);
      if (autre == FAutresServices.end()) return false;
      AService = autre->second;
      return true;
    }
    // The administration service is taken from FService only; an entry stored under its identifier
    // in FAutresServices would not be looked at.
    if (!FService) return false;
    AService = Ref<IInterface>(FService->CommeIInterface());
    return true;
  }
  void MettreAJourAction() override { ++FMisesAJourAction; }
  void ExecuterAction() override { ++FExecutionsAction; }
  // Null until a test creates the client, which is the case of a console without an update client.
  Ref<IClientSvcMaj> ClientMiseAJour() override { return FClientMaj; }
  void ActiverReconnexion(bool AActive) override { FReconnexion = AActive; }
  // The answer follows FLocal, so SetLocal changes the type of an entity already built: 2 for the
  // remote server the fixture starts with, 3 once local.
  uint8_t GetTypeEntite() override { return FLocal ? 3 : 2; }
  bool EstAccessible() override { return !EstEteint(); }
  bool Deverrouiller() override {
    // Counted before answering, so a refused unlock is counted like a granted one.
    ++FDemandesDeverrouillage;
    return FDeverrouillage;
  }

  void SetLocal(bool ALocal) { FLocal = ALocal; }
  // Writes the field directly. It bypasses SetVerrouille and therefore everything that method does
  // besides, such as withdrawing the administration right; use it when only the state matters.
  void SetVerrouilleSeul(bool AVerrouille) { FVerrouille = AVerrouille; }

  // What GetEtat answers. Changing it sends no notification by itself: the entity simply reads
  // another state the next time it asks.
  TypeEtatServeurAdministre FEtatEssai = ESA_EnService;
  Ref<TServiceArretEssai> FService;
  Ref<TClientMajServeurEssai> FClientMaj;
  bool FReconnexion = true;
  int FDeclarations = 0;
  // TryGetService returns an entry without checking its type, so the key must be the IID of the
  // interface that the stored object really implements.
  std::map<Guid, Ref<IInterface>> FAutresServices;
  bool FDeverrouillage = true;
  int FDemandesDeverrouillage = 0;
  int FMisesAJourAction = 0;
  int FExecutionsAction = 0;
};

// Both subscriber interfaces write to the same journal, which makes the order between entity
// events and login events visible. The callbacks with an empty body leave no trace.
class TAbonneServeurEssai : public TObjetInterfacable,
                            public IAbonneGestionServeurAdministre,
                            public IAbonneEvenementLoginServeurAdministre {
  ORV_CLASSE(TAbonneServeurEssai, TObjetInterfacable, IAbonneGestionServeurAdministre,
             IAbonneEvenementLoginServeurAdministre)
public:
  TAbonneServeurEssai() : TObjetInterfacable(true) {}
  void SurSignalement(TGestionServeurAdministre*) override { FJournal += "signalement;"; }
  void SurChangementEtat(TGestionServeurAdministre*) override { FJournal += "etat;"; }
  void SurModificationLibelles(TGestionServeurAdministre* AGestion) override {
    // The name is read from the entity at the time of the call, so the entry shows whether the new
    // label was already in place, as "libelles:Serveur A;". It is written before the exception,
    // which proves that a failing subscriber was reached.
    FJournal += "libelles:" + UTF8Encode(AGestion->Nom()) + ";";
    if (FLever) throw Exception(u"abonné parti");
  }
  void SurMemorisationLogin(const TypeLoginOffusque&) override {}
  void SurServeurBaseUtilisateursPret() override {}
  void SurReussiteLogin(const TypeLoginOffusque&, const Guid&, uint32_t) override {}
  void SurDeLogin(bool ASurVerrouillage) override { FJournal += ASurVerrouillage ? "delogin-verrou;" : "delogin;"; }

  std::string FJournal;
  bool FLever = false;
};

class ServeurAdministre : public test::TBoucleTraitementsEssai {
protected:
  ServeurAdministre() {
    // The clock is a global that the previous test may have moved, by its waits for instance. The
    // members are built before this body runs, so the server already exists when the time is set.
    gMaintenantEssai = 50000;
    // Without this, TryGetService would refuse the administration service; tests set FService back
    // to null to get that case.
    FServeur->FService = Creer<TServiceArretEssai>();
  }
  ~ServeurAdministre() override {
    // The entity goes before the manager is terminated, since it works with that manager until its
    // end. Some tests release the server themselves, so this call must also accept a pointer
    // already released.
    LibererEntite(FServeur);
    FGestion->Terminer();
  }

  void Passes() {
    // Goes on while ExecuterTraitement answers false and stops at the first true. The limit of 100
    // passes ends the test even if a treatment keeps queueing itself again.
    for (int i = 0; i < 100 && !FGestion->ExecuterTraitement(true); ++i) {
    }
  }

  // The order of these members matters: FServeur is built from the four above it, so it must stay
  // last. Destruction runs the other way and reaches it first.
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<TVerrouServeurEssai> FVerrou = Creer<TVerrouServeurEssai>();
  Ref<TAttenteServeurEssai> FAttente = Creer<TAttenteServeurEssai>();
  Ref<IInformationApplication> FConsole = Information({2026, 1, 0, 5});
  std::unique_ptr<TServeurEssai> FServeur = CreerPossede<TServeurEssai>(FVerrou, FGestion, FConsole, FAttente);
};

}  // namespace orv::test
