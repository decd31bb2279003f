// The list panel: the scroll arithmetic over rows of varying heights, the
// update bracket and the layout around the grid, the row heights by size
// level, the built-in and level buttons driven by simulated clicks, the
// export menu, the buttons saved while the search is open, the count labels
// and the sort cursors.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "foundation/time/GroupementMilliers.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// 100 rows of 22 pixels under a title row of 22, lines of 1, a page of 230.
TEtatDefilement EtatCentLignes(int32_t APremier) {
  TEtatDefilement e;
  e.Fixes = 1;
  e.Premier = APremier;
  e.Nombre = 101;
  e.Etendue = 23 + 230;
  e.Trait = 1;
  e.EtendueTotale = 100 * 22 + 99;
  e.Maximum = e.EtendueTotale;
  e.Page = 230;
  return e;
}

TEST(DefilementSkinListe, LinePageAndPositionCodesOverRowsOfVaryingHeights) {
  std::vector<int32_t> hauteurs(101, 22);
  const auto taille = [&](int32_t ARang) { return hauteurs[static_cast<size_t>(ARang)]; };
  struct Cas {
    TScrollCode Code;
    int32_t Premier;
    int32_t PositionAvant;
    int32_t PremierAttendu;
    int32_t PositionAttendue;
  };
  const Cas cas[] = {
      {scLineDown, 1, 0, 2, 23},                                  // one row down
      {scPageDown, 1, 0, 11, 230},                                // the first row that does not fit becomes the top one
      {scPageUp, 5, 92, 1, 0},                                    // less than a page above: to the top
      {scPageUp, 30, 667, 20, 437},                               // a page up
      {scLineUp, 5, 92, 4, 69},     {scPosition, 1, 100, 5, 92},  // the thumb dropped inside row 5
      {scTop, 40, 897, 1, 0},       {scBottom, 1, 0, 91, 2299 - 230 + 1},  // the last ten rows fill the page
  };
  for (const Cas& c : cas) {
    int32_t position = c.PositionAvant;
    EXPECT_EQ(CalculerDefilement(c.Code, position, EtatCentLignes(c.Premier), taille), c.PremierAttendu)
        << int(c.Code) << " " << c.Premier;
    EXPECT_EQ(position, c.PositionAttendue) << int(c.Code) << " " << c.Premier;
  }

  // Rows 2 and 3 hidden by the search: the line codes skip them.
  hauteurs[2] = hauteurs[3] = 0;
  int32_t position = 23;
  EXPECT_EQ(CalculerDefilement(scLineUp, position, EtatCentLignes(4), taille), 1);
  EXPECT_EQ(position, 0);
  position = 23;
  EXPECT_EQ(CalculerDefilement(scLineDown, position, EtatCentLignes(2), taille), 5);
  EXPECT_EQ(position, 46);
}

// A panel that counts the deletions the grid asks it to allow.
class TSkinListeComptee : public TKBSkinListe {
public:
  using TKBSkinListe::TKBSkinListe;
  int Suppressions = 0;
  bool SurRequeteSuppression(const TListCoord&) override {
    ++Suppressions;
    return false;
  }
};

// A panel over four text columns and ALignes articles, on a form.
struct PanneauEssai {
  explicit PanneauEssai(int32_t ALignes = 30, int32_t ALargeurColonne = 60, bool ASombre = false)
      : Forme(std::make_unique<TForm>(nullptr)) {
    Dessin.Installer(ASombre);
    Forme->SetBounds(10, 10, 600, 400);
    Panneau = CreerSkinListe<TSkinListeComptee>(Forme.get());
    Panneau->SetParent(Forme.get());
    Panneau->SetBounds(0, 0, 500, 300);
    TKerbelListe& l = Panneau->Liste();
    l.SetDimensions(1, ALignes + 1, false);
    for (int32_t i = 0; i < 4; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), ALargeurColonne);
      Colonnes.push_back(colonne.get());
      l.AjouterColonne(std::move(colonne));
    }
    Modele = Creer<TInterfaceurListeEssai>(true, ALignes, nullptr);
    l.SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
  }
  ~PanneauEssai() {
    delete Panneau;
    OptionsLibrairies().EspionStructureKerbel = FEspion;
  }
  void Montrer() {
    Forme->Show();
    TraiterEvenements();
  }
  TKerbelListe& L() { return Panneau->Liste(); }
  TKBAscenseurVListe& V() { return Panneau->AscenseurV(); }
  TKBAscenseurHListe& H() { return Panneau->AscenseurH(); }

  std::unique_ptr<TForm> Forme;
  TDessinListeEssai Dessin;
  TSkinListeComptee* Panneau = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
  const bool FEspion = OptionsLibrairies().EspionStructureKerbel;
};

