// The grid's column descriptors: their tables, their default width at the
// grid's resolution, a fixed column leaving the grid, the tree connectors
// of grouped rows, and the title buttons placed around a title.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "ui/controls/DrawControlsSimples.h"
#include "ui/drawing/DessinTexte.h"

namespace orv {
namespace {

// A grid in a form with the columns of ANoms, 80 pixels wide at 96 DPI.
struct GrilleColonnes {
  explicit GrilleColonnes(const std::vector<const char16_t*>& ANoms) : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetDimensions(1, 10, false);
    Liste->SetBounds(0, 0, 400, 200);
    for (const char16_t* nom : ANoms) Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(nom, 80));
  }
  ~GrilleColonnes() { Liste->Terminer(); }
  TAbstractInfoColonne& Colonne(int32_t ANumero) { return *Liste->ColonnesOrdreCreation().ColonneParNumero(ANumero); }
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
};

// Counts the descriptors freed.
class ColonneComptee : public TInfoColonne {
public:
  ColonneComptee(StringView ANom, int& ALiberees) : TInfoColonne(ANom, 50), FLiberees(ALiberees) {}
  ~ColonneComptee() override { ++FLiberees; }

private:
  int& FLiberees;
};

TEST(InfoColonne, TheTablesFindColumnsAndOnlyTheCreationOrderOwnsThem) {
  int liberees = 0;
  {
    TTableInfoColonneOrdonnee ordonnee;
    {
      TTableInfoColonneOrdreCreation creation;
      for (const char16_t* nom : {u"Nom", u"Prenom", u"nom"}) {
        TAbstractInfoColonne* c = creation.Ajouter(CreerColonne<ColonneComptee>(nom, liberees));
        c->Numero = creation.Count() * 10;
        ordonnee.Ajouter(c);
      }
      EXPECT_EQ(creation.ColonneParRang(0), nullptr);
      EXPECT_EQ(creation.ColonneParRang(4), nullptr);
      EXPECT_EQ(creation.ColonneParRang(1)->Nom, u"Nom");
      EXPECT_EQ(creation.ColonneParRang(3)->Nom, u"nom");
      // Names are compared exactly.
      EXPECT_EQ(creation.ColonneParNom(u"nom")->Numero, 30);
      EXPECT_EQ(creation.ColonneParNom(u"NOM"), nullptr);
      EXPECT_EQ(creation.ColonneParNumero(20)->Nom, u"Prenom");
      EXPECT_EQ(creation.ColonneParNumero(2), nullptr);
      ordonnee.Vider();
      EXPECT_EQ(liberees, 0);
    }
    EXPECT_EQ(liberees, 3);
  }
  EXPECT_EQ(liberees, 3);
}

TEST(InfoColonne, RegisteredColumnsAreNumberedAndShown) {
  GrilleColonnes g({u"A", u"B", u"C"});
  TKerbelListe& l = *g.Liste;
  EXPECT_EQ(l.ColCount(), 3);
  EXPECT_EQ(g.Colonne(2).Nom, u"B");
  EXPECT_EQ(g.Colonne(2).Liste(), &l);
  EXPECT_EQ(l.GetLargeurColonneAffichee(1), 80);
  EXPECT_EQ(g.Colonne(1).GetCanvas(), &l.GetCanvasDessin());
  // A fixed column is neither shown nor offered any more.
  g.Colonne(2).SetFixed(true);
  EXPECT_EQ(l.ColCount(), 2);
  EXPECT_EQ(l.ColonnesAffichees().IndexOf(&g.Colonne(2)), -1);
  EXPECT_FALSE(g.Colonne(2).Autorisee);
  l.SetColonneVisibleNumero(2, true);
  EXPECT_EQ(l.ColCount(), 2);
  // Shown again at its place in the user's order.
  l.SetColonneVisibleNumero(1, false);
  l.SetColonneVisibleNumero(1, true);
  EXPECT_EQ(l.ColonnesAffichees()[0]->Nom, u"A");
  EXPECT_EQ(l.ColonnesAffichees()[1]->Nom, u"C");
}

