// The transfer panel between two lists: which buttons the owner's answers
// leave enabled, the order in which the destination's rows are reported
// moving, the storing of items, double clicks and a drag inside the
// destination.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "lists/colonnes/KBSkinTransfert.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/RessourcesDessinEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/DragObject.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// A shown form holding the panel, one text column in each list; the origin
// holds 3, 1, 2 and the destination 10, 11, 12, 13.
struct Transfert {
  // P is created with the form as its owner, so nothing here deletes it. The panel is filled and
  // refreshed before the form is shown, and pending messages are handled before a test begins.
  Transfert() : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(10, 10, 520, 320);
    P = new TKBSkinTransfert(Forme.get());
    P->SetParent(Forme.get());
    P->SetBounds(0, 0, 480, 280);
    for (bool destination : {false, true}) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(destination ? u"D" : u"O", 100);
      colonne->TitreLong = destination ? u"Affichées" : u"Cachées";
      P->AjouterColonne(destination, std::move(colonne));
    }
    // The origin sorts what it is given, so elements 1, 2, 3 end up on rows 1, 2, 3; row 0 is the
    // title. The destination keeps the order of the calls, so 12 is on row 3.
    for (uint32_t e : {3u, 1u, 2u}) P->AjouterOrigine(e);
    for (uint32_t e : {10u, 11u, 12u, 13u}) P->AjouterDestination(e);
    P->Actualiser();
    Forme->Show();
    TraiterEvenements();
  }
  ~Transfert() {
    // A test that stops halfway through a drag leaves a current drag object; Escape is sent while
    // the lists still exist, before the form goes.
    if (DragObjetCourant()) SimulerTouche(VK_ESCAPE);
    Forme.reset();
  }
  TKerbelListe& O() { return P->SkinListeOrigine().Liste(); }
  TKerbelListe& D() { return P->SkinListeDestination().Liste(); }
  static TPoint Centre(TKerbelListe& AListe, int32_t ARow) {
    const TRect r = AListe.CellRect(0, ARow, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  std::vector<uint32_t> Selection(TKerbelListe& AListe) {
    const auto e = AListe.Selection().Elements();
    return {e.begin(), e.end()};
  }

  // Declared before Forme, so it is built first and destroyed after the form and its controls.
  TRessourcesDessinEssai Ressources;
  std::unique_ptr<TForm> Forme;
  TKBSkinTransfert* P = nullptr;
};

TEST(Transfert, RefusedItemsKeepTheButtonsDisabled) {
  Transfert t;
  EXPECT_EQ(t.P->Width(), 480);
  EXPECT_FALSE(t.P->BoutonSelectionVersDestination().Enabled());
  EXPECT_TRUE(t.P->BoutonToutVersDestination().Enabled());
  t.O().SelectionnerLigne(1);
  t.P->MettreAJourBoutons();
  EXPECT_TRUE(t.P->BoutonSelectionVersDestination().Enabled());

  std::vector<TypeRequete> demandes;
  // The answer is no for every element in both directions, so even the buttons that move
  // everything go off although both lists hold items.
  t.P->SurRequetePassage = [&](TComponent&, uint32_t, TypeRequete ARequete) {
    demandes.push_back(ARequete);
    return false;
  };
  t.P->MettreAJourBoutons();
  EXPECT_FALSE(t.P->BoutonSelectionVersDestination().Enabled());
  EXPECT_FALSE(t.P->BoutonToutVersDestination().Enabled());
  EXPECT_FALSE(t.P->BoutonToutVersOrigine().Enabled());
  // A refused transfer moves nothing, and the refused row stays selected.
  t.P->SelectionVersDestination();
  EXPECT_EQ(t.P->GetOrigine(), (TypeEnsemble<uint32_t>{1, 2, 3}));
  EXPECT_EQ(t.Selection(t.O()), (std::vector<uint32_t>{1}));
}

TEST(Transfert, RowsMovedDownAreReportedLowestFirstAndUpHighestFirst) {
  Transfert t;
  std::vector<std::pair<uint32_t, uint32_t>> deplacements;
  // The handler only records the pairs and leaves the destination as 10, 11, 12, 13. The second
  // case therefore still expects 11 with 10, even though the selected rows did shift in the first.
  t.P->SetOnMoveItem([&](TComponent&, uint32_t AInf, uint32_t ASup) { deplacements.emplace_back(AInf, ASup); });
  struct Cas {
    int32_t Delta;
    std::vector<std::pair<uint32_t, uint32_t>> Attendus;
    std::vector<uint32_t> Selection;
  };
  // Moving rows 1 to 3 down starts at the bottom: 12 goes with 13, then 11 with 12, then 10 with
  // 11, and rows 2 to 4 become selected. Moving up starts at the top, 11 with 10.
  for (const Cas& c :
       {Cas{1, {{12, 13}, {11, 12}, {10, 11}}, {2, 3, 4}}, Cas{-1, {{11, 10}, {12, 11}, {13, 12}}, {1, 2, 3}}}) {
    deplacements.clear();
    t.D().DeselectionnerTout();
    for (uint32_t l : c.Delta > 0 ? std::vector<uint32_t>{1, 2, 3} : std::vector<uint32_t>{2, 3, 4})
      t.D().SelectionnerLigne(l);
    t.P->DeplacerSelection(c.Delta);
    EXPECT_EQ(deplacements, c.Attendus) << c.Delta;
    EXPECT_EQ(t.Selection(t.D()), c.Selection);
  }
  // A target outside the list (the rows 1 to 3 are selected): nothing.
  deplacements.clear();
  // Row 1 would land on the title row, and the whole move is dropped, rows 2 and 3 included.
  t.P->DeplacerSelection(-1);
  EXPECT_TRUE(deplacements.empty());
}

TEST(Transfert, ItemsAreStoredAsTheOperationSays) {
  Transfert t;
  // Called with these flags, Ajouter answers false for an element the destination already holds,
  // while AjouterDestination appends without such a check: 20 is stored once, 21 twice.
  EXPECT_TRUE(t.P->Ajouter(20, true, true));
  EXPECT_FALSE(t.P->Ajouter(20, true, true));
  t.P->AjouterDestination(21);
  t.P->AjouterDestination(21);
  EXPECT_EQ(t.P->GetDestination(), (std::vector<uint32_t>{10, 11, 12, 13, 20, 21, 21}));
  EXPECT_FALSE(t.P->AjouterOrigine(2));
  // Items passed back in any order show ascending in the origin.
  t.D().SelectionnerLigne(4);
  // Rows 4 and 1 hold 13 and 10. Back in the origin they sort after 3, on rows 4 and 5, and are
  // selected there; five items and the title make six rows.
  t.D().SelectionnerLigne(1);
  t.P->SelectionVersOrigine();
  EXPECT_EQ(t.P->GetOrigine(), (TypeEnsemble<uint32_t>{1, 2, 3, 10, 13}));
  EXPECT_EQ(t.Selection(t.O()), (std::vector<uint32_t>{4, 5}));
  EXPECT_EQ(t.O().RowCount(), 6);
  // Removing an item keeps the selection on the items after it.
  t.P->Enlever(2);
  EXPECT_EQ(t.P->GetOrigine(), (TypeEnsemble<uint32_t>{1, 3, 10, 13}));
  EXPECT_EQ(t.Selection(t.O()), (std::vector<uint32_t>{3, 4}));
}

TEST(Transfert, NoneStaysDisabledWhileTheDestinationSearchShows) {
  Transfert t;
  EXPECT_TRUE(t.P->BoutonToutVersOrigine().Enabled());
  t.P->SkinListeDestination().OuvrirRecherche();
  ASSERT_TRUE(t.P->SkinListeDestination().RechercheVisible());
  t.P->MettreAJourBoutons();
  EXPECT_FALSE(t.P->BoutonToutVersOrigine().Enabled());
  // The method itself does nothing while the search shows, not just its button: the four items
  // remain.
  t.P->ToutVersOrigine();
  EXPECT_EQ(t.P->GetDestination().size(), 4u);
  t.P->SkinListeDestination().FermerRecherche(false);
  t.P->ToutSelectionnerSurToutTransferer = true;
  // Only 11 is refused, so 10, 12 and 13 leave and 11 moves up to row 1, where it is selected.
  t.P->SurRequetePassage = [](TComponent&, uint32_t AElement, TypeRequete) { return AElement != 11; };
  t.P->ToutVersOrigine();
  EXPECT_EQ(t.P->GetDestination(), (std::vector<uint32_t>{11}));
  EXPECT_EQ(t.Selection(t.D()), (std::vector<uint32_t>{1}));
}

TEST(Transfert, ADoubleClickOnAnOriginRowMovesIt) {
  Transfert t;
  AvancerTemps(0);
  SimulerClic(t.O(), Transfert::Centre(t.O(), 2));
  // No time is added between the two clicks, so they are taken as a double click.
  SimulerClic(t.O(), Transfert::Centre(t.O(), 2));
  TraiterEvenements();
  EXPECT_EQ(t.P->GetOrigine(), (TypeEnsemble<uint32_t>{1, 3}));
  EXPECT_EQ(t.P->GetDestination(), (std::vector<uint32_t>{10, 11, 12, 13, 2}));
  EXPECT_TRUE(t.Selection(t.O()).empty());
}

TEST(Transfert, DraggingADestinationRowUpReordersIt) {
  Transfert t;
  t.P->SetSurInfoDragDestination([](TComponent&, int32_t, int32_t ARow) { return IntToStr(ARow); });
  // The panel reports the pair and this handler does the reordering. Positions count from 0 and
  // are looked up in the current list at each call, since an earlier call may have changed them;
  // in the starting order 13 is at 3 and 11 at 1.
  t.P->SetOnMoveItem([&](TComponent&, uint32_t AInf, uint32_t ASup) {
    const std::vector<uint32_t> d = t.P->GetDestination();
    const auto de = std::find(d.begin(), d.end(), AInf) - d.begin();
    const auto vers = std::find(d.begin(), d.end(), ASup) - d.begin();
    t.P->DeplacerDestination(static_cast<int32_t>(de), static_cast<int32_t>(vers));
  });
  std::optional<GardeEssai> curseur;
  const auto action = [&](ActionSouris AAction, TPoint APoint) {
    // With emplace alone, the new position would be set before the old guard is destroyed, and the
    // old guard's end would come last. Resetting first keeps the order right.
    curseur.reset();
    curseur.emplace(DefinirPositionCurseurEssai(t.D().ClientToScreen(APoint)));
    SimulerSouris(t.D(), AAction, mbLeft, APoint);
    TraiterEvenements();
  };
  AvancerTemps(1000);
  const TPoint depart = Transfert::Centre(t.D(), 4);
  action(ActionSouris::Appui, depart);
  action(ActionSouris::Deplacement, TPoint{depart.X + 8, depart.Y});
  action(ActionSouris::Deplacement, Transfert::Centre(t.D(), 2));
  action(ActionSouris::Relache, Transfert::Centre(t.D(), 2));
  EXPECT_EQ(t.P->GetDestination(), (std::vector<uint32_t>{10, 13, 11, 12}));
  EXPECT_EQ(t.Selection(t.D()), (std::vector<uint32_t>{2}));
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(Transfert, TheReferenceImageShowsBothListsAndTheFourButtons) {
  Transfert t;
  t.O().SelectionnerLigne(2);
  t.P->MettreAJourBoutons();
  // The selection and the button states must be settled before the capture, because the picture of
  // the whole panel is compared.
  TraiterEvenements();
  const std::unique_ptr<TBitmap> image = CaptureControle(*t.P);
  EXPECT_TRUE(ComparerAvecReference(*image, "transfert"));
}

}  // namespace
}  // namespace orv
