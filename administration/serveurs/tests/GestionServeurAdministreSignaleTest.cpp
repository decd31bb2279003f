// The signalled server entity: its reconnection every 4000 ms on the manual clock, its state with the
// fake service manager, the check of a remote server's description, the progress windows the server
// drives, its two actions, and, end to end, the fake data server on a private channel that connects,
// locks the entity and goes away.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "administration/entites/tests/EssaiEntites.h"
#include "administration/serveurs/GestionServeurAdministreSignale.h"
#include "administration/serveurs/tests/EssaiVerrouConsole.h"
#include "administration/serveurs/tests/ServeurAnonymeEssai.h"
#include "comm/channels/AdresseSocket.h"
#include "comm/interlocutor/DescriptionApplication.h"
#include "comm/tests/FauxInterlocuteur.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/serialisation/tests/ProgressionEssai.h"
#include "platform/win/GestionnaireServices.h"
#include "system/environnement/InformationApplication.h"
#include "system/threads/AttenteApplication.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "tests/support/TournerBoucle.h"

namespace orv {
namespace {

using test::gMaintenantEssai;

// The fake service manager and the entity must use this same name, otherwise EtatService would
// change a unit the entity never looks at.
constexpr StringView kServiceEssai = u"SERVEUROV20261ServiceESSAI";

// Only the version and the kind of application vary between calls, so two descriptions built here
// differ in nothing else that the entity could compare.
Ref<IInformationApplication> InformationSignale(const TypeVersion& AVersion, TypeGenreApplicationKerbel AGenre) {
  return Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, AGenre, AVersion, 1, FRANCE, 0);
}

// The console lock: records the entity locks it is asked and passes them on.
class TVerrouSignaleEssai : public test::TVerrouConsoleEssai {
  ORV_CLASSE(TVerrouSignaleEssai, test::TVerrouConsoleEssai)
public:
  bool GetVerrouille() override { return FVerrouille; }
  // Console locks and entity locks go into one journal, so a test can check their order and also
  // that one kind happened without the other.
  void SetVerrouille(bool AVerrouille) override {
    FVerrouille = AVerrouille;
    FJournal += AVerrouille ? "console:1;" : "console:0;";
  }
  // Passing the lock on matters as much as noting it: the end-to-end test reads EstVerrouille on
  // the entity after reading the journal.
  void VerrouillerEntite(TEntiteAdministrable* AEntite, bool AVerrouille) override {
    FJournal += AVerrouille ? "entite:1;" : "entite:0;";
    AEntite->SetVerrouille(AVerrouille);
  }

  bool FVerrouille = false;
  std::string FJournal;
};

// A connector that only records when it is asked to connect (on the manual clock).
class TConnecteurSignaleEssai : public TConnecteurServiceCommunication {
  ORV_CLASSE(TConnecteurSignaleEssai, TConnecteurServiceCommunication)
public:
  explicit TConnecteurSignaleEssai(const Ref<IInterface>& AFabrique)
      : TConnecteurServiceCommunication(AFabrique, kVersionProtocoleConnecteurs) {}
  // The time noted is the manual clock's, which lets a test compare the tries with exact instants.
  // Nothing is opened and FActif stays as the test set it, so the connector goes on looking idle
  // and the next try falls due.
  void Demarrer() override { FDemarrages.push_back(gMaintenantEssai); }
  bool EstActif() override { return FActif; }

  std::vector<uint64_t> FDemarrages;
  bool FActif = false;
};

class TFabriqueConnecteursEssai : public TObjetInterfacable, public IFabriqueConnecteursServicesCommunication {
  ORV_CLASSE(TFabriqueConnecteursEssai, TObjetInterfacable, IFabriqueConnecteursServicesCommunication)
public:
  explicit TFabriqueConnecteursEssai(bool ALocal) : TObjetInterfacable(true), FLocal(ALocal) {}
  Ref<IConnecteurServiceCommunication> CreerConnecteur(const Ref<IAttente>&,
                                                       const Ref<IInterface>& AFabrique) override {
    // The concrete connector is kept so that a test can read its starts and set FActif; a further
    // call replaces it.
    FConnecteur = Creer<TConnecteurSignaleEssai>(AFabrique);
    return Ref<IConnecteurServiceCommunication>(FConnecteur.get());
  }
  void MettreAJourConnecteur(const Ref<IConnecteurServiceCommunication>&) override {}
  bool EstLocal() override { return FLocal; }

  bool FLocal;
  Ref<TConnecteurSignaleEssai> FConnecteur;
};

// A progress window that writes down what it is asked.
class TProgressionSignaleEssai : public test::TProgressionEssai {
  ORV_CLASSE(TProgressionSignaleEssai, test::TProgressionEssai)
public:
  // SetValeur is not among the overrides, so a value leaves no entry in the journal and is read
  // from the FValeur of the base class instead.
  void SetTitre(const String& ATexte) override { FJournal += "titre:" + UTF8Encode(ATexte) + ";"; }
  void SetTexte(const String& ATexte) override { FJournal += "texte:" + UTF8Encode(ATexte) + ";"; }
  void SetMin(int32_t AMin) override { FJournal += "min:" + std::to_string(AMin) + ";"; }
  void SetMax(int32_t AMax) override { FJournal += "max:" + std::to_string(AMax) + ";"; }
  void SetOptions(TKBPatienceOptions) override { FJournal += "options;"; }

