// The structure spy's debug information page of the current control: the
// efficiency table, the pictures it draws, the texts it gives for the
// categories ticked, its popup menu; and the "Commandes debug" menu of its
// commands.
#include "debug/espion/Chaines_Espion.h"
#include "debug/espion/FicheEspionStructureF11.h"
#include "debug/espion/InformationsEspion.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ClassesControles.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBFlowPanel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/html/RapportImages.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/menus/KBPopupMenu.h"
#include "ui/skin/InfosDebug.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

// Creates one check box per section of the page, each starting from the state held in FParams.
// CBInfosDebugClick writes the boxes back to the same FParams fields.
void TFicheEspionStructureF11::ConstruireCategories() {
  TComposants& c = FComposants;
  const auto ajouter = [this](StringView ACaption, bool ACoche) {
    auto& cb = Creer<TKBCheckBox>(*this);
    cb.SetParent(FPanelTitreInfosDebug);
    cb.SetCaption(ACaption);
    cb.SetWidth(110);
    cb.SetHeight(20);
    cb.SetAlignWithMargins(true);
    cb.Margins().SetLeft(0);
    cb.SetCheckedSansEvenement(ACoche);
    cb.OnClick = [this, &cb](TComponent&) { CBInfosDebugClick(cb); };
    return &cb;
  };
  c.CBPictures = ajouter(LoadResString(RS_Images), FParams.ShowPictures);
  c.CBEfficiency = ajouter(LoadResString(RS_Efficience), FParams.ShowEfficiency);
  // The array index is the category itself: RefreshInfosDebug casts it to TypeDebugGenerique, so
  // kNomsDebugGenerique, CheckBoxDebugState and that enumeration must keep the same order.
  for (size_t i = 0; i < c.CBInfosDebug.size(); ++i)
    c.CBInfosDebug[i] = ajouter(kNomsDebugGenerique[i], FParams.CheckBoxDebugState[i]);
  FPanelFiltres->OnResize = [this](TComponent&) { PanelFiltresPostResize(); };
  FHTMLViewer->OnAfterDraw = [this](TComponent&) { HTMLViewerAfterDraw(); };
}

// Walks the whole document after a drawing and writes a red message over each image that got no
// rectangle, at the top left of its parent's zone, since the image has no position of its own.
void TFicheEspionStructureF11::HTMLViewerAfterDraw() {
  TCanvas& ecran = FHTMLViewer->GetCanevasEcran();
  // A lambda cannot name itself, so it receives itself as ASoi in order to recurse.
  const auto marquer = [&ecran](const auto& ASoi, const THtmlContent& ANoeud) -> void {
    for (const auto& fils : ANoeud.ChildNodes()) {
      const auto* enLigne = dynamic_cast<const THtmlInLine*>(fils.get());
      // An image too small to be drawn has no drawn rectangle.
      if (enLigne && enLigne->InLineType() == hiImg && enLigne->Rects().empty()) {
        const TRect zone = ANoeud.ZoneRect();
        ecran.Brush().SetStyle(bsClear);
        ecran.Font().SetColor(GetCouleurRouge());
        ecran.TextOut(zone.Left, zone.Top, LoadResString(RS_AgrandirImage));
      }
      ASoi(ASoi, *fils);
    }
  };
  marquer(marquer, FHTMLViewer->Document());
}

void TFicheEspionStructureF11::CBInfosDebugClick(TKBCheckBox& ASender) {
  TComposants& c = FComposants;
  // The boxes are set without events, so this handler is not entered again for each of them. The
  // clicked box ends checked even if the click had just cleared it, and the pictures and
  // efficiency boxes take part because they sit on the same panel.
  if (ModificateursEnfonces().Contient(ssAlt)) {
    // Alt+click: this box alone.
    for (int i = 0; i < FPanelTitreInfosDebug->ControlCount(); ++i)
      if (auto* cb = dynamic_cast<TKBCheckBox*>(FPanelTitreInfosDebug->Controls(i)))
        cb->SetCheckedSansEvenement(cb == &ASender);
  }
  for (size_t i = 0; i < c.CBInfosDebug.size(); ++i) FParams.CheckBoxDebugState[i] = c.CBInfosDebug[i]->Checked();
  FParams.ShowEfficiency = c.CBEfficiency->Checked();
  FParams.ShowPictures = c.CBPictures->Checked();
  RefreshInfosDebug();
}

