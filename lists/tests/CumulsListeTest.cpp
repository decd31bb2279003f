// Grouped rows: where a grouped row's arrow, buttons and text lie, how its
// arrow looks, and the expanding and collapsing the grid asks of the data
// model with the selection kept on its articles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/logging/DebuggerListeImage.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurCumulsEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// Four text columns of 50, 60, 70 and 80 pixels over a grouped model.
struct GrilleCumuls {
  explicit GrilleCumuls(TypeDessinCumul ADessin = dcLigne, int32_t ANiveauMax = 3)
      : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(10, 10, 500, 400);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->SetBounds(0, 0, 400, 300);
    Liste->SetFixedCols(0);
    int32_t largeur = 50;
    for (const char16_t* nom : {u"A", u"B", u"C", u"D"}) {
      Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(nom, largeur));
      largeur += 10;
    }
    for (int32_t c = 0; c < 4; ++c) Liste->SetLargeurColonneAffichee(c, 50 + 10 * c);
    Liste->SetNombreNiveaux(ANiveauMax);
    Modele = Creer<TInterfaceurCumulsEssai>(ANiveauMax, ADessin);
    Liste->MesurerZero();
  }
  ~GrilleCumuls() { Liste->Terminer(); }
  // Attaches the model, the grid sized to its rows.
  void Attacher() {
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Liste->DefinirNombreLignes(Modele->NombreLignes(), 0, 0);
    Disposer();
  }
  void Disposer() {
    TListZiZDrawInfo info;
    Liste->CalcDrawInfo(info);
  }
  // The articles of the selected rows.
  std::vector<uint32_t> ArticlesSelectionnes() {
    std::vector<uint32_t> articles;
    for (uint32_t ligne : Liste->Selection().Elements()) articles.push_back(Modele->ArticleDeLigne(int32_t(ligne)));
    return articles;
  }
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurCumulsEssai> Modele;
};

TEST(CumulsListe, TheIndentationGrowsByLevelOrByColumn) {
  GrilleCumuls g;
  TKerbelListe& l = *g.Liste;
  g.Disposer();
  const int32_t m = l.MargeCellule();
  const int32_t w0 = l.TailleZero().cx;
  const int32_t lw = l.DrawInfoDisposition().EffectiveVertLineWidth;
  ASSERT_GT(w0, 0);
  struct Cas {
    TypeDessinCumul Dessin;
    int32_t Niveau;
    bool AvecMarge;
    int32_t Attendu;
  };
  const Cas cas[] = {
      {dcLigne, 1, true, m},
      {dcLigne, 3, true, m + 4 * w0},
      {dcTitre, 2, true, m + 2 * w0},
      {dcLigne, 1, false, 0},
      {dcLigne, 3, false, 0},
      // One column per level: the first two columns with their lines.
      {dcCellule, 3, true, m + 50 + lw + 60 + lw},
      {dcCellule, 3, false, 50 + lw + 60 + lw},
      {dcCellule, 1, true, m},
  };
  for (const Cas& c : cas) {
    const TypeInfoCumul info = TypeInfoCumul::CreateLevel(false, c.Niveau, 4, c.Dessin);
    EXPECT_EQ(l.IndentationCumul(info, c.AvecMarge), c.Attendu) << int(c.Dessin) << " " << c.Niveau;
  }
  // A custom column: its own levels, and the columns before it.
  TypeInfoCumul custom = TypeInfoCumul::CreateLevel(false, 3, 4, dcLigneCustom);
  custom.CustomColIndex = 1;
  custom.CustomIndentNegatif = 1;
  EXPECT_EQ(l.IndentationCumul(custom, true), m + 2 * w0 + 50 + lw);
  // The first column scrolled out: only the second counts.
  l.SetLeftCol(1);
  g.Disposer();
  EXPECT_EQ(l.IndentationCumul(TypeInfoCumul::CreateLevel(false, 3, 4, dcCellule), true), m + 60 + lw);
}