TEST(SkinListe, ConstructionGivesTheNamedPartsAndTheExportButton) {
  PanneauEssai p;
  EXPECT_EQ(p.L().Name(), u"Liste");
  EXPECT_EQ(p.L().Parent(), p.Panneau);
  EXPECT_EQ(p.V().Name(), u"AscenseurV");
  EXPECT_EQ(p.H().Name(), u"AscenseurH");
  EXPECT_EQ(p.V().ScrollBar().Name(), u"ScrollV");
  EXPECT_EQ(p.H().ScrollBar().Name(), u"ScrollH");
  EXPECT_EQ(p.H().LabelExtraction().Name(), u"Extraction");
  EXPECT_EQ(p.H().LabelSelection().Name(), u"Selection");
  ASSERT_NE(p.V().BoutonInterneExistant(bExport), nullptr);
  EXPECT_EQ(p.V().BoutonInterneExistant(bExport)->Name(), u"_bExport");
  EXPECT_EQ(p.V().BoutonInterneExistant(bRecherche), nullptr);  // made on first request
  EXPECT_FALSE(p.Panneau->MiseAJourEnCoursPanneau());
  // The creation row's background is white in the light theme.
  EXPECT_EQ(p.L().CouleurLigneCreation(), TColor{0xFFFFFF});
}

TEST(SkinListe, TheBracketRunsOnePostponedLayoutBetweenTheBarsAndTheButtons) {
  PanneauEssai p;
  EXPECT_TRUE(p.Panneau->DebutMiseAJourPanneau());
  EXPECT_FALSE(p.Panneau->DebutMiseAJourPanneau());
  p.Panneau->FJournalMiseAJour.clear();
  p.Panneau->Reorganiser();
  p.V().MettreAJourVisibilite();
  p.Panneau->Reorganiser();
  EXPECT_TRUE(p.Panneau->FJournalMiseAJour.empty());
  p.Panneau->FinMiseAJourPanneau();
  const std::vector<std::string> attendu{"Ascenseurs", "Reorganiser", "MettreAJourBoutons"};
  EXPECT_EQ(p.Panneau->FJournalMiseAJour, attendu);
  EXPECT_TRUE(p.Panneau->DebutMiseAJourPanneau());
  p.Panneau->FinMiseAJourPanneau();
}

TEST(SkinListe, ALongSessionKeepsOnlyTheLatestLayoutSteps) {
  PanneauEssai p;
  for (int i = 0; i < 5000; ++i) p.Panneau->Reorganiser();
  p.Panneau->MettreAJourBoutons();
  const auto& journal = p.Panneau->FJournalMiseAJour;
  EXPECT_LE(journal.size(), TKBCustomSkinListe::kJournalMiseAJourMax);
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal.back(), "MettreAJourBoutons");
  EXPECT_EQ(journal[journal.size() - 2], "Reorganiser");
}

TEST(SkinListe, LayoutFollowsTheColumnsOrFillsThePanelWithoutBars) {
  PanneauEssai p(30, 60);
  p.Montrer();
  p.Panneau->Reorganiser();
  const TListZiZDrawInfo& d = p.L().DrawInfoDisposition();
  // Narrow columns: the grid is as wide as them and the bar touches the last one.
  ASSERT_TRUE(p.V().Visible());
  EXPECT_EQ(p.L().Width(), d.CoinFixeDroitX);
  EXPECT_LT(p.L().Width(), 500 - 2);
  EXPECT_EQ(p.V().Left(), p.L().Left() + p.L().Width());

  p.V().SetVisible(false);
  p.H().SetVisible(false);
  p.Panneau->Reorganiser();
  EXPECT_EQ(p.L().BoundsRect(), Rect(1, 1, 1 + 500 - 2, 1 + 300 - 2)) << "the grid fills the panel";
}

