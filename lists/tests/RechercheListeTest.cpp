// The incremental search of a list panel, driven as a user drives it: the
// search button clicked, letters typed, Escape, the focus moved away; the
// rows it hides, the selection it empties and gives back, the buttons it
// disables, and its share of a change of sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/panel/KBSkinListeRecherche.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

const char16_t* const kNomsRecherche[] = {u"Martin", u"Bernard", u"Thomas", u"Petit",
                                          u"Robert", u"Richard", u"Durand", u"Martineau"};
const char16_t* const kPrenomsRecherche[] = {u"Léa", u"Hugo", u"Chloé", u"Louis", u"Emma", u"Jules", u"Inès", u"Noé"};

// A shown panel over the columns Nom and Prénom and eight users (article a
// on data row a), with a second control to take the focus.
struct PanneauRecherche {
  explicit PanneauRecherche(int32_t AFixedRows = 1, bool ACreation = false) : Forme(std::make_unique<TForm>(nullptr)) {
    Dessin.Installer();
    AvancerTemps(0);
    Forme->SetBounds(10, 10, 680, 360);
    Panneau = CreerSkinListe<TKBSkinListe>(Forme.get());
    Panneau->SetParent(Forme.get());
    Panneau->SetBounds(0, 0, 600, 280);
    Autre = new TKBEdit(Forme.get());
    Autre->SetParent(Forme.get());
    Autre->SetBounds(10, 300, 100, 24);
    TKerbelListe& l = Panneau->Liste();
    for (int32_t i = 0; i < 2; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(i == 0 ? u"Nom" : u"Prenom", 260);
      for (uint32_t a = 1; a <= 8; ++a)
        colonne->DefinirTexte(a, i == 0 ? kNomsRecherche[a - 1] : kPrenomsRecherche[a - 1]);
      Colonnes.push_back(colonne.get());
      l.AjouterColonne(std::move(colonne));
    }
    l.SetFixedCols(0);
    if (ACreation) l.SetZiZOptions(TZiZOptions{AvecMultiSelec, AvecCreation});
    l.SetDimensions(2, 8 + AFixedRows, false);
    l.SetFixedRows(AFixedRows);
    Modele = Creer<TInterfaceurListeEssai>(true, 8, nullptr);
    Modele->Suivre = false;
    l.SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    for (int32_t i = 0; i < 2; ++i) Colonnes[static_cast<size_t>(i)]->TitreLong = i == 0 ? u"Nom" : u"Prénom";
    Panneau->SetAvecBouton(bRecherche, true);
    Panneau->SetAvecBouton(bCle, true);
    Panneau->SetAvecBouton(bPlus, true);
    Forme->Show();
    Panneau->Reorganiser();
    TraiterEvenements();
  }
  ~PanneauRecherche() { delete Panneau; }
  TKerbelListe& L() { return Panneau->Liste(); }
  TKBCustomSkinListe::TListeSmartSearch& Edit() { return *Panneau->EditRecherche(); }
  void Ouvrir() {
    TKBSkinListeBoutonImage& b = Panneau->AscenseurV().BoutonInterne(bRecherche);
    SimulerClic(b, TPoint{b.Width() / 2, b.Height() / 2});
    TraiterEvenements();
  }
  // Letters typed into the focused edit, then the search's pause.
  void Taper(StringView ATexte) {
    SimulerCaracteres(ATexte);
    AvancerTemps(300);
  }
  void Effacer() {
    while (!Edit().Text().empty()) SimulerTouche(VK_BACK);
    AvancerTemps(300);
  }
  // The articles of the data rows shown.
  std::vector<uint32_t> Visibles() {
    std::vector<uint32_t> articles;
    for (int32_t r = L().FixedRows(); r < L().RowCount(); ++r)
      if (L().GetHauteurLigne(r) > 0) articles.push_back(Modele->ArticleDeLigne(r - L().FixedRows() + 1));
    return articles;
  }
  std::vector<uint32_t> Selection() { return L().LignesSelection(); }

  std::unique_ptr<TForm> Forme;
  TDessinListeEssai Dessin;
  TKBSkinListe* Panneau = nullptr;
  TKBEdit* Autre = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
};