TEST(CumulsListe, ArrowTextAndButtonsFollowTheIndentation) {
  GrilleCumuls g;
  TKerbelListe& l = *g.Liste;
  g.Disposer();
  EXPECT_EQ(TKerbelListe::TailleFlecheHauteur(16, false), 10);
  EXPECT_EQ(TKerbelListe::TailleFlecheHauteur(16, true), 9);
  const int32_t m = l.MargeCellule();
  TypeInfoCumul titre = TypeInfoCumul::CreateLevel(false, 2, 3, dcTitre);
  EXPECT_EQ(l.DebutTexteCumul(titre), l.IndentationCumul(titre, true));
  TypeInfoCumul ligne = TypeInfoCumul::CreateLevel(false, 2, 3, dcLigne);
  const int32_t debut = l.IndentationCumul(ligne, true) + l.TailleFleche(false) + m;
  EXPECT_EQ(l.DebutTexteCumul(ligne), debut);
  EXPECT_TRUE(l.DansFlecheCumul(ligne, l.IndentationCumul(ligne, true)));
  EXPECT_TRUE(l.DansFlecheCumul(ligne, debut));
  EXPECT_FALSE(l.DansFlecheCumul(ligne, debut + 1));
  // Buttons: one after the other from the text start, the text after them.
  TypeBoutonCumul bouton = bcPlus;
  EXPECT_EQ(l.FinBoutonsCumul(ligne), debut);
  EXPECT_EQ(l.BoutonCumulEnX(ligne, debut, bouton), -1);
  ligne.BoutonsCumul = {bcPlus, bcPlus};
  const int32_t t = l.TailleBoutonCumul();
  ASSERT_GT(t, 0);
  EXPECT_EQ(l.GaucheBoutonCumul(ligne, 1), debut + t + l.EspaceTitre());
  EXPECT_EQ(l.FinBoutonsCumul(ligne), debut + 2 * t + l.EspaceTitre());
  EXPECT_EQ(l.BoutonCumulEnX(ligne, debut + t, bouton), 0);
  EXPECT_EQ(l.BoutonCumulEnX(ligne, debut + t + l.EspaceTitre() + 1, bouton), 1);
  EXPECT_EQ(l.BoutonCumulEnX(ligne, debut + t + 1, bouton), -1);
  // A detail cell in a list of one level per column starts where its level does.
  const TRect cellule = Rect(120, 0, 200, 20);
  const TypeInfoCumul detail = TypeInfoCumul::CreateLevel(false, 3, 3, dcCellule);
  EXPECT_EQ(l.RectTexteCumul(2, cellule, detail).Left,
            l.DebutTexteCumul(TypeInfoCumul::CreateLevel(false, 3, 3, dcCellule)));
  TypeInfoCumul repete = detail;
  repete.CustomLastLevelOrRepetitionIndent = 2;
  EXPECT_EQ(l.RectTexteCumul(2, cellule, repete).Left, 120 + 2 * l.TailleFleche(true) + m);
}

// The arrow drawn on the grid's bitmap: whether it shows, and its brush.
struct PlancheFleche : GrilleCumuls {
  PlancheFleche() {
    Modele->Ajouter(1, 0);
    Modele->Ajouter(2, 1);
    Modele->Ajouter(3, 0);  // a first-level article without children
    Attacher();
    Liste->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    Liste->BitmapPeinture().SetSize(200, 40);
  }
  // Draws the arrow of AInfo over white; the count of pixels of ACouleur.
  int Compter(const TypeInfoCumul& AInfo, TListZiZDrawState AEtat, TColor ACouleur, bool ASurvol = false) {
    TCanvas& c = Liste->GetCanvasDessin();
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clWhite);
    c.FillRect(TRect{0, 0, 200, 40});
    Liste->DessinerFlecheCumul(c, AInfo.NumeroArticle, Rect(0, 0, 200, 24), AInfo, AEtat, ASurvol);
    int n = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x)
        if (ColorToRGB(c.Pixels(x, y)) == ACouleur) ++n;
    return n;
  }
};