TEST(SkinListe, SizeLevelZeroAt144Dpi) {
  PanneauEssai p;
  p.Panneau->SetDpiControle(144);
  p.Panneau->AppliquerNiveauTaille(0);
  EXPECT_EQ(p.L().DefaultRowHeight(), 27);
  EXPECT_EQ(p.L().HauteurTitre(), 45);
  EXPECT_EQ(p.L().HauteurTitreGroupe(), 27);
}

TEST(SkinListe, TheBarsScrollTheGridAndKeepTheirThumbInStep) {
  PanneauEssai p(100);
  p.Montrer();
  p.Panneau->Reorganiser();
  const int32_t hauteur = p.L().GetHauteurLigne(1) + p.L().DrawInfoDisposition().EffectiveVertLineWidth;
  int position = 0;
  p.V().Defiler(scLineDown, position);
  EXPECT_EQ(p.L().TopRow(), p.L().FixedRows() + 1);
  EXPECT_EQ(position, hauteur);
  p.V().SynchroniserPosition();
  EXPECT_EQ(p.V().ScrollBar().Position(), hauteur);
  // A hidden row counts nothing in the range.
  const int32_t total = p.V().EtendueTotale();
  p.L().SetHauteurLigne(5, 0);
  EXPECT_EQ(p.V().EtendueTotale(), total - hauteur);

  // One column: the horizontal thumb never moves.
  p.L().SetColCount(1);
  p.H().ScrollBar().SetPositionSansEvenement(7);
  p.H().SynchroniserPosition();
  EXPECT_EQ(p.H().ScrollBar().Position(), 7);
  // Room for the horizontal control: 4 times its height enabled, 3 disabled.
  p.H().ScrollBar().SetEnabled(true);
  EXPECT_EQ(p.H().PlaceScrollBar(), 4 * p.H().ScrollBar().Height());
  p.H().ScrollBar().SetEnabled(false);
  EXPECT_EQ(p.H().PlaceScrollBar(), 3 * p.H().ScrollBar().Height());
}

