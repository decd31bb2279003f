// The drawn controls the grid makes and owns: the lists they go to by kind,
// the callbacks it gives them, finding and removing them, and the title
// buttons of its columns and the options menu a title button opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/PanneauListeEssai.h"
#include "lists/grid/KerbelListe.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "ui/menus/KBPopupMenu.h"

namespace orv {
namespace {

struct GrilleControles {
  GrilleControles() : Forme(std::make_unique<TForm>(nullptr)) {
    Liste = CreerListe<TKerbelListe>(Forme.get(), &Panneau);
    Liste->SetBounds(0, 0, 400, 200);
    Liste->AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"A", 80));
    Colonne = Liste->ColonnesAffichees()[0];
  }
  ~GrilleControles() { Liste->Terminer(); }
  size_t Nombre(int32_t AListe) const { return Liste->ControlesDessines(AListe).size(); }
  TPanneauListeEssai Panneau;
  std::unique_ptr<TForm> Forme;
  TKerbelListe* Liste = nullptr;
  TAbstractInfoColonne* Colonne = nullptr;
};

TEST(ControlesListe, TitleButtonsAreMadeOnceThenOnlyTheirHintChanges) {
  GrilleControles g;
  TAbstractInfoColonne& c = *g.Colonne;
  int clics = 0;
  TComponent* emetteur = nullptr;
  c.DeclarerBtnTitreParametre(u"", [&](TComponent& AS) {
    ++clics;
    emetteur = &AS;
  });
  TDrawButton* parametre = c.FBtnTitleParametre;
  ASSERT_NE(parametre, nullptr);
  EXPECT_EQ(parametre->ClassType(), TCellButton::StaticClassType());
  EXPECT_EQ(parametre->GetHint(), u"Ouvrir les paramètres");
  EXPECT_EQ(parametre->FPicto.CodeChar(), 0xF013u);
  EXPECT_FALSE(parametre->GetVisible());  // shown only when a title places it
  EXPECT_EQ(parametre->FHost, g.Liste);
  c.DeclarerBtnTitreParametre(u"Réglages", nullptr);
  EXPECT_EQ(c.FBtnTitleParametre, parametre);
  EXPECT_EQ(parametre->GetHint(), u"Réglages");
  // The first click handler stays; it hears the grid.
  parametre->MouseDown(TShiftState{ssLeft}, 1, 1);
  parametre->Click();
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(emetteur, g.Liste);

  c.DeclarerBtnTitrePopup(nullptr, u"", nullptr);
  ASSERT_NE(c.FBtnTitlePopupMenu, nullptr);
  EXPECT_EQ(c.FBtnTitlePopupMenu->GetHint(), u"Afficher les options");
  EXPECT_EQ(c.FBtnTitlePopupMenu->FPicto.CodeChar(), 0xE96Cu);

  const TypeInfoChar picto = TypeInfoChar::CreateBasic(0xF067, clNone, efsNormal, rNormal);
  c.DeclarerBtnTitreAction(picto, u"Ajouter", nullptr, u"Nouveau");
  TDrawButton* action = c.FBtnTitleAction;
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->GetCaption(), u"Nouveau");
  EXPECT_EQ(action->FPicto.CodeChar(), 0xF067u);
  c.DeclarerBtnTitreAction(picto, u"Créer", nullptr, u"Autre");
  EXPECT_EQ(c.FBtnTitleAction, action);
  EXPECT_EQ(action->GetHint(), u"Créer");
  EXPECT_EQ(action->GetCaption(), u"Autre");
  for (TDrawButton* b : {parametre, c.FBtnTitlePopupMenu, action})
    EXPECT_EQ(b->FPictoHeight, g.Liste->TailleCarreInterieur(2));
  EXPECT_EQ(g.Nombre(0), 3u);

  // Freed with the column's buttons, out of the grid's list.
  c.LibererBoutonsTitre();
  EXPECT_EQ(c.FBtnTitleParametre, nullptr);
  EXPECT_EQ(g.Nombre(0), 0u);
  // A button still there when the grid goes is freed with it.
  c.DeclarerBtnTitreParametre(u"", nullptr);
  EXPECT_EQ(g.Nombre(0), 1u);
}