TEST(CumulsListe, TheArrowShowsWhetherTheGroupCanOpen) {
  PlancheFleche p;
  TypeInfoCumul ferme;
  ASSERT_TRUE(p.Modele->GetInfoCumul(1, ferme));
  ferme.FEstDeploye = false;
  EXPECT_GT(p.Compter(ferme, {}, 0x776E6B), 0);            // the outline of a closed arrow
  EXPECT_GT(p.Compter(ferme, {gdSelected}, 0x776E6B), 0);  // filled in the selection
  TypeInfoCumul ouvert = ferme;
  ouvert.FEstDeploye = true;
  EXPECT_GT(p.Compter(ouvert, {}, 0x4B4B4B), 0);
  EXPECT_GT(p.Compter(ferme, {}, p.Liste->CouleurFlecheSurvol(), true), 0);
  TypeInfoCumul nonDeployable = ferme;
  nonDeployable.OptionsCumul.Exclure(ocDeployable);
  EXPECT_GT(p.Compter(nonDeployable, {}, 0xDCDBD9), 0);

  // An article without children: by its rule, while above the last level.
  TypeInfoCumul seul = TypeInfoCumul::CreateLevel(false, 1, 3, dcLigne);
  seul.NumeroArticle = 3;
  seul.GestionFlecheSansFils = gfssInvisible;
  EXPECT_EQ(p.Compter(seul, {}, 0x776E6B) + p.Compter(seul, {}, 0xC5C5C5), 0);
  seul.GestionFlecheSansFils = gfssGrisee;
  EXPECT_GT(p.Compter(seul, {}, 0xDCDBD9), 0);
  seul.GestionFlecheSansFils = gfssACalculer;
  EXPECT_GT(p.Compter(seul, {}, 0x776E6B), 0);
  TypeInfoCumul detail = seul;
  detail.FLevel = 3;
  detail.GestionFlecheSansFils = gfssGrisee;
  EXPECT_EQ(p.Compter(detail, {}, 0xDCDBD9) + p.Compter(detail, {}, 0xC5C5C5), 0);
  // A title row has no arrow, and its span is empty.
  TypeInfoCumul titre = ferme;
  titre.DessinCumul = dcTitre;
  EXPECT_EQ(p.Compter(titre, {}, 0x776E6B), 0);
}

TEST(CumulsListe, TheRowJustOpenedFromTheKeyboardShowsItsArrowInBlue) {
  PlancheFleche p;
  TKerbelListe& l = *p.Liste;
  p.Modele->Options = TypeOptionsCumul{ocDeployable};  // the row cannot show the current cell by its selection
  TypeInfoCumul info;
  ASSERT_TRUE(p.Modele->GetInfoCumul(1, info));
  p.Forme->Show();
  l.SetFocus();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(l));
  ASSERT_TRUE(l.Focused());
  l.SetCurrent(0, l.FixedRows());  // article 1's row
  const TColor bleu = ColorToRGB(GetCouleurBleue(true));
  EXPECT_EQ(p.Compter(info, {}, bleu), 0);
  l.SetDeploiementClavier(true);
  EXPECT_GT(p.Compter(info, {}, bleu), 0);
  // The current cell on another row: the usual look.
  l.SetCurrent(0, l.FixedRows() + 2);
  EXPECT_EQ(p.Compter(info, {}, bleu), 0);
  l.SetDeploiementClavier(false);
}

TEST(CumulsListe, AButtonGlyphIsDrawnOnScreenOnly) {
  PlancheFleche p;
  TDebuggerListeImage::SetActif(true);
  TDebuggerListeImage::Reset();
  TypeInfoCumul info = TypeInfoCumul::CreateLevel(false, 1, 3, dcLigne);
  {
    TCanvasExportCSV& enregistrement = p.Liste->CreerCanvasExport(meCSV);
    p.Liste->DessinerBoutonCumul(enregistrement, Rect(0, 0, 16, 16), info, {}, bcPlus, false);
    p.Liste->LibererCanvasExport();
  }
  EXPECT_TRUE(TDebuggerListeImage::Liste(dtPiktChar).empty());
  TCanvas& c = p.Liste->GetCanvasDessin();
  c.Brush().SetColor(clWhite);
  c.FillRect(TRect{0, 0, 200, 40});
  const String police = c.Font().Name();
  p.Liste->DessinerBoutonCumul(c, Rect(0, 0, 16, 16), info, {}, bcPlus, false);
  EXPECT_EQ(TDebuggerListeImage::Liste(dtPiktChar).size(), 1u);
  EXPECT_EQ(c.Font().Name(), police);
  int fonces = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (ColorToRGB(c.Pixels(x, y)) != clWhite) ++fonces;
  EXPECT_GT(fonces, 0);
  TDebuggerListeImage::SetActif(false);
  TDebuggerListeImage::Reset();
}

// Articles 1 and 30 at the first level; 30 holds 40 to 60 (52 among them),
// 1 holds 2 and 3, and 2 holds 10 and 11. Closed: 1.
struct ArbreCumuls : GrilleCumuls {
  ArbreCumuls() {
    Modele->Ajouter(1, 0);
    Modele->Ajouter(2, 1);
    Modele->Ajouter(10, 2);
    Modele->Ajouter(11, 2);
    Modele->Ajouter(3, 1);
    Modele->Ajouter(30, 0);
    for (uint32_t a = 40; a <= 60; ++a) Modele->Ajouter(a, 30);
    Modele->SetDeploye(1, false);
    Attacher();
  }
  TypeInfoCumul Info(uint32_t AArticle) {
    TypeInfoCumul info;
    Modele->GetInfoCumul(AArticle, info);
    return info;
  }
};