TEST(RechercheListe, TypedTextHidesTheOtherRowsAndClearingShowsThemAll) {
  PanneauRecherche p;
  const int32_t hauteurTitre = p.L().GetHauteurLigne(0);
  p.Ouvrir();
  ASSERT_TRUE(p.Panneau->RechercheVisible());
  EXPECT_TRUE(p.Edit().Focused());
  EXPECT_EQ(p.Edit().TexteAide(), u"Rechercher dans les lignes affichées (Ctrl + F)");
  EXPECT_EQ(p.Edit().MaxResults(), p.L().RowCount());
  EXPECT_EQ(p.Visibles().size(), 8u);  // opening hides nothing
  p.Taper(u"mart");
  EXPECT_EQ(p.Visibles(), (std::vector<uint32_t>{1, 8}));
  EXPECT_EQ(p.L().GetHauteurLigne(2), 0);
  EXPECT_EQ(p.L().GetHauteurLigne(0), hauteurTitre);  // the title row keeps its height
  // Both columns are searched, accents and case aside.
  p.Effacer();
  p.Taper(u"INES");
  EXPECT_EQ(p.Visibles(), (std::vector<uint32_t>{7}));
  p.Effacer();
  p.Taper(u"zzz");
  EXPECT_TRUE(p.Visibles().empty());
  EXPECT_EQ(p.Panneau->LignesMasquees().Count(), p.L().RowCount());
  p.Effacer();
  EXPECT_EQ(p.Visibles().size(), 8u);
  EXPECT_EQ(p.Panneau->LignesMasquees().Count(), 0);
  // Closed with a filter on: every row back, at its own height.
  p.Taper(u"mart");
  SimulerTouche(VK_ESCAPE);
  EXPECT_FALSE(p.Panneau->RechercheVisible());
  EXPECT_EQ(p.Visibles().size(), 8u);
  EXPECT_EQ(p.L().GetHauteurLigne(2), p.L().DefaultRowHeight());
  EXPECT_TRUE(p.L().Focused());
}

