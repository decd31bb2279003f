// The form every window of the console derives from: the form base with a
// skin, taken by number from the skin manager when the application has one,
// and given to the skinnable controls it holds. It also brings back where a
// window was when it last closed (RestaurerPlacementFenetre, with
// SauverPlacementFenetre of RegistreFiches.h). GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/forms/KBForm.h"
#include "ui/forms/RegistreFiches.h"
#include "ui/skin/KBSkinnable.h"

namespace orv {

class TKBSkinForm : public TKBCustomForm, public ISkinnable {
  ORV_CLASSE(TKBSkinForm, TKBCustomForm)
public:
  // The ways of making one, as constructors (descendants pass them on) and
  // as factories owned by AOwner:
  // - Create: the skin 1;
  // - CreateAvecSkin: the form base's construction, then the skin ANumeroSkin
  //   when a skin manager is registered (none without one);
  // - CreateSansRessource: for windows built entirely in code (the popup
  //   menu window, the general dialog box): the owner kept as given, no
  //   PopupParent, then Loaded, the caption and the skin;
  // - SansMixin: a bare form of the form base, without skin, for the
  //   platform's own uses.
  struct SansRessource {};
  struct SansMixin {};
  explicit TKBSkinForm(TComponent* AOwner, int32_t ANumeroSkin = 1);
  TKBSkinForm(TComponent* AOwner, SansRessource, StringView ACaption, int32_t ANumeroSkin);
  TKBSkinForm(TComponent* AOwner, SansMixin);
  // The skin mixin goes first.
  ~TKBSkinForm() override;

  static TKBSkinForm& Create(TComponent& AOwner) { return CreateAvecSkin(AOwner, 1); }
  static TKBSkinForm& CreateAvecSkin(TComponent& AOwner, int32_t ANumeroSkin);
  static TKBSkinForm& CreateSansRessource(TComponent& AOwner, StringView ACaption, int32_t ANumeroSkin);

  // Shown, never replaced: the setter ignores what it is given.
  TKBCustomSkinnable* KBSkinInformations() const { return FKBSkinInformations.get(); }
  void SetKBSkinInformations(TKBCustomSkinnable* /*AValue*/) {}

  // ISkinnable, through the form's mixin (nothing without one).
  TKBSkinData* GetKBSkinData() override;
  void SetKBSkinData(TKBSkinData* ASkinData) override;
  bool IsInitialized() override;
  TEventInitSkinData GetOnInitialiseSkinData() override;
  void SetOnInitialiseSkinData(TEventInitSkinData AEvent) override;
  bool GetUseSkinFont() override;
  void SetUseSkinFont(bool AValue) override;
  void ResetSkinData(bool ATraiteControleFils) override;

  // --- Remembered placement ---
  // What was saved for this form's class; false when nothing usable was.
  bool LirePlacementFenetre(const std::vector<String>& AParties, StringView ASuffixe,
                            TypePlacementFenetre& APlacement) const;
  // Puts the window back where it was saved, or on its default rectangle:
  // mode 1 its own size centred in the work area of the main form's
  // monitor, mode 2 80 % of the work area (of the smallest monitor of the
  // same resolution with the option DemarrerSurPlusPetitEcran). A rectangle
  // no longer on the desktop falls back to the default one.
  void RestaurerPlacementFenetre(const std::vector<String>& AParties, StringView ASuffixe, int AMode);

  // Sender: the skin data the form was given.
  TNotifyEvent OnPostInitSkinData;

protected:
  // The form base's defaults, then the skin mixin.
  void InitialiserFiche() override;

private:
  void InitialiserMixin();
  void PrendreSkin(int32_t ANumeroSkin);
  TRect RectangleParDefaut(const TMonitor* AMoniteur, int AMode) const;

  std::unique_ptr<TKBCustomSkinnable> FKBSkinInformations;
};

}  // namespace orv
