/*
 * Tests a list panel whose column widths are kept in tenths of a millimetre and shown in pixels,
 * on the scale of a printed zone that takes a fraction of the panel's width. Each case builds a
 * PanneauColonnes, which shows the panel in a window and counts its notifications in a
 * GestionnaireEssai. The tests then change the zone, the panel's width, the scrolling or a column
 * edge, and compare pixels, stored widths and the separator's position. After a resize, a drag or
 * a scroll they pump events before reading results.
 */
#include "printing/fenetres/KBSkinListeParametrable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lists/grid/InfoColonne.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBSkinPanel.h"

namespace orv {
namespace {

// Records what the panel tells its column manager. Moves are kept in order of arrival as (from,
// to) pairs; a sort's arguments are dropped, so Tris only tells that the call came through.
class GestionnaireEssai : public TObjetInterfacable, public IGestionnaireColonnes {
  ORV_CLASSE(GestionnaireEssai, TObjetInterfacable, IGestionnaireColonnes)
public:
  GestionnaireEssai() : TObjetInterfacable(true) {}
  void InfosColonneChangees() override { ++Changements; }
  void ColonneDeplacee(int32_t ADe, int32_t AVers) override { Deplacements.emplace_back(ADe, AVers); }
  void TrierColonnes(const TKBCustomSkinListe::TypeTrisChanges&) override { ++Tris; }
  int Changements = 0;
  int Tris = 0;
  std::vector<std::pair<int32_t, int32_t>> Deplacements;
};

// A panel 500 pixels wide (the printed zone 400 of them) in a shown window, whose owner defines
// columns of the given widths in tenths of a millimetre over a zone of AZoneMM millimetres.
struct PanneauColonnes {
  // The manager and the column handler are set before the panel has a parent and before the window
  // is shown, so both are in place when the columns are asked for.
  PanneauColonnes(double AZoneMM, std::vector<int32_t> ALargeursMM10) {
    Forme.SetBounds(0, 0, 520, 260);
    Panneau = &Creer<TKBSkinListeParametrable>(Forme);
    Panneau->SetBounds(0, 0, 500, 200);
    Panneau->SetGestionnaireColonnes(Ref<IGestionnaireColonnes>(Gestionnaire.get()));
    // The widths are captured by copy because the handler outlives the constructor's parameter. It
    // also keeps the fixture's address, so a PanneauColonnes must not be copied or moved.
    Panneau->SurDefinirColonne = [this, ALargeursMM10](TComponent&) {
      TKerbelListe& grille = Panneau->Grille().Liste();
      for (size_t i = 0; i < ALargeursMM10.size(); ++i) {
        const String nom = u"Colonne " + IntToStr(int64_t(i) + 1);
        const int32_t numero = grille.AjouterColonne(CreerColonne<TInfoColonne>(nom, 80));
        TAbstractInfoColonne* colonne = grille.GetInfoColonne(numero);
        colonne->TitreCourt = nom;
        colonne->TitreLong = nom;
        colonne->LargeurMM = ALargeursMM10[i];
      }
    };
    Panneau->SetParent(&Forme);
    Panneau->SetLargeurZoneMM(AZoneMM);
    Forme.Show();
    TraiterEvenements();
  }
  // Hides the window while the members are still alive: they are destroyed after this body,
  // Gestionnaire before Forme.
  ~PanneauColonnes() { Forme.Hide(); }

  int32_t Pixels(int32_t ACol) const { return Panneau->Grille().Liste().GetLargeurColonneAffichee(ACol); }
  int32_t MM10(int32_t ACol) const { return Panneau->Grille().Liste().GetInfoColonneAffichee(ACol)->LargeurMM; }