TEST(SkinListe, LevelButtonsAreBuiltDeepestFirstAndAClickSetsTheLevel) {
  PanneauEssai p;
  p.Panneau->SetNombreNiveaux(3);
  p.V().AfficherBoutonSansCumul(true);
  p.Montrer();
  p.Panneau->Reorganiser();
  const char16_t* noms[] = {u"_3Cumul", u"_2Cumul", u"_1Cumul"};
  for (int32_t i = 0; i < 3; ++i) {
    ASSERT_NE(p.V().BoutonNiveau(i), nullptr);
    EXPECT_EQ(p.V().BoutonNiveau(i)->Name(), noms[i]);
    EXPECT_EQ(p.V().BoutonNiveau(i)->Tag(), i);
  }
  EXPECT_EQ(p.V().BoutonNiveau(2)->Hint(), u"Réduire / Déployer le 1er niveau");
  EXPECT_EQ(p.V().BoutonNiveau(0)->Hint(), u"Réduire / Déployer le 3ème niveau");
  // Top-down: the no-grouping button, then levels 1, 2, 3.
  TKBSkinListeBoutonImage* sans = p.V().BoutonNiveau(9);
  ASSERT_NE(sans, nullptr);
  EXPECT_LT(sans->Top(), p.V().BoutonNiveau(2)->Top());
  EXPECT_LT(p.V().BoutonNiveau(2)->Top(), p.V().BoutonNiveau(1)->Top());
  EXPECT_LT(p.V().BoutonNiveau(1)->Top(), p.V().BoutonNiveau(0)->Top());

  int clics = 0;
  p.Panneau->OnBoutonNiveauClick = [&](TComponent&) { ++clics; };
  SimulerClic(*p.V().BoutonNiveau(1), TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(p.Panneau->NiveauCourant(), 2);
  SimulerClic(*sans, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(p.Panneau->NiveauCourant(), 0);
  EXPECT_EQ(clics, 2);
}

TEST(SkinListe, TheExportMenuListsTheLevelsOfTheFirstColumn) {
  PanneauEssai p(4);
  OptionsLibrairies().EspionStructureKerbel = true;
  // Articles 1 > 2 > 3 > 4: grouping levels 1, 2, 3, and a plain row.
  p.Modele->DefinirParent(2, 1);
  p.Modele->DefinirParent(3, 2);
  p.Modele->DefinirParent(4, 3);
  p.V().PreparerMenuExport();
  p.Montrer();
  p.V().ActualiserMenuExport();
  TMenuItem& copier = *p.V().ItemCopierListe();
  std::vector<std::pair<String, intptr_t>> lu;
  for (int i = 0; i < copier.Count(); ++i) lu.emplace_back(copier.Items(i)->Caption(), copier.Items(i)->Tag());
  const std::vector<std::pair<String, intptr_t>> attendu{{u"Copier les lignes sans les groupements", 0},
                                                         {u"Copier toutes les lignes avec les groupements", -1},
                                                         {u"-", 0},
                                                         {u"Copier les lignes affichées de niveau 1", 1},
                                                         {u"Copier les lignes affichées de niveau 2", 2},
                                                         {u"Copier les lignes affichées de niveau 3", 3}};
  EXPECT_EQ(lu, attendu);
  EXPECT_EQ(p.V().ItemCopierListe()->ShortCut(), TShortCut(scCtrl | scShift | 'C'));
  EXPECT_EQ(p.V().ItemCopierSelection()->ShortCut(), TShortCut(scCtrl | 'C'));
  ASSERT_NE(p.V().ItemModeTableur(), nullptr);

  // With the owner's handler, the menu is left alone.
  int csv = 0;
  p.Panneau->OnBoutonCSVClick = [&](TComponent&) { ++csv; };
  p.V().ActualiserMenuExport();
  EXPECT_EQ(copier.Count(), 6);
  copier.Click();
  EXPECT_EQ(csv, 1);
}

TEST(SkinListe, SavedButtonsComeBackAsTheyWereAndTheBinDeletesNothingOnADisabledGrid) {
  PanneauEssai p;
  for (TypeBoutonInterne t : {bRecherche, bCle, bCrayon, bPoubelle, bDeploiement, bStat})
    p.V().BoutonInterne(t).TControl::SetVisible(true);
  p.V().BoutonInterne(bStat).SetEnfonce(true);
  p.V().BoutonInterne(bCle).SetEnabled(false);
  p.V().SauverEtDesactiverBoutons();
  EXPECT_FALSE(p.V().BoutonInterne(bRecherche).Enabled());
  EXPECT_TRUE(p.V().BoutonInterne(bCrayon).Enabled());
  EXPECT_TRUE(p.V().BoutonInterne(bPoubelle).Enabled());
  p.V().SauverEtDesactiverBoutons();  // a second save changes nothing
  p.V().RestaurerBoutons();
  EXPECT_TRUE(p.V().BoutonInterne(bRecherche).Enabled());
  EXPECT_FALSE(p.V().BoutonInterne(bCle).Enabled());
  EXPECT_TRUE(p.V().BoutonInterne(bStat).EstEnfonce());
  EXPECT_TRUE(p.V().BoutonInterne(bDeploiement).Enabled());
  EXPECT_FALSE(p.V().BoutonsSauves());

  // The grid disabled: the bin's default deletion does nothing.
  p.Montrer();
  p.Panneau->Reorganiser();
  TZiZOptions zz = p.L().ZiZOptions();
  zz.Inclure(AvecSuppression);
  p.L().SetZiZOptions(zz);
  ASSERT_TRUE(p.L().SelectionnerLigne(2));
  TKBSkinListeBoutonImage& poubelle = p.V().BoutonInterne(bPoubelle);
  p.V().DisposerControles();
  SimulerClic(poubelle, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(p.Panneau->Suppressions, 1);  // enabled: the grid asks to delete
  p.L().SetEnabled(false);
  SimulerClic(poubelle, TPoint{5, 5});
  TraiterEvenements();
  EXPECT_EQ(p.Panneau->Suppressions, 1);
}

TEST(SkinListe, CountLabelsShowRowsAndBlocks) {
  PanneauEssai p(1234);
  p.Montrer();
  p.Panneau->ActualiserLibelles();
  EXPECT_EQ(p.Panneau->LibelleExtraction().Caption(), FormaterEntierAvecSeparateurMilliers(1234));
  EXPECT_EQ(p.Panneau->LibelleSelection().Caption(), u"0");
  EXPECT_EQ(p.H().LabelSelection().Color(), TColor{0x808080});
  EXPECT_EQ(p.H().LabelSelection().Font().Color(), clBlack);

  TListOptions options = p.L().Options();
  options.Inclure(goCellSelect);
  p.L().SetOptions(options);
  for (int32_t ligne = 2; ligne <= 4; ++ligne)
    for (int32_t col = 1; col <= 2; ++col) p.L().SelectionCellules().Ajouter(TListCoord{col, ligne});
  p.Panneau->ActualiserLibelles();
  EXPECT_EQ(p.Panneau->LibelleSelection().Caption(), u"3x2");
  EXPECT_EQ(p.H().LabelSelection().Color(), p.L().CouleurSelectionCourante());
  p.L().SelectionCellules().Vider();
  for (int32_t col = 0; col < 4; ++col) p.L().SelectionCellules().Ajouter(TListCoord{col, 3});
  p.L().SelectionCellules().Ajouter(TListCoord{0, 3});
  p.L().SelectionCellules().Ajouter(TListCoord{3, 3});
  p.Panneau->ActualiserLibelles();
  EXPECT_EQ(p.Panneau->LibelleSelection().Caption(), u"4");
}

TEST(SkinListe, SortCursorsAreClampedAndMoveToTheNearestAcceptableColumn) {
  PanneauEssai p;
  p.Panneau->SetNombreTris(5);
  EXPECT_EQ(p.Panneau->GetNombreTris(), 2);
  p.Panneau->SetNombreTris(-1);
  EXPECT_EQ(p.Panneau->GetNombreTris(), 0);

  p.Panneau->SetNombreTris(2);
  p.Panneau->SetColonneTri(2, u"C2");
  p.Panneau->SetColonneTri(1, u"C0");
  EXPECT_EQ(p.Panneau->GetColonneTri(2), u"C2");
  // Cursor 1 given cursor 2's column: the nearest before it.
  p.Panneau->SetColonneTri(1, u"C2");
  EXPECT_EQ(p.Panneau->GetColonneTri(1), u"C1");
  // Before it refused by the owner: the nearest after.
  p.Panneau->OnAutoriserTri = [](TComponent&, int32_t, int32_t, StringView ANom, bool& AAccept) {
    AAccept = ANom == u"C3";
  };
  p.Panneau->SetColonneTri(1, u"C2");
  EXPECT_EQ(p.Panneau->GetColonneTri(1), u"C3");
  // Every candidate refused: it stays.
  p.Panneau->OnAutoriserTri = [](TComponent&, int32_t, int32_t, StringView, bool& AAccept) { AAccept = false; };
  p.Panneau->SetColonneTri(1, u"C2");
  EXPECT_EQ(p.Panneau->GetColonneTri(1), u"C3");
  EXPECT_EQ(p.Panneau->GetColonneTri(3), u"");
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A users-like list in its panel: both bars, five built-in buttons, three
// level buttons and the no-grouping one, the counts "1 234" and "3x2", the
// zoom buttons.
void ComparerPanneauUtilisateurs(bool ASombre) {
  PanneauEssai p(1234, 80, ASombre);
  p.Panneau->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
  const char16_t* titres[] = {u"Nom", u"Prénom", u"Classe", u"Profil"};
  const char16_t* noms[] = {u"Martin", u"Bernard", u"Thomas", u"Petit",   u"Robert", u"Richard",
                            u"Durand", u"Dubois",  u"Moreau", u"Laurent", u"Simon",  u"Michel"};
  const char16_t* prenoms[] = {u"Léa",  u"Hugo", u"Chloé", u"Louis", u"Emma", u"Jules",
                               u"Inès", u"Noah", u"Jade",  u"Adam",  u"Lina", u"Gabriel"};
  for (int32_t i = 0; i < 4; ++i) p.Colonnes[static_cast<size_t>(i)]->TitreLong = titres[i];
  for (uint32_t a = 1; a <= 12; ++a) {
    p.Colonnes[0]->DefinirTexte(a, noms[a - 1]);
    p.Colonnes[1]->DefinirTexte(a, prenoms[a - 1]);
    p.Colonnes[2]->DefinirTexte(a, u"5e" + IntToStr(static_cast<int32_t>(a % 3 + 1)));
    p.Colonnes[3]->DefinirTexte(a, a % 4 == 0 ? u"Professeur" : u"Élève");
  }
  p.L().SetLargeurColonneAffichee(3, 200);  // wider than the panel: the horizontal bar scrolls
  p.Panneau->SetAvecZoom(true);
  for (TypeBoutonInterne t : {bRecherche, bCle, bCrayon, bPlus, bPoubelle})
    p.V().BoutonInterne(t).TControl::SetVisible(true);
  p.Panneau->SetNombreNiveaux(3);
  p.V().AfficherBoutonSansCumul(true);
  TListOptions options = p.L().Options();
  options.Inclure(goCellSelect);
  p.L().SetOptions(options);
  for (int32_t ligne = 2; ligne <= 4; ++ligne)
    for (int32_t col = 1; col <= 2; ++col) p.L().SelectionCellules().Ajouter(TListCoord{col, ligne});
  p.Montrer();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFenetreActive(*p.Forme));
  // The selection takes the accent colour while the grid holds the focus.
  p.L().SetFocus();
  TraiterEvenements();
  if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(p.L()));
  ASSERT_TRUE(p.L().Focused());
  p.V().MettreAJourVisibilite();
  p.H().MettreAJourVisibilite();
  p.Panneau->Reorganiser();
  p.Panneau->ActualiserLibelles();
  p.Panneau->Invalidate();
  TraiterEvenements();
  ASSERT_EQ(p.Panneau->LibelleExtraction().Caption(), FormaterEntierAvecSeparateurMilliers(1234));
  ASSERT_EQ(p.Panneau->LibelleSelection().Caption(), u"3x2");
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*p.Panneau), ASombre ? "panneau-liste-sombre" : "panneau-liste"));
}

