// The grid's drawn-control factories and the controls' life in the grid:
// the list each kind goes to, the control under a point of a zone, radio
// groups, placement in a cell, the captured control's removal, and the font
// a control is given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/DrawZoneRects.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

struct GrilleFabrique {
  // A grid with one column, on a form that is never shown. The tests that use it call the grid's
  // methods directly and give the controls their places themselves.
  GrilleFabrique() : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetBounds(0, 0, 400, 200);
    Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"A", 80));
  }
  // Runs before the members are destroyed, so the list ends while its form and its panel still
  // exist.
  ~GrilleFabrique() { Liste->Terminer(); }
  // How many controls a list holds: 0 for the inner cells, 1 for the fixed right ones, 2 for the
  // fixed bottom ones.
  size_t Nombre(int32_t AListe) const { return Liste->ControlesDessines(AListe).size(); }
  // Shown at (10, 10, 40, 30).
  template <class T>
  T* Montrer(T* AControle) {
    // Placed by hand, as no paint puts the control in a cell here. The point (20, 20) used by the
    // tests falls inside this rectangle and (50, 20) falls outside it.
    AControle->SetBoundsRect(Rect(10, 10, 40, 30));
    AControle->SetVisible(true);
    return AControle;
  }

  // Declared before the form and so destroyed after it, since the list was given its address.
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
};

// Each factory, made with a kind; the class it must make.
struct Fabrique {
  // Printed by the assertions, to tell which factory failed.
  const char* Nom;
  // Hides the different parameters of the factories behind one signature, so that a single loop
  // can run them all with each kind.
  std::function<TDrawControl*(TKerbelListe&, TypeDrawCtrlKind)> Creer;
  const ClassInfo* Classe;
};

std::vector<Fabrique> Fabriques() {
  // The lambdas below capture this pictogram by copy and not by reference, because they are
  // returned in the table and outlive this local.
  const TypeInfoChar picto = TypeInfoChar::CreateBasic(0xF067, clNone, efsNormal, rNormal);
  return {
      {"BoutonPng",
       [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerBoutonPng(u"b", u"absente", u"", nullptr, AK); },
       TCellButton::StaticClassType()},
      {"BoutonsGroupes",
       [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerBoutonsGroupes(u"g", nullptr, AK); },
       TCellGroupedButton::StaticClassType()},
      {"ZoneRects", [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerZoneRects(nullptr, AK); },
       TDrawZoneRects::StaticClassType()},
      {"ComboBox", [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerComboBox(u"c", u"", nullptr, AK); },
       TCellComboBox::StaticClassType()},
      {"BoutonPlus",
       [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerBoutonPlus(u"p", u"", nullptr, 0, AK); },
       TCellButton::StaticClassType()},
      {"BoutonCode",
       [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerBoutonCode(u"k", 0xF013, u"", nullptr, 0, 0, AK); },
       TCellButton::StaticClassType()},
      {"BoutonCodes",
       [](TKerbelListe& AL, TypeDrawCtrlKind AK) {
         return AL.CreerBoutonCodes(u"k", 0xF013, 0xF014, u"", nullptr, 0, 0, AK);
       },
       TCellButton::StaticClassType()},
      {"BoutonPictos",
       [picto](TKerbelListe& AL, TypeDrawCtrlKind AK) {
         return AL.CreerBoutonPictos(u"p", picto, picto, u"", nullptr, 0, 0, AK);
       },
       TCellButton::StaticClassType()},
      {"BoutonPicto",
       [picto](TKerbelListe& AL, TypeDrawCtrlKind AK) {
         return AL.CreerBoutonPicto(u"p", picto, u"", nullptr, 0, 0, AK);
       },
       TCellButton::StaticClassType()},
      {"Checkbox",
       [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerCheckbox(u"x", u"Oui", u"", nullptr, AK); },
       TCellCheckbox::StaticClassType()},
      {"RadioButton",
       [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerRadioButton(u"r", u"Un", u"", 1, nullptr, AK); },
       TCellRadioButton::StaticClassType()},
      {"ToggleSwitch",
       [](TKerbelListe& AL, TypeDrawCtrlKind AK) {
         return AL.CreerToggleSwitch(u"t", u"Non", u"Oui", u"", nullptr, AK);
       },
       TCellToggleSwitch::StaticClassType()},
      {"ImagePng", [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerImagePng(u"i", u"absente", u"", AK); },
       TCellImage::StaticClassType()},
      {"ImagePicto",
       [picto](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerImagePicto(u"i", picto, u"", 0, AK); },
       TCellImage::StaticClassType()},
      {"ZoneClick", [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerZoneClick(u"z", u"", nullptr, AK); },
       TCellZoneClick::StaticClassType()},
      {"DrawEdit", [](TKerbelListe& AL, TypeDrawCtrlKind AK) { return AL.CreerDrawEdit(u"e", u"", nullptr, AK); },
       TDrawEdit::StaticClassType()},
  };
}