// Shows no window: notes each menu shown and where, for the time of a test.
class TPresentateurMenusEssai : public IPresentateurMenus {
public:
  struct Affichage {
    TPopupMenu* Menu;
    TPoint Point;
  };
  TPresentateurMenusEssai() : FPrecedent(PresentateurMenus()) { DefinirPresentateurMenus(this); }
  ~TPresentateurMenusEssai() override { DefinirPresentateurMenus(FPrecedent); }
  void Popup(TPopupMenu& AMenu, int AX, int AY) override { Affichages.push_back({&AMenu, TPoint{AX, AY}}); }
  bool MenuOuvert() const override { return false; }
  void FermerMenus() override {}
  void MenuModifie(TMenu&) override {}
  void MenuLibere(TMenu&) override {}
  uintptr_t Handle(TMenu&) override { return 1; }
  std::vector<Affichage> Affichages;

private:
  IPresentateurMenus* FPrecedent;
};

// A press on the button, released on it: what the grid does for a click on
// a drawn control.
void Cliquer(TDrawButton& ABouton) {
  const TRect r = ABouton.GetBoundsRect();
  ABouton.MouseDown(TShiftState{ssLeft}, r.Left + 1, r.Top + 1);
  ABouton.Click();
}

TEST(ControlesListe, TheOptionsButtonOpensItsMenuUnderItselfAfterTheClickHandler) {
  TPresentateurMenusEssai presentateur;
  GrilleControles g;
  TAbstractInfoColonne& c = *g.Colonne;
  std::vector<std::string> journal;
  auto menu = std::make_unique<TKBPopupMenu>(nullptr);
  menu->AjouterItem(u"Trier", nullptr);
  menu->OnInitBeforePopup = [&](TComponent&) { journal.push_back("menu"); };
  c.DeclarerBtnTitrePopup(menu.get(), u"", [&](TComponent&) { journal.push_back("clic"); });
  EXPECT_EQ(c.DeclarationBtnPopup().Menu, menu.get());
  TDrawButton& bouton = *c.FBtnTitlePopupMenu;
  bouton.SetOrigine(TPoint{200, 300});
  bouton.SetBoundsRect(Rect(40, 2, 40 + bouton.GetWidth(), 2 + bouton.GetHeight()));
  Cliquer(bouton);
  EXPECT_EQ(journal, (std::vector<std::string>{"clic", "menu"}));
  ASSERT_EQ(presentateur.Affichages.size(), 1u);
  EXPECT_EQ(presentateur.Affichages[0].Menu, menu.get());
  // Under the button, at its left edge on the screen.
  EXPECT_EQ(presentateur.Affichages[0].Point, (TPoint{240, 302 + bouton.GetHeight()}));
  EXPECT_FALSE(bouton.FDown);  // the press ends with the click

  // A later declaration changes only the hint: the first menu stays.
  TKBPopupMenu autre(nullptr);
  autre.AjouterItem(u"Autre", nullptr);
  c.DeclarerBtnTitrePopup(&autre, u"Options", nullptr);
  Cliquer(bouton);
  ASSERT_EQ(presentateur.Affichages.size(), 2u);
  EXPECT_EQ(presentateur.Affichages[1].Menu, menu.get());

  // A disabled button, and a menu freed before the button, open nothing.
  bouton.SetEnabled(false);
  Cliquer(bouton);
  bouton.SetEnabled(true);
  menu.reset();
  Cliquer(bouton);
  EXPECT_EQ(presentateur.Affichages.size(), 2u);

  // A button without a menu, or with an object that is not a skinned popup
  // menu, only runs its click handler.
  TCellButton* nu = g.Liste->CreerBoutonCode(u"N", 0xF00C, u"", nullptr, 0, 0, dckInnerCells);
  Cliquer(*nu);
  TPopupMenu simple(nullptr);
  nu->FMenu = &simple;
  Cliquer(*nu);
  nu->AttacherMenu(&autre);
  Cliquer(*nu);
  ASSERT_EQ(presentateur.Affichages.size(), 3u);
  EXPECT_EQ(presentateur.Affichages[2].Menu, &autre);
}

