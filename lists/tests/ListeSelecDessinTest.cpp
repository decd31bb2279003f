// The cells the selection list's columns draw beyond plain text: grouped rows with their check
// boxes, arrows and the content's texts, pictures and pictograms with their hint zones, cell and
// title buttons, HTML cells, the overlay, and the expansion of a group by a click on its arrow.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/properties/PiktFontCodes.h"
#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/essais/TableAffUtilisateursEssai.h"
#include "lists/grid/ControleParesseux.h"
#include "lists/grid/ControlesCellules.h"
#include "lists/grid/KerbelListe.h"
#include "lists/panel/AscenseursListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ContenuSelecAff.h"
#include "lists/selection/InfoColonneListeSelec.h"
#include "lists/selection/ListeSelec.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/DocumentHtml.h"

namespace orv {
namespace {

// Users under two group rows; a group row counts its members in the first-name column.
class TContenuGroupesEssai : public TContenuSelecAff<TypeAffUtilisateurEssai> {
public:
  using TContenuSelecAff::TContenuSelecAff;
  // Martin, numbered 1, is the one checked article, so the first group mixes a checked and an
  // unchecked member while the second has none checked. The group rows, numbered 100 and 200,
  // answer unchecked here.
  TypeEtatCoche GetEtatCocheAff(TListeSelec&, uint32_t, const TypeAffUtilisateurEssai& AContenu) override {
    return AContenu.Numero == 1 ? cEtatCoche : cEtatDecoche;
  }
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override {
    return AColonne == cColNomEssai ? u"Nom" : u"Prénom";
  }
};

// A form with a 400 by 300 area, a two-column list on it and a grouped content that is not yet
// attached: each test calls SetContenu itself, with the options it needs. The form owns the list,
// so Liste is a plain pointer.
struct ListeGroupesEssai {
  ListeGroupesEssai() {
    auto table = std::make_unique<TTableAffUtilisateursEssai>(true);
    // The plain pointer is taken before the table moves into the content below. It lets a test
    // look up rows and read the expansion state afterwards, and it holds as long as the content
    // keeps its table.
    Table = table.get();
    // Ajouter returns the article number, which the following calls pass as the parent of the
    // member rows. A group must therefore be added before its members.
    G1 = table->Ajouter(100, u"Professeurs", u"", 0, true);
    table->Ajouter(1, u"Martin", u"Léa", G1);
    table->Ajouter(2, u"Dubois", u"Hugo", G1);
    G2 = table->Ajouter(200, u"Vie scolaire", u"", 0, true);
    table->Ajouter(3, u"Petit", u"Chloé", G2);
    Contenu = std::make_unique<TContenuGroupesEssai>(false, std::move(table));
    Forme->SetBounds(0, 0, 400, 300);
    Liste = new TListeSelec(Forme.get());
    Liste->SetParent(Forme.get());
    Liste->SetNombreLignesFixes(1);
    Liste->SetColonnes({cColNomEssai, cColPrenomEssai}, {140, 90}, {}, {});
  }
  std::unique_ptr<TForm> Forme = std::make_unique<TForm>(nullptr);
  TTableAffUtilisateursEssai* Table = nullptr;
  std::unique_ptr<TContenuGroupesEssai> Contenu;
  TListeSelec* Liste = nullptr;
  uint32_t G1 = 0, G2 = 0;
};

TEST(ListeSelecDessin, AGroupedChecksListMatchesItsReference) {
  TRessourcesDessinEssai ressources;
  // The list's timers run on the test's clock.
  AvancerTemps(0);
  ListeGroupesEssai e;
  ASSERT_TRUE(e.Liste->SetContenu(e.Contenu.get(), TypeOptionsListeSelec{cSelecAvecCheck}));
  e.Liste->SetBounds(0, 0, 280, 170);
  e.Forme->Show();
  e.Liste->Rafraichir();
  // One second of simulated time lets pending timers run, so that the picture does not depend on
  // when it is taken. The Invalidate and the event processing that follow then force a fresh
  // paint.
  AvancerTemps(1000);
  e.Liste->Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*e.Liste), "liste-selec-groupes"));
  // A click on the first group's arrow collapses it: the list keeps the three rows left.
  TKerbelListe& g = e.Liste->Grille();
  // Two conversions are chained: the article number gives its line in the table, and GetLigneListe
  // turns that line into the row the grid works with.
  const int32_t rang = e.Liste->GetLigneListe(e.Table->LigneDeNumeroArticle(e.G1));
  // Column 1 is the first content column, since the check boxes take grid column 0.
  const TRect cellule = g.CellRect(1, rang, false);
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  ASSERT_TRUE(g.InfosCumulLigne(rang, cumul, infos));
  // The arrow's position is not known to the test, so the cell is scanned pixel by pixel until
  // DansFlecheCumul accepts x. If no pixel is accepted, x stops at cellule.Right and the assertion
  // below ends the test before any click.
  int32_t x = cellule.Left;
  while (x < cellule.Right && !g.DansFlecheCumul(cumul, x)) ++x;
  ASSERT_LT(x, cellule.Right);
  // The click lands one pixel past the first accepted x, so it does not sit on the very edge of
  // the arrow, and at mid-height of the row.
  SimulerClic(g, TPoint{x + 1, (cellule.Top + cellule.Bottom) / 2});
  SimulerSortie(g);
  // The five rows lose Martin and Dubois, which leaves the two group rows and Petit.
  EXPECT_EQ(e.Liste->NombreLignes(), 3);
  // The collapse is also written to the article itself in the table, not just shown by the grid.
  EXPECT_FALSE(e.Table->Table().LireArticle(e.G1).FEstDeploye);
  EXPECT_EQ(g.RowCount(), g.FixedRows() + 3);
}