// The screen at 144 DPI while it lives.
struct Ecran144 {
  Ecran144() : Avant(Screen().PixelsPerInch()) { Screen().SetPixelsPerInch(144); }
  ~Ecran144() { Screen().SetPixelsPerInch(Avant); }
  int Avant;
};

TEST(InfoColonne, TheDefaultWidthAtTheGridsResolution) {
  GrilleColonnes g({u"A"});
  TKerbelListe& l = *g.Liste;
  TAbstractInfoColonne& c = g.Colonne(1);
  const Ecran144 ecran;
  l.AppliquerPoliceCellule();
  const TFont& police = l.GetCanvasDessin().Font();
  auto mesure = [&](StringView ATexte, int ADpi) { return CalculerTailleTexteAuDPI(&police, ATexte, ADpi).cx; };
  // Without anything else: the width given at 96 DPI, scaled.
  EXPECT_EQ(c.GetLargeurDefaultAuDPI(), 120);
  // Ten "0" at 144 DPI and two margins of 6.
  c.FNombreDefaultChar = 10;
  const int32_t dix = c.GetLargeurDefaultAuDPI();
  EXPECT_EQ(dix, mesure(u"0000000000", 144) + 12);
  EXPECT_GT(dix, mesure(u"0000000000", 96) + 12);
  // The wider of the short title and the initial text, in bold.
  c.TitreCourt = u"Ét.";
  c.ChaineLargeurInitialeUC = u"Établissement";
  TFont gras;
  gras.Assign(police);
  gras.SetStyle(police.Style() + TFontStyles{fsBold});
  EXPECT_EQ(c.GetLargeurDefaultAuDPI(), CalculerTailleTexteAuDPI(&gras, u"Établissement", 144).cx + 12);
  EXPECT_TRUE(l.GetCanvasDessin().Font().Style().EstVide());
  // A sample cell comes first.
  c.ChaineTypeCol = TypeInfosCell().CreateStd(u"Lundi 12 mars");
  EXPECT_EQ(c.GetLargeurDefaultAuDPI(), mesure(u"Lundi 12 mars", 144) + 12);
  int32_t largeur = 0;
  EXPECT_TRUE(c.LargeurTexteCellule(largeur));
  EXPECT_EQ(largeur, l.GetCanvasDessin().TextWidth(u"Lundi 12 mars"));
  c.ChaineTypeCol = TypeInfosCell();
  EXPECT_FALSE(c.LargeurTexteCellule(largeur));
}

TEST(InfoColonne, TreeConnectorsOfGroupedRows) {
  GrilleColonnes g({u"A"});
  TAbstractInfoColonne& c = g.Colonne(1);
  struct Cas {
    TypeDessinCumul Dessin;
    int32_t Niveau, NiveauMax, ColonnePerso;
    bool Coche;
    int32_t Colonne;
    bool Horizontal, Vertical;
  };
  for (const Cas& k : std::vector<Cas>{
           {dcLigne, 2, 3, -1, false, 1, false, false},    // drawn as a line: no connector
           {dcCellule, 2, 3, -1, false, 1, true, false},   // the level's own column
           {dcCellule, 2, 3, -1, false, 0, false, true},   // the columns before it
           {dcCellule, 3, 3, -1, false, 2, false, false},  // the deepest level has none across
           {dcCellule, 2, 3, -1, true, 0, false, false},   // the check column has none
           {dcCellule, 2, 3, -1, true, 2, true, false},
           {dcCellule, 2, 3, -1, true, 1, true, true},
           {dcCustom, 1, 3, 3, false, 2, false, true},  // before the custom column
           {dcCustom, 1, 3, 3, false, 3, false, false},
       }) {
    g.Liste->SetAvecColonneCoche(k.Coche);
    TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(true, k.Niveau, k.NiveauMax, k.Dessin);
    cumul.CustomColIndex = k.ColonnePerso;
    EXPECT_EQ(c.TraitHorizontalCumul(1, k.Colonne, cumul), k.Horizontal)
        << int{k.Dessin} << " " << k.Niveau << " " << k.Coche << " " << k.Colonne;
    EXPECT_EQ(c.TraitVerticalCumul(1, k.Colonne, cumul), k.Vertical)
        << int{k.Dessin} << " " << k.Niveau << " " << k.Coche << " " << k.Colonne;
  }
}

