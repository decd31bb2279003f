// The selection list's buttons on the grid's bar: the key button (the column chooser or the
// screen's action), the total button and the expand button, and the buttons of grouped rows.
#include "lists/grid/KerbelListe.h"
#include "lists/panel/KBSkinListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/ExtCtrls.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/forms/I_Saisies.h"

namespace orv {

void TListeSelec::SetBoutonCle(TypeActionListe AAction, StringView AHint, bool AOptionChoix) {
  // These fields must be in place before a click arrives, since ClicBoutonCle reads the action at
  // that moment; calling this again with another action is enough to change what the button does.
  FAvecBoutonCle = true;
  FActionBoutonCle = std::move(AAction);
  FOptionChoixColonnes = AOptionChoix;
  FListeChoix->SetAvecBouton(bCle, true);
  // An empty hint leaves the one the button already has.
  if (!AHint.empty()) FListeChoix->GetBoutonInterne(bCle).SetHint(AHint);
  FListeChoix->OnBoutonCleClick = [this](TComponent&) { ClicBoutonCle(); };
}

void TListeSelec::ClicBoutonCle() {
  // An empty action is a valid setting: the click then opens the column chooser.
  if (FActionBoutonCle)
    FActionBoutonCle(*this);
  else
    ChoisirColonnes();
}

void TListeSelec::SetBoutonCumul(bool AEnfonce, bool AActif, TypeActionBoutonCumul AAction) {
  FSurBoutonCumul = std::move(AAction);
  // The button shows only when there is an action to run. An empty action hides it and detaches
  // the click handler, while the pressed and enabled states below are set in both cases.
  const bool visible = static_cast<bool>(FSurBoutonCumul);
  FListeChoix->SetAvecBouton(bCumulEnListe, visible);
  FListeChoix->OnBoutonFamillesClick = visible ? TNotifyEvent([this](TComponent&) { ClicBoutonCumul(); }) : nullptr;
  TKBFlatBoutonImage& bouton = FListeChoix->GetBoutonInterne(bCumulEnListe);
  bouton.SetEnfonceSansEvenement(AEnfonce);
  bouton.SetEnabled(AActif);
}

void TListeSelec::SetBoutonCumulActif(bool AActif) { FListeChoix->GetBoutonInterne(bCumulEnListe).SetEnabled(AActif); }

void TListeSelec::ClicBoutonCumul() {
  TKBFlatBoutonImage& bouton = FListeChoix->GetBoutonInterne(bCumulEnListe);
  // An edit in progress is ended first: the click is for nothing and the button goes back.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) {
    // The click has already flipped the button, so flipping it once more gives back the state it
    // had before.
    bouton.SetEnfonceSansEvenement(!bouton.EstEnfonce());
    return;
  }
  // The content is told before and after the action, which gets the state the button has after the
  // click. The columns are saved last, so that what the action changed in them is kept.
  if (FContenu != nullptr) FContenu->AvantChangementTri(*this);
  if (FSurBoutonCumul) FSurBoutonCumul(*this, bouton.EstEnfonce());
  if (FContenu != nullptr) FContenu->ApresChangementTri(*this);
  SauverColonnes();
}

void TListeSelec::SetBoutonDeploiement(bool AVisible, bool AEnfonce, StringView AHint) {
  FListeChoix->SetAvecBouton(bDeploiement, AVisible);
  TKBFlatBoutonImage& bouton = FListeChoix->GetBoutonInterne(bDeploiement);
  bouton.SetEnfonceSansEvenement(AEnfonce);
  // This field repeats the button's state for the rest of the list. It has to be written wherever
  // the button is set or clicked, or the two would disagree.
  FBoutonDeploiementEnfonce = AEnfonce;
  if (!AHint.empty()) bouton.SetHint(AHint);
  FListeChoix->OnBoutonDeploiementClick = [this](TComponent&) { ListeChoixBoutonDeploiementClick(); };
}

void TListeSelec::SetBoutonDeploiementEnfonce(bool AEnfonce) {
  FListeChoix->GetBoutonInterne(bDeploiement).SetEnfonceSansEvenement(AEnfonce);
  FBoutonDeploiementEnfonce = AEnfonce;
}

void TListeSelec::ListeChoixBoutonDeploiementClick() {
  FBoutonDeploiementEnfonce = FListeChoix->GetBoutonInterne(bDeploiement).EstEnfonce();
  if (FContenu != nullptr) FContenu->SurBoutonDeploiement(*this, FBoutonDeploiementEnfonce);
}

void TListeSelec::ListeChoixBoutonCumulClick(uint32_t ACumul, TypeBoutonCumul ABouton, const TRect& ARect) {
  int32_t ligne = 0;
  // The group number is turned into a content row first. Without a content or a matching row the
  // click is dropped and no columns are saved.
  if (FContenu == nullptr || !FContenu->GetLigneDeCumul(static_cast<int32_t>(ACumul), ligne)) return;
  FContenu->SurClicBoutonCumul(*this, ligne, ABouton, ARect);
  SauverColonnes();
}

String TListeSelec::ListeChoixBoutonCumulHint(uint32_t ACumul, TypeBoutonCumul ABouton) {
  int32_t ligne = 0;
  if (FContenu == nullptr || !FContenu->GetLigneDeCumul(static_cast<int32_t>(ACumul), ligne)) return {};
  return FContenu->GetHintBoutonCumul(*this, ligne, ABouton);
}

}  // namespace orv
