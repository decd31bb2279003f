/*
 * Checks layout helpers that measure a container's content, stack aligned siblings, find the form
 * a dialog should belong to and scroll a control into view. The geometry tests build small trees
 * of controls owned by a local form, which frees them, and compare positions worked out by hand.
 * The modal tests post their checks before ShowModal, since that call returns only once the dialog
 * has a result. The main form is shared by the process, so the test that sets it clears it again.
 */
#include "ui/skin/MiseEnPageControles.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/forms/KBForm.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {
namespace {

// One child of a container measured by CalculerTailleContenu.
struct EnfantMesure {
  // Set before the bounds, so that the size given is the last one applied.
  TAlign Alignement;
  TRect Bornes;
  bool Visible = true;
  int Marge = -1;  // margins on each side, with AlignWithMargins; -1: none
};

struct CasTailleContenu {
  const char* Nom;
  std::vector<EnfantMesure> Enfants;
  TPoint Attendu;
};

// The children keep the sizes given: the container does not align them, so
// that what is measured is their own size, not the container's.
TPoint MesurerContenu(const std::vector<EnfantMesure>& AEnfants) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 400, 300);
  auto* conteneur = new TPanel(&forme);
  conteneur->SetParent(&forme);
  conteneur->SetBounds(0, 0, 300, 200);
  // Not enabled again: the container is destroyed with the form when the function returns.
  conteneur->DisableAlign();
  for (const EnfantMesure& e : AEnfants) {
    auto* enfant = new TPanel(&forme);
    enfant->SetParent(conteneur);
    enfant->SetAlign(e.Alignement);
    enfant->SetBoundsRect(e.Bornes);
    enfant->SetVisible(e.Visible);
    // Zero is a real margin and turns AlignWithMargins on; only a negative value leaves the child
    // without margins.
    if (e.Marge >= 0) {
      enfant->SetAlignWithMargins(true);
      enfant->Margins().SetBounds(e.Marge, e.Marge, e.Marge, e.Marge);
    }
  }
  return CalculerTailleContenu(conteneur, false);
}

TEST(CalculerTailleContenu, AddsTheSidesAroundTheClientChildAndKeepsTheMinimums) {
  // Top and bottom children add their heights, left and right ones their widths. First case: width
  // max(100, 80) = 100, height 20 + 50 = 70. A left child starts below the top one, 20 + 80 = 100.
  // For the minimum width the last top or bottom child wins over the widest, hence 60 and not 150.
  // A margin of 3 counts on both sides, 100 + 6 by 20 + 6. Free children count by right and bottom
  // edges: 50 and 70.
  const std::vector<CasTailleContenu> cas = {
      {"top 100x20 over client 80x50", {{alTop, Rect(0, 0, 100, 20)}, {alClient, Rect(0, 20, 80, 70)}}, {100, 70}},
      {"left, right and client side by side",
       {{alLeft, Rect(0, 0, 30, 40)}, {alRight, Rect(0, 0, 20, 10)}, {alClient, Rect(0, 0, 50, 60)}},
       {100, 60}},
      {"a left child under a top one: its height below the top",
       {{alTop, Rect(0, 0, 100, 20)}, {alLeft, Rect(0, 0, 30, 80)}},
       {100, 100}},
      {"the last top child sets the minimum width",
       {{alTop, Rect(0, 0, 150, 10)}, {alBottom, Rect(0, 0, 60, 15)}},
       {60, 25}},
      {"margins count", {{alTop, Rect(0, 0, 100, 20), true, 3}}, {106, 26}},
      {"hidden children do not count", {{alTop, Rect(0, 0, 100, 20)}, {alTop, Rect(0, 0, 500, 40), false}}, {100, 20}},
      {"free children by their farthest edges",
       {{alNone, Rect(10, 5, 50, 35)}, {alNone, Rect(0, 60, 20, 70)}, {alTop, Rect(0, 0, 30, 10)}},
       {50, 70}},
      {"no children", {}, {0, 0}},
  };
  for (const CasTailleContenu& c : cas) {
    const TPoint obtenu = MesurerContenu(c.Enfants);
    EXPECT_EQ(obtenu.X, c.Attendu.X) << c.Nom;
    EXPECT_EQ(obtenu.Y, c.Attendu.Y) << c.Nom;
  }
}