TEST(FabriqueControlesListe, EveryFactoryRegistersItsControlInTheListOfItsKind) {
  // A kind, the list its controls must go to, and whether they must have the dcsDirect state.
  struct Cas {
    TypeDrawCtrlKind Genre;
    int32_t Liste;
    bool Direct;
  };
  // Five kinds share three lists. An overlay kind goes to the list of a plain kind, and the
  // dcsDirect state is what tells them apart there: list 0 holds both inner kinds, list 2 the
  // bottom cells and the fixed overlay.
  const Cas cas[] = {{dckInnerCells, 0, false},
                     {dckInnerCellsOverlay, 0, true},
                     {dckFixedRightCells, 1, false},
                     {dckFixedBottomCells, 2, false},
                     {dckFixedCellsOverlay, 2, true}};
  // A new factory has to be added to Fabriques() to be covered here.
  for (const Fabrique& f : Fabriques())
    for (const Cas& c : cas) {
      // A new grid for each pair of factory and kind, so that the counts below start from empty
      // lists: 16 factories by 5 kinds make 80 grids.
      GrilleFabrique g;
      TDrawControl* controle = f.Creer(*g.Liste, c.Genre);
      // Fatal, because the control is dereferenced below.
      ASSERT_NE(controle, nullptr) << f.Nom;
      // Compares the exact class, so a factory that made a derived class would fail too.
      EXPECT_EQ(controle->ClassType(), f.Classe) << f.Nom;
      EXPECT_EQ(g.Nombre(c.Liste), 1u) << f.Nom << " " << c.Liste;
      // Together with the line above, this proves that the control is in its own list and was not
      // registered in a second one as well.
      EXPECT_EQ(g.Nombre(0) + g.Nombre(1) + g.Nombre(2), 1u) << f.Nom;
      EXPECT_EQ(controle->FEtats.Contient(dcsDirect), c.Direct) << f.Nom;
      // The control keeps a pointer back to the grid that made it.
      EXPECT_EQ(controle->FHost, g.Liste);
      EXPECT_EQ(controle->FCursor, static_cast<TCursor>(25));
      // The grid takes part in the drawing of its controls through these callbacks, which a
      // factory must set itself. The font test below calls the first one directly.
      EXPECT_TRUE(controle->FOnAppliquerPolice && controle->FOnApresDessin && controle->FOnPeutDessiner);
    }
}

TEST(FabriqueControlesListe, ValueBoxesZoneStripsAndGroupedButtonsTakeTheInnerSquareHeight) {
  GrilleFabrique g;
  TKerbelListe& l = *g.Liste;
  // Asked of the grid instead of written as a number, so the test holds when the font or the zoom
  // changes the square.
  const int32_t h = l.TailleCarreInterieur(0);
  EXPECT_EQ(l.CreerBoutonsGroupes(u"g", nullptr, dckInnerCells)->FHeight, h);
  EXPECT_EQ(l.CreerZoneRects(nullptr, dckInnerCells)->FHeight, h);
  EXPECT_EQ(l.CreerDrawEdit(u"e", u"", nullptr, dckInnerCells)->FHeight, h);
  // The combo boxes share one drop-down list.
  TCellComboBox* a = l.CreerComboBox(u"a", u"", nullptr, dckInnerCells);
  // Made with another kind, and so held in another list, to show that the drop-down list is shared
  // by the whole grid and not by the controls of one list.
  TCellComboBox* b = l.CreerComboBox(u"b", u"", nullptr, dckFixedRightCells);
  ASSERT_NE(a->FListe, nullptr);
  EXPECT_EQ(a->FListe, b->FListe);
  // The plus button: framed, in plus-sign mode.
  TCellButton* plus = l.CreerBoutonPlus(u"p", u"Ajouter", nullptr, 7, dckInnerCells);
  EXPECT_TRUE(plus->FSignePlus);
  EXPECT_TRUE(plus->FAvecCadre);
  EXPECT_EQ(plus->GetHint(), u"Ajouter");
  // The search goes by name and by class: the combo box above is also registered, under the name
  // a, yet it is not returned as a button.
  EXPECT_EQ(l.ChercherBouton(u"p"), plus);
  EXPECT_EQ(l.ChercherBouton(u"a"), nullptr);  // a combo box is no button
}

