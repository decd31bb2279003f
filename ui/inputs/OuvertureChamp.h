// What every in-place field shares (the text and integer fields, the
// duration and hour field): the state a field opens with, what it borrows
// while its local loop runs (the form's key preview, the registration as the
// input in progress, the field itself) and gives back whatever happens, the
// handler of an exception reaching the loop, and the loop's wait. For the
// fields' own units in this folder. GUI thread only.
#pragma once

#include <memory>

#include "platform/rtl/Types.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ServicesApplication.h"
#include "ui/drawing/Polices.h"
#include "ui/forms/I_Saisies.h"

namespace orv {

// Tab, Enter, Escape and the horizontal arrows end or move inside the
// field: the form neither navigates nor clicks its buttons with them.
bool ToucheReservee(Word AKey);
// Arial, regular, in its colour, at the size the covered control asks.
void AppliquerPoliceChamp(TWinControl& AChamp, TFont& APolice);
// The same rule when the field's font changes; AEnCours keeps the rule's own changes from coming
// back through it.
void AppliquerPoliceChampSurChangement(TWinControl& AChamp, TFont& APolice, bool& AEnCours);
// Leaving the field while it is open is a validation by a click elsewhere.
void ValiderParClicAilleurs();
TCustomForm* FormeDuChampSaisie(TControl* AControle);
// For the time of the loop: an exception reaching the event loop ends the
// input in error, then is shown.
TPorteeGestionnaireException GestionnaireErreurSaisie();
// One turn of the local loop.
void AttendreSaisie();
// Places the field over ARect (or where the covered control puts it),
// shows and focuses it.
void PlacerChamp(TWinControl& AChamp, TWinControl* AControle, const TRect& ARect);
// A validation by a click elsewhere or on another action's request.
bool ValidationSansTouche(TEtatSaisie AEtat);

// The state an open field starts with, its window hidden and borderless.
template <class TChamp>
void PreparerChamp(TChamp& AChamp) {
  AChamp.SetVisible(false);
  AChamp.SetAutoSelect(false);
  InitialiserPoliceStandard(&AChamp.Font());
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  AChamp.SetBorderStyle(bsNone);
}

// Everything an open field borrows, given back whatever happens: the form's
// key preview, the registration, and the field itself.
template <class TChamp>
class TOuvertureChamp {
public:
  template <class... Args>
  explicit TOuvertureChamp(TWinControl* AControle, Args&&... AArgs) : FForme(FormeDuChampSaisie(AControle)) {
    if (FForme) {
      FVieForme = FForme->JetonVie();
      FApercuTouches = FForme->KeyPreview();
      FForme->SetKeyPreview(false);
    }
    FChamp = std::make_unique<TChamp>(AControle, std::forward<Args>(AArgs)...);
    FVieChamp = FChamp->JetonVie();
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(FChamp.get());
  }
  ~TOuvertureChamp() {
    if (FForme && !FVieForme.expired()) FForme->SetKeyPreview(FApercuTouches);
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    // The covered control may have gone during the loop, and the field with
    // it: its owner freed it.
    if (!Vivant()) static_cast<void>(FChamp.release());
  }
  TOuvertureChamp(const TOuvertureChamp&) = delete;
  TOuvertureChamp& operator=(const TOuvertureChamp&) = delete;

  TChamp& Champ() { return *FChamp; }
  bool Vivant() const { return !FVieChamp.expired(); }

private:
  TCustomForm* FForme = nullptr;
  std::weak_ptr<const bool> FVieForme;
  bool FApercuTouches = false;
  std::unique_ptr<TChamp> FChamp;
  std::weak_ptr<const bool> FVieChamp;
};

}  // namespace orv