TEST(CalculerTailleContenu, RecursiveMeasuresTheChildrenThatHoldChildrenWithTheirPadding) {
  TForm forme(nullptr);
  auto* conteneur = new TPanel(&forme);
  conteneur->SetParent(&forme);
  conteneur->SetBounds(0, 0, 300, 200);
  // Otherwise the top band would be stretched to the container's width and the flat measure would
  // not be 10.
  conteneur->DisableAlign();
  auto* bande = new TPanel(&forme);
  bande->SetParent(conteneur);
  bande->SetAlign(alTop);
  bande->SetBounds(0, 0, 10, 10);
  bande->Padding().SetBounds(2, 2, 2, 2);
  auto* large = new TPanel(&forme);
  large->SetParent(bande);
  large->SetBounds(0, 0, 150, 40);
  const TPoint plat = CalculerTailleContenu(conteneur, false);
  EXPECT_EQ(plat.X, 10);
  EXPECT_EQ(plat.Y, 10);
  // Only the width comes from inside the band, 150 + 2 + 2 = 154. The height stays the band's own
  // 10, although its content is taller.
  const TPoint profond = CalculerTailleContenu(conteneur, true);
  EXPECT_EQ(profond.X, 154) << "the band's content and padding";
  EXPECT_EQ(profond.Y, 10);
  // Measuring the band itself takes its padding in both directions: 150 + 4 = 154 and 40 + 4 = 44.
  const TPoint avecMarges = TailleContenuAvecMarges(bande, false);
  EXPECT_EQ(avecMarges.X, 154);
  EXPECT_EQ(avecMarges.Y, 44);
}

// A container whose content starts under a caption band, as a group box.
class ConteneurAtypiqueEssai : public TCustomControl, public IClientRectAtypique {
public:
  using TCustomControl::TCustomControl;
  // For a control of 200 x 100 this gives (5, 15, 195, 95).
  TRect RectangleContenu() override { return Rect(5, 15, Width() - 5, Height() - 5); }
};

TEST(CalculerTailleContenu, FreeChildrenOfAnAtypicalContainerCountFromItsContent) {
  TForm forme(nullptr);
  auto* boite = new ConteneurAtypiqueEssai(&forme);
  boite->SetParent(&forme);
  boite->SetBounds(0, 0, 200, 100);
  auto* enfant = new TPanel(&forme);
  enfant->SetParent(boite);
  enfant->SetBounds(5, 15, 40, 30);
  // The child sits at the content's corner, so its farthest edges count as 40 and 30; measured
  // from the control's own corner they would be 45 and 45.
  const TPoint s = CalculerTailleContenu(boite, false);
  EXPECT_EQ(s.X, 40);
  EXPECT_EQ(s.Y, 30);
}

// Panels of the given heights or widths, aligned, in a 200 x 200 panel.
struct PileAlignee {
  // Panneaux keeps the order of creation, so a test can name a panel by index and then pass the
  // panels in another order.
  explicit PileAlignee(TAlign AAlign, std::vector<int> ATailles) {
    Parent = new TPanel(&Forme);
    Parent->SetParent(&Forme);
    Parent->SetBounds(0, 0, 200, 200);
    // No border and no bevel, so that stacking starts exactly at the padding and the expected
    // positions need no correction.
    Parent->SetBorderWidth(0);
    Parent->SetBevelOuter(bvNone);
    for (int taille : ATailles) {
      auto* p = new TPanel(&Forme);
      p->SetParent(Parent);
      p->SetAlign(AAlign);
      // Sets only the size along the stacking direction; alignment decides the other one.
      if (AAlign == alTop || AAlign == alBottom)
        p->SetHeight(taille);
      else
        p->SetWidth(taille);
      Panneaux.push_back(p);
    }
  }
  TForm Forme{nullptr};
  TPanel* Parent;
  std::vector<TPanel*> Panneaux;
};