TEST(FabriqueControlesListe, TheControlUnderAPointDependsOnZoneModeAndEnabledState) {
  GrilleFabrique g;
  TKerbelListe& l = *g.Liste;
  // Created in the bottom cells first, to show that the same point gives a control or nothing
  // depending on the zone it is asked for.
  TCellButton* bas = g.Montrer(l.CreerBoutonCode(u"bas", 0xF013, u"", nullptr, 0, 0, dckFixedBottomCells));
  // After the zone come the mode and whether disabled controls count. Mode 0 leaves the overlay
  // controls out, mode 1 takes both sorts and mode 2 takes the overlay ones alone.
  EXPECT_EQ(l.ControleEnPoint(20, 20, cBottom, 0, false), bas);
  // Same point, but the central zone looks in another list, which is still empty.
  EXPECT_EQ(l.ControleEnPoint(20, 20, cCentral, 0, false), nullptr);
  // The control ends at x = 40, so x = 50 is beside it.
  EXPECT_EQ(l.ControleEnPoint(50, 20, cBottom, 0, false), nullptr);
  // Registered before the plain control that will cover the same rectangle, because the first one
  // found wins.
  TCellButton* dessus = g.Montrer(l.CreerBoutonCode(u"dessus", 0xF013, u"", nullptr, 0, 0, dckInnerCellsOverlay));
  EXPECT_EQ(l.ControleEnPoint(20, 20, cCentral, 0, false), nullptr);
  EXPECT_EQ(l.ControleEnPoint(20, 20, cCentral, 1, false), dessus);
  EXPECT_EQ(l.ControleEnPoint(20, 20, cCentral, 2, false), dessus);
  TCellButton* dedans = g.Montrer(l.CreerBoutonCode(u"dedans", 0xF013, u"", nullptr, 0, 0, dckInnerCells));
  // Registration order: the overlay first in mode 1, the plain one in mode 0; mode 2 only the overlay.
  EXPECT_EQ(l.ControleEnPoint(20, 20, cCentral, 0, false), dedans);
  EXPECT_EQ(l.ControleEnPoint(20, 20, cCentral, 1, false), dessus);
  // Once hidden, the overlay is no longer found, and mode 2 does not fall back to the plain
  // control under it.
  dessus->SetVisible(false);
  EXPECT_EQ(l.ControleEnPoint(20, 20, cCentral, 2, false), nullptr);
  dedans->SetEnabled(false);
  EXPECT_EQ(l.ControleEnPoint(20, 20, cCentral, 0, false), nullptr);
  // The same disabled control is found again when the last argument asks for disabled ones.
  EXPECT_EQ(l.ControleEnPoint(20, 20, cCentral, 0, true), dedans);
  // The kinds by zone.
  EXPECT_EQ(TKerbelListe::KindControle(*dessus, cBottom), dckFixedCellsOverlay);
  // The kind is worked out from the zone and the overlay state, not read from what the control was
  // created with: the button made for the bottom cells answers as a right one when asked for the
  // footer.
  EXPECT_EQ(TKerbelListe::KindControle(*bas, cFooter), dckFixedRightCells);
  EXPECT_EQ(TKerbelListe::KindControle(*bas, cBottom), dckFixedBottomCells);
}

TEST(FabriqueControlesListe, CheckingARadioButtonUnchecksItsGroupOnly) {
  GrilleFabrique g;
  TKerbelListe& l = *g.Liste;
  // Three buttons of group 5, one in each of the grid's lists, so that the group has to be
  // followed from one list to another.
  std::vector<TCellRadioButton*> cinq;
  const TypeDrawCtrlKind genres[] = {dckInnerCells, dckFixedRightCells, dckFixedBottomCells};
  for (TypeDrawCtrlKind genre : genres) cinq.push_back(l.CreerRadioButton(u"r", u"", u"", 5, nullptr, genre));
  TCellRadioButton* six = l.CreerRadioButton(u"s", u"", u"", 6, nullptr, dckInnerCells);
  // Checked first, so that each later check in group 5 has a chance to undo it by mistake.
  six->SetChecked(1);
  cinq[0]->SetChecked(1);
  cinq[1]->SetChecked(1);
  // Button 0 is in the inner list and button 1 in the right one: checking the second unchecked the
  // first across the two lists.
  EXPECT_EQ(cinq[0]->FChecked, 0);
  EXPECT_EQ(cinq[1]->FChecked, 1);
  cinq[2]->SetChecked(1);
  EXPECT_EQ(cinq[1]->FChecked, 0);
  EXPECT_EQ(cinq[2]->FChecked, 1);
  // Another group, in the same list as the first button of group 5, and still checked after three
  // changes there.
  EXPECT_EQ(six->FChecked, 1);
}