// Five users with what a cell may carry besides its text: a pictogram with a hint on the first
// name, a picture with a hint on the second row, a colour, a shaded cell, an indented cell, and on
// every row a button at the right of the last column.
class TContenuElementsEssai : public TContenuSelec {
public:
  // The navy square is painted once here. GetImageCellule and GetImageTitre both lend a pointer to
  // this same bitmap, so the content has to outlive its use by the list.
  TContenuElementsEssai() : TContenuSelec(false) {
    FPhoto.SetSize(14, 14);
    FPhoto.Canvas().Brush().SetColor(clNavy);
    FPhoto.Canvas().FillRect(TRect{0, 0, 14, 14});
  }
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    // This count must stay equal to the number of names in GetTexteCellule, which indexes its
    // array by row without an upper check.
    ANombre = 5;
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    static const char16_t* const noms[] = {u"Martin", u"Bernard", u"Thomas", u"Petit", u"Robert"};
    // The negative row has to be answered before the array is indexed, as it would read ahead of
    // its first element.
    if (ALigne < 0) return u"";
    if (AColonne == 0) return noms[ALigne];
    // Rows 0 to 3 read u1 to u4, numbered from one, and row 4 reads absent. That last row is also
    // the shaded one.
    if (AColonne == 1) return ALigne == 4 ? u"absent" : Format(u"u%d", {ALigne + 1});
    return u"Profil";
  }
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override {
    static const char16_t* const titres[] = {u"Nom", u"Compte", u"Profil"};
    // The column indexes the array directly, so a list using this content may declare columns 0 to
    // 2 and no others.
    return titres[AColonne];
  }
  // Each special look is tied to one cell, so that the reference picture shows them apart: red in
  // the account column of row 3, shading in the same column of row 4, and an indent on the name in
  // row 2. Other cells keep the options they came with.
  bool GetOptionsAffichageCellule(TListeSelec&, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageCellule& AOptions) override {
    if (AColonne == 1 && ALigne == 3) {
      AOptions.FTypeCellule = caa_Couleur;
      AOptions.FCouleur = clRed;
    }
    if (AColonne == 1 && ALigne == 4) AOptions.FTypeCellule = caa_Shade;
    if (AColonne == 0 && ALigne == 2) AOptions.Indentation = 1;
    if (AColonne == 2) {
      // The button depends on the column alone, so each row of the profile column gets its own.
      // The hint and the name set here are what the test later looks for.
      TypeBoutonCellule bouton;
      bouton.Nom = u"Modifier";
      bouton.GenreBouton = GB_Autre;
      bouton.PiktFont = 0xF044;
      bouton.Hint = u"Modifier le profil";
      bouton.Pos = ptpRightPicCenterTxt;
      // The row is captured by value because the click comes long after this method has returned.
      // Clics therefore receives content rows, counted from 0 without the title row. The captured
      // this requires the content to be alive at the time of the click.
      bouton.OnClick = [this, ALigne](TComponent&) { Clics.push_back(ALigne); };
      AOptions.FBoutonsCellule.push_back(bouton);
    }
    return true;
  }
  TGraphic* GetImageCellule(TListeSelec&, int32_t AColonne, int32_t ALigne,
                            TypeOptionsAffichageImageCellule& AOptions) override {
    // A single cell, Bernard's account, has a picture; a null pointer means none. The hint is set
    // only together with the picture, which gives one of the two hint zones the test counts.
    if (AColonne != 1 || ALigne != 1) return nullptr;
    AOptions.HAlign = taLeftJustify;
    AOptions.Hint = u"Photo du compte";
    return &FPhoto;
  }
  TypeInfoChar GetInfoCharCellule(TListeSelec&, int32_t AColonne, int32_t ALigne,
                                  TypeOptionsAffichageImageCellule& AOptions) override {
    // The default value stands for no pictogram, so only the first name carries one along with its
    // hint.
    if (AColonne != 0 || ALigne != 0) return {};
    AOptions.HAlign = taLeftJustify;
    AOptions.Hint = u"Compte administrateur";
    return TypeInfoChar::CreateBasic(C_icon_utilisateur, clNone, efsNormal, rNormal);
  }
  // The account column's title shows the picture only where the title does not fit beside it;
  // the profile column's title carries a settings button.
  TGraphic* GetImageTitre(TListeSelec&, int32_t AColonne, TypeLigneTitre,
                          TypePlacementImageTitre& APlacement) override {
    if (AColonne == 0) return nullptr;
    APlacement.Position = ptpLeftPicCenterTxt;
    // True for the account column and false for the profile column, whose picture is thus not tied
    // to the room left by its title.
    APlacement.SeulementSiTitreTronque = AColonne == 1;
    return &FPhoto;
  }
  bool GetOptionsAffichageTitre(TListeSelec&, TypeLigneTitre, int32_t AColonne,
                                TypeOptionsAffichageTitre& AOptions) override {
    // The click on this button just counts, which lets the test tell it from the cell buttons that
    // write to Clics.
    if (AColonne == 2) AOptions.AjouterBoutonParametres(u"Réglages du profil", [this](TComponent&) { ++Reglages; });
    return true;
  }
  std::vector<int32_t> Clics;
  int32_t Reglages = 0;

