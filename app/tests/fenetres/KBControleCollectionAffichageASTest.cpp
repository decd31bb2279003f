/*
 * Tests a vertical strip of tabs bound to a collection of display objects, and the provider that
 * turns one picture into a tab's three state icons. The fixture puts the strip on a form and fills
 * a collection with three tabs; a test binds the collection, shows the form, simulates the mouse
 * and reads the identifiers the strip announced through its change callback. The last part paints
 * current, hot and plain tabs and compares the bitmap with a stored reference, in this process and
 * again in a child run under an X server.
 */
#include "app/fenetres/KBControleCollectionAffichageAS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "administration/entites/MoteurAffichageAS.h"
#include "app/fenetres/FournisseurImagesOngletsAS.h"
#include "app/tests/fenetres/RessourcesFenetresEssai.h"
#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/Ressources.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"

namespace orv {

namespace {

constexpr char16_t kIconeEssai[] = u"OngletTroisEtats";

// The resources and the tabs' picture provider, for the length of a test.
class TEnvironnementOnglets {
public:
  TEnvironnementOnglets() {
    DeclarerRessourcesDessin();
    DeclarerRessourcesModule(HInstance(), RessourcesFenetresEssai());
    TFournisseurImagesOngletsAS::Enregistrer();
  }
  // The provider is registered in a program-wide dictionary, so it is withdrawn by its interface
  // identifier to leave no extension behind for the next test.
  ~TEnvironnementOnglets() { TSingletonDictionnaireExtensions::SupprimerExtension(IFournisseurImagesOngletsAS::IID); }
};

// The colour in the middle of a tab's picture.
TColor Milieu(const Ref<IImageOngletAS>& AImage) {
  // The icon is painted over an opaque white 24-bit bitmap, which settles any transparency, and
  // the centre pixel is read: for a 32 by 32 icon, the one at (16, 16). No picture gives clNone,
  // which matches none of the expected colours.
  const TKBPngImage* png = ImagePngOngletAS(AImage.get());
  if (!png) return clNone;
  TBitmap fond;
  fond.SetPixelFormat(pf24bit);
  fond.SetSize(png->Width(), png->Height());
  fond.Canvas().Brush().SetColor(clWhite);
  fond.Canvas().FillRect(TRect{0, 0, png->Width(), png->Height()});
  fond.Canvas().Draw(0, 0, *png);
  return fond.Canvas().Pixels(png->Width() / 2, png->Height() / 2);
}

TEST(FournisseurImagesOngletsAS, AStripOf96PixelsGivesTheThreeIconsOf32) {
  TEnvironnementOnglets environnement;
  TCollectionAffichage onglets(nullptr);
  auto* onglet = onglets.Creer<TOngletAS>(u"UTILISATEURS", nullptr);
  onglet->SetIcone(kIconeEssai);
  // Pairs a state with the colour expected at the centre of its icon, so two thirds taken in the
  // wrong order would be seen.
  const struct {
    TypeImageOngletAS Etat;
    TColor Couleur;
  } cas[] = {{IOA_Normale, RGB(0, 90, 200)}, {IOA_Inactive, RGB(170, 170, 170)}, {IOA_Active, RGB(230, 120, 0)}};
  for (const auto& c : cas) {
    const Ref<IImageOngletAS> image = onglet->Image(c.Etat);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Largeur(), 32);
    EXPECT_EQ(image->Hauteur(), 32);
    EXPECT_EQ(Milieu(image), c.Couleur) << static_cast<int>(c.Etat);
  }