TEST(SkinListe, AUsersListInItsPanelMatchesItsReferences) {
  ComparerPanneauUtilisateurs(false);
  ComparerPanneauUtilisateurs(true);
}

// Run by the next test, in a program of its own under Xvfb.
TEST(SkinListeSousXvfb, TheSamePictureOnARealScreen) {
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  ComparerPanneauUtilisateurs(false);
}

TEST(SkinListe, ThePanelUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("SkinListeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(SkinListe, TheBarsAnswerTheMouseAndThePanelFollowsItsSize) {
  PanneauEssai p(100);
  p.Panneau->SetAvecZoom(true);
  p.Montrer();
  p.V().MettreAJourVisibilite();
  p.H().MettreAJourVisibilite();
  p.Panneau->Reorganiser();
  TKBScrollBar& v = p.V().ScrollBar();
  ASSERT_TRUE(v.Enabled());
  const int32_t fixes = p.L().FixedRows();
  // The thumb dragged from the top to the bottom: the last rows fill the grid.
  SimulerSouris(v, ActionSouris::Appui, mbLeft, TPoint{v.Width() / 2, v.Width() + 3});
  SimulerSouris(v, ActionSouris::Deplacement, mbLeft, TPoint{v.Width() / 2, v.Height() - 2});
  SimulerSouris(v, ActionSouris::Relache, mbLeft, TPoint{v.Width() / 2, v.Height() - 2});
  TraiterEvenements();
  EXPECT_GT(p.L().TopRow(), fixes + 50);
  p.L().SetTopRow(fixes);
  p.V().SynchroniserPosition();
  ASSERT_EQ(v.Position(), 0);
  // The lower arrow: one row down.
  SimulerClic(v, TPoint{v.Width() / 2, v.Height() - 3});
  TraiterEvenements();
  EXPECT_EQ(p.L().TopRow(), fixes + 1);
  EXPECT_EQ(v.Position(), p.L().GetHauteurLigne(fixes) + 1);
  // The trough under the thumb: a page down.
  SimulerClic(v, TPoint{v.Width() / 2, v.Height() - 25});
  TraiterEvenements();
  EXPECT_GT(p.L().TopRow(), fixes + 5);

  // The zoom button zooms the grid.
  const int32_t zoom = p.L().Zoom();
  ASSERT_TRUE(p.H().BoutonZoomPlus().Visible());
  SimulerClic(p.H().BoutonZoomPlus(), TPoint{4, 4});
  TraiterEvenements();
  EXPECT_GT(p.L().Zoom(), zoom);

  // The export button opens its menu.
  bool ouvert = false;
  TKBPopupMenu& menu = *p.V().MenuExport();
  menu.OnInitBeforePopup = [&](TComponent&) {
    BoucleEssais().Poster([&] {
      ouvert = MenuOuvert();
      FermerMenus();
    });
  };
  SimulerClic(p.V().BoutonInterne(bExport), TPoint{4, 4});
  TraiterEvenements();
  EXPECT_TRUE(ouvert);
  EXPECT_FALSE(MenuOuvert());

  // A larger panel: the bars follow its new size.
  p.Panneau->SetBounds(0, 0, 560, 380);
  TraiterEvenements();
  EXPECT_EQ(p.H().Top() + p.H().Height(), 380);
  EXPECT_EQ(p.V().Height(), p.L().Height() + 2);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(SkinListe, DebugTextsNameTheSortCursorsAndTheMenu) {
  PanneauEssai p;
  p.Panneau->SetNombreTris(2);
  p.Panneau->SetColonneTri(1, u"C1");
  std::unique_ptr<TypeDicoDebug> dico = p.Panneau->InfosDebug(TypeDebugGeneriques{dgInfos});
  const String infos = dico->Texte(dgInfos);
  EXPECT_NE(infos.find(u"NombreTris: 2"), String::npos) << UTF8Encode(infos);
  EXPECT_NE(infos.find(u"- Tri1 : C1"), String::npos) << UTF8Encode(infos);
  EXPECT_NE(infos.find(u"- Tri2 : "), String::npos) << UTF8Encode(infos);
  EXPECT_FALSE(dico->Contient(dgInfosMenu));
  // With the menu asked for: the menu as a table, after its OnPopup.
  int ouvertures = 0;
  TKBPopupMenu& menu = p.Panneau->GetPopupMenu();
  menu.AjouterItem(u"Ouvrir", nullptr);
  menu.OnPopup = [&](TComponent&) { ++ouvertures; };
  dico = p.Panneau->InfosDebug(TypeDebugGeneriques{dgInfos, dgInfosMenu});
  EXPECT_EQ(ouvertures, 1);
  EXPECT_NE(dico->Texte(dgInfosMenu).find(u"Ouvrir"), String::npos);
}

// The debugging tools' worst-cell command: the export button hidden by the
// owner shows and drops its menu down as a click does, then the grid scrolls
// to the cell the paint spy found drawn by the most renderers and selects its
// row alone.
TEST(SkinListe, TheWorstCellCommandShowsAndClicksTheExportButtonThenScrollsThere) {
  struct EspionEteint {
    ~EspionEteint() { TKerbelListe::SetEspionPeinture(false); }
  } eteint;
  PanneauEssai p(60);
  p.Panneau->SetAvecBouton(bExport, false);
  p.Montrer();
  TKerbelListe& l = p.L();
  ASSERT_FALSE(p.Panneau->GetAvecBouton(bExport));
  // The spy records its worst cell on a paint far down the list.
  TKerbelListe::SetEspionPeinture(true);
  l.SetTopRow(40);
  l.Repaint();
  TraiterEvenements();
  const TPoint pire = l.PireCellule();
  ASSERT_GE(pire.Y, 40);
  l.SetTopRow(l.FixedRows());
  TKerbelListe::SetEspionPeinture(false);
  l.Repaint();
  TraiterEvenements();
  ASSERT_LT(l.TopRow(), pire.Y - 20);

  bool ouvert = false, boutonVisible = false;
  int32_t hautPendantMenu = -1;
  TKBPopupMenu& menu = *p.V().MenuExport();
  menu.OnInitBeforePopup = [&](TComponent&) {
    BoucleEssais().Poster([&] {
      ouvert = MenuOuvert();
      boutonVisible = p.V().BoutonInterne(bExport).Visible();
      hautPendantMenu = l.TopRow();
      FermerMenus();
    });
  };
  const std::unique_ptr<TDbgCommandList> commandes = l.CommandesDebug();
  ASSERT_EQ(commandes->Items(2).Name, u"ClampInView pire cellule");
  commandes->Items(2).Execute(commandes->Items(2));
  TraiterEvenements();
  EXPECT_TRUE(ouvert);
  EXPECT_TRUE(boutonVisible);
  EXPECT_FALSE(MenuOuvert());
  EXPECT_TRUE(p.Panneau->GetAvecBouton(bExport));
  EXPECT_TRUE(TKerbelListe::EspionPeintureActif());
  // The menu came first; then the worst cell's row, in view, alone selected.
  EXPECT_LT(hautPendantMenu, pire.Y - 20);
  EXPECT_LE(l.TopRow(), pire.Y);
  EXPECT_GT(l.TopRow(), hautPendantMenu);
  ASSERT_EQ(l.NombreLignesSelectionnees(), 1);
  EXPECT_EQ(static_cast<int32_t>(l.LigneSelectionnee(1)), pire.Y - l.FixedRows() + 1);
}

}  // namespace
}  // namespace orv