  TForm Forme{nullptr};
  Ref<GestionnaireEssai> Gestionnaire = Creer<GestionnaireEssai>();
  TKBSkinListeParametrable* Panneau = nullptr;
};

TEST(TKBSkinListeParametrable, TheZoneRatioTakesOnlyAFractionOfTheWidth) {
  struct Cas {
    double Valeur;
    bool Prise;
  };
  const Cas cas[] = {{0, false}, {1.5, false}, {-0.5, false}, {1, true}, {0.5, true}};
  for (const Cas& c : cas) {
    PanneauColonnes p(200, {500});
    // Setting up the panel may already have notified the manager, so only the difference from here
    // on is checked. An accepted ratio notifies once; a refused one keeps 0.8, thus 400 pixels,
    // and adds nothing.
    const int avant = p.Gestionnaire->Changements;
    p.Panneau->SetRapportPositionHorsZone(c.Valeur);
    EXPECT_EQ(p.Panneau->RapportPositionHorsZone(), c.Prise ? c.Valeur : 0.8) << c.Valeur;
    EXPECT_EQ(p.Panneau->LargeurZonePixels(), c.Prise ? int(c.Valeur * 500) : 400) << c.Valeur;
    EXPECT_EQ(p.Gestionnaire->Changements, avant + (c.Prise ? 1 : 0)) << c.Valeur;
  }
}

TEST(TKBSkinListeParametrable, WidthsKeepTheirMillimetresWhenThePanelIsResized) {
  PanneauColonnes p(200, {500, 300});
  EXPECT_EQ(p.Panneau->LargeurZonePixels(), 400);
  // 50 mm of 200 on 400 pixels: 100 pixels.
  EXPECT_EQ(p.Pixels(0), 100);
  EXPECT_EQ(p.Pixels(1), 60);
  p.Panneau->SetWidth(1000);
  // The ratio holds, so the zone becomes 0.8 × 1000 = 800 pixels and 30 mm of 200 becomes 120. The
  // millimetres are the reference: recomputing them from pixels would let rounding errors build up
  // over several resizes.
  TraiterEvenements();
  EXPECT_EQ(p.Panneau->LargeurZonePixels(), 800);
  EXPECT_EQ(p.Pixels(0), 200);
  EXPECT_EQ(p.Pixels(1), 120);
  EXPECT_EQ(p.MM10(0), 500);
  EXPECT_EQ(p.MM10(1), 300);
}

TEST(TKBSkinListeParametrable, AZoneOfNoWidthConvertsNothing) {
  PanneauColonnes p(0, {500});
  // With 0 mm there is no scale to divide by: the column keeps the 80 pixels it was created with,
  // and both conversions give 0.
  EXPECT_EQ(p.Pixels(0), 80);
  EXPECT_EQ(p.Panneau->PixelsEnMillimetres(100), 0);
  EXPECT_EQ(p.Panneau->MillimetresEnPixels(50), 0);
  EXPECT_FALSE(p.Panneau->PanelSeparation().Visible());
  EXPECT_EQ(p.Panneau->LibelleZone(), u" Zone imprimée : 0 mm ");
  p.Panneau->SetLargeurZoneMM(200);
  EXPECT_EQ(p.Pixels(0), 100);
  EXPECT_EQ(p.Panneau->LibelleZone(), u" Zone imprimée : 200 mm ");
}

TEST(TKBSkinListeParametrable, TheBarSitsWhereThePrintedZoneEnds) {
  PanneauColonnes p(200, {1200, 800});
  const TKerbelListe& grille = p.Panneau->Grille().Liste();
  const int32_t trait = grille.ListLineWidth();
  // The columns fill the zone: the bar follows the last one.
  EXPECT_TRUE(p.Panneau->PanelSeparation().Visible());
  EXPECT_EQ(p.Panneau->SeparateurDansGrille(), 240 + trait + 160 + trait);
  bool surSeparateur = false;
  // Asks where the bar would go if column 0 took the given width. At 240, its present width, the
  // answer is the separator itself and the flag comes back true. At 250 the columns total 205 mm,
  // and the flag must be written back to false.
  EXPECT_EQ(p.Panneau->PositionRetourTaille(0, 240, surSeparateur), p.Panneau->SeparateurDansGrille());
  EXPECT_TRUE(surSeparateur);
  // 5 mm more: the red bar where the columns would end, past the zone.
  EXPECT_EQ(p.Panneau->PositionRetourTaille(0, 250, surSeparateur), 160 + trait + 250);
  EXPECT_FALSE(surSeparateur);

  // Columns wider than the zone: the bar inside the last one, at the zone's millimetres.
  PanneauColonnes q(100, {600, 300, 400});
  // 400 pixels for 100 mm: 240, 120 and 160 pixels; the zone ends 10 mm into the third.
  const int32_t traitQ = q.Panneau->Grille().Liste().ListLineWidth();
  // The walk counts the third column's line, then steps back 30 mm (120 pixels).
  EXPECT_EQ(q.Panneau->SeparateurDansGrille(), 240 + traitQ + 120 + traitQ + 160 + traitQ - 120);
}

TEST(TKBSkinListeParametrable, DraggingAColumnEdgeKeepsItsNewWidthInMillimetres) {
  PanneauColonnes p(200, {500, 300});
  TKerbelListe& grille = p.Panneau->Grille().Liste();
  const TRect titre = grille.CellRect(0, 0, false);
  const TPoint bord{titre.Right, titre.Top + 3};
  SimulerSouris(grille, ActionSouris::Appui, mbLeft, bord);
  // Stops here unless the press on the right border caught the edge; otherwise the move would
  // resize nothing.
  ASSERT_EQ(grille.EtatSouris(), 2);
  const TPoint fin{titre.Left + 140, bord.Y};
  SimulerSouris(grille, ActionSouris::Deplacement, mbLeft, fin);
  SimulerSouris(grille, ActionSouris::Relache, mbLeft, fin);
  TraiterEvenements();
  ASSERT_EQ(p.Pixels(0), 140);
  // 140 pixels of 400 for 200 mm: 70 mm.
  EXPECT_EQ(p.MM10(0), 700);
  EXPECT_EQ(p.MM10(1), 300);
  EXPECT_GE(p.Gestionnaire->Changements, 1);
}

TEST(TKBSkinListeParametrable, ScrollingMovesTheBarWithTheColumns) {
  PanneauColonnes p(100, {600, 300, 400});
  TKerbelListe& grille = p.Panneau->Grille().Liste();
  const int32_t avant = p.Panneau->SeparateurDansGrille();
  p.Panneau->Grille().SetLeftCol(1);
  TraiterEvenements();
  ASSERT_EQ(grille.LeftCol(), 1);
  // The first column (60 mm of 100, so 240 pixels) and its line have gone out of view on the left,
  // hence the negative offset. The separator is placed in the visible grid and shifts by the same
  // amount.
  EXPECT_EQ(p.Panneau->DecalageDefilement(), -(240 + grille.ListLineWidth()));
  EXPECT_EQ(p.Panneau->SeparateurDansGrille(), avant + p.Panneau->DecalageDefilement());
  // The drag cursor below the titles, the default one on them.
  const TRect titre = grille.CellRect(1, 0, false);
  SimulerSouris(grille, ActionSouris::Deplacement, mbLeft, TPoint{titre.Left + 10, titre.Bottom + 6});
  EXPECT_EQ(grille.Cursor(), crDrag);
  SimulerSouris(grille, ActionSouris::Deplacement, mbLeft, TPoint{titre.Left + 10, titre.Top + 4});
  EXPECT_EQ(grille.Cursor(), crDefault);
}

TEST(TKBSkinListeParametrable, OwnerEventsComeBeforeTheColumnManager) {
  PanneauColonnes p(200, {500, 300});
  TKBSkinListe& liste = p.Panneau->Grille();
  // The handlers are called directly, without a mouse, to test only how the panel passes them on.
  // No owner event is set yet, so both reach the manager.
  liste.OnColumnMoved(liste, 0, 1);
  liste.SurTrierColonnes(liste, {});
  EXPECT_EQ(p.Gestionnaire->Deplacements, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
  EXPECT_EQ(p.Gestionnaire->Tris, 1);

  std::vector<std::pair<int32_t, int32_t>> vus;
  int informations = 0;
  p.Panneau->SurColonneDeplacee = [&vus](TComponent&, int32_t ADe, int32_t AVers) { vus.emplace_back(ADe, AVers); };
  p.Panneau->ActualiserPointeurInfosColonne = [&informations](TComponent&) { ++informations; };
  const int changements = p.Gestionnaire->Changements;
  // The owner's event now takes the move alone: the manager keeps its one earlier pair and its
  // count of changes.
  liste.OnColumnMoved(liste, 1, 0);
  EXPECT_EQ(vus, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));
  EXPECT_EQ(informations, 1);
  EXPECT_EQ(p.Gestionnaire->Deplacements.size(), 1u);
  EXPECT_EQ(p.Gestionnaire->Changements, changements);
}

TEST(TKBSkinListeParametrable, TheWidthInMillimetresIsTheCellsHint) {
  PanneauColonnes p(200, {455});
  TKBSkinListe& liste = p.Panneau->Grille();
  int32_t largeur = 0;
  // 45.5 mm is shown as a whole 46. Row 0 is the title row and gives no hint.
  EXPECT_EQ(liste.SurAccederHintEvt(liste, 0, 1, u"", largeur), u"46 mm");
  EXPECT_EQ(liste.SurAccederHintEvt(liste, 0, 0, u"", largeur), u"");
}

// Draws 130 mm of columns over a zone of AZoneMM. The picture is returned by ownership, as the
// window is gone when the function ends.
std::unique_ptr<TBitmap> CaptureColonnes(double AZoneMM) {
  PanneauColonnes p(AZoneMM, {600, 300, 400});
  p.Panneau->Grille().Liste().Repaint();
  TraiterEvenements();
  return CaptureControle(*p.Panneau);
}

TEST(TKBSkinListeParametrableReference, AColumnPastThePrintedZone) {
  // Other fonts would change the picture whatever the panel does, so they are checked before any
  // comparison.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  // A band that says another width is seen (checked first: a rewrite of the references ends with
  // the right picture).
  EXPECT_FALSE(ComparerAvecReference(*CaptureColonnes(101), "colonnes-hors-zone"));
  EXPECT_TRUE(ComparerAvecReference(*CaptureColonnes(100), "colonnes-hors-zone"));
}

}  // namespace
}  // namespace orv
