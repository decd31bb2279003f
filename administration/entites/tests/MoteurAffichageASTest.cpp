// The entities' tabs: the three icons cut from one picture, the change a user asks on a locked
// entity, a tab's pages, and the extension that redraws the tabs when a refresh changed them.
#include <gtest/gtest.h>

#include "administration/entites/MoteurAffichageAS.h"
#include "administration/entites/tests/EssaiEntites.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "foundation/object/InterfaceExtensible.h"

namespace orv {
namespace {

// A picture that knows its size and which part of which picture it is.
class TImageOngletEssai : public TObjetInterfacable, public IImageOngletAS {
  ORV_CLASSE(TImageOngletEssai, TObjetInterfacable, IImageOngletAS)
public:
  // FOrigine is carried along with the size, so a test can tell two parts of equal size apart.
  TImageOngletEssai(int32_t ALargeur, int32_t AHauteur, String AOrigine)
      : TObjetInterfacable(true), FLargeur(ALargeur), FHauteur(AHauteur), FOrigine(std::move(AOrigine)) {}
  int32_t Largeur() override { return FLargeur; }
  int32_t Hauteur() override { return FHauteur; }

  int32_t FLargeur;
  int32_t FHauteur;
  String FOrigine;
};

// Pictures 96 pixels wide and 32 high, cut in equal parts.
class TFournisseurImagesEssai : public TObjetInterfacable, public IFournisseurImagesOngletsAS {
  ORV_CLASSE(TFournisseurImagesEssai, TObjetInterfacable, IFournisseurImagesOngletsAS)
public:
  TFournisseurImagesEssai() : TObjetInterfacable(true) {}
  Ref<IImageOngletAS> ChargerImage(StringView ANom) override {
    // Stands for a picture that cannot be loaded, so a test can see what a failed SetIcone leaves
    // behind.
    if (ANom == u"Absente") throw Exception(u"Ressource introuvable");
    return Creer<TImageOngletEssai>(96, 32, String(ANom));
  }
  Ref<IImageOngletAS> CopierEtat(IImageOngletAS& AComplete, int32_t AEtat, int32_t ANombreEtats) override {
    auto& complete = dynamic_cast<TImageOngletEssai&>(AComplete);
    // The part's number is added to the origin: state 1 of "IconeUtilisateurs" becomes
    // "IconeUtilisateurs#1", 96 / 3 = 32 pixels wide and of full height. A single character is
    // written, which holds for states 0 to 9.
    return Creer<TImageOngletEssai>(complete.Largeur() / ANombreEtats, complete.Hauteur(),
                                    complete.FOrigine + u"#" + String(1, char16_t(u'0' + AEtat)));
  }
};

// Gives a word of its own for a missing image, so a failed comparison prints "aucune" where
// following the null reference would end the run.
String Origine(const Ref<IImageOngletAS>& AImage) {
  return AImage ? dynamic_cast<TImageOngletEssai&>(*AImage).FOrigine : String(u"aucune");
}

// Uses a tab collection of its own next to the entity's, so a test decides alone which tabs exist
// and which is current.
class MoteurAffichageAS : public test::TEntitesEssai {
protected:
  ~MoteurAffichageAS() override {
    // Only one test registers the image supplier, hence the question before removing it. Left in
    // place, it would give icons to later tests that expect none.
    if (TSingletonDictionnaireExtensions::Connait(IFournisseurImagesOngletsAS::IID))
      TSingletonDictionnaireExtensions::SupprimerExtension(IFournisseurImagesOngletsAS::IID);
  }

