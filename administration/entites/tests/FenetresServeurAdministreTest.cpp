// What the server entity does through the windows the window layer registers: the labels form,
// the progress windows the server opened, the file and folder choosers, and what it reads of the
// console's session and of its own action.
#include <gtest/gtest.h>

#include "administration/entites/MoteurAffichageAS.h"
#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/serialisation/tests/ProgressionEssai.h"
#include "platform/vcl/ActnList.h"

namespace orv {
namespace {

using test::ServeurAdministre;

// The labels form: records what it was shown, answers OK with the labels the test typed.
class TSaisieLibellesEssai : public TObjetInterfacable, public ISaisieLibellesServeurAdministre {
  ORV_CLASSE(TSaisieLibellesEssai, TObjetInterfacable, ISaisieLibellesServeurAdministre)
public:
  TSaisieLibellesEssai() : TObjetInterfacable(true) {}
  bool Saisir(StringView ATitre, String& ANom, String& ADescriptif) override {
    // Recorded before the outputs are overwritten, so FMontre holds what the entity proposed and
    // not what the test typed.
    FMontre += String(ATitre) + u"|" + ANom + u"|" + ADescriptif + u";";
    // The outputs are replaced even when the answer is a cancel. A caller that used them without
    // looking at the result would therefore send the typed labels, and the cancel case of the test
    // would catch it.
    ANom = FNom;
    ADescriptif = FDescriptif;
    return FOk;
  }
  String FMontre;
  String FNom = u"Serveur C";
  String FDescriptif = u"Salle 3";
  bool FOk = true;
};

// A progress window that counts how often it was hidden.
class TProgressionServeurEssai : public test::TProgressionEssai {
  ORV_CLASSE(TProgressionServeurEssai, test::TProgressionEssai)
public:
  // FVisible is inherited and set here so the window starts on screen; otherwise a later false
  // would not prove that it was hidden.
  TProgressionServeurEssai() { FVisible = true; }
  void Masquer() override {
    // State and count change before the exception, so a window that raises still shows that it was
    // asked to hide.
    FVisible = false;
    ++FMasquages;
    if (FLever) throw Exception(u"fenêtre partie");
  }
  int FMasquages = 0;
  bool FLever = false;
};

// The server's file service: nothing to call, only passed to the remote choosers.
using TServiceFichiersEssai = test::TServiceFichiersInerteEssai;

// A chooser that only says where it comes from.
class TChoixEssai : public TObjetInterfacable, public IGUIChoixFichier, public IGUIChoixRepertoire {
  // One object serves as file chooser and as folder chooser. Whatever is asked of it, the chosen
  // path is the origin given by the factory, which tells the test which overload made it.
  ORV_CLASSE(TChoixEssai, TObjetInterfacable, IGUIChoixFichier, IGUIChoixRepertoire)
public:
  explicit TChoixEssai(String AOrigine) : TObjetInterfacable(true), FOrigine(std::move(AOrigine)) {}
  bool ChoisirFichierAOuvrir(String& AFichier, bool, StringView, StringView, StringView, StringView,
                             const TypeDefinitionsFiltre&, bool) override {
    AFichier = FOrigine;
    return true;
  }
  bool VerifierFichier(StringView, bool) override { return true; }
  bool LireFichier(StringView, TBytes&) override { return false; }
  bool ChoisirFichierAEnregistrer(String&, bool, StringView, StringView, StringView, StringView,
                                  const TypeDefinitionsFiltre&) override {
    return false;
  }
  bool EcrireFichier(StringView, const TBytes&) override { return false; }
  bool ChoisirRepertoire(String& ARepertoire, bool, StringView, StringView) override {
    ARepertoire = FOrigine;
    return true;
  }
  bool VerifierRepertoire(StringView, bool) override { return true; }
  void OuvrirDansExplorateur(StringView) override {}