TEST(FabriqueControlesListe, PlacingAControlInACellFollowsMarginsSizesAndAlignments) {
  GrilleFabrique g;
  TKerbelListe& l = *g.Liste;
  // The margin is read from the grid, and the expected values below are computed from it.
  const int32_t m = l.MargeCellule();
  ASSERT_GT(m, 1);
  TCellButton* bouton = l.CreerBoutonCode(u"b", 0xF013, u"", nullptr, 0, 0, dckInnerCells);
  // Narrower than two margins: the whole cell's width, no margin.
  const TRect etroite = Rect(100, 20, 100 + m, 40);
  // The cell is exactly one margin wide. Taking a margin off both sides would leave a width of m -
  // 2m = -m, so the control gets the whole cell instead, from 100 to 100 + m.
  TRect r = l.PlacerControle(*bouton, etroite, taLeftJustify, true, taVerticalCenter, false);
  EXPECT_EQ(r.Left, 100);
  EXPECT_EQ(r.Width(), m);
  // Nothing in the test shows the button: placing it is what makes it visible.
  EXPECT_TRUE(bouton->GetVisible());
  // Right alignment keeps the margin at the right; the height is capped.
  const TRect large = Rect(0, 0, 200, 60);
  // The cell is 200 wide and 60 high, larger than the control needs, so the alignments decide: the
  // right edge stops one margin before 200 and the bottom edge touches 60.
  r = l.PlacerControle(*bouton, large, taRightJustify, true, taAlignBottom, false);
  EXPECT_EQ(r.Right, 200 - m);
  // The height of 60 is not used up: the inner square of the grid sets the limit.
  EXPECT_LE(r.Height(), l.TailleCarreInterieur(0));
  EXPECT_EQ(r.Bottom, 60);  // no vertical margin without FAvecMarge
  // The rectangle returned is also the one given to the control, so a caller need not set it
  // again.
  EXPECT_EQ(bouton->GetBoundsRect(), r);
  // A control filling its cell is centred at the free width.
  bouton->FRemplirCellule = true;
  // With the cell to fill and no horizontal margin asked, the control spans the full width from 0
  // to 200, whatever its own size.
  r = l.PlacerControle(*bouton, large, taLeftJustify, false, taAlignTop, true);
  EXPECT_EQ(r.Left, 0);
  EXPECT_EQ(r.Width(), 200);
  EXPECT_EQ(r.Top, 0);
}

TEST(FabriqueControlesListe, RemovingTheCapturedControlLeavesNoCapture) {
  using Suppression = std::function<void(TKerbelListe&, TDrawControl*)>;
  // The three ways out of the grid: one control, all those of a class, and everything. A new way
  // to remove controls belongs in this table.
  const Suppression suppressions[] = {
      [](TKerbelListe& AL, TDrawControl* AC) { AL.SupprimerControle(AC); },
      [](TKerbelListe& AL, TDrawControl*) { AL.SupprimerControlesClasse(TCellCheckbox::StaticClassType()); },
      [](TKerbelListe& AL, TDrawControl*) { AL.SupprimerControles(); },
  };
  for (const Suppression& supprimer : suppressions) {
    // A new grid for each way, as the last one empties the lists.
    GrilleFabrique g;
    TKerbelListe& l = *g.Liste;
    TCellButton* bouton = l.CreerBoutonCode(u"b", 0xF013, u"", nullptr, 0, 0, dckInnerCells);
    // The check box is in another list than the button, so the removal by class has to look beyond
    // the inner cells.
    TCellCheckbox* coche = l.CreerCheckbox(u"c", u"", u"", nullptr, dckFixedBottomCells);
    // The capture is a plain pointer to a control that the grid is about to free.
    l.SetControleCapture(coche);
    supprimer(l, coche);
    // A capture left in place would make the next mouse event reach a freed control.
    EXPECT_EQ(l.ControleCapture(), nullptr);
    EXPECT_EQ(l.ChercherControle(u"c", TCellCheckbox::StaticClassType()), nullptr);
    // A control that is not captured leaves the capture alone.
    if (l.ChercherBouton(u"b") == bouton) {
      // Reached after the first two ways alone. After everything was removed the button is freed
      // too, and the condition above compares its address without touching it.
      l.SetControleCapture(bouton);
      // No check box is left, so this removes nothing and the captured button must stay captured.
      l.SupprimerControlesClasse(TCellCheckbox::StaticClassType());
      EXPECT_EQ(l.ControleCapture(), bouton);
    }
  }
}