// Rebuilds the page and the command menu from nothing for the current control; with no current
// control both stay as they were. The efficiency and picture sections come first, then the
// categories in the order the dictionary gives them.
void TFicheEspionStructureF11::RefreshInfosDebug() {
  TControl* controle = GetControleCourant();
  if (!controle) return;
  const TComposants& c = FComposants;
  String page;
  const auto section = [&page](StringView ATitre, StringView AContenu) {
    page += Format(LoadResString(RS_TitreSection), {ATitre});
    page += AContenu;
  };
  if (c.CBEfficiency->Checked()) section(c.CBEfficiency->Caption(), TableEfficience(*controle));
  if (c.CBPictures->Checked()) {
    String rapport;
    RapportImagesTracees(rapport, *controle, true);
    section(c.CBPictures->Caption(), rapport);
  }

  TMenuItem& menu = *FCmdDebug;
  while (menu.Count() > 0) menu.Delete(menu.Count() - 1);
  if (auto* cmd = dynamic_cast<ICommandesDebug*>(controle)) {
    const std::unique_ptr<TDbgCommandList> commandes = cmd->CommandesDebug();
    for (int i = 0; commandes && i < commandes->Count(); ++i) {
      const TDbgCommand& commande = commandes->Items(i);
      auto& element = Creer<TMenuItem>(*this);
      element.SetCaption(commande.Name);
      // The command list is destroyed at the end of this block, so the item keeps an index rather
      // than a pointer; ExecuterCommandeDebug asks the control for a new list and finds the
      // command there by this tag.
      element.SetTag(i);
      if (commande.Event)
        element.OnClick = commande.Event;
      else
        element.OnClick = [this, &element](TComponent&) { ExecuterCommandeDebug(element); };
      menu.Add(element);
    }
  }

  const TKBCheckBox& caseMenu = *c.CBInfosDebug[dgInfosMenu];
  // Describes the popup menu from outside, for a control that gives no text of its own for
  // dgInfosMenu. The test on the dictionary below keeps the menu from appearing twice.
  const auto sectionMenu = [&] {
    const auto* popup = dynamic_cast<const TKBPopupMenu*>(controle->PopupMenu());
    if (caseMenu.Checked() && popup) section(caseMenu.Caption(), TKBPopupMenu::MenuEnTableHtml(*popup));
  };
  if (auto* info = dynamic_cast<IInfoDebug*>(controle)) {
    TypeDebugGeneriques categories;
    for (size_t i = 0; i < c.CBInfosDebug.size(); ++i)
      if (c.CBInfosDebug[i]->Checked()) categories.Inclure(static_cast<TypeDebugGenerique>(i));
    if (const std::unique_ptr<TypeDicoDebug> dico = info->InfosDebug(categories)) {
      // Each text is checked against its box again, so a category that was not asked for does not
      // show.
      for (const auto& [categorie, texte] : dico->Textes())
        if (c.CBInfosDebug[categorie]->Checked()) section(c.CBInfosDebug[categorie]->Caption(), texte);
      if (!dico->Contient(dgInfosMenu)) sectionMenu();
    }
  } else {
    sectionMenu();
  }
  FTexteInfosDebug = page;
  FHTMLViewer->ChargerHtml(page);
}

// The current control may have changed since the menu was filled, hence the new cast and the range
// check on the index. Execute takes precedence; a command with only a class name opens that
// class's constructor, starting from the unit shown in EdUnit.
void TFicheEspionStructureF11::ExecuterCommandeDebug(TMenuItem& AItem) {
  TControl* controle = GetControleCourant();
  auto* cmd = dynamic_cast<ICommandesDebug*>(controle);
  if (!cmd) return;
  const std::unique_ptr<TDbgCommandList> commandes = cmd->CommandesDebug();
  const auto index = static_cast<int>(AItem.Tag());
  if (!commandes || index < 0 || index >= commandes->Count()) return;
  const TDbgCommand& commande = commandes->Items(index);
  if (commande.Execute)
    commande.Execute(commande);
  else if (!commande.ClassName.empty())
    FLocalisateur.OuvrirConstructeurClasse(FComposants.EdUnit->Text(), commande.ClassName);
}

void TFicheEspionStructureF11::PanelFiltresPostResize() {
  // The first height seen is kept as the height of one row. Reading it again on each resize would
  // double an already doubled panel. With a row of 24 and a content 700 wide, a panel 600 wide
  // becomes 48 high, and returns to 24 once it is 700 wide.
  if (FHauteurCategories == 0) FHauteurCategories = FPanelTitreInfosDebug->Height();
  const TPoint besoin = CalculerTailleContenu(FPanelTitreInfosDebug, false);
  FPanelTitreInfosDebug->SetHeight(FPanelTitreInfosDebug->Width() < besoin.X ? 2 * FHauteurCategories
                                                                             : FHauteurCategories);
}

}  // namespace orv