  String FOrigine;
};

// Implements both factory interfaces. The overloads differ by their arguments: options alone mean
// the workstation, a file service and a wait mean the server. The last arguments received are kept
// for the test to compare.
class TFabriquesChoixEssai : public TObjetInterfacable,
                             public IFabriqueChoixFichiersLocaux,
                             public IFabriqueChoixFichiersADistance {
  ORV_CLASSE(TFabriquesChoixEssai, TObjetInterfacable, IFabriqueChoixFichiersLocaux, IFabriqueChoixFichiersADistance)
public:
  TFabriquesChoixEssai() : TObjetInterfacable(true) {}
  Ref<IGUIChoixFichier> ChoixFichier(TOpenOptions AOptions) override {
    // The local overloads leave FService and FAttente untouched, so these may still hold the
    // values of an earlier remote call.
    FOptions = AOptions;
    return Creer<TChoixEssai>(u"local");
  }
  Ref<IGUIChoixRepertoire> ChoixRepertoire(TOpenOptions AOptions) override {
    FOptions = AOptions;
    return Creer<TChoixEssai>(u"local");
  }
  Ref<IGUIChoixFichier> ChoixFichier(const Ref<IServiceSystemeFichiersADistance>& AService,
                                     const Ref<IAttente>& AAttente, TOpenOptions AOptions) override {
    // Keeping these references lets the test check that the entity passed its own file service and
    // the console's wait, not others.
    FService = AService;
    FAttente = AAttente;
    FOptions = AOptions;
    return Creer<TChoixEssai>(u"serveur");
  }
  Ref<IGUIChoixRepertoire> ChoixRepertoire(const Ref<IServiceSystemeFichiersADistance>& AService,
                                           const Ref<IAttente>& AAttente, TOpenOptions AOptions) override {
    FService = AService;
    FAttente = AAttente;
    FOptions = AOptions;
    return Creer<TChoixEssai>(u"serveur");
  }

  Ref<IServiceSystemeFichiersADistance> FService;
  Ref<IAttente> FAttente;
  TOpenOptions FOptions;
};

class FenetresServeur : public ServeurAdministre {
protected:
  FenetresServeur() {
    // Messages go to a recorder instead of a window, so an error shown to the user can be counted
    // and read.
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages)));
  }
  ~FenetresServeur() override {
    // The extension dictionary is shared by the whole process. A form or factory left in it would
    // be found by the next test, and the checks made "without windows" would fail. Being in the
    // destructor, the removal also happens after a failed ASSERT.
    for (const Guid& id : {ISaisieLibellesServeurAdministre::IID, IFabriqueChoixFichiersLocaux::IID,
                           IFabriqueChoixFichiersADistance::IID}) {
      // Each test registers only some of these extensions, or none, hence the question before
      // removing.
      if (TSingletonDictionnaireExtensions::Connait(id)) TSingletonDictionnaireExtensions::SupprimerExtension(id);
    }
    // This destructor runs before that of ServeurAdministre: unless the test released the server
    // itself, the server goes when the forms and the message recorder are already withdrawn.
    RetirerPileGestionMessageSimple();
  }

  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>();
};

// Follows one entity through every outcome of the labels form in turn: no form registered, unlock
// refused, OK, cancel, and refusal by the server. The later steps rely on the labels and the queue
// left by the earlier ones.
TEST_F(FenetresServeur, TheLabelsFormSendsWhatWasTypedOnOkAndShowsTheServersRefusal) {
  // Without windows: nothing.
  FServeur->SaisirLibelles();
  EXPECT_EQ(FServeur->FService->FLibelles, u"");

  Ref<TSaisieLibellesEssai> fiche = Creer<TSaisieLibellesEssai>();
  TSingletonDictionnaireExtensions::AjouterExtensions({ISaisieLibellesServeurAdministre::IID},
                                                      Ref<IInterface>(fiche->CommeIInterface()));
  // The user does not unlock: no form.
  FServeur->FDeverrouillage = false;
  FServeur->SaisirLibelles();
  EXPECT_EQ(fiche->FMontre, u"");

  FServeur->FDeverrouillage = true;
  // Gives the entity the labels that the form must then propose; the description was not set
  // before.
  FServeur->SurChangementsLibelles(u"Serveur A", u"Salle 1");
  FServeur->SaisirLibelles();
  EXPECT_EQ(fiche->FMontre, u"Saisie des libellés du serveur|Serveur A|Salle 1;");
  EXPECT_EQ(FServeur->FService->FLibelles, u"Serveur C|Salle 3;");
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());  // the complete refresh asked
  // Empties the queue. Without it the refresh asked here would still be waiting, and the last
  // check, that a refusal asks for none, would fail.
  Passes();

  // Cancelled: nothing sent.
  fiche->FOk = false;
  FServeur->SaisirLibelles();
  EXPECT_EQ(FServeur->FService->FLibelles, u"Serveur C|Salle 3;");

  // The server refuses: its text is shown as an error, nothing refreshed.
  fiche->FOk = true;
  // From here the service raises before recording, so the refusal has to be looked for in the
  // messages and not in FLibelles.
  FServeur->FService->FLeverLibelles = true;
  EXPECT_NO_THROW(FServeur->SaisirLibelles());
  // ASSERT and not EXPECT, because the next line reads the first element and must not run on an
  // empty list.
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(FMessages->Appels()[0].Texte, u"Nom déjà pris");
  EXPECT_FALSE(FGestion->ExisteTraitementsEnAttente());
}