  std::string FJournal;
};

// The application's progress-window factory.
class TFabriqueProgressionSignaleEssai : public TObjetInterfacable, public IFabriqueProgression {
  ORV_CLASSE(TFabriqueProgressionSignaleEssai, TObjetInterfacable, IFabriqueProgression)
public:
  TFabriqueProgressionSignaleEssai() : TObjetInterfacable(true) {}
  Ref<IFabriqueProgressionAsync> GetFabriqueAsync() override { return nullptr; }
  Ref<IProgression> CreerProgression(TKBPatienceOptions, const String& ACaption) override {
    Ref<TProgressionSignaleEssai> progression = Creer<TProgressionSignaleEssai>();
    // The assignment starts the journal afresh with the caption, so the first entry tells which
    // creation the window came from. The options are ignored.
    progression->FJournal = "creee:" + UTF8Encode(ACaption) + ";";
    return Ref<IProgression>(progression.get());
  }
};

class TAfficheurSignaleEssai : public TObjetInterfacable, public IAfficheurInformation {
  ORV_CLASSE(TAfficheurSignaleEssai, TObjetInterfacable, IAfficheurInformation)
public:
  TAfficheurSignaleEssai() : TObjetInterfacable(true) {}
  // Only the text is kept, and the call returns at once with 0, so a message never blocks a test
  // waiting for an answer.
  int32_t AfficherInformation(StringView ATexte, StringView, bool) override {
    FInformations.emplace_back(ATexte);
    return 0;
  }
  std::vector<String> FInformations;
};

class TServeurSignaleEssai : public test::TServeurAnonymeEssai {
  ORV_CLASSE(TServeurSignaleEssai, test::TServeurAnonymeEssai)
public:
  using test::TServeurAnonymeEssai::TServeurAnonymeEssai;

  // A session of the anonymous administrator, who holds every right, made current.
  Ref<ISessionUtilisateur> OuvrirSessionAdministrateur() {
    // The session is created directly in the entity's session manager, with no login window. It is
    // returned so that a test can see whether it is still valid once the server has gone.
    return FGestionSessions->CreerSessionClientExecutable(
        PKB_OV, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true,
        Guid::Litteral("{0A0B0C0D-1111-2222-3333-444455556666}"),
        Guid::Litteral("{1A0B0C0D-1111-2222-3333-444455556666}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
        kIdentAdminServeurAnonyme, 0, 0, true, 0);
  }
};

// Counts the state changes told and the complete refreshes run.
class TObservateurSignaleEssai : public TObjetInterfacable,
                                 public IAbonneGestionServeurAdministre,
                                 public IActualisable {
  // One object plays both parts: it is subscribed to the entity's state changes and registered as
  // something to refresh, and each part has its own counter.
  ORV_CLASSE(TObservateurSignaleEssai, TObjetInterfacable, IAbonneGestionServeurAdministre, IActualisable)
public:
  TObservateurSignaleEssai() : TObjetInterfacable(true) {}
  void SurSignalement(TGestionServeurAdministre*) override {}
  void SurChangementEtat(TGestionServeurAdministre*) override { ++FChangements; }
  void SurModificationLibelles(TGestionServeurAdministre*) override {}
  void Actualiser() override { ++FActualisations; }

  int FChangements = 0;
  int FActualisations = 0;
};

// Counts the errors the console's interlocutor tells (each failed attempt to connect is one).
class TCompteurErreursSignaleEssai : public TObjetInterfacable, public IAbonneInterlocuteur {
  ORV_CLASSE(TCompteurErreursSignaleEssai, TObjetInterfacable, IAbonneInterlocuteur)
public:
  TCompteurErreursSignaleEssai() : TObjetInterfacable(true) {}
  void SurConnexion(const Ref<IInterlocuteur>&) override {}
  void SurDeconnexion(const Ref<IInterlocuteur>&) override {}
  void SurVerificationContraintesApplicatives(const Guid&, std::unique_ptr<Exception>&) override {}
  void SurAjoutIdentifiantImage(const Guid&) override {}
  void SurSuppressionIdentifiantImage(const Guid&) override {}
  void SurTrace(const String&) override {}
  // Tests compare this counter before and after a step: with no server listening, an increase
  // shows that a try really took place and failed.
  void SurErreur(const Ref<IInterlocuteur>&, const String&, bool) override { ++FErreurs; }
  void SurEnvoiNotification(const Ref<IInterlocuteur>&, const Guid&, uint32_t, bool&) override {}
  void SurActivationConnecteur() override {}
  void SurDesactivationConnecteur() override { ++FFins; }
  int FErreurs = 0;
  int FFins = 0;
};

// Two clocks run side by side here. The entity's delays follow gMaintenantEssai, which moves only
// when a test moves it, while the network loop follows the real monotone clock. A test can
// therefore cross 4000 ms at once and still wait for real channels and processes.
class ServeurSignale : public test::TBoucleTraitementsEssai {
protected:
  // The manual clock is a global, so it is set again for each test; otherwise the instants would
  // depend on the tests run before.
  ServeurSignale() { gMaintenantEssai = 100000; }
  ~ServeurSignale() override {
    // Peers are closed while the entity still exists, then the entity is released, and the
    // deferred treatments it was given end last.
    for (const Ref<TInterlocuteur>& pair : FPairs) pair->Fermer();
    Liberer();
    FGestion->Terminer();
  }