private:
  TBitmap FPhoto;
};

TEST(ListeSelecDessin, PicturesPictogramsAndCellButtonsMatchTheirReferenceAndAnswerTheMouse) {
  TRessourcesDessinEssai ressources;
  // The list's timers run on the test's clock.
  AvancerTemps(0);
  std::unique_ptr<TForm> forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 300);
  TListeSelec& l = *new TListeSelec(forme.get());
  l.SetParent(forme.get());
  l.SetNombreLignesFixes(1);
  l.SetColonnes({0, 1, 2}, {110, 80, 80}, {}, {});
  TContenuElementsEssai contenu;
  // The content is a local variable passed by address: the list uses it without owning it.
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  l.SetBounds(0, 0, 300, 170);
  forme->Show();
  l.Rafraichir();
  AvancerTemps(1000);
  l.Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "liste-selec-elements"));
  // The pictogram's and the picture's hints have their zones, kept from one paint to the next.
  EXPECT_EQ(l.NombreZonesClic(), 2u);
  TKerbelListe& g = l.Grille();
  // Zones are looked up by grid row, so the first data row is FixedRows() and not 0. There is no
  // check column here, hence column 0 for the names.
  TCellZoneClick* zone = l.ZoneClic(0, g.FixedRows());
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->GetHint(), u"Compte administrateur");
  l.Invalidate();
  TraiterEvenements();
  // The addresses are compared, not the hints: a zone rebuilt at each paint could have the right
  // text and still fail here.
  EXPECT_EQ(l.ZoneClic(0, g.FixedRows()), zone);
  // The button of the third row answers its click.
  TDrawButton* bouton = g.ChercherBouton(Format(u"Modifier %d %d", {2, g.FixedRows() + 2}));
  // The name the grid searches by is made of the button's Nom, the column and the grid row. With
  // one fixed row, the third data row gives "Modifier 2 3".
  ASSERT_NE(bouton, nullptr);
  EXPECT_EQ(bouton->GetHint(), u"Modifier le profil");
  const TRect r = bouton->GetBoundsRect();
  EXPECT_LE(r.Right, g.CellRect(2, g.FixedRows() + 2, false).Right);
  // The button's bounds are in the grid's coordinates, so the mouse event goes to the grid at the
  // centre of the button.
  SimulerClic(g, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  // The handler reports content row 2, although the button was found under a grid row that counts
  // the title.
  EXPECT_EQ(contenu.Clics, std::vector<int32_t>{2});
  // The profile title's settings button.
  auto* colonne = dynamic_cast<TInfoColonneListeSelec*>(g.InfoColonneParNom(l.GetNomColonne(2)));
  // The settings button belongs to the selection list's own column class, so the column found by
  // name is cast to it. A null result here means a missing column or one of another class.
  ASSERT_NE(colonne, nullptr);
  ASSERT_NE(colonne->FBtnTitleParametre, nullptr);
  EXPECT_EQ(colonne->FBtnTitleParametre->GetHint(), u"Réglages du profil");
  const TRect p = colonne->FBtnTitleParametre->GetBoundsRect();
  SimulerClic(g, TPoint{(p.Left + p.Right) / 2, (p.Top + p.Bottom) / 2});
  EXPECT_EQ(contenu.Reglages, 1);
  SimulerSortie(g);
  // A new content forgets the zones.
  TContenuElementsEssai autre;
  ASSERT_TRUE(l.SetContenu(&autre, {}));
  // The count is read before the events are processed, because this content has the same pictogram
  // and picture and its first paint would create zones again.
  EXPECT_EQ(l.NombreZonesClic(), 0u);
}

