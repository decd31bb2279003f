/*
 * Gives a form its skin by delegating the ISkinnable calls to a mixin it owns, and works out where
 * to put its window back. Construction creates the mixin first and only then asks the skin manager
 * for the numbered skin, which needs the mixin to receive it. Placement starts from the saved
 * rectangle or a default one, checks it against the desktop, then applies it in a single call.
 */
#include "ui/forms/KBSkinForm.h"

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/vcl/Forms.h"
#include "ui/skin/GestionSkin.h"

namespace orv {

TKBSkinForm::TKBSkinForm(TComponent* AOwner, int32_t ANumeroSkin) : TKBCustomForm(AOwner) {
  // The base ran its own part of InitialiserFiche: this class's part now.
  InitialiserMixin();
  PrendreSkin(ANumeroSkin);
}

TKBSkinForm::TKBSkinForm(TComponent* AOwner, SansRessource, StringView ACaption, int32_t ANumeroSkin)
    : TKBCustomForm(AOwner, SansRemplacementProprietaire{}) {
  // The mixin must exist before Loaded and PrendreSkin: without it the skin calls that follow
  // would be silently dropped.
  InitialiserMixin();
  Loaded();
  SetCaption(ACaption);
  PrendreSkin(ANumeroSkin);
}

// The mixin stays null here, which is why the delegating methods test for it before each use.
TKBSkinForm::TKBSkinForm(TComponent* AOwner, SansMixin) : TKBCustomForm(AOwner, SansRemplacementProprietaire{}) {}

// The reset empties the pointer before deleting the mixin, so a skin call coming back during the
// deletion finds none and does nothing.
TKBSkinForm::~TKBSkinForm() { FKBSkinInformations.reset(); }

TKBSkinForm& TKBSkinForm::CreateAvecSkin(TComponent& AOwner, int32_t ANumeroSkin) {
  return Creer<TKBSkinForm>(AOwner, ANumeroSkin);
}

TKBSkinForm& TKBSkinForm::CreateSansRessource(TComponent& AOwner, StringView ACaption, int32_t ANumeroSkin) {
  return Creer<TKBSkinForm>(AOwner, SansRessource{}, ACaption, ANumeroSkin);
}

void TKBSkinForm::InitialiserFiche() {
  TKBCustomForm::InitialiserFiche();
  InitialiserMixin();
}

// Replaces any mixin already there, along with the skin data and handler it held. The lambda reads
// OnPostInitSkinData when it is called, so that event can be assigned after construction.
void TKBSkinForm::InitialiserMixin() {
  FKBSkinInformations = std::make_unique<TKBCustomSkinnable>(this);
  FKBSkinInformations->SetOnInitialiseSkinData([this](TKBSkinData* ASkinData) {
    if (OnPostInitSkinData && ASkinData) OnPostInitSkinData(*ASkinData);
  });
}

// Without a manager or a mixin the skin data is left as it is.
void TKBSkinForm::PrendreSkin(int32_t ANumeroSkin) {
  const Ref<IGestionSkin> gestion = GetGestionSkin(true);
  if (gestion && FKBSkinInformations) FKBSkinInformations->SetKBSkinData(gestion->GetSkinData(ANumeroSkin));
}

// --- ISkinnable ---

TKBSkinData* TKBSkinForm::GetKBSkinData() {
  return FKBSkinInformations ? FKBSkinInformations->GetKBSkinData() : nullptr;
}

void TKBSkinForm::SetKBSkinData(TKBSkinData* ASkinData) {
  if (FKBSkinInformations) FKBSkinInformations->SetKBSkinData(ASkinData);
}

bool TKBSkinForm::IsInitialized() { return TKBCustomSkinnable::EstInitialise(FKBSkinInformations.get()); }

TEventInitSkinData TKBSkinForm::GetOnInitialiseSkinData() {
  return FKBSkinInformations ? FKBSkinInformations->GetOnInitialiseSkinData() : TEventInitSkinData();
}

void TKBSkinForm::SetOnInitialiseSkinData(TEventInitSkinData AEvent) {
  if (FKBSkinInformations) FKBSkinInformations->SetOnInitialiseSkinData(std::move(AEvent));
}

bool TKBSkinForm::GetUseSkinFont() { return FKBSkinInformations && FKBSkinInformations->GetUseSkinFont(); }

void TKBSkinForm::SetUseSkinFont(bool AValue) {
  if (FKBSkinInformations) FKBSkinInformations->SetUseSkinFont(AValue);
}

void TKBSkinForm::ResetSkinData(bool ATraiteControleFils) {
  if (FKBSkinInformations) FKBSkinInformations->ResetSkinData(ATraiteControleFils);
}

// --- Remembered placement ---

bool TKBSkinForm::LirePlacementFenetre(const std::vector<String>& AParties, StringView ASuffixe,
                                       TypePlacementFenetre& APlacement) const {
  // The qualifier reaches the free function; the bare name would find this method again. Passing
  // ClassName means forms of the same class share what is saved under the same parts and suffix.
  return orv::LirePlacementFenetre(ClassName(), AParties, ASuffixe, APlacement);
}

// Gives an empty rectangle without a monitor or for a mode other than 1 and 2. In mode 2, a work
// area of 1920 by 1040 at the origin gives 1536 by 832, placed at 192, 104.
TRect TKBSkinForm::RectangleParDefaut(const TMonitor* AMoniteur, int AMode) const {
  if (!AMoniteur || (AMode != 1 && AMode != 2)) return TRect{};
  const TRect zone = AMoniteur->WorkareaRect();
  const int largeur = AMode == 1 ? Width() : zone.Width() * 4 / 5;
  const int hauteur = AMode == 1 ? Height() : zone.Height() * 4 / 5;
  // Centred in the work area itself: a panel at the left or top of the
  // monitor moves the centre with it.
  const int gauche = zone.Left + zone.Width() / 2 - largeur / 2;
  const int haut = zone.Top + zone.Height() / 2 - hauteur / 2;
  return Rect(gauche, haut, gauche + largeur, haut + hauteur);
}

void TKBSkinForm::RestaurerPlacementFenetre(const std::vector<String>& AParties, StringView ASuffixe, int AMode) {
  TScreen& ecran = Screen();
  TypePlacementFenetre placement;
  TRect rect;
  bool maximisee = false;
  if (LirePlacementFenetre(AParties, ASuffixe, placement)) {
    rect = placement.Rect;
    maximisee = placement.Maximisee;
  } else {
    TMonitor* moniteur = ecran.PrimaryMonitor();
    if (AMode == 1) {
      TCustomForm* principale = Application() ? Application()->MainForm() : nullptr;
      if (principale) moniteur = principale->Monitor();
    } else if (AMode == 2 && OptionsLibrairies().DemarrerSurPlusPetitEcran) {
      for (int i = 0; i < ecran.MonitorCount(); ++i) {
        TMonitor* autre = ecran.Monitors(i);
        // Each monitor kept becomes the next reference, and both dimensions must be smaller at
        // equal density. Against 1920 by 1080, one of 1280 by 1024 is taken but one of 1280 by
        // 1080 is not.
        if (autre != moniteur && autre->PixelsPerInch() == moniteur->PixelsPerInch() &&
            autre->Width() < moniteur->Width() && autre->Height() < moniteur->Height())
          moniteur = autre;
      }
    }
    rect = RectangleParDefaut(moniteur, AMode);
  }

  // Starts from the current placement, so the fields not set below keep their values.
  TPlacementFenetre fenetre = LirePlacement();
  const TRect bureau = ecran.DesktopRect();
  const auto dansBureau = [&bureau](int AX, int AY) {
    // Right and bottom are exclusive: on a desktop from 0 to 1920, x 1919 is inside and 1920
    // outside.
    return AX >= bureau.Left && AX < bureau.Right && AY >= bureau.Top && AY < bureau.Bottom;
  };
  TMonitor* moniteur;
  // Only the top left corner chooses the monitor. When it is off the desktop, the window keeps its
  // size and moves to the corner of the primary work area.
  if (dansBureau(rect.Left, rect.Top)) {
    moniteur = ecran.MonitorFromPoint(TPoint{rect.Left, rect.Top}, mdPrimary);
  } else {
    moniteur = ecran.PrimaryMonitor();
    const TRect zone = moniteur->WorkareaRect();
    rect = Rect(zone.Left, zone.Top, zone.Left + rect.Width(), zone.Top + rect.Height());
  }
  // Catches a rectangle that starts on the desktop but overruns it: left 1500 and width 600 end at
  // 2100, beyond a right edge of 1920, so the default on the chosen monitor replaces it. An edge
  // equal to the desktop's is accepted.
  if (rect.Left < bureau.Left || rect.Top < bureau.Top || rect.Right > bureau.Right || rect.Bottom > bureau.Bottom)
    rect = RectangleParDefaut(moniteur, AMode);
  // Set even for a maximised window, as this is where it returns when restored.
  fenetre.NormalPosition = rect;
  fenetre.ShowCmd = maximisee ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  DefinirPlacement(fenetre);
}

}  // namespace orv