  // An entity on the manual clock; AFabrique nil: the recording connector, local or not.
  void Creer(bool ALocal, const Ref<IFabriqueConnecteursServicesCommunication>& AFabrique = nullptr,
             const Ref<IInformationApplication>& AConsole = nullptr) {
    Ref<IFabriqueConnecteursServicesCommunication> fabrique = AFabrique;
    if (!fabrique) {
      // Inside the fixture and its tests the plain name Creer finds the method of the fixture, so
      // the object-creating function has to be written orv::Creer.
      FFabrique = orv::Creer<TFabriqueConnecteursEssai>(ALocal);
      fabrique = Ref<IFabriqueConnecteursServicesCommunication>(FFabrique.get());
    }
    // The default console is 2026.1.0.5. Remote servers are judged against it, so 2026.1.3.7 is
    // accepted and 2026.2.0.1 is refused.
    const Ref<IInformationApplication> console =
        AConsole ? AConsole : InformationSignale({2026, 1, 0, 5}, GAI_AdminServeurDonnees);
    // The entity receives the address of FServices, not a share in it, so it must be released
    // before that member is destroyed.
    FServeur = CreerPossede<TServeurSignaleEssai>(fabrique, 0, u"{8B7A2C10-3D4E-4F50-9A6B-7C8D9E0F1A2B}", FVerrou,
                                                  FGestion, console, nullptr, false, u"IconeServeur", u"IconeServeur64",
                                                  GAI_ServeurDonnees, FAttente, DescriptionApplicationConsole(*console),
                                                  test::HorlogeEssai, &FServices);
    FServeur->SetIdentifiantServiceWindows(kServiceEssai);
    FServeur->Abonnes().Abonner(FObservateur);
    // The second argument has to be the same here and in Liberer, where the observer is withdrawn.
    FServeur->AbonnerActualisation(Ref<IActualisable>(FObservateur.get()), true);
  }
  void Liberer() {
    // A test may release its entity itself, to create another or at its end, and the destructor
    // comes through here again; hence the check before the observer is withdrawn.
    if (FServeur) FServeur->DesabonnerActualisation(Ref<IActualisable>(FObservateur.get()), true);
    LibererEntite(FServeur);
  }
  void Passes() {
    // The loop stops as soon as ExecuterTraitement returns true. The bound of 100 keeps a
    // treatment that asks for itself again from hanging the test.
    for (int i = 0; i < 100 && !FGestion->ExecuterTraitement(true); ++i) {
    }
  }
  // The server's system service: absent, stopped or running.
  void EtatService(const char* AEtat) {
    if (AEtat == nullptr) {
      FServices.SupprimerUnite(String(kServiceEssai));
      return;
    }
    // This also installs a unit that was absent: the first test goes from nullptr to "inactive"
    // and then reads ESA_EteintAvecService.
    FServices.Unite(String(kServiceEssai)).Proprietes.ActiveState = UTF8ToString(AEtat);
  }
  // The interlocutor of a server that presents ADescription, with ARoles; closed with the test.
  Ref<IInterlocuteur> Pair(uint32_t ARoles, const Ref<IRefJsonObject>& ADescription) {
    // FPairs keeps the concrete object alive after the caller drops the interface, and gives the
    // destructor the list of peers to close.
    FPairs.push_back(orv::Creer<TInterlocuteur>(true, ARoles, nullptr, ADescription, false));
    return FPairs.back()->Moi();
  }

  // FAttente is built over this loop, so the loop must be declared first. In the same way FServeur
  // comes after the members it is created with, as members are destroyed in reverse order.
  TBoucleMessages FBoucleReseau{&HorlogeMonotoneMs};
  Ref<IAttente> FAttente{orv::Creer<TAttenteApplicationVcl>(true, FBoucleReseau).get()};
  Ref<TGestionTraitementDiffere> FGestion = orv::Creer<TGestionTraitementDiffere>(true);
  Ref<TVerrouSignaleEssai> FVerrou = orv::Creer<TVerrouSignaleEssai>();
  Ref<TObservateurSignaleEssai> FObservateur = orv::Creer<TObservateurSignaleEssai>();
  TGestionnaireServicesFactice FServices;
  Ref<TFabriqueConnecteursEssai> FFabrique;
  std::unique_ptr<TServeurSignaleEssai> FServeur;
  std::vector<Ref<TInterlocuteur>> FPairs;
};

// The recording connector never becomes active, so this test shows the pure rhythm of the tries,
// with no network involved.
TEST_F(ServeurSignale, AServerThatNeverAnswersIsAskedAtCreationThenEvery4000MsAndTheLoopWakesOnlyThen) {
  EtatService(nullptr);
  Creer(true);
  const uint64_t debut = gMaintenantEssai;
  // The clock takes 201 steps of 100 ms, both ends included. At 3900 ms the integer division gives
  // 0 and the next deadline is debut + 4000; at 4000 ms it gives 1 and the deadline moves to debut
  // + 8000.
  for (uint64_t t = debut; t <= debut + 20000; t += 100) {
    gMaintenantEssai = t;
    TServicesApplication::Invoquer(dsiIdle);
    // The loop may sleep until the next try, and no longer.
    EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), debut + (t - debut) / 4000 * 4000 + 4000) << t;
  }
  // Six starts in 20000 ms: the one at creation, then one for each full 4000 ms. An extra try
  // between two deadlines would add an entry and fail the comparison.
  EXPECT_EQ(FFabrique->FConnecteur->FDemarrages,
            (std::vector<uint64_t>{debut, debut + 4000, debut + 8000, debut + 12000, debut + 16000, debut + 20000}));

  // Off, and whether its system service is installed; a change is told once.
  EXPECT_EQ(FServeur->GetEtat(), ESA_EteintSansService);
  // The first reading of the state sets the starting point and is not told as a change.
  EXPECT_EQ(FObservateur->FChangements, 0);
  EtatService("inactive");
  EXPECT_EQ(FServeur->GetEtat(), ESA_EteintAvecService);
  // The second reading finds the same state and adds nothing, which is why the count below is
  // still 1.
  EXPECT_EQ(FServeur->GetEtat(), ESA_EteintAvecService);
  EXPECT_EQ(FObservateur->FChangements, 1);
  // A local server gives 3 here, and the remote one in a later test gives 2.
  EXPECT_EQ(FServeur->GetTypeEntite(), 3);
  EXPECT_EQ(FServeur->GetTexteInfo(), u"\r\n\r\nService Windows associé : SERVEUROV20261ServiceESSAI");
}

