// The paint matrix the grid keeps between paints: forgetting what a paint
// built, merged cells folded into their first cell, and the text of a shown
// cell drawn again into a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

// Six text columns C0..C5 (the first two fixed) over five articles on rows
// 1 to 5, and a matrix laid out as the panel would for rows 0 to 3 and
// every column: line 0 the title row, lines 1 to 3 rows 1 to 3.
struct GrilleMatrice {
  GrilleMatrice() : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetDimensions(1, 8, false);
    Liste->SetBounds(0, 0, 600, 200);
    for (const char16_t* nom : {u"C0", u"C1", u"C2", u"C3", u"C4", u"C5"}) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(nom, 60);
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetFixedCols(2);
    Modele = Creer<TInterfaceurListeEssai>(true, 5, nullptr);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
  }
  ~GrilleMatrice() { Liste->Terminer(); }
  void Disposer() {
    TypeStructPaint& s = Liste->StructPaint();
    s.FListYToRow = {0, 1, 2, 3};
    s.FCadranMatrice.Reinitialiser();
    s.FCadranMatrice.SetLimites(cmLeftFixed, 0, 1);
    s.FCadranMatrice.SetLimites(cmHorzNormal, 2, 5);
    s.FCadranMatrice.SetLimites(cmTopFixed, 0, 0);
    s.FCadranMatrice.SetLimites(cmVertNormal, 1, 3);
    s.Dimensionner(4, 6);
    for (int32_t l = 0; l < 4; ++l)
      for (int32_t c = 0; c < 6; ++c)
        Liste->DisposerCelluleMatrice(*s.Cellule(l, c), c, l, Liste->CellRect(c, l, false), cCentral);
  }
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
};

TEST(MatriceListe, InvalidatingForgetsWhatThePaintBuiltAndKeepsTheCells) {
  GrilleMatrice g;
  g.Disposer();
  TypeStructPaint& s = g.Liste->StructPaint();
  TMetaInfosCell* cellule = s.Cellule(2, 3);
  ASSERT_NE(cellule, nullptr);
  EXPECT_EQ(cellule->FPositionCell, (TListCoord{3, 2}));
  EXPECT_EQ(cellule->FInfoCol, g.Colonnes[3]);
  cellule->FInitialized = true;
  cellule->FResultatGetInfosCell = true;
  cellule->FNumeroArticle = 2;
  cellule->InfosCumul().Initialized = true;
  s.FMatricesInfosCells[2].InfosCumul.Initialized = true;
  ASSERT_TRUE(g.Liste->InfosCelluleColonne(3, 2, cellule->FCellRect, cellule->Infos()));

  g.Liste->InvaliderMatrice();
  for (int32_t l = 0; l < 4; ++l) {
    EXPECT_FALSE(s.FMatricesInfosCells[static_cast<size_t>(l)].InfosCumul.Initialized);
    for (int32_t c = 0; c < 6; ++c) {
      const TMetaInfosCell& m = *s.Cellule(l, c);
      EXPECT_FALSE(m.FInitialized);
      EXPECT_EQ(m.FPositionCell, (TListCoord{-1, -1}));
      EXPECT_EQ(m.FInfoCol, nullptr);
      EXPECT_FALSE(m.InfosCumulGardees().Initialized);
      EXPECT_FALSE(m.InfosGardees().Initialized());
      EXPECT_EQ(m.FNumeroArticle, 0u);
    }
  }
  // The next paint reuses the cells; a smaller matrix keeps the first ones.
  s.Dimensionner(3, 4);
  EXPECT_EQ(s.Cellule(2, 3), cellule);
  EXPECT_EQ(s.Cellule(3, 0), nullptr);
  EXPECT_EQ(s.Cellule(0, 4), nullptr);
  EXPECT_EQ(s.FMatricesInfosCells[2].Ligne, 2);
}

// The storage of each shown line's cells, in line order.
std::vector<const TMetaInfosCell*> StockageLignes(const TypeStructPaint& AS) {
  std::vector<const TMetaInfosCell*> stockage;
  for (const TLigneMetaInfosCells& ligne : AS.FMatricesInfosCells) stockage.push_back(ligne.Cellules.data());
  return stockage;
}

