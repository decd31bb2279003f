// Edit chains and row creation through a fake column editor that answers
// validation keys: where a chain goes next, where it stops, hidden rows and
// spans, the creation order, the edited cell's mark and the wheel during an
// edit.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/forms/I_Saisies.h"

namespace orv {
namespace {

struct Reponse {
  TypeToucheDeValidation Touche;
  bool Continuer;
};

// What the fake editors of a grid share: the answers still to give (the
// last one repeats) and the cells edited, with the mark seen meanwhile.
struct Editeurs {
  std::deque<Reponse> Reponses;
  std::vector<TListCoord> Cellules;
  std::vector<bool> Marquees;
  TKerbelListe* Liste = nullptr;
  std::function<void()> PendantEdition;
};

// A column whose editor answers from the shared script.
class ColonneEditable : public TInfoColonneTexteEssai {
public:
  ColonneEditable(StringView ANom, Editeurs& AEditeurs, bool AEditable)
      : TInfoColonneTexteEssai(ANom, 60), FEditeurs(AEditeurs), FEditable(AEditable) {}
  bool EditableAvecProcedureEdition() override { return FEditable; }
  bool AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AResultat,
                                 bool& AContinuer) override {
    FEditeurs.Cellules.push_back(TListCoord{ACol, ARow});
    FEditeurs.Marquees.push_back(FEditeurs.Liste->EditionEnCours() &&
                                 FEditeurs.Liste->CelluleEditee() == TListCoord{ACol, ARow});
    if (FEditeurs.PendantEdition) FEditeurs.PendantEdition();
    const Reponse r = FEditeurs.Reponses.front();
    if (FEditeurs.Reponses.size() > 1) FEditeurs.Reponses.pop_front();
    AResultat = r.Touche;
    AContinuer = r.Continuer;
    return true;
  }

private:
  Editeurs& FEditeurs;
  bool FEditable;
};

// A panel that logs the edit events, with an optional next-cell answer and
// a bounded number of new rows.
class PanneauEdition : public TPanneauListeEssai {
public:
  bool SurContinuerEdition(const TListCoord&, TypeToucheDeValidation, TListCoord& AOffset) override {
    if (!Offset) return false;
    AOffset = *Offset;
    return true;
  }
  void SurTerminerEdition() override { Journal.push_back("SurTerminerEdition"); }
  bool SurTerminerCreation() override {
    Journal.push_back("SurTerminerCreation");
    return Creations < 0 || --Creations > 0;
  }
  std::optional<TListCoord> Offset;
  int32_t Creations = -1;  // -1: as a panel without handler
};

// A shown grid of five columns (the second not editable) and ALignes data rows.
struct GrilleEdition {
  explicit GrilleEdition(int32_t ALignes = 6) : Forme(std::make_unique<TForm>(nullptr)) {
    Panneau.SansAutoHauteursTitre = true;
    Forme->SetBounds(10, 10, 420, 260);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    E.Liste = Liste;
    const char16_t* noms[] = {u"A", u"B", u"C", u"D", u"E"};
    for (int i = 0; i < 5; ++i) {
      auto colonne = CreerColonne<ColonneEditable>(noms[i], E, i != 1);
      Colonnes.push_back(colonne.get());
      Liste->AjouterColonne(std::move(colonne));
    }
    Liste->SetFixedCols(0);
    Liste->SetDimensions(5, ALignes + 1, false);
    Liste->ReinitialiserVue();
    TZiZOptions options = Liste->ZiZOptions();
    Liste->SetZiZOptions(options.Inclure(AvecModification).Inclure(AvecCreation));
    Liste->SetBounds(0, 0, 400, 220);
    Modele = Creer<TInterfaceurListeEssai>(true, ALignes, nullptr);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Forme->Show();
    TraiterEvenements();
    Panneau.Journal.clear();
  }
  ~GrilleEdition() { Liste->Terminer(); }
  void Repondre(std::vector<Reponse> AReponses) { E.Reponses.assign(AReponses.begin(), AReponses.end()); }

