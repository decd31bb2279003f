/*
 * Checks the tree of tabs and pages that the display code works on: lookup by identifier, update
 * of visibility and captions, activation with its queries and events, search for the next object,
 * colours and shared dictionaries. The fixture builds a tree three levels deep whose handlers
 * write to FJournal, so a test can compare the exact order of events. SetObjetAffichageCourant
 * places the starting state without writing to that journal, whereas ActiverObjetAffichage goes
 * through the handlers. Update takes its decisions from the OnMiseAJour handlers that the tests
 * install.
 */
#include "foundation/affichage/GroupesOngletsAffichages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Locales.h"

namespace orv {
namespace {

// Three tabs: UTILISATEURS (pages LISTE, with a page DETAIL below it, and PROFILS), PUBLICATION
// (pages ETAT and PARAMETRES) and SAUVEGARDE. Every event is written down as "Q:ID" (query),
// "A:ID:1" (activation, target flag) or "D:ID" (deactivation).
class ArbreOnglets : public testing::Test {
protected:
  // The order of creation fixes the indexes the tests rely on: UTILISATEURS 0, PUBLICATION 1,
  // SAUVEGARDE 2, and PROFILS 1 among its siblings.
  void SetUp() override {
    U = Ajouter(FRacine, u"UTILISATEURS");
    P = Ajouter(FRacine, u"PUBLICATION");
    S = Ajouter(FRacine, u"SAUVEGARDE");
    Liste = Ajouter(Pages(U), u"LISTE");
    Profils = Ajouter(Pages(U), u"PROFILS");
    Detail = Ajouter(Pages(Liste), u"DETAIL");
    Etat = Ajouter(Pages(P), u"ETAT");
    Parametres = Ajouter(Pages(P), u"PARAMETRES");
  }

  TObjetAffichage* Ajouter(TCollectionAffichage& ACollection, StringView AId) {
    TObjetAffichage* objet = ACollection.Creer(AId);
    const std::string id = UTF8Encode(AId);
    objet->OnQueryActivation = [this, id](TObjetAffichage&, bool AParametre, bool& AAutorise) {
      FJournal.push_back("Q:" + id + (AParametre ? "" : "(programme)"));
      // FRefus is read when the query runs, so a test can choose or clear the refusing object
      // after the tree is built.
      if (id == FRefus) AAutorise = false;
    };
    objet->OnActivation = [this, id](TObjetAffichage&, bool, bool ACible) {
      FJournal.push_back("A:" + id + ":" + (ACible ? "1" : "0"));
    };
    objet->OnDesactivation = [this, id](TObjetAffichage&, bool) { FJournal.push_back("D:" + id); };
    return objet;
  }
  TCollectionAffichage& Pages(TObjetAffichage* AObjet) {
    // The sub-collection is created on first use, with the object as its owner. SAUVEGARDE,
    // PROFILS and the other leaves therefore have none.
    if (!AObjet->SousCollection()) AObjet->SetSousCollection(std::make_unique<TCollectionAffichage>(AObjet));
    return *AObjet->SousCollection();
  }
  // The state an update handler gives, per identifier.
  void Decider(TObjetAffichage* AObjet, bool AVisible, bool AActif = true) {
    // Replaces any earlier handler, and takes effect only at the next Update.
    AObjet->OnMiseAJour = [AVisible, AActif](TObject*, TObjetAffichage&, TypeEtatObjetAffichage& AEtat) {
      AEtat.Visible = AVisible;
      AEtat.Actif = AActif;
    };
  }
  std::vector<TObjetAffichage*> Courants() const {
    // In order: the root, then the pages of UTILISATEURS, LISTE and PUBLICATION. Two such lists
    // compare the whole selection at once.
    return {FRacine.ObjetAffichageCourant(), U->SousCollection()->ObjetAffichageCourant(),
            Liste->SousCollection()->ObjetAffichageCourant(), P->SousCollection()->ObjetAffichageCourant()};
  }