TEST(RechercheListe, TheFirstKeystrokeEmptiesTheSelectionAndEscapeGivesItBack) {
  PanneauRecherche p;
  p.L().SetLignesSelectionnees({2, 3});
  p.Ouvrir();
  EXPECT_EQ(p.Selection(), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(std::vector<int32_t>(p.Panneau->SelectionAvantRecherche().Elements().begin(),
                                 p.Panneau->SelectionAvantRecherche().Elements().end()),
            (std::vector<int32_t>{2, 3}));
  p.Taper(u"r");
  EXPECT_TRUE(p.Selection().empty());
  SimulerTouche(VK_ESCAPE);
  EXPECT_EQ(p.Selection(), (std::vector<uint32_t>{2, 3}));

  // A row chosen meanwhile stays the selection, brought into view.
  p.Ouvrir();
  p.Taper(u"martineau");
  ASSERT_EQ(p.Visibles(), (std::vector<uint32_t>{8}));
  const TRect r = p.L().CellRect(0, 8, false);
  SimulerClic(p.L(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  EXPECT_TRUE(p.Panneau->RechercheVisible());  // a press with a text keeps the box
  EXPECT_EQ(p.Selection(), (std::vector<uint32_t>{8}));
  SimulerClic(p.Edit(), TPoint{10, p.Edit().Height() / 2});
  ASSERT_TRUE(p.Edit().Focused());
  SimulerTouche(VK_ESCAPE);
  EXPECT_FALSE(p.Panneau->RechercheVisible());
  EXPECT_EQ(p.Selection(), (std::vector<uint32_t>{8}));
}

TEST(RechercheListe, WithACreationRowTheItemsCarryTheirGridRows) {
  PanneauRecherche p(2, true);
  p.Ouvrir();
  ASSERT_TRUE(p.Panneau->RechercheVisible());
  TStrings& elements = p.Edit().GetElements();
  ASSERT_EQ(elements.Count(), 8);
  EXPECT_EQ(elements.Strings(0), u"Martin Léa");
  EXPECT_EQ(reinterpret_cast<intptr_t>(elements.Objects(0)), 2);
  EXPECT_EQ(reinterpret_cast<intptr_t>(elements.Objects(7)), 9);
  // No row may be created while the box shows.
  EXPECT_FALSE(p.Panneau->SurRequeteCreation(TListCoord{0, 1}));
  p.Taper(u"durand");
  EXPECT_EQ(p.Visibles(), (std::vector<uint32_t>{7}));
  EXPECT_GT(p.L().GetHauteurLigne(1), 0);  // the creation row stays
}

TEST(RechercheListe, RowsOfHeightZeroAreNotSearchedAndShiftNoResult) {
  PanneauRecherche p;
  p.L().SetHauteurLigne(2, 0);  // Bernard never shows
  p.Ouvrir();
  p.Taper(u"durand");
  EXPECT_EQ(p.Visibles(), (std::vector<uint32_t>{7}));
  p.Effacer();
  p.Taper(u"bernard");
  EXPECT_TRUE(p.Visibles().empty());
}

TEST(RechercheListe, AnEmptyListDoesNotOpenTheBox) {
  PanneauRecherche p;
  p.L().SetDimensions(2, 1, false);
  p.Ouvrir();
  EXPECT_FALSE(p.Panneau->RechercheVisible());
}

TEST(RechercheListe, TheButtonsAreDisabledWhileTheBoxShowsAndComeBackAsTheyWere) {
  PanneauRecherche p;
  TKBAscenseurVListe& v = p.Panneau->AscenseurV();
  v.BoutonInterne(bCle).SetEnabled(false);
  v.BoutonInterne(bPlus).SetGroupIndex(1);
  v.BoutonInterne(bPlus).SetEnfonceSansEvenement(true);
  p.Panneau->SetAvecBouton(bFlecheHaut, true);
  p.Panneau->SetNombreNiveaux(2);
  ASSERT_NE(p.Panneau->BoutonNiveau(0), nullptr);
  bool creation = false;
  p.Panneau->SurRequeteCreationEvt = [&](TComponent&, const TListCoord&) { return creation = true; };
  p.Ouvrir();
  for (TypeBoutonInterne b : {bRecherche, bCle, bPlus, bFlecheHaut, bFlecheBas})
    EXPECT_FALSE(v.BoutonInterne(b).Enabled()) << int(b);
  EXPECT_FALSE(p.Panneau->BoutonNiveau(0)->Enabled());
  EXPECT_FALSE(p.Panneau->SurRequeteCreation(TListCoord{0, 1}));
  EXPECT_FALSE(creation);
  SimulerTouche(VK_ESCAPE);
  EXPECT_TRUE(v.BoutonInterne(bRecherche).Enabled());
  EXPECT_FALSE(v.BoutonInterne(bCle).Enabled());
  EXPECT_TRUE(v.BoutonInterne(bPlus).Enabled());
  EXPECT_TRUE(v.BoutonInterne(bPlus).EstEnfonce());
  EXPECT_TRUE(p.Panneau->BoutonNiveau(0)->Enabled());
  EXPECT_TRUE(p.Panneau->SurRequeteCreation(TListCoord{0, 1}));
  EXPECT_TRUE(creation);
}

TEST(RechercheListe, LeavingTheEmptyBoxClosesItUnlessTheGridTakesTheFocus) {
  PanneauRecherche p;
  p.Ouvrir();
  p.L().SetFocus();
  TraiterEvenements();
  EXPECT_TRUE(p.Panneau->RechercheVisible());
  // A press on the grid closes an empty box.
  const TRect r = p.L().CellRect(0, 3, false);
  SimulerClic(p.L(), TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  EXPECT_FALSE(p.Panneau->RechercheVisible());
  p.Ouvrir();
  ASSERT_TRUE(p.Panneau->RechercheVisible());
  p.Autre->SetFocus();
  TraiterEvenements();
  EXPECT_FALSE(p.Panneau->RechercheVisible());
  EXPECT_TRUE(p.Autre->Focused());  // the control the user went to keeps the focus
  // With a text the box stays.
  p.Ouvrir();
  p.Taper(u"ma");
  p.Autre->SetFocus();
  TraiterEvenements();
  EXPECT_TRUE(p.Panneau->RechercheVisible());
}

TEST(RechercheListe, TheResetButtonClosesTheBox) {
  PanneauRecherche p;
  p.Ouvrir();
  p.Taper(u"mart");
  TKBEdit& e = p.Edit();
  SimulerClic(e, TPoint{e.Width() - 8, e.Height() / 2});
  TraiterEvenements();
  EXPECT_FALSE(p.Panneau->RechercheVisible());
  EXPECT_EQ(p.Visibles().size(), 8u);
}

// A result chosen in the edit's list puts its row on top, selected alone;
// an item without row changes nothing.
TEST(RechercheListe, AChosenResultGoesOnTopSelectedAlone) {
  PanneauRecherche p;
  p.Panneau->SetBounds(0, 0, 600, 100);  // three rows in view
  p.Panneau->Reorganiser();
  p.Ouvrir();
  p.Taper(u"r");
  TKBListBox& liste = p.Edit().DropDown().ListBox();
  const auto choisir = [&](intptr_t ALigne) {
    liste.Items().Clear();
    liste.Items().AddObject(u"Richard Jules", reinterpret_cast<void*>(ALigne));
    p.Edit().DropDown().Montrer();
    TraiterEvenements();
    liste.SetItemIndex(0);
    SimulerTouche(VK_RETURN);
    TraiterEvenements();
  };
  choisir(6);
  EXPECT_EQ(p.L().TopRow(), 6);
  EXPECT_EQ(p.Selection(), (std::vector<uint32_t>{6}));
  EXPECT_EQ(p.L().Current(), (TListCoord{1, 6}));
  choisir(0);
  EXPECT_EQ(p.L().TopRow(), 6);
  EXPECT_EQ(p.Selection(), (std::vector<uint32_t>{6}));
}

TEST(RechercheListe, AChangeOfTheRowsClosesTheBoxAndShowsEveryRow) {
  PanneauRecherche p;
  p.Ouvrir();
  p.Taper(u"mart");
  ASSERT_EQ(p.Visibles().size(), 2u);
  p.Modele->SignalerChangement(0);
  EXPECT_FALSE(p.Panneau->RechercheVisible());
  EXPECT_EQ(p.Visibles().size(), 8u);
  EXPECT_TRUE(p.Edit().Text().empty());
  EXPECT_TRUE(p.L().MotsRecherche().empty());
  // Opened again, it starts from an empty text and hides nothing.
  p.Ouvrir();
  AvancerTemps(300);
  EXPECT_EQ(p.Visibles().size(), 8u);
}

// The box over the top right corner, ending at the vertical bar's right
// edge, as wide as its placeholder needs, and no wider than the panel.
TEST(RechercheListe, TheBoxSitsOverTheTopRightCornerAtTheWidthOfItsPlaceholder) {
  PanneauRecherche p;
  const auto verifier = [&](int32_t ALargeurPanneau) {
    p.Panneau->SetBounds(0, 0, ALargeurPanneau, 280);
    p.Panneau->Reorganiser();
    p.Ouvrir();
    ASSERT_TRUE(p.Panneau->RechercheVisible());
    const TRect r = p.Panneau->PanneauRecherche()->BoundsRect();
    const int32_t h = p.Edit().Height();
    const int32_t voulue = std::min(ALargeurPanneau - h, p.L().GetCanvasDessin().TextWidth(p.Edit().TexteAide()) +
                                                             2 * MargeBordure(p.Edit().BorderStyle()) + 3 * h);
    EXPECT_EQ(r.Right, p.Panneau->AscenseurV().BoundsRect().Right) << ALargeurPanneau;
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Height(), h + 2);
    EXPECT_EQ(r.Width(), std::min(voulue, r.Right)) << ALargeurPanneau;
    SimulerTouche(VK_ESCAPE);
  };
  verifier(600);
  verifier(200);
  verifier(600);  // wide again after a narrow opening
}

TEST(RechercheListe, AGroupedResultKeepsItsDescendantsAndOpeningExpandsEverything) {
  PanneauRecherche p;
  // Martin (1) groups Bernard (2) and Thomas (3); Thomas groups Petit (4).
  p.Modele->DefinirParent(2, 1);
  p.Modele->DefinirParent(3, 1);
  p.Modele->DefinirParent(4, 3);
  bool conserver = false;
  std::vector<uint32_t> lignes;
  p.Modele->DeployerTout(false, conserver, lignes);
  p.Ouvrir();
  ASSERT_TRUE(p.Panneau->RechercheVisible());
  TypeInfoCumul cumul;
  ASSERT_TRUE(p.Modele->GetInfoCumul(1, cumul));
  EXPECT_TRUE(cumul.FEstDeploye);
  p.Taper(u"léa");
  EXPECT_EQ(p.Visibles(), (std::vector<uint32_t>{1, 2, 3, 4}));
  p.Effacer();
  p.Taper(u"thomas");
  EXPECT_EQ(p.Visibles(), (std::vector<uint32_t>{3, 4}));
}

TEST(RechercheListe, ASortKeepsTheSameArticlesHidden) {
  PanneauRecherche p;
  p.Panneau->SetNombreTris(1);
  p.Panneau->SurTrierColonnes = [&](TKBCustomSkinListe& APanneau, const TKBCustomSkinListe::TypeTrisChanges&) {
    p.Modele->TrierSur({1, 2, 3, 4, 5, 6, 7, 8}, APanneau.GetCurseurTri(1).SensTri() < 0);
  };
  p.Ouvrir();
  p.Taper(u"ar");  // Martin, Bernard, Richard, Martineau
  ASSERT_EQ(p.Visibles(), (std::vector<uint32_t>{1, 2, 6, 8}));
  p.Panneau->AppliquerTri(p.Panneau->GetCurseurTri(1), 1, -1);
  EXPECT_EQ(p.Modele->ArticleDeLigne(1), 8u);
  EXPECT_EQ(p.Visibles(), (std::vector<uint32_t>{8, 6, 2, 1}));
  EXPECT_TRUE(p.Panneau->RechercheVisible());
  EXPECT_EQ(p.Edit().Text(), u"ar");
}

TEST(RechercheListe, WithoutADisplayTableASortBuildsTheLinesAgainKeepingTheText) {
  PanneauRecherche p;
  // A list whose owner gives each row's text itself, in its own order.
  p.Modele->SetAvecIndex(false);
  std::vector<String> noms(std::begin(kNomsRecherche), std::end(kNomsRecherche));
  p.Panneau->OnIndexationLigne = [&](TComponent&, int32_t, int32_t ARow, int32_t& AType, String& ATexte) {
    AType = TKerbelListe::idxRemplacerLigne;
    ATexte = noms[static_cast<size_t>(ARow)];
  };
  p.Panneau->SetNombreTris(1);
  p.Panneau->SurTrierColonnes = [&](TKBCustomSkinListe&, const TKBCustomSkinListe::TypeTrisChanges&) {
    std::reverse(noms.begin(), noms.end());
  };
  const auto lignesVisibles = [&] {
    std::vector<int32_t> lignes;
    for (int32_t r = 1; r < p.L().RowCount(); ++r)
      if (p.L().GetHauteurLigne(r) > 0) lignes.push_back(r);
    return lignes;
  };
  p.Ouvrir();
  p.Taper(u"rob");
  ASSERT_EQ(lignesVisibles(), (std::vector<int32_t>{5}));
  p.Panneau->AppliquerTri(p.Panneau->GetCurseurTri(1), 1, -1);
  EXPECT_TRUE(p.Panneau->RechercheVisible());
  EXPECT_EQ(p.Edit().Text(), u"rob");
  EXPECT_EQ(p.Edit().SelStart(), 3);
  AvancerTemps(300);
  EXPECT_EQ(lignesVisibles(), (std::vector<int32_t>{4}));  // Robert, now on row 4
}

TEST(RechercheListe, TheOpenSearchMatchesItsReference) {
  PanneauRecherche p;
  p.Panneau->AppliquerJeuCouleurs(JeuxCouleurs()[0]);
  p.L().SetLignesSelectionnees({1});
  p.Ouvrir();
  p.Taper(u"mar");
  // The grid takes the focus: the edit's blinking caret would make the
  // picture depend on time. A box holding a text stays open.
  p.L().SetFocus();
  TraiterEvenements();
  ASSERT_TRUE(p.Panneau->RechercheVisible());
  p.Panneau->Invalidate();
  TraiterEvenements();
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(*p.Panneau), "recherche-ouverte"));
}

// The search driven from the keyboard and the mouse, the focus moving
// between the box, the grid and another control: the same steps offscreen
// and on a real X server, where the focus moves on the server's time.
void ParcourirRecherche() {
  PanneauRecherche p;
  const bool x = SessionXvfb::EstSousXvfb();
  if (x) ASSERT_TRUE(AttendreFenetreActive(*p.Forme));
  const auto focus = [x](const TWinControl& AControle) { return x ? AttendreFocus(AControle) : AControle.Focused(); };
  p.L().SetLignesSelectionnees({4});
  p.Ouvrir();
  ASSERT_TRUE(p.Panneau->RechercheVisible());
  ASSERT_TRUE(focus(p.Edit()));
  p.Taper(u"rich");
  EXPECT_EQ(p.Visibles(), (std::vector<uint32_t>{6}));
  EXPECT_TRUE(p.Selection().empty());
  SimulerTouche(VK_ESCAPE);
  EXPECT_FALSE(p.Panneau->RechercheVisible());
  EXPECT_EQ(p.Selection(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(p.Visibles().size(), 8u);
  EXPECT_TRUE(focus(p.L()));
  // Left empty for another control, the box closes.
  p.Ouvrir();
  ASSERT_TRUE(focus(p.Edit()));
  SimulerClic(*p.Autre, TPoint{5, 5});
  EXPECT_TRUE(focus(*p.Autre));
  if (x) AttendreServeurX([&] { return !p.Panneau->RechercheVisible(); });
  EXPECT_FALSE(p.Panneau->RechercheVisible());
}

TEST(RechercheListe, TheSearchDrivenByKeysAndMouse) { ParcourirRecherche(); }

// Run by the next test, in a program of its own under Xvfb.
TEST(RechercheListeSousXvfb, TheSearchDrivenByKeysAndMouseOnARealScreen) {
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  ParcourirRecherche();
}

TEST(RechercheListe, TheSearchUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("RechercheListeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
