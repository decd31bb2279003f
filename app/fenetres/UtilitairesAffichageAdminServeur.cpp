/*
 * Merges menu descriptions into a window's menu bar and takes them out again. FusionnerMenus
 * follows each chain of parent captions, creating the missing ones, and adds the actions under the
 * last; InsererOrdonne finds each item's place. What is added, lines included, is recorded with
 * its life token under group 0 or 1, which SupprimerMenusAjoutes later empties. Created parents
 * carry an action that shows or hides them with their children. PreparerBandeau stands apart and
 * sizes a banner frame with its top panel.
 */
#include "app/fenetres/UtilitairesAffichageAdminServeur.h"

#include "app/fenetres/UtilAffichageListeActions.h"
#include "foundation/text/ComparaisonLocale.h"
#include "platform/vcl/Graphics.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/forms/KBSkinFrame.h"

namespace orv {

// The caption and action lists set the counts; shorter companion lists are completed with
// defaults. Three captions with breaks {true} and no group index give one break, on the first, and
// group 0 for all three.
TypeInfosMenus TypeInfosMenus::Creer(const std::vector<String>& AMenusPeres, const std::vector<bool>& ABreaks,
                                     const std::vector<int32_t>& AGroupIndex, const std::vector<TAction*>& AActions,
                                     const std::vector<TypeOptionsFabricationMenus>& AOptions) {
  TypeInfosMenus infos;
  for (size_t i = 0; i < AMenusPeres.size(); ++i)
    infos.MenusPeres.push_back(TypeInfosMenuPere{AMenusPeres[i], i < ABreaks.size() && ABreaks[i],
                                                 i < AGroupIndex.size() ? AGroupIndex[i] : 0});
  for (size_t i = 0; i < AActions.size(); ++i)
    infos.Actions.push_back(TypeAction{AActions[i], i < AOptions.size() ? AOptions[i] : TypeOptionsFabricationMenus{}});
  return infos;
}

TActionVerifierFilsVisible::TActionVerifierFilsVisible(TComponent* AOwner, StringView ALibelle, TMenuItem& AMenu)
    : TAction(AOwner), FLibelle(ALibelle), FMenu(&AMenu), FVivant(AMenu.JetonVie()) {
  SetCaption(FLibelle);
}

bool TActionVerifierFilsVisible::Update() {
  SetCaption(FLibelle);
  // A menu that is gone or still empty keeps its present visibility.
  if (FVivant.expired() || FMenu->Count() == 0) return true;
  const bool visible = UnFilsVisible(*FMenu);
  if (visible != Visible()) {
    SetVisible(visible);
    if (TMenuItem* parent = FMenu->Parent()) {
      parent->RethinkLines();
      // Shown again through a change, so that the bar draws it anew.
      SetVisible(!visible);
      SetVisible(visible);
    }
  }
  return true;
}

namespace {

// A command the item runs: its own, or its action's when it has one.
bool AUneCommande(const TMenuItem& AItem) {
  if (!AItem.OnClick) return false;
  return !AItem.Action() || static_cast<bool>(AItem.Action()->OnExecute);
}

// A negative answer places the new item before the existing one. The group index decides first;
// within a group a new line goes ahead of everything, even another line, then come items with
// neither command nor children, then the others by caption, ignoring case.
int ComparerPourInsertion(const TMenuItem& ANouveau, uint8_t AGroupe, const TMenuItem& AExistant) {
  if (AGroupe != AExistant.GroupIndex()) return AGroupe < AExistant.GroupIndex() ? -1 : 1;
  if (ANouveau.IsLine()) return -1;
  if (AExistant.IsLine()) return 1;
  if (!AUneCommande(ANouveau) && ANouveau.Count() == 0) return -1;
  if (!AUneCommande(AExistant) && AExistant.Count() == 0) return 1;
  const String& a = ANouveau.Caption();
  const String& b = AExistant.Caption();
  switch (CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int32_t>(a.size()), b.data(),
                        static_cast<int32_t>(b.size()))) {
    case CSTR_LESS_THAN: return -1;
    case CSTR_GREATER_THAN: return 1;
    // Equal captions give 0, so the new item lands after the existing one.
    default: return 0;
  }
}

void Enregistrer(TypeMenusAjoutes& AMenusAjoutes, int AGroupe, TMenuItem& AItem) {
  AMenusAjoutes.Groupes[AGroupe].push_back({&AItem, AItem.JetonVie()});
}

// A line of that group index, recorded like the items: left behind, lines
// would pile up in the bar at each change of entity.
void AjouterLigne(const TypeFenetreFusion& AFenetre, TypeMenusAjoutes& AMenusAjoutes, int AGroupe, TMenuItem& AMenu,
                  int32_t AGroupIndex) {
  auto& ligne = Creer<TMenuItem>(AFenetre.Fenetre);
  ligne.SetCaption(u"-");
  InsererOrdonne(AMenu, ligne, AGroupIndex);
  Enregistrer(AMenusAjoutes, AGroupe, ligne);
}

}  // namespace