TEST(ControlesListe, KindsPickTheListAndRemovalsForgetTheCapture) {
  GrilleControles g;
  TKerbelListe& l = *g.Liste;
  struct Cas {
    TypeDrawCtrlKind Genre;
    int32_t Liste;
    bool Direct;
  };
  std::vector<TCellButton*> boutons;
  for (const Cas& c : std::vector<Cas>{{dckInnerCells, 0, false},
                                       {dckInnerCellsOverlay, 0, true},
                                       {dckFixedRightCells, 1, false},
                                       {dckFixedBottomCells, 2, false},
                                       {dckFixedCellsOverlay, 2, true}}) {
    const size_t avant = g.Nombre(c.Liste);
    const String nom = GetEnumName(TypeInfo<TypeDrawCtrlKind>(), c.Genre);
    TCellButton* b = l.CreerBoutonCode(u"B" + nom, 0xF00C, u"", nullptr, 12, 10, c.Genre);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(g.Nombre(c.Liste), avant + 1) << UTF8Encode(nom);
    EXPECT_EQ(b->FEtats.Contient(dcsDirect), c.Direct) << UTF8Encode(nom);
    EXPECT_EQ(b->FPictoWidth, 12);
    EXPECT_EQ(b->FPictoHeight, 10);
    boutons.push_back(b);
  }
  EXPECT_EQ(l.ChercherControle(u"BdckFixedBottomCells", TDrawButton::StaticClassType()), boutons[3]);
  EXPECT_EQ(l.ChercherControle(u"BdckFixedBottomCells", TDrawImage::StaticClassType()), nullptr);
  EXPECT_EQ(l.ChercherControle(u"Autre", TDrawButton::StaticClassType()), nullptr);

  // The grid's callbacks: no drawing into a recording, nor a move; the zoom of the heights.
  TDrawControl& b0 = *boutons[0];
  EXPECT_TRUE(b0.FOnPeutDessiner(b0));
  EXPECT_TRUE(b0.FOnPeutDeplacer(b0));
  l.CreerCanvasExport(meCalcSize);
  EXPECT_FALSE(b0.FOnPeutDessiner(b0));
  EXPECT_FALSE(b0.FOnPeutDeplacer(b0));
  l.LibererCanvasExport();
  EXPECT_DOUBLE_EQ(b0.FOnGetZoom(b0), l.FacteurZoomHauteur());

  l.SetControleCapture(boutons[2]);
  l.SupprimerControle(boutons[2]);
  EXPECT_EQ(l.ControleCapture(), nullptr);
  EXPECT_EQ(g.Nombre(1), 0u);
  l.SetControleCapture(boutons[0]);
  l.SupprimerControle(boutons[3]);  // another control: the capture stays
  EXPECT_EQ(l.ControleCapture(), boutons[0]);
  l.SupprimerControlesClasse(TDrawImage::StaticClassType());
  EXPECT_EQ(g.Nombre(0) + g.Nombre(2), 3u);
  l.SupprimerControlesClasse(TDrawButton::StaticClassType());
  EXPECT_EQ(g.Nombre(0) + g.Nombre(1) + g.Nombre(2), 0u);
  EXPECT_EQ(l.ControleCapture(), nullptr);
  l.CreerBoutonPicto(u"P", TypeInfoChar::CreateBasic(0xF00C, clNone, efsNormal, rNormal), u"", nullptr, 0, 0,
                     dckInnerCells);
  l.SetControleCapture(l.ControlesDessines(0)[0].get());
  l.SupprimerControles();
  EXPECT_EQ(g.Nombre(0), 0u);
  EXPECT_EQ(l.ControleCapture(), nullptr);
}

}  // namespace
}  // namespace orv
