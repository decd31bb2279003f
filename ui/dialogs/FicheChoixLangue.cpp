/*
 * Lets the user pick the program's language and stores the choice for the next start. The
 * constructor builds the window, fits its height to the explanation and fills the combo box in the
 * order of FDefinitions, so that an item's index is also the index of its definition. The Valider
 * button is enabled only with a language selected, and its click handler does the writing.
 * ChoisirLangue gathers the data and runs the window.
 */
#include "ui/dialogs/FicheChoixLangue.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_ChoixLangue.h"
#include "ui/inputs/KBComCtrls.h"
#include "ui/skin/ChainesStd.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

// A band under those made before it.
TKBSkinPanel& PanneauChoixLangue(TKBSkinForm& AFiche, int AHauteur) {
  auto& panneau = Creer<TKBSkinPanel>(AFiche);
  panneau.SetParent(&AFiche);
  // Controls aligned to the top stack by their Top, so the band must start below the others before
  // SetAlign. With a client height of 95 and two controls in the form, this one included, it
  // starts at 97.
  panneau.SetTop(AFiche.ClientHeight() + AFiche.ControlCount());
  panneau.SetBevelOuter(bvNone);
  panneau.SetShowCaption(false);
  panneau.SetParentColor(true);
  panneau.SetAlign(alTop);
  panneau.SetHeight(AHauteur);
  return panneau;
}

// Takes the resource and loads it here, so callers do not load the caption first.
TKBButton& BoutonChoixLangue(TKBSkinForm& AFiche, TKBSkinPanel& APanneau, StringView ACaption, TModalResult AResultat) {
  auto& bouton = Creer<TKBButton>(AFiche);
  bouton.SetParent(&APanneau);
  bouton.SetAutoSize(false);
  bouton.SetBounds(0, 0, 69, 22);
  bouton.SetAlignWithMargins(true);
  // The right margin of 5 separates the button from its neighbour or from the edge of the band.
  bouton.Margins().SetBounds(0, 0, 5, 0);
  bouton.SetAlign(alRight);
  bouton.SetCaption(LoadResString(ACaption));
  bouton.SetModalResult(AResultat);
  return bouton;
}

}  // namespace

TFicheChoixLangue::TFicheChoixLangue(TComponent* AOwner, TypeDefinitionsLangues ADefinitions,
                                     StringView ANomApplication)
    : TKBSkinForm(AOwner, 1), FDefinitions(std::move(ADefinitions)), FNomApplication(ANomApplication) {
  SetBorderWidth(1);
  // A provisional size, which gives the label a width to wrap in; the height is set again once the
  // text is known.
  DefinirTailleClient(*this, 253, 95);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(97);
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  SetBorderIcons({biSystemMenu, biMinimize});

  LabelExplication = &Creer<TKBLabel>(*this);
  LabelExplication->SetParent(this);
  LabelExplication->SetAlignWithMargins(true);
  LabelExplication->Margins().SetLeft(5);
  LabelExplication->Margins().SetRight(5);
  LabelExplication->SetAlign(alTop);
  LabelExplication->SetWordWrap(true);

  PanelBas = &PanneauChoixLangue(*this, 29);
  CBLangues = &Creer<TKBComboBox>(*this);
  CBLangues->SetParent(PanelBas);
  // A list without free typing: the text is always one of the items, or nothing is selected.
  CBLangues->SetStyle(csDropDownList);
  CBLangues->SetBounds(5, 4, 243, CBLangues->Height());
  CBLangues->OnChange = [this](TComponent&) { CBLanguesChange(); };

  PanelFermer = &PanneauChoixLangue(*this, 28);
  PanelFermer->SetAlignWithMargins(true);
  PanelFermer->Margins().SetBounds(5, 0, 0, 0);
  // The button carries mrOk by itself, which is why a failed write has to put mrNone back in
  // BtnValiderClick.
  BtnValider = &BoutonChoixLangue(*this, *PanelFermer, RS_Valider, mrOk);
  BtnValider->OnClick = [this](TComponent&) { BtnValiderClick(); };
  BtnAnnuler = &BoutonChoixLangue(*this, *PanelFermer, RS_Annuler, mrCancel);

  // The opening: the texts, the height the explanation needs, the languages.
  SetCaption(LoadResString(RS_CaptionChoixLangue));
  // Must come before the measuring, as the application's name can add a line to the wrapped text.
  LabelExplication->SetCaption(Format(LoadResString(RS_ExplicationChoixLangue_S), {FNomApplication}));
  TRect taille;
  LabelExplication->CalculerTailleAuto(taille, 0, false);
  // Adds up the stacked parts: a label at 3, 40 high, with a bottom margin of 3, gives 3 + 40 + 3
  // + 29 + 28 = 103.
  DefinirTailleClient(*this, ClientWidth(),
                      LabelExplication->Top() + LabelExplication->Height() + LabelExplication->Margins().Bottom() +
                          PanelBas->Height() + PanelFermer->Height());
  // Stays at -1 when no language is marked active; if several are, the last one is preselected.
  int actif = -1;
  for (size_t i = 0; i < FDefinitions.size(); ++i) {
    CBLangues->Items().Add(FDefinitions[i].Description);
    if (FDefinitions[i].Actif) actif = static_cast<int>(i);
  }
  // With no active language nothing is preselected, and Valider waits for CBLanguesChange to
  // enable it.
  if (actif >= 0)
    CBLangues->SelectionnerTexte(FDefinitions[static_cast<size_t>(actif)].Description);
  else
    BtnValider->SetEnabled(false);
}

void TFicheChoixLangue::CBLanguesChange() { BtnValider->SetEnabled(CBLangues->ItemIndex() >= 0); }

void TFicheChoixLangue::BtnValiderClick() {
  const int choix = CBLangues->ItemIndex();
  // Guards the indexing below; without a valid choice nothing is written.
  if (choix < 0 || static_cast<size_t>(choix) >= FDefinitions.size()) return;
  const TypeDefinitionLangue& langue = FDefinitions[static_cast<size_t>(choix)];
  try {
    // Stored for the current user only, under the program's own path, so other accounts keep their
    // language.
    TChangementDeLangue::EcrireLocale(HKEY_CURRENT_USER, TChangementDeLangue::CheminProgramme(), langue.IdLangue);
  } catch (const Exception& e) {
    // A choice that was not stored would not apply at the next start: the user hears why, and the
    // window stays open for another try or a cancel.
    SetModalResult(mrNone);
    AfficherErreur(e.Message());
    return;
  }
  SetModalResult(mrOk);
  // Shown only after the write succeeded; the running program keeps its present language.
  AfficherErreur(Format(LoadResString(RS_FichierRedemarrageNecessaire_S), {langue.Description}));
}

// The modal result is not needed, as the choice is already stored when the window closes on
// Valider. Without application information the explanation has an empty name.
void ChoisirLangue() {
  Ref<IInformationApplication> information =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IInformationApplication>(true);
  TFicheChoixLangue fiche(nullptr, TChangementDeLangue::GetDefinitionsLangues(),
                          information ? information->GetNomApplication() : String());
  fiche.ShowModal();
}

}  // namespace orv