TEST(CumulsListe, TheSelectionStaysOnItsArticlesAcrossAnExpansion) {
  ArbreCumuls a;
  TKerbelListe& l = *a.Liste;
  // Rows: 1, 30, 40, 41, ...: rows 3 and 15 show articles 40 and 52.
  ASSERT_EQ(a.Modele->ArticleDeLigne(3), 40u);
  ASSERT_EQ(a.Modele->ArticleDeLigne(15), 52u);
  l.SetLignesSelectionnees({3, 15});
  ASSERT_TRUE(l.DeployerLigneCumul(a.Info(1), true));
  EXPECT_EQ(l.RowCount() - l.FixedRows(), a.Modele->NombreLignes());
  EXPECT_EQ(a.ArticlesSelectionnes(), (std::vector<uint32_t>{40, 52}));
  EXPECT_EQ(l.Selection().Elements()[0], 7u);  // four rows opened above
  EXPECT_EQ(a.Panneau.Entrees("DoDeploiement"), (std::vector<std::string>{"DoDeploiement 1 1"}));
  // Closing it again: the same articles, back on their rows.
  ASSERT_TRUE(l.DeployerLigneCumul(a.Info(1), false));
  EXPECT_EQ(a.ArticlesSelectionnes(), (std::vector<uint32_t>{40, 52}));
  // A selected row hidden by a collapse leaves the selection.
  ASSERT_TRUE(l.DeployerLigneCumul(a.Info(30), false));
  EXPECT_TRUE(a.ArticlesSelectionnes().empty());
  // The same state again, or a row that cannot open: nothing is asked.
  const int32_t demandes = a.Modele->Demandes;
  EXPECT_FALSE(l.DeployerLigneCumul(a.Info(30), false));
  TypeInfoCumul fige = a.Info(30);
  fige.OptionsCumul.Exclure(ocDeployable);
  EXPECT_FALSE(l.DeployerLigneCumul(fige, true));
  EXPECT_EQ(a.Modele->Demandes, demandes);
}

TEST(CumulsListe, AClickOnTheArrowOpensTheRowAndLeavesTheSelection) {
  ArbreCumuls a;
  TKerbelListe& l = *a.Liste;
  a.Forme->Show();
  TraiterEvenements();
  a.Disposer();
  l.SetLignesSelectionnees({3});  // article 40
  const TypeInfoCumul info = a.Info(1);
  const TRect r = l.CellRect(0, l.FixedRows(), false);
  const TPoint fleche{l.IndentationCumul(info, true) + 2, (r.Top + r.Bottom) / 2};
  ASSERT_TRUE(l.DansFlecheCumul(info, fleche.X));
  SimulerClic(l, fleche);
  AvancerTemps(1000);
  EXPECT_TRUE(a.Modele->EstDeploye(1));
  EXPECT_EQ(a.ArticlesSelectionnes(), (std::vector<uint32_t>{40}));
  // Again: closed.
  SimulerClic(l, fleche);
  AvancerTemps(1000);
  EXPECT_FALSE(a.Modele->EstDeploye(1));
  EXPECT_EQ(a.ArticlesSelectionnes(), (std::vector<uint32_t>{40}));
}

TEST(CumulsListe, CellsFollowTheirArticlesAcrossAnExpansion) {
  ArbreCumuls a;
  TKerbelListe& l = *a.Liste;
  l.SetOptions(TListOptions(l.Options()).Inclure(goCellSelect));
  const int32_t f = l.FixedRows();
  l.SelectionCellules().Ajouter(TListCoord{2, 15 + f - 1});  // article 52
  l.SelectionCellules().Ajouter(TListCoord{1, 3 + f - 1});   // article 40
  ASSERT_TRUE(l.DeployerLigneCumul(a.Info(1), true));
  ASSERT_EQ(l.SelectionCellules().Count(), 2);
  EXPECT_EQ(l.SelectionCellules()[0], (TListCoord{2, 19 + f - 1}));  // the anchor stays first
  EXPECT_EQ(l.SelectionCellules()[1], (TListCoord{1, 7 + f - 1}));
}