  // A missing picture: the image services' error goes up, the tab keeps its icons.
  const Ref<IImageOngletAS> avant = onglet->Image(IOA_Normale);
  // The load must fail before the tab's present icons are replaced. The check below compares
  // addresses, so even an equal picture loaded again would not pass.
  EXPECT_ANY_THROW(onglet->SetIcone(u"IconeAbsente"));
  EXPECT_EQ(onglet->Image(IOA_Normale).get(), avant.get());
  onglet->SetIcone(u"");
  EXPECT_FALSE(onglet->Image(IOA_Normale));
}

// A shown form with the strip down its left side: three tabs, the first with two pages (the
// second current), the others without.
class BandeOngletsAS : public testing::Test {
protected:
  void SetUp() override {
    // Geometry and pixels depend on the fonts; a fatal failure in SetUp keeps the test body from
    // running with others.
    ASSERT_EQ(VerifierPolicesEpinglees(), "");
    FForme.SetBounds(30, 30, 180, 300);
    FBande = new TKBControleCollectionAffichageAS(&FForme);  // the form frees it
    FBande->SetParent(&FForme);
    FBande->SetBounds(0, 0, 180, 300);
    FBande->SetJeuxCouleurs(JeuxCouleurs()[1]);
    // Installed before any collection is bound, because the strip announces the current display on
    // its own when it receives one.
    FBande->FOnChangementAffichage = [this](TComponent& ASender, TObjetAffichage& AAffichage) {
      EXPECT_EQ(&ASender, FBande);
      FAffiches.push_back(UTF8Encode(AAffichage.Identifiant()));
    };
    FUtilisateurs = Onglet(u"UTILISATEURS", u"Utilisateurs");
    TCollectionAffichage& pages = *FUtilisateurs->SousCollection();
    pages.Creer<TAffichageAS>(u"LISTE", nullptr)->Libelle = u"Liste";
    // PROFILS is made the current page of the first tab, so clicking that tab must announce
    // PROFILS and not UTILISATEURS.
    pages.SetObjetAffichageCourant(pages.Creer<TAffichageAS>(u"PROFILS", nullptr));
    FPublication = Onglet(u"PUBLICATION", u"Publication");
    FSauvegarde = Onglet(u"SAUVEGARDE", u"Sauvegarde");
  }
  // TearDown runs before the fixture's members are destroyed, so the tab timer stops while the
  // form and its tabs still exist.
  void TearDown() override { TUTabTimer::Arreter(); }