TEST(MatriceListe, TheMatrixStorageIsSizedByTheScreenAndKeptFromLayoutToLayout) {
  TypeStructPaint s;
  // 1024 pixels of rows 18 high: 56 rows and a partial one.
  s.AjusterEcran(1280, 1024, 18, 10, 10);
  s.Dimensionner(11, 10);
  EXPECT_EQ(s.FMatricesInfosCells.capacity(), 57u);
  EXPECT_EQ(s.FListYToRow.capacity(), 57u);
  for (const TLigneMetaInfosCells& ligne : s.FMatricesInfosCells) EXPECT_EQ(ligne.Cellules.capacity(), 10u);
  // A full screen takes the lines already there: nothing moves.
  const TLigneMetaInfosCells* lignes = s.FMatricesInfosCells.data();
  s.AjusterEcran(1280, 1024, 18, 10, 10);
  s.Dimensionner(57, 10);
  EXPECT_EQ(s.FMatricesInfosCells.data(), lignes);
  const std::vector<const TMetaInfosCell*> plein = StockageLignes(s);
  s.Cellule(56, 9)->FNumeroArticle = 7;
  // Fewer lines, then as many again: the same storage, the cells built anew.
  s.AjusterEcran(1280, 1024, 18, 10, 10);
  s.Dimensionner(5, 10);
  s.AjusterEcran(1280, 1024, 18, 10, 10);
  s.Dimensionner(57, 10);
  EXPECT_EQ(s.FMatricesInfosCells.data(), lignes);
  std::vector<const TMetaInfosCell*> apres = StockageLignes(s);
  EXPECT_TRUE(std::is_permutation(apres.begin(), apres.end(), plein.begin()));
  EXPECT_EQ(s.Cellule(56, 9)->FNumeroArticle, 0u);
  // Smaller rows need more lines: they are kept until the screen changes.
  s.AjusterEcran(1280, 1024, 18, 10, 10);
  s.Dimensionner(80, 12);
  s.AjusterEcran(1280, 1024, 18, 10, 10);
  s.Dimensionner(40, 10);
  EXPECT_EQ(s.FMatricesInfosCells.capacity(), 80u);
  for (const TLigneMetaInfosCells& ligne : s.FMatricesInfosCells) EXPECT_EQ(ligne.Cellules.capacity(), 12u);
  // A smaller control gives back what it cannot show; the cells shown stay.
  s.Cellule(3, 4)->FNumeroArticle = 9;
  s.AjusterEcran(1280, 512, 18, 10, 8);
  s.Dimensionner(20, 8);
  EXPECT_EQ(s.FMatricesInfosCells.capacity(), 29u);
  EXPECT_EQ(s.FListYToRow.capacity(), 29u);
  for (const TLigneMetaInfosCells& ligne : s.FMatricesInfosCells) {
    EXPECT_EQ(ligne.Cellules.size(), 8u);
    EXPECT_EQ(ligne.Cellules.capacity(), 8u);
  }
  EXPECT_EQ(s.Cellule(3, 4)->FNumeroArticle, 9u);
  // A narrower control, or another column count, sizes the cells again.
  s.AjusterEcran(640, 512, 18, 10, 6);
  s.Dimensionner(20, 6);
  for (const TLigneMetaInfosCells& ligne : s.FMatricesInfosCells) EXPECT_EQ(ligne.Cellules.capacity(), 6u);
  s.AjusterEcran(640, 512, 18, 5, 5);
  s.Dimensionner(20, 5);
  for (const TLigneMetaInfosCells& ligne : s.FMatricesInfosCells) EXPECT_EQ(ligne.Cellules.capacity(), 5u);
}

TEST(MatriceListe, RecordsMadeInThePaintArenaGoWithTheirCellsAndTheArenaWithThePaint) {
  {
    TypeStructPaint s;
    s.Dimensionner(3, 4);
    for (TLigneMetaInfosCells& ligne : s.FMatricesInfosCells)
      for (TMetaInfosCell& cellule : ligne.Cellules) {
        cellule.PreterInfos(s.FAreneInfos, 12);
        ASSERT_TRUE(cellule.InfosPretees());
        // Held outside the record: kept alive, it would show as a leak.
        cellule.Infos().FTexte = u"Un texte bien plus long que la mémoire d'une chaîne courte";
        cellule.InfosCumul().Texte = cellule.Infos().FTexte;
      }
    // A record already there is kept.
    TypeInfosCell* premier = &s.Cellule(0, 0)->Infos();
    s.Cellule(0, 0)->PreterInfos(s.FAreneInfos, 12);
    EXPECT_EQ(&s.Cellule(0, 0)->Infos(), premier);
    // Lines no longer shown take their cells' records with them.
    s.Dimensionner(1, 2);
    for (TMetaInfosCell& cellule : s.FMatricesInfosCells[0].Cellules) cellule.LibererInfos();
    s.FAreneInfos.Vider();
    EXPECT_TRUE(s.FAreneInfos.Vide());
    // Made alone after the paint, a record is freed alone.
    s.Cellule(0, 1)->Infos().FTexte = u"Un texte bien plus long que la mémoire d'une chaîne courte";
    EXPECT_FALSE(s.Cellule(0, 1)->InfosPretees());
  }
  // A paint gives its arena back whole.
  GrilleMatrice g;
  g.Liste->DisposerPeinture();
  g.Liste->Peindre();
  const TypeStructPaint& s = g.Liste->StructPaint();
  ASSERT_GT(s.FNbRowsVisible, 1);
  EXPECT_TRUE(s.FAreneInfos.Vide());
  for (const TLigneMetaInfosCells& ligne : s.FMatricesInfosCells)
    for (const TMetaInfosCell& cellule : ligne.Cellules) EXPECT_FALSE(cellule.InfosPretees());
}

