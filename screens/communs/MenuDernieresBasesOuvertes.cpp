/*
 * Fills menus with the recently opened bases and lets the user set how many are shown.
 * ActualiserMenus empties and refills the reopen items and pop-ups alike, giving each base its
 * list index as Tag; GetBaseDuMenuReouvrir turns that Tag back into a path for the click handler.
 * The last item opens TFicheNombreBases, which needs FNombre and FMaximum before ShowModal and
 * leaves the chosen count in FNombre on OK.
 */
#include "screens/communs/MenuDernieresBasesOuvertes.h"

#include <algorithm>

#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "screens/communs/Chaines_APropos.h"
#include "system/windows/Fichiers.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

// The menus are held as plain pointers, so they must stay valid for as long as ActualiserMenus can
// run.
TGestionMenuDernieresBasesOuvertes::TGestionMenuDernieresBasesOuvertes(Ref<IGestionDernieresBasesOuvertes> AGestionDBO,
                                                                       std::vector<TMenuItem*> AMenusReouvrir,
                                                                       std::vector<TPopupMenu*> AMenusContextuels,
                                                                       TypeOptionsMenuDernieresBasesOuvertes AOptions,
                                                                       TNotifyEvent ANotifyReouvrir)
    : FGestionDernieresBasesOuvertes(std::move(AGestionDBO)),
      FOptionsDernieresBasesOuvertes(AOptions),
      FMenusReouvrir(std::move(AMenusReouvrir)),
      FMenusContextuels(std::move(AMenusContextuels)),
      FOnClickReouvrir(std::move(ANotifyReouvrir)) {}

// An item belongs to a single menu, so the callers loop over the menus and have a new one made for
// each.
void TGestionMenuDernieresBasesOuvertes::AjouterElement(TMenuItem& AParent, StringView ACaption, intptr_t ATag,
                                                        TNotifyEvent AOnClick, bool AVisible) {
  auto& element = Creer<TMenuItem>(AParent);
  element.SetCaption(ACaption);
  element.SetTag(ATag);
  element.OnClick = std::move(AOnClick);
  element.SetVisible(AVisible);
  AParent.Add(element);
}

void TGestionMenuDernieresBasesOuvertes::ActualiserMenus() {
  if (FBloquerActualisation) return;
  // Every menu to fill: the reopen items, then the pop-ups' items.
  std::vector<TMenuItem*> menus = FMenusReouvrir;
  for (TPopupMenu* popup : FMenusContextuels) menus.push_back(&popup->Items());
  // Empties the menus completely, so items the host put there itself are lost too.
  for (TMenuItem* menu : menus) menu->Clear();

  // With 12 bases remembered and 8 visible, 8 are listed; with 3 remembered, 3.
  const int32_t nombre = std::min(FGestionDernieresBasesOuvertes->GetNombreBasesOuvertes(),
                                  FGestionDernieresBasesOuvertes->GetMaxBasesOuvertesVisibles());
  bool baseExistante = false;
  for (int32_t i = 0; i < nombre; ++i) {
    const String chemin = FGestionDernieresBasesOuvertes->GetBaseOuverte(i);
    String caption;
    bool visible;
    // A missing file has no date to show, so its caption is the path alone. Its item is still
    // added, hidden unless the option asks for it.
    if (!FichierExiste(chemin)) {
      caption = chemin;
      visible = FOptionsDernieresBasesOuvertes.Contient(ODB_SansVerifierExistanceFichier);
    } else {
      caption = Format(LoadResString(RS_DateEtBase_SS), {DateToStr(TFile::LastWriteTime(chemin)), chemin});
      visible = true;
      baseExistante = true;
    }
    for (TMenuItem* menu : menus) AjouterElement(*menu, caption, i, FOnClickReouvrir, visible);
  }
  // A caption of "-" makes a separator. It shows only if at least one listed file exists, so an
  // empty list leaves just the settings item visible.
  for (TMenuItem* menu : menus) AjouterElement(*menu, u"-", 0, nullptr, baseExistante);
  const String parametrage = LoadResString(RS_ParametrageBases) + u"...";
  // The handler captures this object, which must therefore outlive the items it adds.
  for (TMenuItem* menu : menus)
    AjouterElement(
        *menu, parametrage, 0, [this](TComponent&) { ParametrerNombreBases(); }, true);
}