// A call the server never answers (a channel it accepted and never keyed): the call ends at the
// protocol's time limit on the entity's clock with the time-out error, not a moment before.
TEST_F(ServeurSignale, ACallTheServerNeverAnswersEndsAtTheProtocolsTimeLimit) {
  Creer(true);
  const Ref<essais::TFauxInterlocuteur> serveur = orv::Creer<essais::TFauxInterlocuteur>();
  TPatienceInterlocuteurAS& patience = *FServeur->Patience();
  // The fake peer answers an interruption by ending the exchange on the entity's side, with the
  // same identifier, so the exchange does not stay open after the time-out.
  serveur->SurInterruption = [&](int32_t AId, const String&) { patience.TerminerEchange(serveur->Moi(), AId); };
  patience.DebuterEchange(serveur->Moi(), Guid(), Guid(), 7, 0);
  // The limit itself is still allowed. With exactly DelaiAttenteMax elapsed the idle pass
  // interrupts nothing; one millisecond more and the exchange is cut.
  gMaintenantEssai += static_cast<uint64_t>(OptionsLibrairies().Interlocuteur.DelaiAttenteMax);
  TServicesApplication::Invoquer(dsiIdle);
  EXPECT_TRUE(serveur->Interruptions.empty());
  gMaintenantEssai += 1;
  TServicesApplication::Invoquer(dsiIdle);
  ASSERT_EQ(serveur->Interruptions.size(), 1u);
  // The identifier is the 7 given to DebuterEchange, so the interruption names the call that
  // waited too long.
  EXPECT_EQ(serveur->Interruptions[0].IdEchange, 7);
  EXPECT_EQ(serveur->Interruptions[0].Message, u"La durée d'exécution maximale est dépassée.");
}

TEST_F(ServeurSignale, ARemoteServerOfTheSameShortVersionGivesItsInformationAndTitle) {
  Creer(false);
  FServeur->SetAdresse(u"127.0.0.1");
  EXPECT_EQ(FServeur->GetTypeEntite(), 2);
  // The server shares 2026.1 with the console and differs only in the last two numbers, 3.7
  // against 0.5. That is enough alike to be accepted, and different enough to show whose
  // information the entity holds afterwards.
  const Ref<IInformationApplication> serveur = InformationSignale({2026, 1, 3, 7}, GAI_ServeurDonnees);
  FServeur->TraiterConnexion(Pair(kRolePortAdministrationADistance, DescriptionApplicationConsole(*serveur)));
  EXPECT_EQ(FServeur->InformationApplication()->GetVersion(), (TypeVersion{2026, 1, 3, 7}));
  EXPECT_EQ(FServeur->InformationApplication()->GetGenre(), GAI_ServeurDonnees);
  const Ref<IInformationApplication> console = InformationSignale({2026, 1, 0, 5}, GAI_AdminServeurDonnees);
  // The title is made of the console's label, the address and the server's label, in that order.
  // The server's part is asked with 18 | 4, which is 22, while the console's is asked with 18.
  EXPECT_EQ(FServeur->GetTitre(),
            console->LibelleVersion(4, 18) + u" / 127.0.0.1 - " + serveur->LibelleVersion(4, 18 | 4));
  // The same title is checked again with the entity's own label. Both checks pass only if
  // GetLibelleVersion(18) gives the text that LibelleVersion gives for 22.
  EXPECT_EQ(FServeur->GetTitre(),
            console->LibelleVersion(4, 18) + u" / 127.0.0.1 - " + FServeur->GetLibelleVersion(18));
  // Only the remote-administration port was met: the entity is not connected to the application.
  EXPECT_EQ(FServeur->InterlocuteurServeur(), nullptr);
  EXPECT_EQ(FVerrou->FJournal, "");
}