// Counts what the buttons of the bar tell the content.
class TContenuBoutonsEssai : public TContenuElementsEssai {
public:
  // The sort notifications, the expansion notification and the test's own total action all write
  // to one journal, so that their relative order can be checked and not just their number.
  void AvantChangementTri(TListeSelec&) override { Journal.push_back(u"avant"); }
  void ApresChangementTri(TListeSelec&) override { Journal.push_back(u"après"); }
  void SurBoutonDeploiement(TListeSelec&, bool AEnfonce) override {
    Journal.push_back(AEnfonce ? u"déployer" : u"replier");
  }
  std::vector<String> Journal;
};

TEST(ListeSelecDessin, TheKeyTotalAndExpandButtonsRunTheirActionsOnAClick) {
  TRessourcesDessinEssai ressources;
  // The list's timers run on the test's clock.
  AvancerTemps(0);
  std::unique_ptr<TForm> forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 300);
  TListeSelec& l = *new TListeSelec(forme.get());
  l.SetParent(forme.get());
  l.SetColonnes({0, 1}, {110, 80}, {}, {});
  TContenuBoutonsEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  int32_t cles = 0;
  l.SetBoutonCle([&cles](TListeSelec&) { ++cles; }, u"Choisir les colonnes", false);
  // The action writes to the content's journal so that its place between the notifications before
  // and after the sort change shows.
  l.SetBoutonCumul(false, true, [&contenu](TListeSelec&, bool AEnfonce) {
    contenu.Journal.push_back(AEnfonce ? u"cumul" : u"sans cumul");
  });
  l.SetBoutonDeploiement(true, true, u"Tout replier");
  l.SetBounds(0, 0, 300, 200);
  forme->Show();
  TraiterEvenements();
  // Pressed without a click.
  EXPECT_TRUE(contenu.Journal.empty());
  EXPECT_TRUE(l.BoutonDeploiementEnfonce());
  TKBSkinListe& panneau = l.ListeChoix();
  // The assertion inside this lambda leaves the lambda only: for a hidden button the click is
  // skipped and the test goes on to its later checks. The click point is in the button's own
  // coordinates.
  const auto cliquer = [&panneau](TypeBoutonInterne AType) {
    TKBFlatBoutonImage& bouton = panneau.GetBoutonInterne(AType);
    ASSERT_TRUE(bouton.Visible());
    SimulerClic(bouton, TPoint{bouton.Width() / 2, bouton.Height() / 2});
    SimulerSortie(bouton);
  };
  cliquer(bCle);
  EXPECT_EQ(cles, 1);
  EXPECT_EQ(panneau.GetBoutonInterne(bCle).Hint(), u"Choisir les colonnes");
  cliquer(bCumulEnListe);
  cliquer(bDeploiement);
  // The total button's action runs between the two sort notifications, and its first click presses
  // it, hence "cumul". The expansion button started pressed, so its click releases it and gives
  // "replier" with no sort notification.
  EXPECT_EQ(contenu.Journal, (std::vector<String>{u"avant", u"cumul", u"après", u"replier"}));
  EXPECT_FALSE(l.BoutonDeploiementEnfonce());
  // Without its action the total button goes.
  l.SetBoutonCumul(false, true, nullptr);
  // The flags are the same as in the first call; the null action alone hides the button.
  EXPECT_FALSE(panneau.GetBoutonInterne(bCumulEnListe).Visible());
}