TEST(MatriceListe, MergedCellsFoldIntoTheirFirstCell) {
  GrilleMatrice g;
  g.Colonnes[2]->ColSpans[2] = 3;  // row 2: columns 2 to 4 as one cell
  g.Disposer();
  TypeStructPaint& s = g.Liste->StructPaint();
  // Without merging, every cell stands alone.
  EXPECT_EQ(s.Cellule(2, 3)->FLeftCol, 3);
  EXPECT_EQ(s.Cellule(2, 3)->FRightCol, 3);
  TListCoord point{3, 2};
  TRect r;
  EXPECT_FALSE(g.Liste->RedirigerVersEtendue(point, r));

  g.Liste->SetAvecFusionCellules(true);
  g.Disposer();
  const TRect premiere = g.Liste->CellRect(2, 2, false);
  const TRect derniere = g.Liste->CellRect(4, 2, false);
  const TRect etendue = Rect(premiere.Left, premiere.Top, derniere.Right, derniere.Bottom);
  for (int32_t c = 2; c <= 4; ++c) {
    const TMetaInfosCell& m = *s.Cellule(2, c);
    EXPECT_EQ(m.FLeftCol, 2) << c;
    EXPECT_EQ(m.FRightCol, 4) << c;
    EXPECT_EQ(m.FCellRect, etendue) << c;
  }
  EXPECT_EQ(s.Cellule(2, 5)->FLeftCol, 5);
  EXPECT_EQ(s.Cellule(1, 3)->FRightCol, 3);
  // A point inside the span goes to its first cell; on the first cell it stays.
  EXPECT_TRUE(g.Liste->RedirigerVersEtendue(point, r));
  EXPECT_EQ(point, (TListCoord{2, 2}));
  EXPECT_EQ(r, etendue);
  EXPECT_FALSE(g.Liste->RedirigerVersEtendue(point, r));
}

TEST(MatriceListe, TheTextOfAShownCellIsDrawnAgainIntoARecording) {
  GrilleMatrice g;
  g.Disposer();
  TKerbelListe& l = *g.Liste;
  String texte = u"old";
  int32_t largeur = -1;
  g.Panneau.Journal.clear();
  l.TexteCelluleAuPoint(texte, TListCoord{3, 2}, largeur);
  EXPECT_EQ(texte, u"C3 2");
  EXPECT_GT(largeur, l.GetCanvasDessin().TextWidth(u"C3 2"));
  EXPECT_EQ(l.CanvasExport(), nullptr);
  EXPECT_EQ(g.Panneau.Journal,
            (std::vector<std::string>{"SurSauverPointeurs", "SurAccederAuPremier 3 2", "SurRestaurerPointeurs"}));

  // A cell the matrix does not hold (row 5 was not shown), or no matrix at
  // all: nothing, but the owner's position is given back.
  struct Cas {
    TListCoord Cellule;
    bool SansMatrice;
  };
  for (const Cas& c : std::vector<Cas>{{{3, 5}, false}, {{0, 1}, true}}) {
    if (c.SansMatrice) l.StructPaint().Dimensionner(0, 0);
    g.Panneau.Journal.clear();
    l.TexteCelluleAuPoint(texte, c.Cellule, largeur);
    EXPECT_TRUE(texte.empty());
    EXPECT_EQ(largeur, 0);
    EXPECT_EQ(g.Panneau.Journal, (std::vector<std::string>{"SurSauverPointeurs", "SurRestaurerPointeurs"}));
    EXPECT_EQ(l.CanvasExport(), nullptr);
  }
}