TEST_F(ServeurSignale, ANewerOrUnreadableServerIsRefusedAndANewerOneIsNotTriedAgain) {
  struct Cas {
    const char* Nom;
    Ref<IRefJsonObject> Description;
    // Tells whether the entity goes on trying after the refusal. All three servers are refused
    // alike; this is where they differ.
    bool EssaisContinuent;
  };
  // The version, 2026.1, has the console's first two numbers, so the refusal expected here cannot
  // be put down to an older or newer server.
  const Ref<IRefJsonObject> illisible = RefJsonObjectDepuisTexte(
      u"{\"IDProduit\":\"ORVALIS\",\"Produit\":\"XYZ\",\"Module\":\"GAI_ServeurDonnees\",\"Version\":\"2026.1\","
      u"\"Plateforme\":\"win64\",\"Pays\":\"FRANCE\"}");
  // Against the console's 2026.1, the server in 2026.2 is newer and ends the tries, while the one
  // in 2026.0 is older and is tried again. The fourth number plays no part in the order:
  // 2026.0.9.1 is still older.
  const Cas cas[] = {
      {"plus recent", DescriptionApplicationConsole(*InformationSignale({2026, 2, 0, 1}, GAI_ServeurDonnees)), false},
      {"plus ancien", DescriptionApplicationConsole(*InformationSignale({2026, 0, 9, 1}, GAI_ServeurDonnees)), true},
      {"illisible", illisible, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Creer(false);
    // The object itself is kept, not its version, so the comparison after the refusal shows that
    // the entity's information was not even replaced by an equal one.
    const Ref<IInformationApplication> avant = FServeur->InformationApplication();
    try {
      FServeur->TraiterConnexion(Pair(kRoleApplicationServeur, c.Description));
      // Reached only if TraiterConnexion returns normally. The refusal must come as an EAbort; an
      // exception of another type is not caught here and fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), u"Serveur incompatible");
    }
    EXPECT_EQ(FServeur->InformationApplication(), avant);
    EXPECT_EQ(FServeur->InterlocuteurServeur(), nullptr);
    EXPECT_FALSE(FServeur->DerniereErreur().empty());
    EXPECT_TRUE(FServeur->ServeurIncompatible());
    // The refused channel closes with the refusal's text: the explanation stays; another error
    // replaces it.
    const String explication = FServeur->DerniereErreur();
    FServeur->TraiterErreur(u"Serveur incompatible");
    EXPECT_EQ(FServeur->DerniereErreur(), explication);
    FServeur->TraiterErreur(u"Connexion perdue.");
    EXPECT_EQ(FServeur->DerniereErreur(), u"Connexion perdue.");
    // Starts made before this point are left out by the subtraction. The loop then advances 200
    // times 100 ms, that is 20000 ms, which holds five periods of 4000 ms, or no try at all when
    // they have ended.
    const size_t essais = FFabrique->FConnecteur->FDemarrages.size();
    for (int i = 1; i <= 200; ++i) {
      gMaintenantEssai += 100;
      TServicesApplication::Invoquer(dsiIdle);
    }
    EXPECT_EQ(FFabrique->FConnecteur->FDemarrages.size() - essais, c.EssaisContinuent ? 5u : 0u);
    // Each case needs a fresh entity, since the last one has stopped trying or holds an error. The
    // clock is not set back and simply runs on.
    Liberer();
  }
}

TEST_F(ServeurSignale, TheServersProgressWindowsShowOnlyWhileRefreshingAndHidingAsksARefresh) {
  // The factory goes into a dictionary shared by the whole process, so the test withdraws it at
  // its end; the tests that follow would otherwise get these windows.
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IFabriqueProgression::IID}, Ref<IInterface>(orv::Creer<TFabriqueProgressionSignaleEssai>()->CommeIInterface()));
  Creer(true);
  // What the server's notifications reach: the interlocutor's multicast invoker.
  const Ref<IFabriqueProgressionAsync> diffuseur =
      Interroger<IFabriqueProgressionAsync>(FServeur->Interlocuteur()
                                                ->GetGestionnaireInvocateursMultiples()
                                                ->GetInvocateur<IFabriqueProgressionAsync>()
                                                ->GetDiffuseur());
  ASSERT_TRUE(diffuseur);
  // Calls on this reference take the same path as the server's notifications, so the test drives
  // the windows without any connection.
  IFabriqueProgressionAsync& serveur = *diffuseur;
  const Guid connue = Guid::Litteral("{11111111-2222-3333-4444-555555555555}");
  const Guid inconnue = Guid::Litteral("{99999999-2222-3333-4444-555555555555}");
  serveur.Instancier(connue, {}, u"Sauvegarde");
  Ref<IProgression> progression;
  ASSERT_TRUE(FServeur->TryGetProgression(connue, progression));
  // The cast holds because the factory registered above builds only this class. The plain
  // reference lives through progression, so it must not be read once that variable has let the
  // window go.
  auto& fenetre = static_cast<TProgressionSignaleEssai&>(*progression);

  serveur.Afficher(connue);
  EXPECT_FALSE(fenetre.FVisible);  // the refresh is off
  FServeur->SetActualisationActive(true);
  serveur.Afficher(connue);
  EXPECT_TRUE(fenetre.FVisible);
  // While a progress window is on screen the entity's own waiting display is held back; hiding the
  // window allows it again further down.
  EXPECT_FALSE(FServeur->Patience()->AttentePeutEtreAffichee());

  // Nothing reaches a window the entity does not know.
  serveur.Masquer(inconnue);
  serveur.SetChangeTitre(inconnue, u"x");
  serveur.SetValeur(inconnue, 3);
  serveur.Liberer(inconnue);
  // The deferred treatments are run although nothing is expected of them: a refresh wrongly queued
  // by the unknown identifier would otherwise go unnoticed.
  Passes();
  EXPECT_EQ(FObservateur->FActualisations, 0);
  EXPECT_TRUE(fenetre.FVisible);
  EXPECT_TRUE(FServeur->TryGetProgression(connue, progression));

  serveur.SetChangeTitre(connue, u"Copie");
  serveur.SetTexteInfo(connue, u"base.ov");
  serveur.SetValeurMax(connue, 10);
  serveur.SetValeur(connue, 4);
  // The journal starts with the caption given to Instancier and holds no trace of the title "x"
  // sent to the unknown identifier. The value 4 is missing because the window does not write
  // values down.
  EXPECT_EQ(fenetre.FJournal, "creee:Sauvegarde;titre:Copie;texte:base.ov;max:10;");
  EXPECT_EQ(fenetre.FValeur, 4);

  serveur.Masquer(connue);
  EXPECT_FALSE(fenetre.FVisible);
  EXPECT_TRUE(FServeur->Patience()->AttentePeutEtreAffichee());
  // The refresh is a deferred treatment, so it has to be run before it can be counted.
  Passes();
  EXPECT_EQ(FObservateur->FActualisations, 1);
  serveur.Liberer(connue);
  EXPECT_FALSE(FServeur->TryGetProgression(connue, progression));
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgression::IID);
}