TEST_F(FenetresServeur, ProgressWindowsAreKeptByIdentifierAndAllHiddenWhenTheServerGoes) {
  const Guid a = Guid::Litteral("{11111111-2222-3333-4444-555555555555}");
  const Guid b = Guid::Litteral("{66666666-7777-8888-9999-AAAAAAAAAAAA}");
  Ref<TProgressionServeurEssai> pa = Creer<TProgressionServeurEssai>();
  Ref<TProgressionServeurEssai> pb = Creer<TProgressionServeurEssai>();
  FServeur->AjouterProgression(a, pa);
  FServeur->AjouterProgression(b, pb);
  Ref<IProgression> trouvee;
  ASSERT_TRUE(FServeur->TryGetProgression(b, trouvee));
  // The found object is compared as IProgression: the pointer to the class and the pointer to its
  // interface may be different addresses for the same object.
  EXPECT_EQ(trouvee.get(), static_cast<IProgression*>(pb.get()));

  // One window that fails to hide does not keep the other on screen.
  pa->FLever = true;
  // The exception does reach the caller, but only after the other window was hidden. Closing also
  // keeps the windows in the list: the one that failed can still be found.
  EXPECT_THROW(FServeur->FermerProgressions(), Exception);
  EXPECT_FALSE(pb->FVisible);
  EXPECT_TRUE(FServeur->TryGetProgression(a, trouvee));

  // Removing only forgets the window and does not hide it: its count stays at the 1 left by
  // FermerProgressions, as the last check shows.
  FServeur->RetirerProgression(b);
  EXPECT_FALSE(FServeur->TryGetProgression(b, trouvee));
  // The variable still held the other window from the search before, so this proves that a failed
  // search clears its output.
  EXPECT_EQ(trouvee, nullptr);

  const int masquagesAvant = pa->FMasquages;
  // FLever is still set on the first window, so the release must go through although hiding it
  // raises. That window is hidden once more; the removed one is no longer touched.
  LibererEntite(FServeur);
  EXPECT_EQ(pa->FMasquages, masquagesAvant + 1);
  EXPECT_EQ(pb->FMasquages, 1);
}

TEST_F(FenetresServeur, ChoosersAreTheWorkstationsForALocalServerOrWhenForcedElseTheServersOwn) {
  // With no factory registered the answer is null rather than an exception, even when the
  // workstation is forced.
  EXPECT_EQ(FServeur->ChoisirFichier(true, {}), nullptr);  // no windows

  Ref<TFabriquesChoixEssai> fabriques = Creer<TFabriquesChoixEssai>();
  TSingletonDictionnaireExtensions::AjouterExtensions(
      {IFabriqueChoixFichiersLocaux::IID, IFabriqueChoixFichiersADistance::IID},
      Ref<IInterface>(fabriques->CommeIInterface()));
  // Two options rather than none, so that the comparison below would notice options lost on the
  // way.
  const TOpenOptions options{ofHideReadOnly, ofFileMustExist};
  auto origine = [](const Ref<IGUIChoixFichier>& AChoix) {
    String fichier;
    AChoix->ChoisirFichierAOuvrir(fichier, true, u"", u"", u"", u"", {}, false);
    return fichier;
  };
  auto origineRepertoire = [](const Ref<IGUIChoixRepertoire>& AChoix) {
    String repertoire;
    AChoix->ChoisirRepertoire(repertoire, false, u"", u"");
    return repertoire;
  };

  // Remote without a file service: the missing service is said.
  EXPECT_THROW(FServeur->ChoisirFichier(false, options), EProxyNonRecense_GraveNePasIgnorer);
  EXPECT_EQ(origine(FServeur->ChoisirFichier(true, options)), u"local");
  EXPECT_EQ(fabriques->FOptions, options);

  Ref<TServiceFichiersEssai> fichiers = Creer<TServiceFichiersEssai>();
  FServeur->FAutresServices[IServiceSystemeFichiersADistance::IID] = Ref<IInterface>(fichiers->CommeIInterface());
  EXPECT_EQ(origine(FServeur->ChoisirFichier(false, options)), u"serveur");
  EXPECT_EQ(fabriques->FService.get(), static_cast<IServiceSystemeFichiersADistance*>(fichiers.get()));
  EXPECT_EQ(fabriques->FAttente.get(), static_cast<IAttente*>(FAttente.get()));
  EXPECT_EQ(origineRepertoire(FServeur->ChoisirRepertoire(false, {})), u"serveur");

  // The file service is still registered and nothing is forced: only being local changes the
  // answer, from "serveur" to "local".
  FServeur->SetLocal(true);
  EXPECT_EQ(origine(FServeur->ChoisirFichier(false, options)), u"local");
  EXPECT_EQ(origineRepertoire(FServeur->ChoisirRepertoire(false, {})), u"local");
}