TEST(MatriceListe, AColumnThatRaisesLeavesNoRecordingBehind) {
  GrilleMatrice g;
  g.Disposer();
  g.Colonnes[3]->Lever = true;
  String texte;
  int32_t largeur = 0;
  g.Panneau.Journal.clear();
  EXPECT_ANY_THROW(g.Liste->TexteCelluleAuPoint(texte, TListCoord{3, 2}, largeur));
  EXPECT_EQ(g.Liste->CanvasExport(), nullptr);
  EXPECT_EQ(g.Panneau.Journal,
            (std::vector<std::string>{"SurSauverPointeurs", "SurAccederAuPremier 3 2", "SurRestaurerPointeurs"}));
  EXPECT_FALSE(g.Liste->CollecteEnCours());
}

// A grid whose cells of the columns "Txt" and "Img" draw themselves: a text,
// a picture.
class ListeDessinee : public TKerbelListe {
public:
  using TKerbelListe::TKerbelListe;
  void DessinerCelluleMatrice(TMetaInfosCell& ACellule) override {
    const TAbstractInfoColonne* colonne = ACellule.FInfoCol;
    const TRect& r = ACellule.FCellRect;
    if (colonne && colonne->Nom == u"Txt") GetCanvasDessin().TextOut(r.Left + 2, r.Top, u" dessiné ");
    if (colonne && colonne->Nom == u"Img") {
      TBitmap image;
      image.SetSize(8, 8);
      GetCanvasDessin().Draw(r.Left, r.Top, image);
    }
  }
};

TEST(MatriceListe, ACellTheColumnDrawsItselfExportsWhatItDrew) {
  TPanneauListeEssai panneau;
  auto forme = std::make_unique<TForm>(nullptr);
  ListeDessinee* l = CreerListe<ListeDessinee>(forme.get(), &panneau);
  l->SetDimensions(1, 6, false);
  l->SetBounds(0, 0, 400, 200);
  for (const char16_t* nom : {u"A", u"Txt", u"Img"}) l->AjouterColonne(CreerColonne<TInfoColonne>(nom, 60));
  Ref<TInterfaceurListeEssai> modele = Creer<TInterfaceurListeEssai>(true, 5, nullptr);
  l->SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  TypeInfosCell infos;
  String texte;
  // Without a recording opened by the caller: nothing.
  EXPECT_FALSE(l->InfosCelluleExport(infos, texte, TListCoord{1, 2}, iceCsv));
  l->CreerCanvasExport(meCSV);
  ASSERT_TRUE(l->InfosCelluleExport(infos, texte, TListCoord{1, 2}, iceCsv));
  EXPECT_EQ(texte, u"dessiné");
  EXPECT_EQ(infos.FCellPos, (TListCoord{1, 2}));
  // A picture takes its width and the cells' spacing between elements.
  {
    TCanvasExportCSV& enregistrement = *l->CanvasExport();
    enregistrement.PrepareNextCellExportCSV(TRect{0, 0, 60, 20});
    TBitmap image;
    image.SetSize(8, 8);
    enregistrement.Draw(4, 2, image);
    EXPECT_EQ(enregistrement.RectEnregistre().Width(), 8 + l->EspaceElements());
    EXPECT_NE(l->EspaceElements(), l->EspaceTitre());
  }

  // A picture alone: the panel's text, else the provider's, else nothing.
  panneau.Journal.clear();
  panneau.TexteHint = u"Photo";
  ASSERT_TRUE(l->InfosCelluleExport(infos, texte, TListCoord{2, 3}, iceCsv));
  EXPECT_EQ(texte, u"Photo");
  EXPECT_EQ(panneau.Journal, (std::vector<std::string>{"SurAccederHint 3 3 Img"}));
  panneau.TexteHint.clear();
  EXPECT_FALSE(l->InfosCelluleExport(infos, texte, TListCoord{2, 3}, iceCsv));
  EXPECT_TRUE(texte.empty());
  TKerbelListe::EnregistrerFournisseurHintImage(
      [](const TGraphic& AImage) { return AImage.Width() == 8 ? String(u"Image 8") : String(); });
  ASSERT_TRUE(l->InfosCelluleExport(infos, texte, TListCoord{2, 3}, iceCsv));
  EXPECT_EQ(texte, u"Image 8");
  TKerbelListe::EnregistrerFournisseurHintImage(nullptr);
  // A column that draws nothing gives nothing.
  EXPECT_FALSE(l->InfosCelluleExport(infos, texte, TListCoord{0, 3}, iceCsv));
  l->LibererCanvasExport();
  l->Terminer();
}

}  // namespace
}  // namespace orv