TEST_F(ServeurSignale, TheActionsFollowTheEntityAndTheSystemService) {
  struct Cas {
    const char* Nom;
    bool Local;
    const char* EtatUnite;  // nullptr: not installed
    bool Connecte;
    bool ArretVisible;
    const char16_t* LibelleService;  // nullptr: hidden
    bool ServiceActif;
  };
  // Stopping shows only for a local, connected server that its service does not run. The service
  // caption follows the unit: absent gives "etape 0", inactive "etape 1", active "etape 2". With
  // an inactive unit, the service action is enabled while the connector is idle and disabled once
  // it is active.
  const Cas cas[] = {
      {"distant", false, "inactive", true, false, nullptr, false},
      {"local lance par son service", true, "active", true, false, u"etape 2", false},
      {"local installe arrete", true, "inactive", false, false, u"etape 1", true},
      {"local installe connecte", true, "inactive", true, true, u"etape 1", false},
      {"local sans service", true, nullptr, true, true, u"etape 0", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EtatService(c.EtatUnite);
    Creer(c.Local);
    // Set after Creer, which builds a new factory and connector each time. An active connector is
    // not a server that answers: no peer is met here, so the service action of the running service
    // stays disabled, unlike in the end-to-end test.
    FFabrique->FConnecteur->FActif = c.Connecte;
    // Visibility, caption and enabled state are worked out by Update, so it must run before they
    // are read.
    FServeur->ActionArreterApplication().Update();
    FServeur->ActionServiceWindows().Update();
    EXPECT_EQ(FServeur->ActionArreterApplication().Visible(), c.ArretVisible);
    EXPECT_EQ(FServeur->ActionArreterApplication().GroupIndex(), 40);
    EXPECT_EQ(FServeur->ActionServiceWindows().GroupIndex(), 41);
    EXPECT_EQ(FServeur->ActionServiceWindows().Visible(), c.LibelleService != nullptr);
    if (c.LibelleService != nullptr) {
      EXPECT_EQ(FServeur->ActionServiceWindows().Caption(), c.LibelleService);
      EXPECT_EQ(FServeur->ActionServiceWindows().Enabled(), c.ServiceActif);
    }
    Liberer();
  }

  // Stopping without the right to: the message, and nothing stopped.
  const Ref<TAfficheurSignaleEssai> afficheur = orv::Creer<TAfficheurSignaleEssai>();
  TSingletonDictionnaireExtensions::AjouterExtensions({IAfficheurInformation::IID},
                                                      Ref<IInterface>(afficheur->CommeIInterface()));
  Creer(true);
  // No session is open yet, so the right is missing. The empty journal shows that the console was
  // not locked either.
  FServeur->ActionArreterApplication().Execute();
  EXPECT_EQ(afficheur->FInformations, std::vector<String>{u"Droits insuffisants"});
  EXPECT_EQ(FVerrou->FJournal, "");
  // With the right, the server is asked to stop (it is not there, which is swallowed) and the
  // console locks.
  FServeur->SetVerrouille(false);
  // The session just opened becomes the current one, and this is what gives the next Execute the
  // right it lacked.
  ASSERT_TRUE(FServeur->OuvrirSessionAdministrateur());
  FServeur->SetActualisationActive(true);
  FServeur->DemanderActualisation(true, 0, 0);  // a waiting treatment ends the wait before the stop at once
  FServeur->ActionArreterApplication().Execute();
  EXPECT_EQ(afficheur->FInformations.size(), 1u);
  // Only the console is locked. No entity entry appears, as this entity never met its server and
  // so was never locked through a connection.
  EXPECT_EQ(FVerrou->FJournal, "console:1;");
  EXPECT_FALSE(FServeur->ServiceActualisation().GetActif());
  TSingletonDictionnaireExtensions::SupprimerExtension(IAfficheurInformation::IID);
}

class TApplicationConsoleSignaleEssai : public TObjetInterfacable, public IApplicationConsoleAS {
  ORV_CLASSE(TApplicationConsoleSignaleEssai, TObjetInterfacable, IApplicationConsoleAS)
public:
  TApplicationConsoleSignaleEssai() : TObjetInterfacable(true) {}
  bool FenetrePrincipaleMinimisee() override { return FMinimisee; }
  // Counts the request instead of ending anything, so the test process goes on after the update
  // stop.
  void TerminerApplication() override { ++FFins; }
  bool FMinimisee = false;
  int FFins = 0;
};

TEST_F(ServeurSignale, TheServersLabelsAndUpdateStopReachTheEntityThroughItsInterlocutor) {
  const Ref<TApplicationConsoleSignaleEssai> application = orv::Creer<TApplicationConsoleSignaleEssai>();
  TSingletonDictionnaireExtensions::AjouterExtensions({IApplicationConsoleAS::IID},
                                                      Ref<IInterface>(application->CommeIInterface()));
  Creer(true);
  TGestionnaireInvocateursMultiplesCS& invocateurs = *FServeur->Interlocuteur()->GetGestionnaireInvocateursMultiples();
  // The labels are sent the way the server would send them, through the interlocutor's invoker,
  // and not by calling the entity, so the entity's subscription is tested too.
  Interroger<INotifieurCSAdministrationApplicatifServeur>(
      invocateurs.GetInvocateur<INotifieurCSAdministrationApplicatifServeur>()->GetDiffuseur())
      ->SurChangementsLibelles(u"Planning Nord", u"Salle 12");
  EXPECT_EQ(FServeur->Nom(), u"Planning Nord");
  EXPECT_EQ(FServeur->Descriptif(), u"Salle 12");
  Interroger<IAbonneClientSvcMaj>(invocateurs.GetInvocateur<IAbonneClientSvcMaj>()->GetDiffuseur())->SurArretPourMaj();
  EXPECT_EQ(application->FFins, 1);

  // A progress window is not shown over a minimised main window.
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IFabriqueProgression::IID}, Ref<IInterface>(orv::Creer<TFabriqueProgressionSignaleEssai>()->CommeIInterface()));
  const Ref<IFabriqueProgressionAsync> progressions =
      Interroger<IFabriqueProgressionAsync>(invocateurs.GetInvocateur<IFabriqueProgressionAsync>()->GetDiffuseur());
  const Guid id = Guid::Litteral("{11111111-2222-3333-4444-555555555555}");
  progressions->Instancier(id, {}, u"Copie");
  // The refresh is switched on first, since a window is not shown without it. The minimised main
  // window is then the only reason left for the window to stay hidden.
  FServeur->SetActualisationActive(true);
  application->FMinimisee = true;
  progressions->Afficher(id);
  EXPECT_FALSE(FServeur->ProgressionVisible());
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgression::IID);
  TSingletonDictionnaireExtensions::SupprimerExtension(IApplicationConsoleAS::IID);
}

TEST_F(ServeurSignale, TheUsersBasePeerGoingWhileTheEntityRefreshesLocksTheConsole) {
  Creer(true);
  const Ref<IInterlocuteur> base = Pair(kRoleServiceBaseUtilisateurs, nullptr);
  // With the refresh off, the loss of this peer changes nothing. The same call is made again once
  // it is on, so the refresh alone makes the difference.
  FServeur->TraiterDeconnexion(base);
  EXPECT_EQ(FVerrou->FJournal, "");
  FServeur->SetActualisationActive(true);
  FServeur->TraiterDeconnexion(base);
  EXPECT_EQ(FVerrou->FJournal, "console:1;");
}

// ---- End to end, against the fake data server on a private channel.

constexpr StringView kCanalServeurSignale = u"\\\\.\\pipe\\Kerbel\\Essai\\ServeurSignale";