  TCollectionAffichage FOnglets{nullptr};
};

TEST_F(MoteurAffichageAS, ATabIconIsItsPictureCutInThreeTheMiddleOneForADisabledStrip) {
  TOngletAS* onglet = FOnglets.Creer<TOngletAS>(u"UTILISATEURS", FEntite.get());
  // Without windows: the name alone.
  onglet->SetIcone(u"IconeUtilisateurs");
  EXPECT_EQ(onglet->Icone(), u"IconeUtilisateurs");
  EXPECT_EQ(onglet->Image(IOA_Normale), nullptr);

  TSingletonDictionnaireExtensions::AjouterExtensions({IFournisseurImagesOngletsAS::IID},
                                                      Ref<IInterface>(Creer<TFournisseurImagesEssai>()));
  // The same name is set a second time on purpose. The first call found no supplier and kept the
  // name alone, so SetIcone must load again even when the name has not changed.
  onglet->SetIcone(u"IconeUtilisateurs");
  for (TypeImageOngletAS image : {IOA_Normale, IOA_Inactive, IOA_Active}) {
    ASSERT_NE(onglet->Image(image), nullptr);
    EXPECT_EQ(onglet->Image(image)->Largeur(), 32);
    EXPECT_EQ(onglet->Image(image)->Hauteur(), 32);
  }
  EXPECT_EQ(Origine(onglet->Image(IOA_Normale)), u"IconeUtilisateurs#0");
  EXPECT_EQ(Origine(onglet->Image(IOA_Inactive)), u"IconeUtilisateurs#1");
  EXPECT_EQ(Origine(onglet->Image(IOA_Active)), u"IconeUtilisateurs#2");

  struct Cas {
    bool Bande, Courant, Survole;
    const char16_t* Attendue;
  };
  // A disabled strip wins over everything: current and hovered, the tab still shows part 1. On an
  // enabled strip either current or hovered gives part 2, and neither gives part 0.
  const Cas cas[] = {
      {false, true, true, u"IconeUtilisateurs#1"},
      {true, true, false, u"IconeUtilisateurs#2"},
      {true, false, true, u"IconeUtilisateurs#2"},
      {true, false, false, u"IconeUtilisateurs#0"},
  };
  for (const Cas& c : cas) {
    // Whether the tab is current is not an argument of ImageAffichee: it is read from the
    // collection, so it has to be set there before each case.
    FOnglets.SetObjetAffichageCourant(c.Courant ? onglet : nullptr);
    EXPECT_EQ(Origine(onglet->ImageAffichee(c.Bande, c.Survole)), c.Attendue) << c.Bande << c.Courant << c.Survole;
  }

  // A picture that cannot be read: the error goes up, the icons stay.
  EXPECT_THROW(onglet->SetIcone(u"Absente"), Exception);
  // The loading error comes before the old images are replaced, so a failed change leaves the tab
  // drawable.
  EXPECT_EQ(Origine(onglet->Image(IOA_Active)), u"IconeUtilisateurs#2");
  onglet->SetIcone(u"");
  EXPECT_EQ(onglet->Image(IOA_Active), nullptr);
}

// The last argument of ActiverObjetAffichage tells a user's change from the program's. Only a
// user's change asks the entity to unlock, and the journal shows whether the question was put.
TEST_F(MoteurAffichageAS, OnALockedEntityAUsersChangeAsksToUnlockAndARefusalKeepsTheCurrentTab) {
  TOngletAS* general = FOnglets.Creer<TOngletAS>(u"GENERAL", FEntite.get());
  TOngletAS* bases = FOnglets.Creer<TOngletAS>(u"BASES", FEntite.get());
  ASSERT_TRUE(ActiverObjetAffichage(general, true, false));  // the program's choice: nobody asked
  EXPECT_EQ(FJournal.find("deverrouiller;"), std::string::npos);

  // The scripted answer to the unlock request. On false the call returns false and the current tab
  // is still the one from before.
  FEntite->FDeverrouillage = false;
  EXPECT_FALSE(ActiverObjetAffichage(bases, true, true));
  EXPECT_NE(FJournal.find("deverrouiller;"), std::string::npos);
  EXPECT_EQ(FOnglets.ObjetAffichageCourant(), general);

  // The same change, this time accepted, goes through and makes the tab current.
  FEntite->FDeverrouillage = true;
  EXPECT_TRUE(ActiverObjetAffichage(bases, true, true));
  EXPECT_EQ(FOnglets.ObjetAffichageCourant(), bases);
}

TEST_F(MoteurAffichageAS, AClickOnATabShowsThePageItsPagesShowAndThePagesShareTheTabsDictionaries) {
  auto objets = std::make_unique<TDictionnaireObjetParClasse>();
  // The collection takes ownership just below. This pointer serves only to check that the tab's
  // pages and the displays in them use the very same dictionary.
  TDictionnaireObjetParClasse* dictionnaire = objets.get();
  FOnglets.AffecterDictionnaires(std::move(objets), std::make_unique<TDictionnaireExtensions>());
  TOngletAS* sauvegarde = FOnglets.Creer<TOngletAS>(u"SAUVEGARDEETARCHIVAGE", FEntite.get());
  ASSERT_NE(sauvegarde->SousCollection(), nullptr);
  EXPECT_EQ(sauvegarde->SousCollection()->Objets(), dictionnaire);
  // The sub-collection exists but has no current page yet, so a click gives the tab itself.
  EXPECT_EQ(AffichageSurClicOngletAS(*sauvegarde), sauvegarde);

  TAffichageAS* archives = sauvegarde->SousCollection()->Creer<TAffichageAS>(u"ARCHIVES", FEntite.get());
  EXPECT_EQ(archives->Objets(), dictionnaire);
  // Creating a page does not make it current. Once it is, the same click on the tab gives the
  // page.
  sauvegarde->SousCollection()->SetObjetAffichageCourant(archives);
  EXPECT_EQ(AffichageSurClicOngletAS(*sauvegarde), archives);
  EXPECT_EQ(archives->Instanciateur(), nullptr);  // no frame: the main window shows the caption
}

// The extension acts only when the entity is shown and the update has changed something. The test
// takes the three cases in turn: hidden, shown with a change, shown without one.
TEST_F(MoteurAffichageAS, ARefreshThatChangedTheTabsHasTheShownEntitysControlRedrawThem) {
  TGestionActualisationMoteurAffichage* moteur = TGestionActualisationMoteurAffichage::Creer(*FEntite);
  TObjetAffichage* onglet = FEntite->CollectionAffichage()->Creer(u"GENERAL");
  bool visible = true;
  // Asked for the tab's state at each update. It reads the local variable, so the test changes the
  // tab's visibility by setting visible.
  onglet->OnMiseAJour = [&](TObject* AContexte, TObjetAffichage&, TypeEtatObjetAffichage& AEtat) {
    EXPECT_EQ(AContexte, FEntite.get());
    AEtat.Visible = visible;
  };
  Ref<test::TControleAffichageEnregistreur> controle = Creer<test::TControleAffichageEnregistreur>();

  visible = false;
  moteur->Actualiser();  // not shown: nothing
  // The callback would already answer false, but with no control attached the update is not made
  // and the tab keeps its former state.
  EXPECT_TRUE(onglet->Visible);

  FEntite->SetControleAffichage(controle.get());
  moteur->Actualiser();
  EXPECT_FALSE(onglet->Visible);
  // The change from visible to hidden gives exactly one redraw. ASSERT keeps the next lines from
  // reading an empty list.
  ASSERT_EQ(controle->Appels.size(), 1u);
  EXPECT_EQ(controle->Appels[0].Operation, test::TypeAppelControleAffichage::OA_Rafraichir);
  EXPECT_FALSE(controle->Appels[0].Valeur) << "the tabs follow their objects, not kept as they were";

  moteur->Actualiser();  // nothing changed: nothing redrawn
  EXPECT_EQ(controle->Appels.size(), 1u);
  // Detached while the local control still exists, so the entity is not left pointing at it.
  FEntite->SetControleAffichage(nullptr);
}

}  // namespace
}  // namespace orv