// Forty rows; counts how often the list lets go of its in-cell controls.
class TContenuDefilementEssai : public TContenuSelec {
public:
  TContenuDefilementEssai() : TContenuSelec(false) {}
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    // Forty rows exceed the 200 pixel height given to the list, so there is always something to
    // scroll to from the top.
    ANombre = 40;
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  String GetTexteCellule(TListeSelec&, int32_t, int32_t ALigne) override { return Format(u"l%d", {ALigne}); }
  void SurLiberationControles(TListeSelec&) override { ++Liberations; }
  int32_t Liberations = 0;
};

TEST(ListeSelecDessin, AScrollLetsTheControlsGoUntilTheTopRowRestsFiftyMilliseconds) {
  AvancerTemps(0);
  std::unique_ptr<TForm> forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 300);
  TListeSelec& l = *new TListeSelec(forme.get());
  l.SetParent(forme.get());
  l.SetColonnes({0}, {150}, {}, {});
  TContenuDefilementEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  l.SetBounds(0, 0, 250, 200);
  forme->Show();
  AvancerTemps(100);
  ASSERT_FALSE(l.DefilementEnCours());
  // Attaching the content and the first display may already have released controls, so the count
  // starts again from zero just before the scroll.
  contenu.Liberations = 0;
  TKerbelListe& g = l.Grille();
  const int32_t haut = g.TopRow();
  // A delta of -120 is one notch of the wheel towards the user, which moves the top row down.
  SimulerMolette(g, -120, TPoint{20, 40});
  ASSERT_GT(g.TopRow(), haut);
  EXPECT_TRUE(l.DefilementEnCours());
  EXPECT_EQ(contenu.Liberations, 1);
  // A second turn of the wheel keeps the scroll going and starts the wait again.
  AvancerTemps(40);
  SimulerMolette(g, -120, TPoint{20, 40});
  AvancerTemps(40);
  // It is now 80 ms since the first turn but 40 ms since the second, so the scroll would be over
  // had the second turn not restarted the wait.
  EXPECT_TRUE(l.DefilementEnCours());
  // Controls are released when a scroll starts, not at each turn: the second turn belongs to the
  // same scroll.
  EXPECT_EQ(contenu.Liberations, 1);
  AvancerTemps(20);
  EXPECT_FALSE(l.DefilementEnCours());
  // At 60 ms after the last turn the 50 ms rest has passed, and the end of the scroll releases the
  // controls a second time.
  EXPECT_EQ(contenu.Liberations, 2);
}

// A control of a class of its own: it goes whatever it says.
class TControleDeriveEssai : public TControleParesseuxBase {
  ORV_CLASSE(TControleDeriveEssai, TControleParesseuxBase)
public:
  bool PeutEtreLibere() override { return false; }
};