String TGestionMenuDernieresBasesOuvertes::GetBaseDuMenuReouvrir(const TMenuItem& AMenu) {
  // The index is resolved against the list as it is at the click, so the menus must be rebuilt
  // when the list changes, or a Tag would lead to another base.
  return FGestionDernieresBasesOuvertes->GetBaseOuverte(static_cast<int32_t>(AMenu.Tag()));
}

void TGestionMenuDernieresBasesOuvertes::ParametrerNombreBases() {
  TFicheNombreBases fiche(Application() ? Application()->MainForm() : nullptr);
  // Both values go in before ShowModal, because DoShow builds the combo from them.
  fiche.FNombre = FGestionDernieresBasesOuvertes->GetMaxBasesOuvertesVisibles();
  fiche.FMaximum = FGestionDernieresBasesOuvertes->GetMaxBasesOuvertesMemorisees();
  if (fiche.ShowModal() == mrOk) FGestionDernieresBasesOuvertes->SetMaxBasesOuvertesVisibles(fiche.FNombre);
}

TFicheNombreBases::TFicheNombreBases(TComponent* AOwner) : TKBSkinForm(AOwner, 1) {
  SetBorderStyle(bsDialog);
  SetBorderIcons({biSystemMenu});
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  DefinirTailleClient(*this, 334, 85);
  SetCaption(LoadResString(RS_TitreNombreBases));

  PanelNombreBases = &Creer<TKBSkinPanel>(*this);
  PanelNombreBases->SetParent(this);
  PanelNombreBases->SetBevelOuter(bvNone);
  PanelNombreBases->SetShowCaption(false);
  PanelNombreBases->SetParentColor(true);
  PanelNombreBases->SetAlign(alClient);
  LabelNombreBases = &CreerLibelleDialogue(*this, *PanelNombreBases, LoadResString(RS_NombreBasesOuvertes), 10, 16);
  ComboNombreBases = &Creer<TKBComboBox>(*this);
  ComboNombreBases->SetParent(PanelNombreBases);
  ComboNombreBases->SetStyle(csDropDownList);
  ComboNombreBases->SetBounds(246, 12, 50, 22);
  ComboNombreBases->OnChange = [this](TComponent&) { MettreAJourBoutons(); };
  LabelAfficherMenuRouvrir =
      &CreerLibelleDialogue(*this, *PanelNombreBases, LoadResString(RS_AfficherMenuRouvrir), 10, 36);
  BtnAnnuler = &CreerBoutonDialogue(*this, *PanelNombreBases, LoadResString(RS_AnnulerNombreBases), mrCancel, alNone,
                                    TRect{}, 244, 56);
  BtnAnnuler->SetCancel(true);
  BtnValider = &CreerBoutonDialogue(*this, *PanelNombreBases, LoadResString(RS_ValiderNombreBases), mrOk, alNone,
                                    TRect{}, 158, 56);
  // Item 0 reads "1", hence the + 1. FNombre is written only on this click, so a cancel keeps the
  // former count.
  BtnValider->OnClick = [this](TComponent&) { FNombre = ComboNombreBases->ItemIndex() + 1; };
}

void TFicheNombreBases::DoShow() {
  ComboNombreBases->Items().Clear();
  // With FMaximum 10 and FNombre 4, the combo gets "1" to "10" and index 3 is selected.
  for (int32_t i = 1; i <= FMaximum; ++i) ComboNombreBases->Items().Add(IntToStr(i));
  ComboNombreBases->SetItemIndex(FNombre - 1);
  TKBSkinForm::DoShow();
  MettreAJourBoutons();
}

void TFicheNombreBases::Activate() {
  TKBSkinForm::Activate();
  // Once shown, the focus goes where the buttons' state says.
  MettreAJourBoutons();
}

void TFicheNombreBases::MettreAJourBoutons() {
  // FNombre still holds the initial count here. If it is 4, index 3 disables OK and focuses
  // Cancel, while index 4 enables OK and focuses it, so that Enter confirms the change.
  if (ComboNombreBases->ItemIndex() + 1 == FNombre) {
    BtnValider->SetEnabled(false);
    // SetFocus raises an exception on a control that cannot take the focus, as before the window
    // is shown; Activate repeats this call for that reason.
    if (BtnAnnuler->CanFocus()) BtnAnnuler->SetFocus();
  } else {
    BtnValider->SetEnabled(true);
    BtnAnnuler->SetCaption(LoadResString(RS_AnnulerNombreBases));
    if (BtnValider->CanFocus()) BtnValider->SetFocus();
  }
}

}  // namespace orv