TEST(FabriqueControlesListe, APictureInTheTitlesTakesTheTitleFontAndTheOthersTheCellFont) {
  GrilleFabrique g;
  TKerbelListe& l = *g.Liste;
  // The titles get a height and the layout is computed before their bottom is read, as BasTitres
  // works from that layout.
  l.SetHauteursTitre(30, 0);
  l.DisposerPeinture();
  const int32_t basTitres = l.BasTitres(l.DrawInfoDisposition());
  // Makes sure that there is a title band, since the rectangle at the top of the grid must count
  // as being in the titles.
  ASSERT_GT(basTitres, 5);
  const TypeInfoChar picto = TypeInfoChar::CreateBasic(0xF067, clNone, efsNormal, rNormal);
  TCellImage* titre = l.CreerImagePicto(u"t", picto, u"", 0, dckInnerCells);
  // The two pictures are made in the same way and with the same kind; their place alone makes the
  // font differ.
  titre->SetBoundsRect(Rect(2, 2, 18, 18));
  TCellImage* cellule = l.CreerImagePicto(u"c", picto, u"", 0, dckInnerCells);
  // Starts 4 below the titles, and so lies entirely in the cells.
  cellule->SetBoundsRect(Rect(2, basTitres + 4, 18, basTitres + 20));
  TCellButton* bouton = l.CreerBoutonCode(u"b", 0xF013, u"", nullptr, 0, 0, dckInnerCells);
  // The same rectangle as the title picture, so that the class is the only difference between
  // them.
  bouton->SetBoundsRect(Rect(2, 2, 18, 18));
  // The callback is called directly, as a drawing would, and the font is then read from the canvas
  // of the control.
  titre->FOnAppliquerPolice(*titre);
  EXPECT_TRUE(titre->GetDrawingCanvas()->Font().Style().Contient(fsBold));
  EXPECT_EQ(titre->GetDrawingCanvas()->Font().Color(), l.GetCouleurTexteTitre());
  cellule->FOnAppliquerPolice(*cellule);
  // Asked after the title picture, so a bold style left over from it would be seen here.
  EXPECT_FALSE(cellule->GetDrawingCanvas()->Font().Style().Contient(fsBold));
  EXPECT_EQ(cellule->GetDrawingCanvas()->Font().Size(), l.TaillePoliceZoomee());
  bouton->FOnAppliquerPolice(*bouton);  // not a picture: the cell font in the titles too
  EXPECT_FALSE(bouton->GetDrawingCanvas()->Font().Style().Contient(fsBold));
}

// The cells and titles take the grid's face, as the controls the grid hosts do: neither a fresh
// drawing canvas nor what a control's drawing left on it decides the face of the texts that follow.
TEST(FabriqueControlesListe, CellsAndTitlesTakeTheGridsFaceWhateverDrewBefore) {
  GrilleFabrique g;
  TKerbelListe& l = *g.Liste;
  // A face that differs from the one of a fresh canvas, which the assertion below confirms. With
  // the same face on both sides, the test would pass without anything being applied.
  l.Font().SetName(u"Arial");
  TFont& police = l.GetCanvasDessin().Font();
  ASSERT_EQ(police.Name(), u"Tahoma");
  l.AppliquerPoliceTitre();
  EXPECT_EQ(police.Name(), l.Font().Name());
  // Plays a control that leaves its own face and a text turned by 90 degrees, 900 in tenths of a
  // degree. Applying the cell font must replace the orientation as well as the name.
  police.SetName(u"Courier New");
  police.SetOrientation(900);
  l.AppliquerPoliceCellule();
  EXPECT_EQ(police.Name(), l.Font().Name());
  EXPECT_EQ(police.Orientation(), l.Font().Orientation());
}