TEST(ListeSelecDessin, AScrollBarScrollLetsTheLentControlsGoButABaseControlInUse) {
  AvancerTemps(0);
  std::unique_ptr<TForm> forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 300);
  TListeSelec& l = *new TListeSelec(forme.get());
  l.SetParent(forme.get());
  l.SetColonnes({0}, {150}, {}, {});
  TContenuDefilementEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  l.SetBounds(0, 0, 250, 200);
  forme->Show();
  AvancerTemps(100);
  auto enUsage = std::make_unique<TControleParesseuxBase>();
  enUsage->SetEnUsage(true);
  // The reference is taken before ownership moves to the list. It stays valid as long as the list
  // keeps the control, which being in use ensures until the refill at the end of the test.
  TControleParesseuxBase& garde = *enUsage;
  l.PreterControleCellule(std::move(enUsage), 7);
  l.PreterControleCellule(std::make_unique<TControleParesseuxBase>(), 8);
  l.PreterControleCellule(std::make_unique<TControleDeriveEssai>(), 9);
  EXPECT_EQ(garde.Grille(), &l.Grille());
  // The number given when lending comes back as the control's parameter, and the list has attached
  // it to its grid.
  EXPECT_EQ(garde.Parametre(), 7);
  EXPECT_FALSE(garde.DefilementEnCours());
  contenu.Liberations = 0;
  // Holding the down arrow of the vertical bar scrolls: only the base control in use stays.
  TKBScrollBar& barre = l.ListeChoix().AscenseurV().ScrollBar();
  // Four pixels above the bottom edge and centred, the point falls in the down arrow.
  const TPoint fleche{barre.Width() / 2, barre.Height() - 4};
  const int32_t haut = l.Grille().TopRow();
  // The button is pressed and not released, which keeps the scroll in progress for the checks that
  // follow.
  SimulerSouris(barre, ActionSouris::Appui, mbLeft, fleche);
  ASSERT_GT(l.Grille().TopRow(), haut);
  EXPECT_TRUE(l.DefilementEnCours());
  // Of the three controls lent, number 8 goes because it is idle and number 9 because of its
  // derived class, even though PeutEtreLibere answers false. Number 7 stays.
  EXPECT_EQ(l.NombreControlesCellules(), 1u);
  EXPECT_EQ(contenu.Liberations, 1);
  // This call hands the list's current scroll state to the control: true while the bar's button is
  // held, false once it has been released.
  l.InformerDefilementControle(garde);
  EXPECT_TRUE(garde.DefilementEnCours());
  // A control lent during the scroll knows it; the release of the button ends the scroll at once.
  auto pendant = std::make_unique<TControleParesseuxBase>();
  // This reference may be read until the mouse button is released. The control is idle, so the end
  // of the scroll destroys it.
  const TControleParesseuxBase& lePendant = *pendant;
  l.PreterControleCellule(std::move(pendant), 10);
  EXPECT_TRUE(lePendant.DefilementEnCours());
  SimulerSouris(barre, ActionSouris::Relache, mbLeft, fleche);
  // The clock has not moved since the press: unlike the wheel, the bar does not wait for the 50 ms
  // rest.
  EXPECT_FALSE(l.DefilementEnCours());
  EXPECT_EQ(contenu.Liberations, 2);
  EXPECT_EQ(l.NombreControlesCellules(), 1u);
  l.InformerDefilementControle(garde);
  EXPECT_FALSE(garde.DefilementEnCours());
  // Once no longer in use, it goes with the next refill.
  garde.SetEnUsage(false);
  ASSERT_TRUE(l.Actualiser(true));
  // The refill has destroyed the control, so garde must not be used beyond this point.
  EXPECT_EQ(l.NombreControlesCellules(), 0u);
}

// Three lessons whose second column is an HTML document of two blocks: the subject and the room.
class TContenuHtmlEssai : public TContenuSelec {
public:
  TContenuHtmlEssai() : TContenuSelec(false) {
    static const char16_t* const salles[] = {u"Salle 12", u"Salle 7", u"Gymnase"};
    for (const char16_t* salle : salles) {
      auto document = std::make_unique<THtmlDocument>();
      // The first literal is wrapped in a String because two plain character pointers cannot be
      // added. The room is put in the second div, which is the block BlocSalle returns.
      document->SetHTMLString(String(u"<div>Cours</div><div><b>") + salle + u"</b></div>");
      Documents.push_back(std::move(document));
    }
  }
  bool Valider(TListeSelec&, const TypeLignesSelec&, const TypeLignesSelec&) override { return true; }
  bool Remplir(TListeSelec&, TypeLignesSelec&, TypeLignesSelec&, int32_t& ANombre, bool) override {
    ANombre = 3;
    return ResultatRemplir(TypeRemplissage::Rempli);
  }
  String GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    static const char16_t* const classes[] = {u"6e A", u"5e B", u"4e C"};
    // The HTML column answers an empty text, since its content comes from GetDocumentHtmlCellule.
    // The row is tested before the array is indexed.
    return AColonne == 0 && ALigne >= 0 ? String(classes[ALigne]) : String();
  }
  String GetTitreColonne(TListeSelec&, int32_t AColonne, TypeLigneTitre) override {
    return AColonne == 0 ? u"Classe" : u"Séance";
  }
  bool GetOptionsAffichageCellule(TListeSelec&, int32_t AColonne, int32_t,
                                  TypeOptionsAffichageCellule& AOptions) override {
    AOptions.FAfficherEnHtml = AColonne == 1;
    return true;
  }
  THtmlDocument* GetDocumentHtmlCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) override {
    // Both bounds are checked before the cast, as a negative row would become a huge index. The
    // pointer is lent: the documents stay with the content.
    return AColonne == 1 && ALigne >= 0 && ALigne < 3 ? Documents[static_cast<size_t>(ALigne)].get() : nullptr;
  }
  int32_t GetHauteurLigne(TListeSelec&, int32_t) override { return 38; }
  void SurClicNoeudHtml(TListeSelec&, int32_t AColonne, int32_t ALigne, THtmlContent* ANoeud, TMouseButton, TShiftState,
                        const TPoint&) override {
    // Pairs hold the column first, then the row, both as the content numbers them. Survols follows
    // the same order.
    Clics.push_back({AColonne, ALigne});
    Noeud = ANoeud;
  }
  // Nothing is drawn; the calls are recorded so that a test can see which cell the list asks an
  // overlay for.
  void DessinerCelluleOverlay(TListeSelec&, int32_t AColonne, int32_t ALigne, const TRect&, TCanvas&, bool,
                              bool& AActualiser) override {
    Survols.push_back({AColonne, ALigne});
    AActualiser = false;
  }
  std::vector<std::unique_ptr<THtmlDocument>> Documents;
  std::vector<std::pair<int32_t, int32_t>> Clics;
  std::vector<std::pair<int32_t, int32_t>> Survols;
  THtmlContent* Noeud = nullptr;
};