  TOngletAS* Onglet(StringView AId, StringView ALibelle) {
    // The collection creates and owns the tab; tabs appear in the strip in the order of these
    // calls.
    auto* onglet = FRacine.Creer<TOngletAS>(AId, nullptr);
    onglet->Libelle = String(ALibelle);
    onglet->SetIcone(kIconeEssai);
    return onglet;
  }
  TGraphicOngletAS& Tab(const TObjetAffichage* AObjet) {
    // AObjet must belong to the collection bound to the strip: the result of the lookup is
    // dereferenced without a test.
    return static_cast<TGraphicOngletAS&>(*FBande->OngletDe(AObjet));
  }
  void Montrer() {
    FForme.Show();
    // Under an X server, exposure and activation arrive later as events, so the test waits for
    // them; elsewhere, handling the pending events is enough.
    if (SessionXvfb::EstSousXvfb())
      EXPECT_TRUE(AttendreFenetreActive(FForme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    TraiterEvenements();
  }

  // Declared first, so the resources and the picture provider outlast the form and the tabs that
  // use them.
  TEnvironnementOnglets FEnvironnement;
  TForm FForme{nullptr};
  TKBControleCollectionAffichageAS* FBande = nullptr;
  TCollectionAffichage FRacine{nullptr};
  TOngletAS* FUtilisateurs = nullptr;
  TOngletAS* FPublication = nullptr;
  TOngletAS* FSauvegarde = nullptr;
  std::vector<std::string> FAffiches;
};

TEST_F(BandeOngletsAS, TabsAreStackedAsWideAsTheStripAndHighAsTheirIconOrThreeLines) {
  FRacine.SetObjetAffichageCourant(FPublication);
  FBande->SetCollection(&FRacine);
  Montrer();
  ASSERT_EQ(FBande->Onglets().size(), 3u);
  // Running sum of the heights above: a tab's top must equal it, which rules out both gaps and
  // overlaps.
  int y = 0;
  for (TOngletAS* o : {FUtilisateurs, FPublication, FSauvegarde}) {
    TGraphicOngletAS& tab = Tab(o);
    EXPECT_EQ(tab.Top(), y) << UTF8Encode(o->Identifiant());
    EXPECT_EQ(tab.Width(), 180);
    // The height is the largest of three values. A caption 30 high gives max(40, 35, 30) = 40,
    // while one 51 high gives 51.
    EXPECT_EQ(tab.Height(), std::max({40, 35, tab.RectLibelle().Height()})) << "trunc(32 x 1.1) = 35";
    EXPECT_EQ(tab.RectLibelle().Left, 35);
    EXPECT_EQ(tab.RectIcone().Width(), 32);
    y += tab.Height();
  }
  // Narrowing the strip must resize the existing tabs without binding the collection again.
  FBande->SetWidth(150);
  EXPECT_EQ(Tab(FSauvegarde).Width(), 150);
}

TEST_F(BandeOngletsAS, TheDisplayShownIsTheClickedTabOrItsCurrentPage) {
  FRacine.SetObjetAffichageCourant(FPublication);
  FBande->SetCollection(&FRacine);
  Montrer();
  EXPECT_EQ(FAffiches, (std::vector<std::string>{"PUBLICATION"})) << "the collection's current tab, at once";

  TGraphicOngletAS& sauvegarde = Tab(FSauvegarde);
  // x = 60 falls on the caption, which starts at 35, and so beyond the icon.
  SimulerClic(sauvegarde, TPoint{60, sauvegarde.Height() / 2});
  TGraphicOngletAS& utilisateurs = Tab(FUtilisateurs);
  SimulerClic(utilisateurs, TPoint{60, utilisateurs.Height() / 2});
  // PUBLICATION comes from the binding. SAUVEGARDE has no pages and announces itself, while
  // UTILISATEURS gives way to its current page.
  EXPECT_EQ(FAffiches, (std::vector<std::string>{"PUBLICATION", "SAUVEGARDE", "PROFILS"}));
  EXPECT_TRUE(FUtilisateurs->EstCourant());

  FBande->Rafraichir(true);
  EXPECT_EQ(FAffiches.back(), "PROFILS") << "a refresh tells the display again";
}

// An entity that answers the unlock request as the test says.
class TEntiteVerrouilleeEssai final : public TEntiteAdministrable {
public:
  TEntiteVerrouilleeEssai() : TEntiteAdministrable(nullptr, nullptr, u"", u"") {}
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  void SetVerrouille(bool) override {}
  uint8_t GetTypeEntite() override { return 2; }
  bool EstAccessible() override { return true; }
  String GetMessageInaccessible() override { return {}; }
  // Counts the requests and answers with the value the test has set, so a refusal and an
  // acceptance can follow each other on one entity.
  bool Deverrouiller() override {
    ++Demandes;
    return Deverrouillage;
  }
  bool Deverrouillage = false;
  int Demandes = 0;
};

TEST_F(BandeOngletsAS, ALockedEntityThatStaysLockedKeepsItsTab) {
  TEntiteVerrouilleeEssai entite;
  // The entity is a plain local variable, so the test runs this step itself.
  entite.AfterConstruction();
  auto* verrouille = FRacine.Creer<TOngletAS>(u"JOURNAL", &entite);
  verrouille->Libelle = u"Journal";
  FRacine.SetObjetAffichageCourant(FPublication);
  FBande->SetCollection(&FRacine);
  Montrer();
  TGraphicOngletAS& journal = Tab(verrouille);
  SimulerClic(journal, TPoint{60, journal.Height() / 2});
  // The click asked once and was refused, so the current tab does not change and nothing is
  // announced after PUBLICATION.
  EXPECT_EQ(entite.Demandes, 1);
  EXPECT_TRUE(FPublication->EstCourant());
  EXPECT_EQ(FAffiches, (std::vector<std::string>{"PUBLICATION"}));
  entite.Deverrouillage = true;
  AvancerTemps(1000);  // not a double click
  SimulerClic(journal, TPoint{60, journal.Height() / 2});
  EXPECT_EQ(entite.Demandes, 2);
  EXPECT_TRUE(verrouille->EstCourant());
  EXPECT_EQ(FAffiches.back(), "JOURNAL");
  // The entity is a local and dies before the fixture's strip, so the strip is detached from the
  // collection while the entity still exists.
  FBande->SetCollection(nullptr);
}

TEST_F(BandeOngletsAS, TheIconFollowsTheTabAndTheStripStates) {
  FRacine.SetObjetAffichageCourant(FPublication);
  FBande->SetCollection(&FRacine);
  Montrer();
  // Compares addresses: the tab must draw the very image held by its display object for that
  // state.
  EXPECT_EQ(Tab(FPublication).ImageCourante(), FPublication->Image(IOA_Active).get()) << "current";
  EXPECT_EQ(Tab(FSauvegarde).ImageCourante(), FSauvegarde->Image(IOA_Normale).get());
  SimulerEntree(Tab(FSauvegarde));
  EXPECT_EQ(Tab(FSauvegarde).ImageCourante(), FSauvegarde->Image(IOA_Active).get()) << "hot";
  // The pointer leaves before the strip is disabled, so the next check is about the disabled state
  // alone.
  SimulerSortie(Tab(FSauvegarde));
  // Being disabled wins over being current: FPublication is in the loop below and must lose its
  // active icon as well.
  FBande->SetEnabled(false);
  for (TOngletAS* o : {FUtilisateurs, FPublication, FSauvegarde})
    EXPECT_EQ(Tab(o).ImageCourante(), o->Image(IOA_Inactive).get()) << "a disabled strip shows the middle icon";
}

// The current tab on the light shade, the hot one on the dark shade, a plain one on the theme's
// background; ADernier is the plain tab's caption (a glyph less must be seen).
std::unique_ptr<TBitmap> CaptureOngletsAS(StringView ADernier) {
  TEnvironnementOnglets environnement;
  TForm forme(nullptr);
  forme.SetBounds(30, 30, 180, 150);
  auto& bande = *new TKBControleCollectionAffichageAS(&forme);  // the form frees it
  bande.SetParent(&forme);
  bande.SetBounds(0, 0, 180, 150);
  bande.SetJeuxCouleurs(JeuxCouleurs()[1]);
  TCollectionAffichage racine(nullptr);
  // The pair's type is spelled out once; the two entries after it are converted to that type.
  for (const auto& [id, libelle] : {std::pair<const char16_t*, StringView>{u"UTILISATEURS", u"Utilisateurs"},
                                    {u"PUBLICATION", u"Publication"},
                                    {u"SAUVEGARDE", ADernier}}) {
    auto* onglet = racine.Creer<TOngletAS>(id, nullptr);
    onglet->Libelle = String(libelle);
    onglet->SetIcone(kIconeEssai);
  }
  racine.SetObjetAffichageCourant(racine.GetItemFromID(u"UTILISATEURS"));
  bande.SetCollection(&racine);
  forme.Show();
  // A non-fatal check, because fatal googletest assertions need a function returning void and this
  // one returns the bitmap.
  if (SessionXvfb::EstSousXvfb())
    EXPECT_TRUE(AttendreFenetreActive(forme)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
  TraiterEvenements();
  TGraphicTab& survole = *bande.OngletDe(racine.GetItemFromID(u"PUBLICATION"));
  // The second tab is entered and left only after the capture, so its hot state is in the picture.
  SimulerEntree(survole);
  EXPECT_TRUE(survole.Survole());
  std::unique_ptr<TBitmap> image = CaptureControle(bande);
  SimulerSortie(survole);
  // Stops the timer before the local form and its tabs are destroyed; the bitmap returned does not
  // depend on them.
  TUTabTimer::Arreter();
  return image;
}

void DessinerOngletsAS() {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // With tabs 40 high, rows 0 to 39 are the current tab, 40 to 79 the hot one and 80 to 119 the
  // plain one. The sampled rows below, 4 and 52, and the two caption bands rely on this.
  const std::unique_ptr<TBitmap> image = CaptureOngletsAS(u"Sauvegarde");
  EXPECT_TRUE(ComparerAvecReference(*image, "onglets-entites"));
  // The shades themselves, away from the rounded corners and the icon: the current tab's light
  // one, the hot tab's dark one.
  EXPECT_EQ(image->Canvas().Pixels(170, 4), JeuxCouleurs()[1].CouleurClaire);
  EXPECT_EQ(image->Canvas().Pixels(170, 52), JeuxCouleurs()[1].CouleurFoncee);
  // Both captions can be read on their shades: the strongest contrast of their strokes.
  const auto contraste = [&image](int AHaut, int ABas, TColor AFond) {
    // Starts at 1, the ratio of a colour with itself. The maximum is kept because the smoothed
    // edges of the letters are paler than their strokes; scanning from x = 36 skips the icon.
    double maximum = 1;
    for (int y = AHaut; y < ABas; ++y)
      for (int x = 36; x < 150; ++x)
        maximum = std::max(maximum, GetRapportContraste(image->Canvas().Pixels(x, y), AFond));
    return maximum;
  };
  EXPECT_GE(contraste(8, 34, JeuxCouleurs()[1].CouleurClaire), kContrasteTexteLisible) << "current tab";
  EXPECT_GE(contraste(54, 80, JeuxCouleurs()[1].CouleurFoncee), kContrasteTexteLisible) << "hot tab";
}

TEST(BandeOngletsASReference, CurrentHotAndPlainTabs) { DessinerOngletsAS(); }

TEST(BandeOngletsASReference, AMissingGlyphFailsTheComparison) {
  // Needed here above all: with other fonts the comparison would fail for the wrong reason, and
  // this test expects it to fail.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // Checks the comparison itself: one letter less in the plain tab's caption must be enough to
  // reject the picture, or the reference test would prove little.
  EXPECT_FALSE(ComparerAvecReference(*CaptureOngletsAS(u"Sauvegard"), "onglets-entites"));
}

// Has a suite name of its own so that the child run can select it without also selecting the test
// that starts the child.
TEST(BandeOngletsASReferenceSousXvfb, CurrentHotAndPlainTabs) { DessinerOngletsAS(); }

TEST(BandeOngletsASReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("BandeOngletsASReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // An exit code of 0 could also come from a filter that matches no test, so the summary must say
  // that one test passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