struct TFauxServeurSignale {
  explicit TFauxServeurSignale(const test::DossierTemporaire& ADossier, std::vector<std::string> AAutres = {})
      : Processus(Arguments(ADossier, std::move(AAutres))) {
    // The constructor returns only once the program has written "pret" or the 20000 ms have
    // passed. If the process did not start, no line is waited for and Pret stays false, which the
    // tests check first.
    Pret = Processus.Demarre() && Processus.LireLigne(20000) == "pret";
  }
  // On the channel of ADossier unless AAutres names a socket port.
  static std::vector<std::string> Arguments(const test::DossierTemporaire& ADossier, std::vector<std::string> AAutres) {
    // The function is static because its result is needed to construct Processus, before the
    // object is complete.
    std::vector<std::string> arguments{test::ProgrammeFauxServeurDonnees(),
                                       "--base",
                                       ADossier.Chemin().string(),
                                       "--roles",
                                       "256",
                                       "--administration",
                                       "1"};
    // The server listens either on the private channel or on a socket port. The channel arguments
    // are therefore left out as soon as the caller gives "--port-socket".
    if (std::find(AAutres.begin(), AAutres.end(), "--port-socket") == AAutres.end())
      arguments.insert(arguments.end(),
                       {"--canal", UTF8Encode(kCanalServeurSignale), "--dossier", ADossier.Chemin().string()});
    arguments.insert(arguments.end(), AAutres.begin(), AAutres.end());
    return arguments;
  }
  test::ProcessusExterne Processus;
  bool Pret = false;
};

TEST_F(ServeurSignale, TheDataServerApplicationConnectsLocksTheEntityAndItsDeathIsFollowedByNewTries) {
  test::DossierTemporaire dossier;
  TFauxServeurSignale pair(dossier);
  ASSERT_TRUE(pair.Pret);
  // Set before the entity exists, so the first state read after connecting is that of a server run
  // by its service.
  EtatService("active");
  // The factory gets the same channel name and folder as the fake server's command line; both must
  // agree for the two ends to meet.
  Creer(true,
        Ref<IFabriqueConnecteursServicesCommunication>(
            orv::Creer<TFabriqueConnecteursClientsTubesNommes>(kCanalServeurSignale, dossier.Chemin().string()).get()));
  const Ref<TCompteurErreursSignaleEssai> compteur = orv::Creer<TCompteurErreursSignaleEssai>();
  FServeur->Interlocuteur()->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(compteur.get()), false);

  // The wait runs in real time while the entity's clock stands still, so the connection must come
  // from the first try. On failure the counters and the last error are printed to tell a refusal
  // from a silence.
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucleReseau, [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000))
      << compteur->FErreurs << " " << compteur->FFins << " " << UTF8Encode(FServeur->DerniereErreur()) << " "
      << FServeur->Interlocuteur()->GetInterlocuteursRelies().size();
  EXPECT_EQ(FVerrou->FJournal, "entite:1;");
  EXPECT_TRUE(FServeur->EstVerrouille());
  EXPECT_TRUE(FServeur->ServiceActualisation().GetActif());
  EXPECT_EQ(FObservateur->FChangements, 1);
  Passes();
  EXPECT_EQ(FObservateur->FActualisations, 1);
  EXPECT_TRUE(FServeur->EstConnecte());
  // The peer was started with roles 256 and was not given 0x1000, yet it is found: sharing one of
  // the roles asked is enough.
  EXPECT_EQ(FServeur->GetInterlocuteurDeRole(kRoleApplicationServeur | 0x1000), FServeur->InterlocuteurServeur());
  EXPECT_EQ(FServeur->GetInterlocuteurDeRole(kRoleServiceBaseUtilisateurs), nullptr);
  // The services are the server's: its edit service is there, an administration service it does
  // not offer is not.
  const Guid edition = Guid::Litteral("{2F91C4D8-70B6-4E1A-9C35-D6A8E21F0B74}");
  EXPECT_TRUE(FServeur->ServiceRecense(edition));
  EXPECT_FALSE(FServeur->ServiceRecense(IServiceAdministrationApplicatifServeur::IID));
  // Run by its system service: the service action stops it, and may while the server answers.
  FServeur->ActionServiceWindows().Update();
  EXPECT_EQ(FServeur->ActionServiceWindows().Caption(), u"etape 2");
  EXPECT_TRUE(FServeur->ActionServiceWindows().Enabled());
  const int changements = FObservateur->FChangements;  // the state read there was told too

  // A login on the entity (its session) ends with the server.
  const Ref<ISessionUtilisateur> session = FServeur->OuvrirSessionAdministrateur();
  ASSERT_TRUE(session && session->EstValide());

  // SIGKILL leaves the server no chance to take its leave, so the entity can learn of its end only
  // from the channel itself.
  ASSERT_EQ(kill(pair.Processus.Pid(), SIGKILL), 0);
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucleReseau, [&] { return FServeur->InterlocuteurServeur() == nullptr; }, 20000));
  // The connection had locked the entity and its loss unlocks it. The console's own lock is not
  // touched, as no "console" entry appears.
  EXPECT_EQ(FVerrou->FJournal, "entite:1;entite:0;");
  EXPECT_FALSE(FServeur->EstVerrouille());
  EXPECT_FALSE(FServeur->ServiceActualisation().GetActif());
  EXPECT_EQ(FObservateur->FChangements, changements + 1);
  EXPECT_FALSE(session->EstValide());
  EXPECT_FALSE(FServeur->ServiceRecense(edition));
  // The reference starts null and must still be null after the refused request, so a caller cannot
  // be left holding a service of the dead server.
  Ref<IInterface> service;
  EXPECT_FALSE(FServeur->TryGetService(edition, service));
  EXPECT_EQ(service, nullptr);

  // The tries go on, each 4000 ms of the entity's clock after the one before.
  for (int essai = 0; essai < 2; ++essai) {
    SCOPED_TRACE(essai);
    // The previous connection or try must be over before the clock moves, so that an error counted
    // afterwards belongs to the new try.
    ASSERT_TRUE(test::TournerBoucleJusqua(
        FBoucleReseau, [&] { return !FServeur->Connecteur()->EstActif(); }, 10000));
    const int avant = compteur->FErreurs;
    const uint64_t echeance = FServeur->ServiceReconnexion()->ProchainEssai();
    // An idle pass one millisecond early comes first, then the clock is set on the deadline
    // itself. The next deadline is expected exactly 4000 ms after this one, so the rhythm does not
    // drift.
    gMaintenantEssai = echeance - 1;
    TServicesApplication::Invoquer(dsiIdle);
    gMaintenantEssai = echeance;
    ASSERT_TRUE(test::TournerBoucleJusqua(
        FBoucleReseau, [&] { return compteur->FErreurs > avant; }, 10000));
    EXPECT_EQ(FServeur->ServiceReconnexion()->ProchainEssai(), echeance + 4000);
  }
  // The counter is local to the test while the entity lives until the fixture is destroyed, so it
  // is withdrawn here.
  FServeur->Interlocuteur()->GetAbonnes()->Retirer(Ref<IAbonneInterlocuteur>(compteur.get()));
}

