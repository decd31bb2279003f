/*
 * Exercises TGestionSkin, which keeps numbered colour palettes and the data of each skin, by
 * reading back what its calls leave. The tests build their own managers with Creer, and SetUp has
 * switched the theme options off by then, so a style is loaded only where a test turns them on. A
 * colour set goes from a palette to a skin number, and from there to the skin data stored under
 * that number. The library options, the active style and the extension dictionary are shared by
 * the whole process: the fixture puts back the first two, and the test that registers a manager
 * empties the dictionary itself.
 */
#include "ui/skin/GestionSkin.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Themes.h"
#include "tests/support/DossierTemporaire.h"
#include "ui/skin/DeclarerSkin.h"
#include "ui/skin/KBSkinnable.h"

namespace orv {
namespace {

// Compares field by field with EXPECT, so that one wrong colour does not hide the others. A
// failure is reported at these lines and not at the caller's, hence the SCOPED_TRACE around calls
// made in a loop.
void AttendreJeu(const TJeuxCouleurs& AObtenu, const TJeuxCouleurs& AAttendu) {
  EXPECT_EQ(AObtenu.CouleurClaire, AAttendu.CouleurClaire);
  EXPECT_EQ(AObtenu.CouleurMoyen, AAttendu.CouleurMoyen);
  EXPECT_EQ(AObtenu.CouleurFoncee, AAttendu.CouleurFoncee);
  EXPECT_EQ(AObtenu.CouleurSombre, AAttendu.CouleurSombre);
  EXPECT_EQ(AObtenu.Nom, AAttendu.Nom);
}

// The theme options put back after each test, the system style active again.
class GestionSkinEssai : public testing::Test {
protected:
  // Runs once, ahead of the first SetUp: the classes are declared before any test calls Creer.
  static void SetUpTestSuite() { DeclarerClassesSkin(); }
  void SetUp() override { OptionsLibrairies().GestionThemesVCL.themeactif = false; }
  void TearDown() override {
    OptionsLibrairies().GestionThemesVCL = FOptions;
    TStyleManager::DefinirActif(kNomStyleSysteme);
  }
  // Copied when the fixture object is built, which happens for each test before SetUp, so it holds
  // the options as they were before themeactif was cleared.
  const decltype(TypeOptionsLibrairies::GestionThemesVCL) FOptions = OptionsLibrairies().GestionThemesVCL;
};

TEST_F(GestionSkinEssai, PalettesInTheirOrderWithTheirDefaultsOutOfRange) {
  Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
  EXPECT_EQ(gestion->NombreJeuxCouleurs(), 14);
  EXPECT_EQ(gestion->NombreJeuxCouleursAlternatifs(), 7);
  struct Cas {
    TJeuxCouleurs Obtenu;
    TJeuxCouleurs Attendu;
  };
  // The two tables treat a bad index differently. Past the 14 main palettes, or below 0, the
  // neutral set is returned; in the alternative table, index 7 of 7 gives the last set again, that
  // of index 6.
  const Cas cas[] = {
      {gestion->JeuCouleurs(0), {0xE9E9D4, 0xDCDE9E, 0x868715, 0x656609, u""}},
      {gestion->JeuCouleurs(7), {0xCCD7EE, 0x9DB9FA, 0x2257D0, 0x1140AC, u""}},
      {gestion->JeuCouleurs(13), {0xE3D7EA, 0xD8C1E4, 0x7F449D, 0x4E176B, u""}},
      {gestion->JeuCouleurs(14), {0xE2E2E2, 0xDCDBD9, 0x776E6B, 0x4B4B4B, u"NEUTRE"}},
      {gestion->JeuCouleurs(-1), {0xE2E2E2, 0xDCDBD9, 0x776E6B, 0x4B4B4B, u"NEUTRE"}},
      {gestion->JeuCouleursAlternatif(0), {0xD2D2FF, 0x645CFF, 0x0F05CE, 0x2F2EA5, u""}},
      {gestion->JeuCouleursAlternatif(6), {0xFCE7C7, 0xD5780E, 0x7B4B00, 0x543300, u""}},
      {gestion->JeuCouleursAlternatif(7), {0xFCE7C7, 0xD5780E, 0x7B4B00, 0x543300, u""}},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    SCOPED_TRACE(i);
    AttendreJeu(cas[i].Obtenu, cas[i].Attendu);
  }
  // The name of a missing palette does not follow the colour fallback: JeuCouleurs(-1) is named
  // NEUTRE, while the name asked for by number is empty.
  EXPECT_EQ(gestion->NomJeuCouleurs(99), u"");
  EXPECT_EQ(gestion->NomJeuCouleursAlternatif(-3), u"");

  // Starts from values found in no palette, so that an output left untouched would be seen. A
  // failed search does write to it: it resets the set to its default, here wiping the palette
  // found just before.
  TJeuxCouleurs trouve{1, 2, 3, 4, u"x"};
  EXPECT_TRUE(gestion->ChercherJeuCouleurs(u"", trouve));
  AttendreJeu(trouve, gestion->JeuCouleurs(0));
  EXPECT_FALSE(gestion->ChercherJeuCouleurs(u"NEUTRE", trouve));
  AttendreJeu(trouve, TJeuxCouleurs{});
  EXPECT_TRUE(gestion->ChercherJeuCouleursAlternatif(u"", trouve));
  AttendreJeu(trouve, gestion->JeuCouleursAlternatif(0));
}

TEST_F(GestionSkinEssai, CreationGivesSkinsZeroAndOneTheirSetsAndNothingElse) {
  Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
  // The literal is the light colour of palette 7, which creation gives to skin 0; skin 1 gets the
  // neutral set. This reads the skin's current set, the next line the assigned one.
  EXPECT_EQ(gestion->GetJeuCouleursSkin(0).CouleurClaire, 0xCCD7EE);
  AttendreJeu(gestion->GetJeuCouleursAffecte(0), gestion->JeuCouleurs(7));
  AttendreJeu(gestion->GetJeuCouleursSkin(1), JeuCouleursNeutre());
  // Creation makes skins 0 and 1 only. A number outside them raises EListError, for reading as for
  // assigning, and does not create the skin.
  EXPECT_THROW(gestion->GetJeuCouleursAffecte(5), EListError);
  EXPECT_THROW(gestion->GetSkinData(2), EListError);
  EXPECT_THROW(gestion->AffecterJeuCouleurs(-1, JeuCouleursNeutre()), EListError);
  EXPECT_EQ(gestion->GetTypeAnimation(), atComboPapillon);
  EXPECT_EQ(gestion->GetSkinData(0)->TypeAnimation(), atComboPapillon);
  AttendreJeu(gestion->GetSkinData(1)->JeuCouleursAnimation(), JeuCouleursNeutre());

  TPanel panneau(nullptr);
  EXPECT_THROW(gestion->AppliquerSkin(&panneau, 0), EIntfCastError) << "un panneau sans skin";
}

// Counts the skin data freed, to see the replaced one go.
class TSkinDataComptee : public TKBSkinData {
public:
  // The counter is held by reference and must outlive the skin data. The test therefore resets the
  // manager explicitly while its local counter still exists.
  TSkinDataComptee(int& ALiberees) : TKBSkinData(nullptr), FLiberees(ALiberees) {}
  ~TSkinDataComptee() override { ++FLiberees; }
  int& FLiberees;
};

TEST_F(GestionSkinEssai, ReplacedSkinDataIsFreedAndTheNewOneStaysNeutralUntilGivenASet) {
  Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
  int liberees = 0;
  gestion->SetSkinData(0, std::make_unique<TSkinDataComptee>(liberees));
  // The old data holds palette 3 and the new one palette 2 before it is stored, so the neutral set
  // read further down can come from neither: storing the data is what resets it.
  gestion->GetSkinData(0)->SetJeuCouleurs(gestion->JeuCouleurs(3));
  auto nouvelle = std::make_unique<TKBSkinData>(nullptr);
  nouvelle->SetJeuCouleurs(gestion->JeuCouleurs(2));
  // The address is taken before the move empties the unique_ptr, to check that the manager keeps
  // this very object.
  TKBSkinData* adresse = nouvelle.get();
  gestion->SetSkinData(0, std::move(nouvelle));
  EXPECT_EQ(liberees, 1);
  EXPECT_EQ(gestion->GetSkinData(0), adresse);
  AttendreJeu(gestion->GetJeuCouleursSkin(0), JeuCouleursNeutre());
  gestion->AffecterJeuCouleurs(0, gestion->JeuCouleurs(4));
  AttendreJeu(gestion->GetJeuCouleursSkin(0), gestion->JeuCouleurs(4));

  // A larger number leaves holes that read nil and that the walks pass over.
  gestion->SetSkinData(4, std::make_unique<TSkinDataComptee>(liberees));
  // Skins 0 and 1 exist from creation, so storing number 4 leaves 2 and 3 empty. Unlike a number
  // past the end, a hole does not raise.
  EXPECT_EQ(gestion->GetSkinData(3), nullptr);
  gestion->SetJeuCouleursAnimation(gestion->JeuCouleurs(5));
  AttendreJeu(gestion->GetSkinData(4)->JeuCouleursAnimation(), gestion->JeuCouleurs(5));
  // The count goes from 1 to 2: the first came from the replacement of skin 0, the second is skin
  // 4, freed with its manager. The plain data now in skin 0 is not counted.
  gestion.reset();
  EXPECT_EQ(liberees, 2) << "the manager frees the skin data it holds";
}

TEST_F(GestionSkinEssai, AnimationStyleReachesTheSkinsHeldThenNotThoseStoredLater) {
  Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
  gestion->SetTypeAnimation(at3CarresAdmin);
  EXPECT_EQ(gestion->GetSkinData(0)->TypeAnimation(), at3CarresAdmin);
  EXPECT_EQ(gestion->GetSkinData(1)->TypeAnimation(), at3CarresAdmin);
  // The style is pushed to the skins present at the time of the call. Data stored afterwards keeps
  // its own default, although the manager still answers with the newer style.
  gestion->SetSkinData(2, std::make_unique<TKBSkinData>(nullptr));
  EXPECT_EQ(gestion->GetSkinData(2)->TypeAnimation(), atComboPapillon);
  EXPECT_EQ(gestion->GetTypeAnimation(), at3CarresAdmin);
}

TEST_F(GestionSkinEssai, WindowColourSetEventChangesSkinOneOnlyAndStopsWithTheManager) {
  auto invocateurs = CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  auto& evenement = invocateurs->GetInvocateurEvenement<TJeuCouleursFenetreChangeEvent>();
  // Given an invoker manager instead of nullptr, the skin manager subscribes during its creation.
  // The invokers are declared first, so they outlive it.
  Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, invocateurs.get());
  EXPECT_EQ(evenement.NombreAbonnes(), 1);
  const TJeuxCouleurs fenetre = gestion->JeuCouleursAlternatif(2);
  evenement.Diffuser(fenetre);
  AttendreJeu(gestion->GetJeuCouleursSkin(1), fenetre);
  AttendreJeu(gestion->GetJeuCouleursSkin(0), gestion->JeuCouleurs(7));
  {
    SCOPED_TRACE("the assigned sets stay");
    // The broadcast changes what skin 1 shows, not what was assigned to it: the two getters differ
    // from here on.
    AttendreJeu(gestion->GetJeuCouleursAffecte(1), JeuCouleursNeutre());
  }
  gestion.reset();
  EXPECT_EQ(evenement.NombreAbonnes(), 0);
  // With no subscriber left, the broadcast must not call into the manager just freed.
  evenement.Diffuser(fenetre);
}

TEST_F(GestionSkinEssai, TheRegisteredManagerIsFoundAndItsAbsenceNamed) {
  // The dictionary belongs to the process and may hold a manager from elsewhere, so it is emptied
  // before absence is tested. The flag passed to GetGestionSkin chooses between an empty result
  // and an exception.
  TSingletonDictionnaireExtensions::Finaliser();
  EXPECT_FALSE(GetGestionSkin(true));
  try {
    GetGestionSkin(false);
    ADD_FAILURE() << "no manager registered";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Extension non recensée {963E875E-9014-4F46-8E76-BC030FBE1F9A}");
  }
  Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionSkin::IID}, Ref<IInterface>(gestion));
  // Both sides are compared as IGestionSkin, since the interface part of an object may lie at
  // another address than the object itself.
  EXPECT_EQ(GetGestionSkin(false).get(), static_cast<IGestionSkin*>(gestion.get()));
  TSingletonDictionnaireExtensions::Finaliser();
}