  Editeurs E;
  PanneauEdition Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<ColonneEditable*> Colonnes;
};

using Cellules = std::vector<TListCoord>;

TEST(EditionListe, TheChainGoesWhereTheOffsetsLeadAndStopsAtTheEdgeOrOnZero) {
  struct Cas {
    const char* Nom;
    std::optional<TListCoord> Offset;  // nothing: the validation key decides
    std::vector<Reponse> Reponses;
    TListCoord Depart;
    Cellules Attendues;
  };
  const Cas cas[] = {
      {"(0, 0) ends after the first cell", TListCoord{0, 0}, {{tvRetour, true}}, {2, 2}, {{2, 2}}},
      // Column 1 is not editable: (1, 0) from column 0 goes to column 2; no wrap after the last one.
      {"(1, 0) walks the editable columns",
       TListCoord{1, 0},
       {{tvRetour, true}},
       {0, 3},
       {{0, 3}, {2, 3}, {3, 3}, {4, 3}}},
      {"(-1, 0) walks back", TListCoord{-1, 0}, {{tvRetour, true}}, {3, 1}, {{3, 1}, {2, 1}, {0, 1}}},
      {"(0, 2) every other row, then not past the last",
       TListCoord{0, 2},
       {{tvRetour, true}},
       {0, 2},
       {{0, 2}, {0, 4}, {0, 6}}},
      {"Enter goes down by default",
       std::nullopt,
       {{tvRetour, true}, {tvRetour, true}, {tvRetour, false}},
       {3, 4},
       {{3, 4}, {3, 5}, {3, 6}}},
      {"Tab goes right, Up goes up",
       std::nullopt,
       {{tvTabulationAvant, true}, {tvFlecheHaut, true}, {tvAucune, true}},
       {0, 3},
       {{0, 3}, {2, 3}, {2, 2}}},
  };
  for (const Cas& c : cas) {
    GrilleEdition g;
    g.Panneau.Offset = c.Offset;
    g.Repondre(c.Reponses);
    g.Liste->EditerCelluleSimple(c.Depart);
    EXPECT_EQ(g.E.Cellules, c.Attendues) << c.Nom;
    for (bool marquee : g.E.Marquees) EXPECT_TRUE(marquee) << c.Nom;
    EXPECT_FALSE(g.Liste->EditionEnCours()) << c.Nom;
    EXPECT_EQ(g.Liste->ActionSouris(), 0) << c.Nom;
    EXPECT_EQ(g.Panneau.Entrees("SurTerminerEdition").size(), 1u) << c.Nom;
    EXPECT_EQ(g.Panneau.Entrees("SurModification").size(), 1u) << c.Nom;
  }
}

TEST(EditionListe, RowsOfHeightZeroAreSkippedAndASpanIsLeftPastItsEnd) {
  GrilleEdition g;
  g.Panneau.Offset = TListCoord{0, 1};
  g.Repondre({{tvRetour, true}});
  g.Liste->SetHauteurLigne(3, 0);
  g.Liste->SetHauteurLigne(4, 0);
  g.Liste->EditerCelluleSimple(TListCoord{0, 2});
  EXPECT_EQ(g.E.Cellules, (Cellules{{0, 2}, {0, 5}, {0, 6}}));

  // The cell of row 2 in column 0 spans three columns: (1, 0) continues at column 3.
  GrilleEdition h;
  h.Liste->SetAvecFusionCellules(true);
  h.Colonnes[0]->ColSpans[2] = 3;
  h.Panneau.Offset = TListCoord{1, 0};
  h.Repondre({{tvRetour, true}, {tvRetour, false}});
  h.Liste->EditerCelluleSimple(TListCoord{0, 2});
  EXPECT_EQ(h.E.Cellules, (Cellules{{0, 2}, {3, 2}}));
  // A cell inside the span is edited from its first column.
  h.E.Cellules.clear();
  h.Liste->EditerCelluleSimple(TListCoord{2, 2});
  ASSERT_FALSE(h.E.Cellules.empty());
  EXPECT_EQ(h.E.Cellules.front(), (TListCoord{0, 2}));
}

TEST(EditionListe, ARefusedModificationEditsNothingAndRaisesNoEvent) {
  GrilleEdition g;
  g.Panneau.SurRequete = [](const TListCoord&) { return false; };
  g.Repondre({{tvRetour, true}});
  EXPECT_FALSE(g.Liste->EditerCelluleSimple(TListCoord{0, 2}));
  EXPECT_TRUE(g.E.Cellules.empty());
  EXPECT_TRUE(g.Panneau.Journal.size() == 1u && g.Panneau.Journal[0].starts_with("SurRequeteModification"));
}

TEST(EditionListe, TheChainAnswersWhetherTheLastEditEndedWithEnterAndSelectsTheRowsItVisits) {
  GrilleEdition g;
  g.Panneau.Offset = TListCoord{0, 1};
  g.Repondre({{tvRetour, true}, {tvTabulationAvant, false}});
  EXPECT_FALSE(g.Liste->EditerCelluleSimple(TListCoord{0, 1}));
  EXPECT_EQ(g.Liste->LignesSelection(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(g.Liste->Current(), (TListCoord{0, 2}));
  g.Repondre({{tvRetour, false}});
  EXPECT_TRUE(g.Liste->EditerCelluleSimple(TListCoord{0, 1}));
}

TEST(EditionListe, TheWheelScrollsNothingWhileACellIsEdited) {
  GrilleEdition g(40);
  g.Repondre({{tvRetour, false}});
  int32_t hautPendant = -1;
  g.E.PendantEdition = [&] {
    SimulerMolette(*g.Liste, -240, TPoint{50, 50});
    hautPendant = g.Liste->TopRow();
  };
  g.Liste->EditerCelluleSimple(TListCoord{0, 2});
  EXPECT_EQ(hautPendant, 1);
  SimulerMolette(*g.Liste, -240, TPoint{50, 50});
  EXPECT_GT(g.Liste->TopRow(), 1);
}

TEST(EditionListe, AnEmptyCreationOrderOnlyRaisesTheClickOnTheCreationRow) {
  GrilleEdition g;
  g.Liste->ViderColonnes();  // the order goes with the columns
  ASSERT_TRUE(g.Liste->OrdreEditionCreation().empty());
  int clics = 0;
  int32_t ligneAuClic = -1;
  g.Liste->OnClick = [&](TComponent&) {
    ++clics;
    ligneAuClic = g.Liste->Current().Y;
  };
  g.Liste->SetLignesSelectionnees({3});
  g.Liste->CreerParEdition(2);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(ligneAuClic, 0);
  EXPECT_EQ(g.Liste->ActionSouris(), 4);
  EXPECT_TRUE(g.Liste->LignesSelection().empty());
  EXPECT_TRUE(g.E.Cellules.empty());
}

TEST(EditionListe, CreationWalksTheOrderAndStartsNewRowsUntilAnEditStops) {
  GrilleEdition g;
  // Columns E (5) then C (3), then A (1); a number 0 ends the row.
  g.Liste->SetOrdreEditionCreation(5, 1);
  g.Liste->SetOrdreEditionCreation(3, 2);
  g.Liste->SetOrdreEditionCreation(1, 3);
  g.Liste->SetOrdreEditionCreation(0, 4);
  g.Liste->SetCurrent(2, 4);
  // Two rows complete (Enter leads to the next of the order), the third stops at its second column.
  g.Repondre({{tvRetour, true},
              {tvRetour, true},
              {tvRetour, true},
              {tvRetour, true},
              {tvRetour, true},
              {tvRetour, true},
              {tvRetour, true},
              {tvRetour, false}});
  g.Liste->CreerParEdition(0);
  EXPECT_EQ(g.E.Cellules, (Cellules{{4, 0}, {2, 0}, {0, 0}, {4, 0}, {2, 0}, {0, 0}, {4, 0}, {2, 0}}));
  EXPECT_EQ(g.Panneau.Entrees("SurTerminerCreation").size(), 2u);
  EXPECT_EQ(g.Panneau.Entrees("SurTerminerEdition").size(), 1u);
  EXPECT_EQ(g.Liste->Current(), (TListCoord{2, 4}));  // back where it started
  EXPECT_EQ(g.Liste->ActionSouris(), 0);

  // The panel's handler ends the creation after the first row.
  GrilleEdition h;
  h.Liste->SetOrdreEditionCreation(0, 2);
  h.Panneau.Creations = 1;
  h.Repondre({{tvRetour, true}});
  h.Liste->CreerParEdition(0);
  EXPECT_EQ(h.E.Cellules, (Cellules{{0, 0}}));
}

TEST(EditionListe, TheMarkFollowsTheCellWhenTheViewScrolls) {
  GrilleEdition g(40);
  g.Liste->MarquerEdition(TListCoord{0, 6});
  const TRect avant = g.Liste->RectEditionMarquee();
  ASSERT_GT(avant.Top, 0);
  g.Liste->SetTopRow(3);
  const TRect apres = g.Liste->RectEditionMarquee();
  EXPECT_LT(apres.Top, avant.Top);
  EXPECT_EQ(apres, g.Liste->RectZoneTexteCellule(0, 6, 0));
  g.Liste->EffacerEdition();
  EXPECT_FALSE(g.Liste->EditionEnCours());
  EXPECT_EQ(g.Liste->CelluleEditee(), (TListCoord{-1, -1}));
  EXPECT_EQ(g.Liste->RectEditionMarquee(), TRect{});
}

}  // namespace
}  // namespace orv