// A press and a release on a check box a cell placed reach it through the
// grid: it turns checked and the panel hears the click with the cell's
// article; a disabled one is passed by.
TEST(FabriqueControlesListe, AClickThroughTheGridReachesTheControlOfTheCell) {
  // Declared before the form, and so destroyed after it. This test does not use the common fixture
  // because its list needs a parent, a model and a window that is shown.
  TPanneauListeEssai panneau;
  panneau.SansAutoHauteursTitre = true;
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 340, 220);
  TKerbelListe& l = *CreerListe<TKerbelListe>(forme.get(), &panneau);
  l.SetParent(forme.get());
  auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"A", 200);
  // The reference is taken before the pointer is moved into the list. The move changes the owner
  // and not the address, so a stays good as long as the list keeps the column.
  TInfoColonneTexteEssai& a = *colonne;
  l.AjouterColonne(std::move(colonne));
  l.SetFixedCols(0);
  // One column and four rows: the title and the three articles of the model.
  l.SetDimensions(1, 4, false);
  l.SetBounds(0, 0, 300, 180);
  auto modele = Creer<TInterfaceurListeEssai>(true, 3, nullptr);
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  l.ReinitialiserVue();
  // Created without a place of its own: the cell of article 2 gives it one at each paint.
  TCellCheckbox* coche = l.CreerCheckbox(u"coche", u"Actif", u"", nullptr, dckInnerCells);
  // Called by the grid to fill a cell. It captures the locals of the test by reference, so the
  // list must have ended before they go.
  a.Remplir = [&](uint32_t AArticle, TypeInfosCell& AInfos) {
    if (AArticle != 2) return;
    TElementInfo e;
    e.FKind = pkDrawCtrl;
    e.FDrawCtrl = coche;
    AInfos.FLeftElementInfos = {e};
  };
  // The check box has no useful rectangle until a paint has asked the column for its cells. The
  // window is therefore shown, its events handled, and a layout and a repaint done before the
  // place is read.
  forme->Show();
  TraiterEvenements();
  l.DisposerPeinture();
  l.Repaint();
  TraiterEvenements();
  // Fatal, because the point of the click is computed from where the control was placed.
  ASSERT_TRUE(coche->GetVisible());
  const TRect r = coche->GetBoundsRect();
  const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  // Checked apart from the click, so that a wrong placement is not taken for a click that got
  // lost.
  EXPECT_EQ(l.ControleEnPoint(centre.X, centre.Y, cCentral, 1, false), coche);
  SimulerClic(l, centre);
  EXPECT_EQ(coche->FChecked, 1);
  // The panel's entry names the control, the article 2 that carries it and the column A, which
  // proves that the grid found the cell and not only the control.
  EXPECT_EQ(panneau.Entrees("SurClicControleDessine"),
            (std::vector<std::string>{"SurClicControleDessine coche 2 A 0"}));
  coche->SetEnabled(false);
  // The same click at the same point once the control is disabled: the check stays at 1 and the
  // panel's log still has its single entry.
  SimulerClic(l, centre);
  EXPECT_EQ(coche->FChecked, 1);
  EXPECT_EQ(panneau.Entrees("SurClicControleDessine").size(), 1u);
  // Called by hand, as there is no fixture to do it, while the form, the column's lambda and the
  // panel are still alive.
  l.Terminer();
}