// The style each combination of options loads and makes active.
TEST_F(GestionSkinEssai, ThemeOptionsChooseTheStyle) {
  // The file is written in a block of its own, so that the stream is flushed and closed before a
  // manager reads it.
  test::DossierTemporaire dossier;
  { std::ofstream(dossier / "perso.style") << "[Style]\nNom=Style du fichier\n[Palette]\nBase=#102030\n"; }
  struct Cas {
    bool Actif, DepuisFichier, Sombre;
    const char16_t* Attendu;
  };
  // Read from the top, the rows give the precedence: an inactive theme wins over everything, then
  // the file wins over the dark flag, and only without a file does that flag choose between the
  // two built-in styles.
  const Cas cas[] = {
      {false, true, true, kNomStyleSysteme},
      {true, true, true, u"Style du fichier"},
      {true, false, true, u"KB sombre"},
      {true, false, false, u"KB clair"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Actif << c.DepuisFichier << c.Sombre);
    // Back to the system style before each case, so that the style of the previous one cannot pass
    // for this result.
    TStyleManager::DefinirActif(kNomStyleSysteme);
    auto& options = OptionsLibrairies().GestionThemesVCL;
    // The options are read while the manager is created, so they have to be set before Creer.
    options = {c.Actif, c.DepuisFichier, dossier.Sous("perso.style"), c.Sombre};
    Ref<TGestionSkin> gestion = Creer<TGestionSkin>(true, nullptr);
    EXPECT_EQ(TStyleManager::StyleActif(), c.Attendu);
  }
  TStyleManager::DefinirActif(kNomStyleSysteme);
  OptionsLibrairies().GestionThemesVCL = {true, true, dossier.Sous("absent.style"), false};
  // A missing style file is not ignored: the error leaves the creation, and the system style set
  // above is still active.
  EXPECT_THROW(Creer<TGestionSkin>(true, nullptr), EFOpenError);
  EXPECT_TRUE(TStyleManager::EstStyleSysteme());
}

}  // namespace
}  // namespace orv