TEST_F(FenetresServeur, TheAdministrationRightIsTheCurrentSessionsAndGoesWhenTheServerIsLocked) {
  Ref<IDroitAdministrationServeur> droit;
  EXPECT_FALSE(FServeur->TryGetDroitAdministration(droit));

  // The entity is unlocked before the session is opened, since the right is refused while it is
  // locked, as the second half of the test shows.
  FServeur->SetVerrouille(false);
  FServeur->GestionSessions()->CreerSessionClientExecutable(
      PKB_VARDEX, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true,
      Guid::Litteral("{0A0B0C0D-1111-2222-3333-444455556666}"),
      Guid::Litteral("{1A0B0C0D-1111-2222-3333-444455556666}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
      kIdentAdminServeurAnonyme, 0, 0, true, 0);
  ASSERT_TRUE(FServeur->TryGetDroitAdministration(droit));
  EXPECT_TRUE(droit->DroitBit3());

  FServeur->SetVerrouille(true);
  EXPECT_FALSE(FServeur->TryGetDroitAdministration(droit));
  // The variable held a right just before, so a refusal must also clear it; otherwise the caller
  // would go on with a right that has been withdrawn.
  EXPECT_EQ(droit, nullptr);

  // The server goes: its sessions are closed, not left valid behind it.
  Ref<ISessionUtilisateur> session = FServeur->GestionSessions()->CreerSessionClientExecutable(
      PKB_VARDEX, GAI_AdminServeurDonnees, TypeVersion{2026, 1}, u"poste", true, Guid(), true,
      Guid::Litteral("{2A0B0C0D-1111-2222-3333-444455556666}"),
      Guid::Litteral("{3A0B0C0D-1111-2222-3333-444455556666}"), Guid(), nullptr, 0, TypeStatutConnexion{}, 0,
      kIdentAdminServeurAnonyme, 0, 0, false, 0);
  // Makes the last check meaningful: the session exists and is valid before the server goes, so
  // its end can only come from the release.
  ASSERT_TRUE(session && session->EstValide());
  LibererEntite(FServeur);
  EXPECT_FALSE(session->EstValide());
}

TEST_F(FenetresServeur, TheServerKeepsItsTabsUpToDateAndItsActionRunsItsHandlers) {
  EXPECT_NE(FServeur->Get<TGestionActualisationMoteurAffichage>(), nullptr);
  TAction* action = FServeur->Action();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GroupIndex(), 42);
  // Update and Execute must each reach their own handler. The expected counts are exactly one, so
  // executing the action must not run the update handler a second time.
  action->Update();
  action->Execute();
  EXPECT_EQ(FServeur->FMisesAJourAction, 1);
  EXPECT_EQ(FServeur->FExecutionsAction, 1);

  Ref<IServiceAdministrationApplicatifServeur> service;
  EXPECT_TRUE(FServeur->TryGetServiceType(service));
  // The service disappears from an entity that had it. TryGetService leaves its output alone when
  // it fails, so the null expected below is the work of TryGetServiceType.
  FServeur->FService = nullptr;
  EXPECT_FALSE(FServeur->TryGetServiceType(service));
  EXPECT_EQ(service, nullptr);
}

}  // namespace
}  // namespace orv