TEST_F(ServeurSignale, ARemoteServerIsAdministeredWithTheInformationItGivesAndANewerOneIsRefusedForGood) {
  test::DossierTemporaire dossier;
  // Both halves of the test use the real socket factory on the local machine and differ only by
  // the port.
  const auto fabrique = [](int APort) {
    return Ref<IFabriqueConnecteursServicesCommunication>(
        orv::Creer<TFabriqueConnecteursClientsSockets>(
            AdresseSocketDeTexte(kFamilleIPv4, u"127.0.0.1:" + IntToStr(static_cast<int64_t>(APort))))
            .get());
  };
  {
    // The inner block ends the first server process and its entity before the second server is
    // started.
    const int port = test::PortTcpLibre();
    ASSERT_GT(port, 0);
    TFauxServeurSignale pair(dossier, {"--port-socket", std::to_string(port), "--version", "2026.1.3.7"});
    ASSERT_TRUE(pair.Pret);
    // The process is passed along with the port, so the wait concerns this server and not just a
    // number.
    ASSERT_TRUE(test::AttendrePortTcp(port, &pair.Processus));
    Creer(false, fabrique(port));
    FServeur->SetAdresse(u"127.0.0.1");
    ASSERT_TRUE(test::TournerBoucleJusqua(
        FBoucleReseau, [&] { return FServeur->InterlocuteurServeur() != nullptr; }, 20000));
    EXPECT_EQ(FServeur->InformationApplication()->GetVersion(), (TypeVersion{2026, 1, 3, 7}));
    const Ref<IInformationApplication> console = InformationSignale({2026, 1, 0, 5}, GAI_AdminServeurDonnees);
    EXPECT_EQ(FServeur->GetTitre(),
              console->LibelleVersion(4, 18) + u" / 127.0.0.1 - " + FServeur->GetLibelleVersion(18));
    // The comparison above would also hold if both sides lacked the version, so the full number
    // the server gave is looked for in the title.
    EXPECT_NE(FServeur->GetTitre().find(u"2026.1.3.7"), String::npos) << UTF8Encode(FServeur->GetTitre());
    Liberer();
  }
  // Another port: the first one may still hold the closed connections of the server that left.
  const int port = test::PortTcpLibre();
  ASSERT_GT(port, 0);
  TFauxServeurSignale pair(dossier, {"--port-socket", std::to_string(port), "--version", "2026.2.0.1"});
  ASSERT_TRUE(pair.Pret);
  ASSERT_TRUE(test::AttendrePortTcp(port, &pair.Processus));
  // The lock and the observer belong to the fixture and still carry what the first server caused.
  // They are emptied so that the checks below speak of the refused server alone.
  FVerrou->FJournal.clear();
  FObservateur->FChangements = 0;
  Creer(false, fabrique(port));
  // The end of the reconnection service is the sign awaited: a refused server never becomes
  // InterlocuteurServeur, so there is no connection to wait for.
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucleReseau, [&] { return !FServeur->ServiceReconnexion()->GetActif(); }, 20000));
  EXPECT_EQ(FServeur->InterlocuteurServeur(), nullptr);
  // The entity keeps the console's own 2026.1.0.5, so nothing of the refused 2026.2.0.1 was taken
  // over.
  EXPECT_EQ(FServeur->InformationApplication()->GetVersion(), (TypeVersion{2026, 1, 0, 5}));
  EXPECT_EQ(FVerrou->FJournal, "");
  EXPECT_EQ(FObservateur->FChangements, 0);
  // Once the refused channel is closed, no try for the next 20000 ms of the entity's clock.
  ASSERT_TRUE(test::TournerBoucleJusqua(
      FBoucleReseau, [&] { return !FServeur->Connecteur()->EstActif(); }, 10000));
  // Subscribed only now, after the refused channel has closed, so that the errors of the refusal
  // itself are not counted.
  const Ref<TCompteurErreursSignaleEssai> compteur = orv::Creer<TCompteurErreursSignaleEssai>();
  FServeur->Interlocuteur()->GetAbonnes()->Ajouter(Ref<IAbonneInterlocuteur>(compteur.get()), false);
  // 200 steps of 100 ms make 20000 ms, in which five tries would have fallen due had the service
  // still been active.
  for (int i = 0; i < 200; ++i) {
    gMaintenantEssai += 100;
    TServicesApplication::Invoquer(dsiIdle);
  }
  // The condition is never true, so the loop runs for its whole 300 ms of real time. A try started
  // by mistake would have that time to fail and be counted.
  test::TournerBoucleJusqua(
      FBoucleReseau, [] { return false; }, 300);
  EXPECT_EQ(compteur->FErreurs, 0);
  EXPECT_FALSE(FServeur->Connecteur()->EstActif());
  // No deadline at all is left for the idle service, so the loop has nothing to wake up for,
  // whereas a server still being tried always leaves the instant of its next try.
  EXPECT_EQ(TServicesApplication::ProchaineEcheance(dsiIdle), std::nullopt);
  FServeur->Interlocuteur()->GetAbonnes()->Retirer(Ref<IAbonneInterlocuteur>(compteur.get()));
}

}  // namespace
}  // namespace orv