// The last block of a document (the room), as the grid laid it out.
THtmlBlock* BlocSalle(THtmlDocument& ADocument) {
  // Each block found replaces the one before, so the last one remains. A document without a block
  // gives null.
  THtmlBlock* dernier = nullptr;
  for (THtmlContent* noeud : ADocument.FlatChildNodes())
    if (auto* bloc = dynamic_cast<THtmlBlock*>(noeud)) dernier = bloc;
  return dernier;
}

TEST(ListeSelecDessin, AClickOnABlockOfAnHtmlCellMarksItInTheSelectedRow) {
  TRessourcesDessinEssai ressources;
  AvancerTemps(0);
  std::unique_ptr<TForm> forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 300);
  TListeSelec& l = *new TListeSelec(forme.get());
  l.SetParent(forme.get());
  l.SetNombreLignesFixes(1);
  l.SetColonnes({0, 1}, {80, 140}, {}, {});
  TContenuHtmlEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecDocumentHtml}));
  l.SetBounds(0, 0, 260, 190);
  forme->Show();
  l.Rafraichir();
  AvancerTemps(1000);
  l.Invalidate();
  TraiterEvenements();
  // The block is fetched after the paint, because its zone is read next and is set when the grid
  // lays the document out.
  THtmlBlock* salle = BlocSalle(*contenu.Documents[1]);
  ASSERT_NE(salle, nullptr);
  const TRect zone = salle->ZoneRect();
  // An empty zone would mean that the document was not laid out, and the click below would miss
  // the block.
  ASSERT_GT(zone.Height(), 0);
  SimulerClic(l.Grille(), TPoint{zone.Left + 4, (zone.Top + zone.Bottom) / 2});
  SimulerSortie(l.Grille());
  ASSERT_EQ(contenu.Clics, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
  EXPECT_NE(contenu.Noeud, nullptr);
  // The mark is kept per document: the clicked one gives its room block and its neighbour none.
  // The same click has selected row 1.
  EXPECT_EQ(l.GetBlocHtml(contenu.Documents[1].get()), salle);
  EXPECT_EQ(l.GetBlocHtml(contenu.Documents[0].get()), nullptr);
  EXPECT_EQ(l.GetLignesSelectionnees(), (TypeLignesSelec{1}));
  l.Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(l), "liste-selec-html"));
  // A document read again drops the block; so does a block selection of the grid.
  contenu.Documents[1]->SetHTMLString(u"<div>Cours</div><div><b>Salle 9</b></div>");
  // The new text replaces the nodes of the document, so salle is not used again after this.
  contenu.Documents[1]->PrepareDocument();
  EXPECT_EQ(l.GetBlocHtml(contenu.Documents[1].get()), nullptr);
  // The handler is called directly, without a mouse event, just to set a mark on the third
  // document. The assertion after it makes sure there is a mark for the block selection to drop.
  l.ListeChoixHtmlNodeMouseUp(2, 2, {BlocSalle(*contenu.Documents[2])}, {}, mbLeft, {}, TPoint{});
  ASSERT_NE(l.GetBlocHtml(contenu.Documents[2].get()), nullptr);
  l.ListeChoix().SurRequeteSelectionBloc();
  EXPECT_EQ(l.GetBlocHtml(contenu.Documents[2].get()), nullptr);
}