TEST(CumulsListe, LevelsOpenAndCloseTheWholeTree) {
  ArbreCumuls a;
  TKerbelListe& l = *a.Liste;
  l.SetNombreNiveaux(3);
  EXPECT_TRUE(l.DeployerJusquAuNiveau(3));
  EXPECT_EQ(a.Modele->NombreLignes(), 27);  // every article
  EXPECT_EQ(l.RowCount() - l.FixedRows(), 27);
  l.DeployerJusquAuNiveau(1);
  EXPECT_EQ(a.Modele->NombreLignes(), 2);  // the first level only
  EXPECT_EQ(l.RowCount() - l.FixedRows(), 2);
  // Level 2: the first level opens, the second stays closed.
  EXPECT_TRUE(l.DeployerJusquAuNiveau(2));
  EXPECT_TRUE(a.Modele->EstDeploye(1));
  EXPECT_FALSE(a.Modele->EstDeploye(2));
  EXPECT_EQ(l.RowCount() - l.FixedRows(), 2 + 2 + 21);
}

TEST(CumulsListe, NothingOpensWhileTheSearchIsShown) {
  ArbreCumuls a;
  TKerbelListe& l = *a.Liste;
  a.Panneau.RechercheAffichee = true;
  EXPECT_FALSE(l.DeployerLigneCumul(a.Info(1), true));
  EXPECT_FALSE(l.DeployerTout(true));
  EXPECT_FALSE(l.DeployerJusquAuNiveau(3));
  EXPECT_FALSE(l.DeployerJusquAuNiveau(1));
  EXPECT_EQ(a.Modele->Demandes, 0);
  EXPECT_FALSE(a.Modele->EstDeploye(1));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A column whose cells left of a detail row's level repeat the levels above.
class TColonneRepetee : public TInfoColonneTexteEssai {
public:
  using TInfoColonneTexteEssai::TInfoColonneTexteEssai;
  bool TraitVerticalCumul(uint32_t, int32_t AColonne, const TypeInfoCumul& ACumul) override {
    return ACumul.FLevel >= ACumul.FLevelMax && AColonne < ACumul.FLevelMax - 1;
  }
};

// A grouped grid painted off screen with the light colours.
struct GrillePeinteCumuls {
  GrillePeinteCumuls(TypeDessinCumul ADessin, int32_t ANiveauMax, int32_t AHauteur)
      : Forme(std::make_unique<TForm>(nullptr)) {
    Panneau.SansAutoHauteursTitre = true;
    OptionsLibrairies().GestionThemesVCL.ModeSombre = false;
    DeclarerRessourcesDessin();
    DeclarerPictogrammes();
    ChargerPolicePikt();
    Forme->SetBounds(10, 10, 500, 400);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
    Liste->SetBounds(0, 0, 360, AHauteur);
    Liste->SetFixedCols(0);
    for (const char16_t* nom : {u"A", u"B", u"C", u"D"}) {
      auto colonne = CreerColonne<TColonneRepetee>(nom, 90);
      colonne->TitreLong = nom;
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetNombreNiveaux(ANiveauMax);
    Modele = Creer<TInterfaceurCumulsEssai>(ANiveauMax, ADessin);
  }
  ~GrillePeinteCumuls() {
    Liste->Terminer();
    OptionsLibrairies().GestionThemesVCL.ModeSombre = FAvant;
  }
  void Peindre() {
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Liste->DefinirNombreLignes(Modele->NombreLignes(), 0, 0);
    Liste->DisposerPeinture();
    Liste->Peindre();
  }
  const bool FAvant = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurCumulsEssai> Modele;
};

// After the paint gave its records back, a grouped row's cell and a detail
// cell are made again for a hint with their own row's information, even when
// the layout has since moved the lines without a paint.
TEST(CumulsListe, CellsMadeAgainAfterThePaintKeepTheirRowsInformation) {
  GrillePeinteCumuls g(dcCellule, 3, 200);
  TInterfaceurCumulsEssai& m = *g.Modele;
  m.Ajouter(1, 0);
  m.Ajouter(2, 1);
  m.Ajouter(3, 2);
  m.Ajouter(4, 2);
  for (uint32_t a = 5; a <= 30; ++a) m.Ajouter(a, 0);
  g.Peindre();
  TKerbelListe& l = *g.Liste;
  const int32_t f = l.FixedRows();
  // Rows: articles 1 and 2 (grouped), 3 and 4 (details), then 5 to 30 alone.
  ASSERT_EQ(m.ArticleDeLigne(2), 2u);
  ASSERT_EQ(m.ArticleDeLigne(3), 3u);
  TypeStructPaint& s = l.StructPaint();
  TMetaInfosCell* groupe = s.CelluleGrille(TListCoord{1, f + 1}, l.FixedCols(), l.LeftCol());
  TMetaInfosCell* detail = s.CelluleGrille(TListCoord{0, f + 2}, l.FixedCols(), l.LeftCol());
  ASSERT_NE(groupe, nullptr);
  ASSERT_NE(detail, nullptr);
  EXPECT_FALSE(groupe->AvecInfos());
  EXPECT_FALSE(detail->AvecInfos());
  // One row down: each line now shows the next row, without a paint.
  l.SetTopRow(f + 1);
  l.DisposerPeinture();
  ASSERT_EQ(s.FMatricesInfosCells[static_cast<size_t>(l.LigneMatriceDeLigne(f + 2))].InfosCumul.NumeroArticle, 2u);

  const TypeInfoCumul cumulGroupe = l.InfosCumulMetaCellule(*groupe);
  EXPECT_TRUE(cumulGroupe.Initialized);
  EXPECT_EQ(cumulGroupe.NumeroArticle, 2u);
  EXPECT_EQ(cumulGroupe.FLevel, 2);
  EXPECT_EQ(cumulGroupe.Texte, u"Groupe 2");
  const TypeInfoCumul cumulDetail = l.InfosCumulMetaCellule(*detail);
  EXPECT_EQ(cumulDetail.NumeroArticle, 3u);
  EXPECT_EQ(cumulDetail.FLevel, cumulDetail.FLevelMax);
  // The repeated cell left of the detail's level, as the column says.
  EXPECT_EQ(cumulDetail.FCelluleCumul, ccRepetition);
  EXPECT_EQ(l.InfosMetaCellule(*detail).FTexte, u"A 3");
}

// Four levels of rows (open, closed, one that cannot open, one with a
// button) over one level per column with its repeated cells, and the hot
// look of an arrow below.
TEST(CumulsListe, GroupedRowsMatchTheirReference) {
  GrillePeinteCumuls lignes(dcLigne, 4, 200);
  TInterfaceurCumulsEssai& m = *lignes.Modele;
  m.Ajouter(1, 0);
  m.Ajouter(2, 1);
  m.Ajouter(3, 2);
  m.Ajouter(4, 3);
  m.Ajouter(5, 3);
  m.Ajouter(6, 2);
  m.Ajouter(61, 6);
  m.SetDeploye(6, false);
  m.Ajouter(7, 1);
  m.Ajouter(71, 7);
  m.SetDeploye(7, false);
  m.Ajouter(8, 0);
  m.Ajouter(81, 8);
  m.SetDeploye(8, false);
  m.Ajuster = [](TypeInfoCumul& ACumul) {
    if (ACumul.NumeroArticle == 7) ACumul.OptionsCumul.Exclure(ocDeployable);
    if (ACumul.NumeroArticle == 8) ACumul.BoutonsCumul = {bcPlus};
  };
  lignes.Peindre();

  GrillePeinteCumuls cellules(dcCellule, 3, 130);
  TInterfaceurCumulsEssai& c = *cellules.Modele;
  c.Ajouter(1, 0);
  c.Ajouter(2, 1);
  c.Ajouter(3, 2);
  c.Ajouter(4, 2);
  c.Ajouter(5, 1);
  c.Ajouter(51, 5);
  c.SetDeploye(5, false);
  cellules.Peindre();

  TBitmap image;
  image.SetSize(360, 360);
  TCanvas& canvas = image.Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, 360, 360});
  canvas.CopyRect(Rect(0, 0, 360, 200), lignes.Liste->BitmapPeinture().Canvas(), Rect(0, 0, 360, 200));
  canvas.CopyRect(Rect(0, 200, 360, 330), cellules.Liste->BitmapPeinture().Canvas(), Rect(0, 0, 360, 130));
  TypeInfoCumul chaud = TypeInfoCumul::CreateLevel(false, 1, 4, dcLigne);
  chaud.NumeroArticle = 8;
  lignes.Liste->DessinerFlecheCumul(canvas, 8, Rect(0, 334, 100, 356), chaud, {}, true);
  EXPECT_TRUE(ComparerAvecReference(image, "cumuls-niveaux"));
}

}  // namespace
}  // namespace orv
