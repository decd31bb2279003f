// What the grid shows of its state besides the cells, driven as a user
// would: the marks on the left column of the rows holding selected cells,
// the drop-down list of its combo boxes, the panel's toast taken off.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/ControlesCellules.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"

namespace orv {
namespace {

// The panel's answer to the left-column marks, and its toast.
class PanneauMarques : public TPanneauListeEssai {
public:
  bool MarquesVides = false;
  std::vector<TListCoord> Marques;
  void SurSelectionRectPerso(const TListCoord& ACellule, TypeCellSelectKind, TypeSelectRectDrawing AEtape,
                             TRect& ARect) override {
    if (AEtape != srdLeftColFixedDraw) return;
    Marques.push_back(ACellule);
    if (MarquesVides) ARect = TRect{};
  }
  bool ToastMontre = false;
  bool FermerToast() override { return std::exchange(ToastMontre, false); }
};

// Four text columns of 80 pixels (the first fixed) over ten articles, cells
// selected one by one, shown beside an edit.
struct GrilleMarques {
  GrilleMarques() : Forme(std::make_unique<TForm>(nullptr)) {
    Panneau.SansAutoHauteursTitre = true;
    Forme->SetBounds(10, 10, 560, 360);
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetParent(Forme.get());
    Liste->SetDimensions(1, 11, false);
    Liste->SetBounds(0, 0, 420, 320);
    for (int32_t i = 0; i < 4; ++i) Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 80));
    Liste->SetFixedCols(1);
    Liste->SetOptions(Liste->Options().Inclure(goCellSelect));
    Modele = Creer<TInterfaceurListeEssai>(true, 10, &Panneau.Journal);
    Liste->SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Edition = new TEdit(Forme.get());
    Edition->SetParent(Forme.get());
    Edition->SetBounds(430, 10, 100, 24);
    Forme->Show();
    TraiterEvenements();
  }
  ~GrilleMarques() { Liste->Terminer(); }
  void Clic(int32_t ACol, int32_t ARow, TShiftState AShift = {}) {
    const TRect r = Liste->CellRect(ACol, ARow, false);
    SimulerClic(*Liste, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, mbLeft, AShift);
    TraiterEvenements();
    AvancerTemps(1000);
  }
  TColor Pixel(int32_t AX, int32_t AY) { return Liste->BitmapPeinture().Canvas().Pixels(AX, AY); }

  PanneauMarques Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  TEdit* Edition = nullptr;
};

TEST(MarquesSelectionListe, TheRowsOfSelectedCellsAreMarkedOnTheirLeftColumnUnlessThePanelSaysNo) {
  GrilleMarques g;
  TKerbelListe& l = *g.Liste;
  const TRect neutre = l.RectColonneGauche(4);
  const TColor fond = g.Pixel(neutre.Left + 10, (neutre.Top + neutre.Bottom) / 2);
  g.Clic(2, 5);
  g.Clic(3, 3, TShiftState{ssCtrl});
  g.Clic(1, 5, TShiftState{ssCtrl});
  ASSERT_EQ(l.SelectionCellules().Count(), 3);
  g.Panneau.Marques.clear();
  l.Repaint();
  TraiterEvenements();
  // Rows 3 then 5, once each, offered at the fixed column.
  EXPECT_EQ(g.Panneau.Marques, (std::vector<TListCoord>{{0, 3}, {0, 5}}));
  const TColor selection = l.CouleurSelection();
  for (const int32_t ligne : {3, 5}) {
    const TRect r = l.RectColonneGauche(ligne);
    const int32_t y = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(g.Pixel(r.Right - 1, y), selection) << ligne;
    EXPECT_EQ(g.Pixel(r.Right - 2, y), selection) << ligne;
    EXPECT_NE(g.Pixel(r.Right - 4, y), selection) << ligne;
    // The tint over the column's background (a pixel between its text and its right edge).
    EXPECT_NE(g.Pixel(r.Right - 4, y), g.Pixel(neutre.Right - 4, (neutre.Top + neutre.Bottom) / 2)) << ligne;
  }
  EXPECT_EQ(g.Pixel(neutre.Right - 1, (neutre.Top + neutre.Bottom) / 2) == selection, false);
  EXPECT_EQ(g.Pixel(neutre.Left + 10, (neutre.Top + neutre.Bottom) / 2), fond);

  // An empty answer stops the marks: the first row's is asked, none drawn.
  g.Panneau.Marques.clear();
  g.Panneau.MarquesVides = true;
  l.Repaint();
  TraiterEvenements();
  EXPECT_EQ(g.Panneau.Marques, (std::vector<TListCoord>{{0, 3}}));
  const TRect r3 = l.RectColonneGauche(3);
  EXPECT_NE(g.Pixel(r3.Right - 1, (r3.Top + r3.Bottom) / 2), selection);

  // Neither in the spreadsheet mode nor without selection.
  g.Panneau.MarquesVides = false;
  for (const bool tableur : {true, false}) {
    g.Panneau.Marques.clear();
    g.Panneau.Tableur = tableur;
    l.SetZiZOptions(tableur ? TZiZOptions{} : TZiZOptions{SansSelection});
    l.Repaint();
    TraiterEvenements();
    EXPECT_TRUE(g.Panneau.Marques.empty()) << tableur;
  }
  g.Panneau.Tableur = false;
}

TEST(MarquesSelectionListe, TheComboBoxesListIsSeenOpenAndTheWheelClosesIt) {
  GrilleMarques g;
  TKerbelListe& l = *g.Liste;
  EXPECT_FALSE(l.ListeDeroulanteVisible());
  TCellComboBox* combo = l.CreerComboBox(u"periode", u"", nullptr, dckInnerCells);
  combo->FItems->Add(u"Premier trimestre");
  combo->FItems->Add(u"Second trimestre");
  combo->FIndiceChoisi = 0;
  combo->SetBoundsRect(Rect(100, 40, 220, 60));
  combo->SetVisible(true);
  combo->DropDown();
  TraiterEvenements();
  EXPECT_TRUE(l.ListeDeroulanteVisible());
  // Its window is no child window that stops the hover feedback.
  EXPECT_FALSE(l.FenetreEnfant());
  SimulerMolette(l, -120, TPoint{300, 200});
  TraiterEvenements();
  EXPECT_FALSE(l.ListeDeroulanteVisible());
}

TEST(MarquesSelectionListe, TakingTheToastOffGivesTheGridTheFocusOnlyWhenOneWasShown) {
  GrilleMarques g;
  g.Edition->SetFocus();
  TraiterEvenements();
  g.Liste->MasquerToast();
  TraiterEvenements();
  EXPECT_TRUE(g.Edition->Focused());
  g.Panneau.ToastMontre = true;
  g.Liste->MasquerToast();
  TraiterEvenements();
  EXPECT_FALSE(g.Panneau.ToastMontre);
  EXPECT_TRUE(g.Liste->Focused());
}

}  // namespace
}  // namespace orv