TEST(ListeSelecDessin, TheOverlayOfTheHoveredCellIsTheContentsCellInACheckList) {
  AvancerTemps(0);
  std::unique_ptr<TForm> forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 300);
  TListeSelec& l = *new TListeSelec(forme.get());
  l.SetParent(forme.get());
  l.SetNombreLignesFixes(1);
  // The columns are declared in reverse, so a grid position passed on unconverted would give a
  // wrong column number. With the check column in front, grid column 2 is content column 0.
  l.SetColonnes({1, 0}, {140, 80}, {}, {});
  TContenuHtmlEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, TypeOptionsListeSelec{cSelecAvecCheck}));
  l.SetBounds(0, 0, 280, 190);
  forme->Show();
  AvancerTemps(1000);
  TraiterEvenements();
  TKerbelListe& g = l.Grille();
  // Grid column 2 (after the check column and content column 1) of the third data row.
  const TRect cellule = g.CellRect(2, g.FixedRows() + 2, false);
  // The paints done while showing the form must not count as hovering.
  contenu.Survols.clear();
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, TPoint{cellule.Left + 5, cellule.Top + 5}, TShiftState{});
  SimulerSortie(g);
  ASSERT_FALSE(contenu.Survols.empty());
  // The overlay may be asked for more than once during the move, so the first call is the one
  // compared: content column 0, row 2.
  EXPECT_EQ(contenu.Survols.front(), (std::pair<int32_t, int32_t>{0, 2}));
  // The title row has none.
  contenu.Survols.clear();
  const TRect titre = g.CellRect(2, 0, false);
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, TPoint{titre.Left + 5, titre.Top + 5}, TShiftState{});
  SimulerSortie(g);
  EXPECT_TRUE(contenu.Survols.empty());
}

TEST(ListeSelecDessin, TheScreensMouseHooksGetTheContentsCellAndSetTheCursor) {
  AvancerTemps(0);
  std::unique_ptr<TForm> forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 300);
  TListeSelec& l = *new TListeSelec(forme.get());
  l.SetParent(forme.get());
  l.SetNombreLignesFixes(1);
  // The order is reversed as in the overlay test, but without a check column, so grid column 1 is
  // content column 0 here.
  l.SetColonnes({1, 0}, {140, 80}, {}, {});
  TContenuHtmlEssai contenu;
  ASSERT_TRUE(l.SetContenu(&contenu, {}));
  l.SetBounds(0, 0, 280, 190);
  forme->Show();
  AvancerTemps(1000);
  TraiterEvenements();
  std::vector<std::string> journal;
  l.FSurClicDroit = [&journal](TListeSelec&, int32_t ALigne, int32_t AColonne, const TPoint&) {
    journal.push_back("droit " + std::to_string(ALigne) + " " + std::to_string(AColonne));
  };
  // The hook receives the row before the column. It sets the cursor only over a data cell, and
  // leaves it as received when AHors is true.
  l.FFiltreSurvolCellule = [&journal](TListeSelec&, int32_t ALigne, int32_t AColonne, bool AHors, TCursor& ACurseur) {
    journal.push_back("survol " + std::to_string(ALigne) + " " + std::to_string(AColonne) + (AHors ? " hors" : ""));
    if (!AHors) ACurseur = crHandPoint;
  };
  l.FFiltreQuitteListe = [&journal](TListeSelec&) { journal.push_back("sortie"); };
  TKerbelListe& g = l.Grille();
  const TRect cellule = g.CellRect(1, g.FixedRows() + 2, false);
  const TPoint dans{cellule.Left + 5, cellule.Top + 5};
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, dans);
  EXPECT_EQ(g.Cursor(), crHandPoint);
  SimulerSouris(g, ActionSouris::Appui, mbRight, dans);
  SimulerSouris(g, ActionSouris::Relache, mbRight, dans);
  const TRect titre = g.CellRect(1, 0, false);
  // The title row is outside the data: the hook is expected to get -1 for both row and column,
  // with AHors set.
  SimulerSouris(g, ActionSouris::Deplacement, mbLeft, TPoint{titre.Left + 5, titre.Top + 5});
  SimulerSortie(g);
  const std::vector<std::string> attendu{"survol 2 0", "droit 2 0", "survol -1 -1 hors", "sortie"};
  std::vector<std::string> vu;
  // Consecutive repeats are merged, since a hover may be reported several times for one cell. For
  // example, two "survol 2 0" followed by "droit 2 0" count as one of each. The order of the
  // events is what is checked, not how often each is sent.
  for (const std::string& ligne : journal)
    if (vu.empty() || vu.back() != ligne) vu.push_back(ligne);
  EXPECT_EQ(vu, attendu);
}

}  // namespace
}  // namespace orv