TEST(OrdonnerControlesAlignes, StacksInTheOrderGivenFromThePaddingAndRenumbersTheTabOrder) {
  // Made in the order 10, 30, 20 and stacked as 20, 30, 10.
  PileAlignee pile(alTop, {10, 30, 20});
  pile.Parent->Padding().SetTop(4);
  TPanel* p10 = pile.Panneaux[0];
  TPanel* p30 = pile.Panneaux[1];
  TPanel* p20 = pile.Panneaux[2];
  // Returns the end of the stack: 4 of padding + 20 + 30 + 10 = 64. The null entry is skipped and
  // takes neither space nor a tab position.
  EXPECT_EQ(OrdonnerControlesAlignes({p20, nullptr, p30, p10}), 64);
  EXPECT_EQ(p20->Top(), 4);
  EXPECT_EQ(p30->Top(), 24);
  EXPECT_EQ(p10->Top(), 54);
  EXPECT_EQ(p20->TabOrder(), 0);
  EXPECT_EQ(p30->TabOrder(), 1);
  EXPECT_EQ(p10->TabOrder(), 2);
}

TEST(OrdonnerControlesAlignes, BottomRightAndMarginsCountFromTheFarEdge) {
  PileAlignee bas(alBottom, {20, 30});
  // The first panel of the list goes against the far edge, 200 - 20 = 180, and the next one before
  // it, 180 - 30 = 150. The result is the near edge of the last one placed.
  EXPECT_EQ(OrdonnerControlesAlignes({bas.Panneaux[0], bas.Panneaux[1]}), 150);
  EXPECT_EQ(bas.Panneaux[0]->Top(), 180);
  EXPECT_EQ(bas.Panneaux[1]->Top(), 150);

  PileAlignee gauche(alLeft, {10, 20});
  for (TPanel* p : gauche.Panneaux) p->SetAlignWithMargins(true);
  // The default margins of 3 apply to each panel: the first is at 3 and takes 3 + 10 + 3 = 16, the
  // second is at 16 + 3 = 19, and the stack ends at 19 + 20 + 3 = 42.
  EXPECT_EQ(OrdonnerControlesAlignes({gauche.Panneaux[0], gauche.Panneaux[1]}), 42);
  EXPECT_EQ(gauche.Panneaux[0]->Left(), 3);
  EXPECT_EQ(gauche.Panneaux[1]->Left(), 19);

  PileAlignee droite(alRight, {10, 20});
  droite.Parent->Padding().SetRight(5);
  // Counted from the right padding: 200 - 5 - 20 = 175, then 175 - 10 = 165.
  EXPECT_EQ(OrdonnerControlesAlignes({droite.Panneaux[1], droite.Panneaux[0]}), 165);
  EXPECT_EQ(droite.Panneaux[1]->Left(), 175);
  EXPECT_EQ(droite.Panneaux[0]->Left(), 165);
}

TEST(OrdonnerControlesAlignes, MixedOrUnalignedListsChangeNothing) {
  PileAlignee pile(alTop, {20, 30});
  auto* gauche = new TPanel(&pile.Forme);
  gauche->SetParent(pile.Parent);
  gauche->SetAlign(alLeft);
  const int hautAvant = pile.Panneaux[1]->Top(), ordreAvant = pile.Panneaux[1]->TabOrder();
  // One panel with another alignment cancels the whole call, even for the two that could be
  // stacked. The list reverses their order, so a partial move would show in the position or the
  // tab order.
  EXPECT_EQ(OrdonnerControlesAlignes({pile.Panneaux[1], gauche, pile.Panneaux[0]}), 0);
  EXPECT_EQ(pile.Panneaux[1]->Top(), hautAvant);
  EXPECT_EQ(pile.Panneaux[1]->TabOrder(), ordreAvant);

  PileAlignee client(alClient, {20});
  EXPECT_EQ(OrdonnerControlesAlignes({client.Panneaux[0]}), 0);
  EXPECT_EQ(OrdonnerControlesAlignes({}), 0);
  // A panel with an alignment but no parent has nothing to be stacked in.
  TPanel orphelin(nullptr);
  orphelin.SetAlign(alTop);
  EXPECT_EQ(OrdonnerControlesAlignes({&orphelin, nullptr}), 0);
}