// A shown list whose second column holds a drawn control of each kind, one
// per row, as the cells place them at each paint; the first control is
// drawn hot over the paint. With AEcran the picture is the window's under
// a real X server.
void ComparerControlesCellules(bool AEcran) {
  // The theme is a global option. The light one is forced because there is one reference picture,
  // and the value found here is put back at the end.
  const bool sombre = OptionsLibrairies().GestionThemesVCL.ModeSombre;
  OptionsLibrairies().GestionThemesVCL.ModeSombre = false;
  // The resources, the pictograms and their font are loaded here because this function builds its
  // own list without a fixture to prepare them.
  DeclarerRessourcesDessin();
  DeclarerPictogrammes();
  ChargerPolicePikt();
  auto cache = Creer<TGestionCacheImages>(true);
  // A cache registered earlier is taken out first, so that the pictures come from the one made
  // here. It is removed again at the end, when the list no longer needs it.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  TSingletonDictionnaireExtensions::AjouterExtensions({IGestionCacheImages::IID},
                                                      Ref<IInterface>(static_cast<IGestionCacheImages*>(cache.get())));
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  TPanneauListeEssai panneau;
  panneau.SansAutoHauteursTitre = true;
  auto forme = std::make_unique<TForm>(nullptr);
  forme->SetBounds(10, 10, 380, 260);
  TKerbelListe& l = *CreerListe<TKerbelListe>(forme.get(), &panneau);
  l.SetParent(forme.get());
  l.AppliquerJeuCouleurs(JeuxCouleurs()[0]);
  std::vector<TInfoColonneTexteEssai*> colonnes;
  for (const char16_t* nom : {u"Contrôle", u"Cellule"}) {
    // The second letter tells the two names apart: o in the first, which gets 110, and e in the
    // other, which gets 200. Together they make 310, within the list's width of 330.
    auto colonne = CreerColonne<TInfoColonneTexteEssai>(nom, nom[1] == u'o' ? 110 : 200);
    colonne->TitreLong = nom;
    // Kept before the pointer is moved into the list, since the columns are filled further down.
    colonnes.push_back(colonne.get());
    l.AjouterColonne(std::move(colonne));
  }
  l.SetFixedCols(0);
  // Two columns and nine rows: the title and the eight articles of the model.
  l.SetDimensions(2, 9, false);
  l.SetBounds(0, 0, 330, 230);
  auto modele = Creer<TInterfaceurListeEssai>(true, 8, nullptr);
  l.SetInterfaceurListe(Ref<IInterfaceurListe>(modele));
  l.ReinitialiserVue();

  const char16_t* noms[] = {u"Bouton", u"Case", u"Radios", u"Bascule", u"Liste", u"Valeur", u"Zones", u"Groupe"};
  // Articles are numbered from 1 and the array from 0, so article 8 shows noms[7].
  for (uint32_t a = 1; a <= 8; ++a) colonnes[0]->DefinirTexte(a, noms[a - 1]);
  TCellButton* bouton = l.CreerBoutonCode(u"bouton", 0xF013, u"Réglages", nullptr, 0, 0, dckInnerCells);
  bouton->SetCaption(u"Modifier");
  TCellCheckbox* coche = l.CreerCheckbox(u"case", u"Actif", u"", nullptr, dckInnerCells);
  coche->SetChecked(1);
  TCellRadioButton* oui = l.CreerRadioButton(u"oui", u"Oui", u"", 1, nullptr, dckInnerCells);
  TCellRadioButton* non = l.CreerRadioButton(u"non", u"Non", u"", 1, nullptr, dckInnerCells);
  // Both radio buttons are in group 1 and exist by now, so one of them is drawn checked and the
  // other not.
  oui->SetChecked(1);
  TCellToggleSwitch* bascule = l.CreerToggleSwitch(u"bascule", u"Non", u"Oui", u"", nullptr, dckInnerCells);
  bascule->SetValeur(true);
  TCellComboBox* combo = l.CreerComboBox(u"liste", u"", nullptr, dckInnerCells);
  combo->FItems->Add(u"Premier trimestre");
  combo->FItems->Add(u"Second trimestre");
  combo->FIndiceChoisi = 1;
  combo->FNbCaracteres = 20;
  TDrawEdit* valeur = l.CreerDrawEdit(u"valeur", u"", nullptr, dckInnerCells);
  valeur->FFormat = 1;
  valeur->FDecimales = 2;
  valeur->FValeur = 12.5;
  valeur->FNbCaracteres = 8;
  TDrawZoneRects* zones = l.CreerZoneRects(nullptr, dckInnerCells);
  // Three different values with three different colours, so that zones drawn in another order
  // would change the picture.
  const double parts[] = {3, 2, 1};
  const TColor couleurs[] = {0x3050E0, 0x30B040, 0xE08030};
  for (int i = 0; i < 3; ++i) {
    TDrawZoneRects::TZoneRect zone;
    zone.FColor = couleurs[i];
    zone.FValue = parts[i];
    zones->FZones.push_back(zone);
  }
  zones->FRemplirCellule = true;
  TCellGroupedButton* groupe = l.CreerBoutonsGroupes(u"groupe", nullptr, dckInnerCells);
  for (const char16_t* titre : {u"Jour", u"Semaine", u"Mois"}) {
    TDrawGroupButtons::TGroupButton b;
    b.FCaption = titre;
    groupe->FButtons.push_back(b);
  }
  groupe->SetChecked(1, true);
  // Wraps a control in the element that a cell places beside its text.
  auto element = [](TDrawControl* AControle) {
    TElementInfo e;
    e.FKind = pkDrawCtrl;
    e.FDrawCtrl = AControle;
    return e;
  };
  // Called for each cell of the second column when it is filled. The text is cleared so that the
  // cell shows its control alone. The controls are captured by reference, hence the list is ended
  // before this function returns.
  colonnes[1]->Remplir = [&](uint32_t AArticle, TypeInfosCell& AInfos) {
    AInfos.FTexte.clear();
    switch (AArticle) {
      case 1: AInfos.FLeftElementInfos = {element(bouton)}; break;
      case 2: AInfos.FLeftElementInfos = {element(coche)}; break;
      // The one row with two elements, which shows how controls follow each other in a cell.
      case 3: AInfos.FLeftElementInfos = {element(oui), element(non)}; break;
      case 4: AInfos.FLeftElementInfos = {element(bascule)}; break;
      case 5: AInfos.FLeftElementInfos = {element(combo)}; break;
      case 6: AInfos.FLeftElementInfos = {element(valeur)}; break;
      case 7: AInfos.FLeftElementInfos = {element(zones)}; break;
      // Article 8 comes here, being the last one of the model.
      default: AInfos.FLeftElementInfos = {element(groupe)}; break;
    }
  };
  forme->Show();
  // A real server shows the window some time after it is asked to, so the test waits for the
  // exposure; otherwise handling the pending events is enough.
  if (AEcran)
    ASSERT_TRUE(AttendreFenetreExposee(l));
  else
    TraiterEvenements();
  // The layout and the repaint come after the window is shown, so that the cells have placed their
  // controls when the bitmap is read.
  l.DisposerPeinture();
  l.Repaint();
  TraiterEvenements();
  // Checked control by control before the comparison, so that one that was not placed is reported
  // by its name and not as a mere difference between pictures.
  for (TDrawControl* c :
       std::initializer_list<TDrawControl*>{bouton, coche, oui, non, bascule, combo, valeur, zones, groupe})
    EXPECT_TRUE(c->GetVisible()) << UTF8Encode(c->FName);
  // The button under the pointer, drawn hot: into the paint's bitmap here,
  // so that the picture does not depend on how the screen is read back.
  TCanvas& peinture = l.BitmapPeinture().Canvas();
  // A copy taken before the hot drawing, to compare with afterwards.
  const std::unique_ptr<TBitmap> froid = CaptureControle(l);
  // Both canvases point to the paint's bitmap while the button is drawn hot, so that the result
  // lands in the picture that is compared. Afterwards the second one is the grid's control canvas
  // again.
  bouton->SetCanvases(&peinture, &peinture);
  bouton->DrawOn(true, l.TailleZero());
  bouton->SetCanvases(&peinture, &l.GetCanvasControle());
  const TRect b = bouton->GetBoundsRect();
  int differents = 0;
  // Counts the pixels that the hot drawing changed inside the button. A hot state that drew the
  // same thing as the cold one would give 0 and fail here, before the reference is even looked at.
  for (int y = b.Top; y < b.Bottom; ++y)
    for (int x = b.Left; x < b.Right; ++x) differents += froid->Canvas().Pixels(x, y) != peinture.Pixels(x, y);
  EXPECT_GT(differents, 10);
  EXPECT_TRUE(ComparerAvecReference(l.BitmapPeinture(), "cellules-controles"));
  // The list ends first, then its form goes, and the image cache is removed last, so that nothing
  // still alive can ask for a picture from a cache that is gone.
  l.Terminer();
  forme.reset();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  OptionsLibrairies().GestionThemesVCL.ModeSombre = sombre;
}

// Both this run and the one on a real screen compare with the same reference, so the two must
// paint the same picture.
TEST(FabriqueControlesListe, TheControlsInCellsMatchTheirReference) { ComparerControlesCellules(false); }

// Run by the next test, in a program of its own under Xvfb.
TEST(FabriqueControlesListeSousXvfb, TheSamePictureOnARealScreen) {
  // Started by itself outside the session, this test stops here instead of painting without the
  // screen it is meant for.
  ASSERT_TRUE(SessionXvfb::EstSousXvfb());
  ComparerControlesCellules(true);
}

TEST(FabriqueControlesListe, TheControlsInCellsUnderARealXServer) {
  SessionXvfb session;
  // The filter names the other suite, so the child program runs that test alone and does not come
  // back to this one.
  const SessionXvfb::Resultat r = session.ExecuterEssai("FabriqueControlesListeSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough: a filter that matches no test also ends with success. The text
  // proves that one test ran and passed, and it must be changed if the suite gets a second test.
  EXPECT_THAT(r.Sortie, testing::HasSubstr("[  PASSED  ] 1 test")) << r.Sortie;
}

}  // namespace
}  // namespace orv