  TCollectionAffichage FRacine{nullptr};
  // Plain pointers into the tree: FRacine and the sub-collections own the objects.
  TObjetAffichage *U, *P, *S, *Liste, *Profils, *Detail, *Etat, *Parametres;
  std::vector<std::string> FJournal;
  std::string FRefus;
};

TEST_F(ArbreOnglets, IdentifiersIgnoreCaseWithTheUserLocale) {
  // The default locale is shared by the process, so the previous one is kept and put back once the
  // comparisons are done.
  const std::string avant = LocaleParDefaut();
  DefinirLocaleParDefaut("fr_FR");
  EXPECT_EQ(FRacine.GetItemFromID(u"utilisateurs"), U);
  EXPECT_EQ(FRacine.GetItemFromID(u"Publication"), P);
  EXPECT_EQ(FRacine.GetItemFromID(u"UTILISATEUR"), nullptr);

  auto doublon = CreerPossede<TObjetAffichage>(u"Utilisateurs");
  // A refused object gives -1 and the pointer is left filled, so the caller still owns it. The
  // clash is with UTILISATEURS, which differs only by case.
  EXPECT_EQ(FRacine.Ajouter(doublon), -1);
  ASSERT_NE(doublon, nullptr);  // still the caller's
  EXPECT_EQ(doublon->Collection(), nullptr);
  EXPECT_EQ(FRacine.Creer(u"sauvegarde"), nullptr);
  EXPECT_EQ(FRacine.Nombre(), 3);

  auto nouveau = CreerPossede<TObjetAffichage>(u"Élèves");
  // Taken before the call, because a successful Ajouter empties the owning pointer.
  TObjetAffichage* eleves = nouveau.get();
  EXPECT_EQ(FRacine.Ajouter(nouveau), 3);
  EXPECT_EQ(nouveau, nullptr);
  EXPECT_EQ(FRacine.GetItemFromID(u"élèves"), eleves);
  DefinirLocaleParDefaut(avant);

  // Four objects are now held, so -1 and 4 are the first indexes outside the range on each side,
  // and both give null.
  EXPECT_EQ(FRacine.GetItemFromIndex(-1), nullptr);
  EXPECT_EQ(FRacine.GetItemFromIndex(4), nullptr);
  EXPECT_EQ(FRacine.GetItemFromIndex(1), P);
  EXPECT_EQ(Profils->IndexDansCollection(), 1);
  EXPECT_EQ(Detail->Proprietaire(), Liste);
  EXPECT_EQ(U->Proprietaire(), nullptr);
}

TEST_F(ArbreOnglets, UpdateHidingTheCurrentObjectFallsBackWithoutEvent) {
  FRacine.SetObjetAffichageCourant(P);
  Decider(P, false);
  // Starts with CUCA_Libelles to show that Update replaces the content of the set and does not add
  // to it.
  TypeChangementsUpdateCollectionAffichage changements{CUCA_Libelles};
  FRacine.Update(nullptr, changements);
  EXPECT_EQ(changements, TypeChangementsUpdateCollectionAffichage{CUCA_Structure});
  EXPECT_FALSE(P->Visible);
  EXPECT_EQ(FRacine.ObjetAffichageCourant(), U);
  EXPECT_TRUE(FJournal.empty());

  // With nothing else available, the hidden object stays current.
  FRacine.SetObjetAffichageCourant(P);
  // UTILISATEURS is visible but inactive and SAUVEGARDE is hidden, so neither can take over from
  // PUBLICATION.
  Decider(U, true, false);
  Decider(S, false);
  FRacine.Update(nullptr, changements);
  EXPECT_TRUE(changements.Contient(CUCA_Structure));
  EXPECT_EQ(FRacine.ObjetAffichageCourant(), P);
}

TEST_F(ArbreOnglets, TabWhosePagesAreAllHiddenIsHidden) {
  // UTILISATEURS has no update handler of its own: it is hidden because of its pages, and its
  // Actif flag is left alone.
  Decider(Liste, false);
  Decider(Profils, false);
  TypeChangementsUpdateCollectionAffichage changements;
  FRacine.Update(nullptr, changements);
  EXPECT_FALSE(U->Visible);
  EXPECT_TRUE(U->Actif);
  EXPECT_TRUE(P->Visible);
  EXPECT_TRUE(changements.Contient(CUCA_Structure));
  // PUBLICATION and SAUVEGARDE remain.
  EXPECT_EQ(FRacine.NombreVisibles(), 2);

  // Shown again once a page is.
  Decider(Profils, true);
  // One visible page is enough to bring the tab back, while LISTE stays hidden.
  FRacine.Update(nullptr, changements);
  EXPECT_TRUE(U->Visible);
  EXPECT_FALSE(Liste->Visible);
}

TEST_F(ArbreOnglets, CaptionChangesAreReportedApart) {
  int appels = 0;
  S->OnMiseAJour = [&appels](TObject* AContexte, TObjetAffichage& AObjet, TypeEtatObjetAffichage&) {
    ++appels;
    EXPECT_EQ(AContexte, nullptr);
    // The handler writes the hint on the object itself and leaves AEtat alone, so the first Update
    // reports captions only.
    AObjet.Hint = u"Sauvegardes du serveur";
  };
  TypeChangementsUpdateCollectionAffichage changements;
  FRacine.Update(nullptr, changements);
  EXPECT_EQ(changements, TypeChangementsUpdateCollectionAffichage{CUCA_Libelles});
  // The handler runs again and writes the same hint, so nothing has changed: the set comes back
  // empty although the count reaches 2.
  FRacine.Update(nullptr, changements);
  EXPECT_TRUE(changements.EstVide());
  EXPECT_EQ(appels, 2);

  // A forced change counts as a change of structure.
  S->OnMiseAJour = [](TObject*, TObjetAffichage&, TypeEtatObjetAffichage& AEtat) { AEtat.ChangementForce = true; };
  FRacine.Update(nullptr, changements);
  EXPECT_EQ(changements, TypeChangementsUpdateCollectionAffichage{CUCA_Structure});
}

TEST_F(ArbreOnglets, AlwaysVisibleOptionHidesNothing) {
  // The option is shared by the process, so it is put back right after the Update.
  OptionsLibrairies().AffichagesToujoursVisibles = true;
  Decider(U, false, false);
  Decider(Liste, false);
  Decider(Profils, false);
  Decider(S, true, false);
  TypeChangementsUpdateCollectionAffichage changements;
  FRacine.Update(nullptr, changements);
  OptionsLibrairies().AffichagesToujoursVisibles = false;
  // Hidden, inactive or with all its pages hidden, each object still ends up visible and active.
  for (TObjetAffichage* objet : {U, P, S, Liste, Profils}) {
    EXPECT_TRUE(objet->Visible) << UTF8Encode(objet->Identifiant());
    EXPECT_TRUE(objet->Actif) << UTF8Encode(objet->Identifiant());
  }
}

TEST_F(ArbreOnglets, ActivationTwoLevelsDownAsksFromTheRoot) {
  FRacine.SetObjetAffichageCourant(P);
  P->SousCollection()->SetObjetAffichageCourant(Etat);
  const std::vector<TObjetAffichage*> avant = Courants();

  // The refusal comes from the deepest object, after both its parents have accepted. No event
  // follows the queries and the selection is the same as before.
  FRefus = "DETAIL";
  EXPECT_FALSE(ActiverObjetAffichage(Detail, true, true));
  EXPECT_EQ(FJournal, (std::vector<std::string>{"Q:UTILISATEURS", "Q:LISTE", "Q:DETAIL"}));
  EXPECT_EQ(Courants(), avant);

  FRefus.clear();
  FJournal.clear();
  EXPECT_TRUE(ActiverObjetAffichage(Detail, true, true));
  // All the queries come first. Then the branch being left is deactivated from the tab down, and
  // the new one is activated from the tab down, with the target flag on DETAIL only.
  EXPECT_EQ(FJournal, (std::vector<std::string>{"Q:UTILISATEURS", "Q:LISTE", "Q:DETAIL", "D:PUBLICATION", "D:ETAT",
                                                "A:UTILISATEURS:0", "A:LISTE:0", "A:DETAIL:1"}));
  // ETAT is still the current page of PUBLICATION: leaving a tab does not clear its page.
  EXPECT_EQ(Courants(), (std::vector<TObjetAffichage*>{U, Liste, Detail, Etat}));
  EXPECT_TRUE(Detail->EstCourant());
}

TEST_F(ArbreOnglets, ActivationCarriesTheCurrentPagesBelow) {
  // These two are remembered as current below UTILISATEURS while SAUVEGARDE is the tab shown.
  U->SousCollection()->SetObjetAffichageCourant(Liste);
  Liste->SousCollection()->SetObjetAffichageCourant(Detail);
  FRacine.SetObjetAffichageCourant(S);
  EXPECT_TRUE(ActiverObjetAffichage(U, false, false));
  // The target is UTILISATEURS, so it alone has the flag at 1, yet its remembered pages are asked
  // and activated too. D:DETAIL appears twice: once when LISTE is deactivated with what lies below
  // it, and once when the level of DETAIL is handled in turn.
  EXPECT_EQ(FJournal, (std::vector<std::string>{"Q:UTILISATEURS(programme)", "Q:LISTE(programme)",
                                                "Q:DETAIL(programme)", "D:SAUVEGARDE", "A:UTILISATEURS:1", "D:LISTE",
                                                "D:DETAIL", "A:LISTE:0", "D:DETAIL", "A:DETAIL:0"}));
  EXPECT_EQ(FRacine.ObjetAffichageCourant(), U);
  EXPECT_FALSE(ActiverObjetAffichage(nullptr, true, true));
}

TEST_F(ArbreOnglets, NextObjectClimbsWhenTheParentIsNotAccessible) {
  // With true the search stays among the siblings; with false it may go up to the parent's level.
  EXPECT_EQ(Liste->Suivant(true), Profils);
  EXPECT_EQ(Liste->Suivant(false), Profils);
  Profils->Actif = false;
  EXPECT_EQ(Liste->Suivant(true), nullptr);
  EXPECT_EQ(Liste->Suivant(false), P);  // the parent's level
  Profils->Actif = true;
  // PROFILS is active again but is passed over because its parent is hidden. For the same reason
  // DETAIL is not accessible, although its own flags were not touched.
  U->Visible = false;
  EXPECT_FALSE(Detail->EstAccessible());
  EXPECT_EQ(Liste->Suivant(false), P);
  // SAUVEGARDE is the last tab, so the search also looks at the tabs before it.
  EXPECT_EQ(S->Suivant(false), P);
}

TEST(ObjetsAffichage, TabColours) {
  TCollectionAffichage racine(nullptr);
  const TObjetAffichage* simple = racine.Creer(u"A");
  // A plain object has fixed colours of its own, while the group created below takes them from its
  // colour set.
  EXPECT_EQ(simple->GetCouleurSelection(), 0x0000FF);
  EXPECT_EQ(simple->GetCouleurClaire(), clBtnFace);
  EXPECT_EQ(simple->GetCouleurAccent(), 0xE47501);
  EXPECT_EQ(simple->GetCouleurAuxiliaire(), 0);
  EXPECT_EQ(simple->GetBitmapMenu(), nullptr);
  EXPECT_TRUE(simple->Visible && simple->Actif);
  EXPECT_FALSE(simple->InfoChar.Initialized());

  const TJeuxCouleurs& jeu = JeuxCouleurs()[2];
  // The colour set is passed after the identifier. Its dark colour serves for both selection and
  // accent, its light one for both the light and the auxiliary colour.
  const TGroupeDeTravail* groupe = racine.Creer<TGroupeDeTravail>(u"B", jeu);
  EXPECT_EQ(groupe->GetCouleurSelection(), jeu.CouleurFoncee);
  EXPECT_EQ(groupe->GetCouleurClaire(), jeu.CouleurClaire);
  EXPECT_EQ(groupe->GetCouleurAccent(), jeu.CouleurFoncee);
  EXPECT_EQ(groupe->GetCouleurAuxiliaire(), jeu.CouleurClaire);
  EXPECT_EQ(groupe->GetJeuCouleurs().CouleurSombre, jeu.CouleurSombre);
  EXPECT_EQ(groupe->GetImageGroupe(), nullptr);
}

// The tree shares one pair of dictionaries; a root that owns them frees them, the extensions first.
TEST(ObjetsAffichage, DictionariesSharedByTheTreeAndFreedByTheirOwner) {
  const Ref<test::TServicesFichesScriptes> service = Creer<test::TServicesFichesScriptes>();
  {
    TCollectionAffichage racine(nullptr);
    racine.AffecterDictionnaires(std::make_unique<TDictionnaireObjetParClasse>(true),
                                 std::make_unique<TDictionnaireExtensions>());
    // The dictionary holds its own reference to the service, hence the count of 2.
    racine.Extensions()->AjouterExtension(IServicesFiches::IID, Ref<IInterface>(service));
    EXPECT_EQ(service->RefCount(), 2);
    TObjetAffichage* onglet = racine.Creer(u"ONGLET");
    // Built without an owner: SetSousCollection gives it the tab, which is how the page reaches
    // the root's dictionaries.
    onglet->SetSousCollection(std::make_unique<TCollectionAffichage>(nullptr));
    TObjetAffichage* page = onglet->SousCollection()->Creer(u"PAGE");
    EXPECT_EQ(onglet->SousCollection()->Owner(), onglet);
    EXPECT_EQ(page->Extensions(), racine.Extensions());
    EXPECT_EQ(page->Objets(), racine.Objets());
    EXPECT_EQ(page->Proprietaire(), onglet);
  }
  // The root went out of scope with the dictionaries it owned, which dropped their reference.
  EXPECT_EQ(service->RefCount(), 1);

  // Shared ones stay with their owner.
  TDictionnaireExtensions partage;
  // Passed below as a plain address and not as a unique_ptr, so the temporary collection uses it
  // without owning it, and the service is still known once that collection is destroyed.
  partage.AjouterExtension(IServicesFiches::IID, Ref<IInterface>(service));
  { TCollectionAffichage(nullptr).AffecterDictionnaires(nullptr, &partage); }
  EXPECT_TRUE(partage.Connait(IServicesFiches::IID));
}

}  // namespace
}  // namespace orv