void InsererOrdonne(TMenuItem& AMenu, TMenuItem& AItem, int32_t AGroupIndex) {
  // The group is held in eight bits, so indexes must stay within 0 to 255; 256 would count as 0.
  const auto groupe = static_cast<uint8_t>(AGroupIndex);
  // The place is before the first item that must follow, else the end: with groups 1, 1, 3 in the
  // menu, a new item of group 2 goes to place 2.
  int place = AMenu.Count();
  for (int i = 0; i < AMenu.Count(); ++i)
    if (ComparerPourInsertion(AItem, groupe, *AMenu.Items(i)) < 0) {
      place = i;
      break;
    }
  AMenu.Insert(place, AItem);
  // The item receives its group only now, which is why the comparison takes the group as a
  // separate argument.
  AItem.SetGroupIndex(groupe);
}

void FusionnerMenus(const TypeFenetreFusion& AFenetre, TypeMenusAjoutes& AMenusAjoutes, int AGroupe,
                    const std::vector<TypeInfosMenus>& AInfos) {
  // Only two groups exist; another number throws before the menu is touched.
  if (AGroupe < 0 || AGroupe > 1) throw EMenuError(RS_MenuIndexHorsLimites);
  for (const TypeInfosMenus& infos : AInfos) {
    TMenuItem* menu = &AFenetre.Menu.Items();
    for (const TypeInfosMenuPere& pere : infos.MenusPeres) {
      // A parent already in the menu is reused without being recorded, so removing the group
      // leaves it in place.
      TMenuItem* trouve = menu->Find(pere.Caption);
      if (!trouve) {
        // The line goes in first, ahead of its group's items; the parent inserted next sorts after
        // it.
        if (pere.Break) AjouterLigne(AFenetre, AMenusAjoutes, AGroupe, *menu, pere.GroupIndex);
        auto& nouveau = Creer<TMenuItem>(AFenetre.Fenetre);
        nouveau.SetCaption(pere.Caption);
        nouveau.SetAction(&Creer<TActionVerifierFilsVisible>(AFenetre.Fenetre, pere.Caption, nouveau));
        InsererOrdonne(*menu, nouveau, pere.GroupIndex);
        Enregistrer(AMenusAjoutes, AGroupe, nouveau);
        trouve = &nouveau;
      }
      menu = trouve;
    }
    for (const TypeAction& action : infos.Actions) {
      if (!action.Action) continue;
      if (action.Options.Contient(OFM_Break))
        AjouterLigne(AFenetre, AMenusAjoutes, AGroupe, *menu, action.Action->GroupIndex());
      auto& element = Creer<TMenuItem>(AFenetre.Fenetre);
      element.SetAction(action.Action);
      // The shield is shown only to a user who is not administrator, and only when there is a
      // picture to copy.
      if (action.Options.Contient(OFM_Elevation) && !AFenetre.Administrateur && AFenetre.Bouclier &&
          !AFenetre.Bouclier->Empty())
        element.Bitmap().Assign(*AFenetre.Bouclier);
      InsererOrdonne(*menu, element, action.Action->GroupIndex());
      Enregistrer(AMenusAjoutes, AGroupe, element);
    }
  }
  // Done once everything is inserted: the items' actions are updated first, because the lines are
  // then arranged from what is visible.
  TMenuItem& barre = AFenetre.Menu.Items();
  for (int i = 0; i < barre.Count(); ++i) {
    TMenuItem& haut = *barre.Items(i);
    for (int j = 0; j < haut.Count(); ++j) haut.Items(j)->InitiateAction();
    haut.RethinkLines();
  }
}

void SupprimerMenusAjoutes(TypeMenusAjoutes& AMenusAjoutes, int AGroupe) {
  if (AGroupe < 0 || AGroupe > 1) throw EMenuError(RS_MenuIndexHorsLimites);
  auto& enregistres = AMenusAjoutes.Groupes[AGroupe];
  // Latest first, so that items leave before the parents created for them. The token is tested
  // before the pointer is used, and an item already detached is skipped.
  for (auto it = enregistres.rbegin(); it != enregistres.rend(); ++it)
    if (!it->Vivant.expired())
      if (TMenuItem* parent = it->Element->Parent()) parent->Remove(*it->Element);
  enregistres.clear();
}

TKBSkinPanel& PreparerBandeau(TKBSkinFrame& ABandeau, int ALargeur, int AHauteur, TColor ACouleur) {
  ABandeau.SetBounds(0, 0, ALargeur, AHauteur);
  // The frame may grow from AHauteur up to 240, so AHauteur must not exceed that.
  ABandeau.Constraints().SetMinHeight(AHauteur);
  ABandeau.Constraints().SetMaxHeight(240);
  ABandeau.SetColor(ACouleur);
  // The frame owns the panel, so the reference answered is valid only as long as the frame lives.
  auto& panel = Creer<TKBSkinPanel>(ABandeau);
  panel.SetParent(&ABandeau);
  panel.SetAlign(alTop);
  panel.SetHeight(70);
  panel.SetBevelOuter(bvNone);
  panel.SetShowCaption(false);
  panel.SetParentColor(true);
  return panel;
}

}  // namespace orv