// A grid whose title renderer puts the text, 40 pixels wide, centred.
class ListeTitresEssai : public TKerbelListe {
public:
  using TKerbelListe::TKerbelListe;
  void DessinerContenuTitre(TAbstractInfoColonne&, const TContenuTitreListe& AContenu, TRect& ARectImage,
                            TRect& ARectTexte) override {
    Genres.push_back(AContenu.Genre);
    ARectImage = TRect();
    ARectTexte =
        AContenu.Genre == TContenuTitreListe::Texte ? CalculerRectAligne(40, 12, AContenu.Zone, 2, 2) : TRect();
  }
  std::vector<TContenuTitreListe::TGenre> Genres;
};

TEST(InfoColonne, TitleButtonsSitAroundTheContent) {
  TPanneauListeEssai panneau;
  auto forme = std::make_unique<TForm>(nullptr);
  ListeTitresEssai* l = CreerListe<ListeTitresEssai>(forme.get(), &panneau);
  l->SetBounds(0, 0, 400, 200);
  l->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"A", 80));
  TAbstractInfoColonne& c = *l->ColonnesAffichees()[0];
  c.TitreLong = u"Établissement";
  TBitmap tampon;
  tampon.SetSize(400, 200);
  auto bouton = [&](int32_t ALargeur) {
    auto b = CreerControleDessine<TDrawButton>(l, &tampon.Canvas(), &tampon.Canvas(), false, crDefault);
    b->SetPicto(TypeInfoChar::CreateBasic(0xF013, clNone, efsNormal, rNormal), 16, ALargeur);
    b->SetBoundsRect(Rect(0, 0, ALargeur, 16));
    b->SetVisible(false);
    return b;
  };
  auto parametre = bouton(16);
  auto menu = bouton(14);
  auto action = bouton(18);
  c.FBtnTitleParametre = parametre.get();
  c.FBtnTitlePopupMenu = menu.get();
  c.FBtnTitleAction = action.get();
  const TRect cellule = Rect(100, 0, 300, 30);
  c.DessinerCelluleTitre(0, 0, cellule);
  // The background first, then the text.
  EXPECT_EQ(l->Genres, (std::vector<TContenuTitreListe::TGenre>{TContenuTitreListe::Fond, TContenuTitreListe::Texte}));
  const int32_t espace = l->EspaceTitre();
  const int32_t marge = l->MargeCellule();
  // Settings at the right end, less the gap; vertically centred.
  EXPECT_TRUE(parametre->GetVisible());
  EXPECT_EQ(parametre->GetBoundsRect(), Rect(300 - espace - 16, 7, 300 - espace, 23));
  // The text is centred in what the settings, menu and action buttons left:
  // from 118 to 300 - espace - 30.
  const TRect zone = Rect(100 + 18, 0, 300 - espace - 16 - 14, 30);
  const TRect texte = CalculerRectAligne(40, 12, zone, 2, 2);
  EXPECT_EQ(action->GetBoundsRect().Left, std::max(100, texte.Left - 18 - marge));
  EXPECT_EQ(menu->GetBoundsRect().Left, std::min(zone.Right, marge + texte.Right));
  EXPECT_TRUE(action->GetVisible());

  // A button wider than the title stays hidden.
  auto large = bouton(250);
  c.FBtnTitleParametre = nullptr;
  c.FBtnTitlePopupMenu = nullptr;
  c.FBtnTitleAction = large.get();
  c.DessinerCelluleTitre(0, 0, cellule);
  EXPECT_FALSE(large->GetVisible());
  c.FBtnTitleAction = nullptr;

  // The declarations are kept for the grid's title-button factory; freeing
  // forgets the statistics records.
  c.DeclarerBtnTitreParametre(u"Réglages", nullptr);
  EXPECT_TRUE(c.DeclarationBtnParametre().Declare);
  EXPECT_EQ(c.DeclarationBtnParametre().Hint, u"Réglages");
  c.FStatInfosCell.push_back(TypeInfosCell().CreateStd(u"x"));
  c.LibererBoutonsTitre();
  EXPECT_TRUE(c.FStatInfosCell.empty());
  l->Terminer();
}

}  // namespace
}  // namespace orv