TEST(FicheDuDessus, TheUpperModalDialogThenTheLowerThenTheMainForm) {
  TForm principale(nullptr);
  principale.SetBounds(10, 10, 300, 200);
  Application()->SetMainForm(&principale);
  principale.Show();
  TraiterEvenements();
  // One plain form and one of the console's, so that both ways of asking
  // whether a form is modal are taken.
  TForm inferieure(nullptr);
  TKBCustomForm superieure(nullptr);
  TCustomForm *dessus = nullptr, *sansSuperieure = nullptr, *sansLesDeux = nullptr;
  TCustomForm *dessusInferieure = nullptr, *apres = nullptr;
  TComponent* proprietaire = nullptr;
  // Posted first because ShowModal holds the caller. This step runs in the lower dialog's loop and
  // opens the upper one, whose loop runs the inner step. Setting mrOk ends the upper dialog, the
  // outer step goes on with the lower one on top, then ends it too. The argument of FicheDuDessus
  // is a form to leave out. Results are kept in locals and checked once both dialogs are closed.
  BoucleEssais().Poster([&] {
    BoucleEssais().Poster([&] {
      dessus = FicheDuDessus(nullptr);
      sansSuperieure = FicheDuDessus(&superieure);
      proprietaire = FicheDuDessusOuApplication();
      superieure.SetModalResult(mrOk);
    });
    superieure.ShowModal();
    dessusInferieure = FicheDuDessus(nullptr);
    sansLesDeux = FicheDuDessus(&inferieure);
    inferieure.SetModalResult(mrOk);
  });
  inferieure.ShowModal();
  apres = FicheDuDessus(nullptr);
  EXPECT_EQ(dessus, &superieure);
  EXPECT_EQ(sansSuperieure, &inferieure);
  EXPECT_EQ(proprietaire, &superieure);
  EXPECT_EQ(dessusInferieure, &inferieure);
  EXPECT_EQ(sansLesDeux, &principale);
  EXPECT_EQ(apres, &principale);
  // The main form is a local about to be destroyed, and the next test requires that none be set.
  Application()->SetMainForm(nullptr);
}

TEST(FicheDuDessus, WithoutAMainFormTheActiveModalFormElseTheApplication) {
  ASSERT_EQ(Application()->MainForm(), nullptr);
  EXPECT_EQ(FicheDuDessus(nullptr), nullptr);
  EXPECT_EQ(FicheDuDessusOuApplication(), &ComposantApplication());
  TForm dialogue(nullptr);
  TCustomForm *pendant = nullptr, *exclue = nullptr;
  BoucleEssais().Poster([&] {
    pendant = FicheDuDessus(nullptr);
    exclue = FicheDuDessus(&dialogue);
    dialogue.SetModalResult(mrOk);
  });
  dialogue.ShowModal();
  EXPECT_EQ(pendant, &dialogue);
  // The only modal form is left out and there is no main form, so nothing remains.
  EXPECT_EQ(exclue, nullptr);
  TForm visible(nullptr);
  visible.Show();
  EXPECT_EQ(FicheDuDessus(nullptr), nullptr) << "a modeless form owns no dialog";
}

TEST(RendreVisibleDansParents, EachScrollingParentBringsTheNextOneIn) {
  TForm forme(nullptr);
  forme.SetBounds(0, 0, 300, 300);
  auto* exterieure = new TScrollBox(&forme);
  exterieure->SetParent(&forme);
  exterieure->SetBounds(0, 0, 120, 120);
  exterieure->SetAutoScroll(true);
  auto* interieure = new TScrollBox(&forme);
  interieure->SetParent(exterieure);
  interieure->SetBounds(0, 400, 100, 100);
  interieure->SetAutoScroll(true);
  auto* panneau = new TPanel(&forme);
  panneau->SetParent(interieure);
  panneau->SetBounds(0, 300, 20, 20);
  forme.Show();
  TraiterEvenements();
  ASSERT_EQ(exterieure->VertScrollBar().Position(), 0);
  ASSERT_EQ(interieure->VertScrollBar().Position(), 0);
  // Both positions start at 0, so the values above 0 come from this call. The panel ends at 320 in
  // an inner box at most 100 high, which must scroll by at least 220; that box itself starts at
  // 400 in an outer one of 120, which must scroll as well.
  RendreVisibleDansParents(panneau);
  EXPECT_GT(interieure->VertScrollBar().Position(), 0);
  EXPECT_GT(exterieure->VertScrollBar().Position(), 0);
  const TPoint ecran = panneau->ClientToScreen(TPoint{0, 0});
  const TPoint coin = exterieure->ClientToScreen(TPoint{0, 0});
  // Compared in screen coordinates, which take both scroll positions into account; 20 is the
  // panel's height.
  EXPECT_GE(ecran.Y, coin.Y);
  EXPECT_LE(ecran.Y + 20, coin.Y + exterieure->ClientHeight());
}

}  // namespace
}  // namespace orv
