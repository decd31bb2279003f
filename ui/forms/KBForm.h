// The base of every window of the console: the creation defaults, a caption
// drawn inside the client area, the post-resize notification once per burst
// of resizes, Escape to close, the forced close asked by the window-closing
// service, an optional help button, fades, and the toast of the window. The
// skinned form, the dialog boxes and the wait window derive from it; where a
// window opens and how it is fitted to its monitor are filled in by the
// placement operations declared here. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Forms.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

class TKBFlatBoutonImage;
class TTimer;

// The sides of the window that the fit to the work area moved or cut
// (AjusterAEcran): bit 0 moved or cut horizontally, bit 1 vertically, bit 2
// width cut, bit 3 height cut.
using TypeAjustementsEcran = uint8_t;
inline constexpr TypeAjustementsEcran aeHorizontal = 0x01;
inline constexpr TypeAjustementsEcran aeVertical = 0x02;
inline constexpr TypeAjustementsEcran aeLargeurCoupee = 0x04;
inline constexpr TypeAjustementsEcran aeHauteurCoupee = 0x08;

class TKBCustomForm : public TCustomForm, public IKBForm {
public:
  // The application component as owner gives the window to the main form
  // when there is one; an owner form becomes the PopupParent (the window
  // stays above it). InitialiserFiche has run when the constructor returns.
  // Windows are built in code: no stored description is read.
  explicit TKBCustomForm(TComponent* AOwner);
  // Releases the toast.
  ~TKBCustomForm() override;

  // --- IKBForm ---
  // A forced close skips the close query, until the next show.
  void SetFermetureForcee(bool AValeur) override { FFermetureForcee = AValeur; }
  bool GetFermetureForcee() override { return FFermetureForcee; }
  // While ShowModal runs.
  bool EstModale() override;

  // --- Creation defaults ---
  // poDefault, poDefaultPosOnly and poDefaultSizeOnly become poDesigned,
  // poDesktopCenter poScreenCenter; values beyond poOwnerFormCenter are
  // ignored.
  void SetPosition(TPosition APosition);
  // A sizeable border (and the maximise icon with Maximiser), else a single
  // one; the border icons are the system menu alone. Nothing on the border
  // while SansBordure is set.
  bool Resizeable() const { return FResizeable; }
  void SetResizeable(bool AValue);
  bool Maximiser() const { return FMaximiser; }
  void SetMaximiser(bool AValue);
  bool SansBordure() const { return FSansBordure; }
  void SetSansBordure(bool AValue);
  // A one-pixel frame in the theme's border colour around a borderless
  // window; the padding becomes at least 2 on each side.
  bool Cadre() const { return FCadre; }
  void SetCadre(bool AValue);

  // --- The caption drawn in the client area (less the padding) ---
  const String& ShowCaption() const { return FShowCaption; }
  void SetShowCaption(StringView AValue);
  TypePCaptionFormat ShowCaptionFormat() const { return FShowCaptionFormat; }
  void SetShowCaptionFormat(TypePCaptionFormat AValue);
  TAlignment ShowCaptionHAlign() const { return FShowCaptionHAlign; }
  void SetShowCaptionHAlign(TAlignment AValue);
  TVerticalAlignment ShowCaptionVAlign() const { return FShowCaptionVAlign; }
  void SetShowCaptionVAlign(TVerticalAlignment AValue);
  // Where the caption was last drawn; empty when none was.
  const TRect& ShowCaptionRect() const { return FShowCaptionRect; }

  // Lets the user drag a captionless window by its client area: for the
  // left button, called from a mouse-down handler.
  void DemarrerDeplacement(TMouseButton AButton);

  // --- Help ---
  // Keeps the form's help identifier; a button given sizes itself, shows
  // the help pictogram and calls AideClick.
  void DefinirAide(StringView AIdAide, TKBFlatBoutonImage* ABouton);
  const String& IdAide() const { return FIdAide; }
  // The help page of the identifier through the form pages service when
  // the application has one, else OnBoutonAideTitreClick.
  void AideClick(TComponent& ASender);

  // --- Toast ---
  // Made on first use by the process-wide toast factory; without a factory
  // nothing is shown. The temporary toast hides after ADelai milliseconds.
  void AfficherToast(uint8_t AGenre, StringView ATexte, bool AOption);
  void AfficherToastTemporaire(uint8_t AGenre, StringView ATexte, bool AOption, int32_t ADelai);
  bool ToastVisible();

  // --- Animations (200 ms) ---
  // AFlags: the fade options (AW_BLEND); AW_HIDE is added for the hiding.
  void AfficherAnime(unsigned AFlags);
  void MasquerAnime(unsigned AFlags);
  void AfficherEnFondu() { AfficherAnime(AW_BLEND); }
  void MasquerEnFondu() { MasquerAnime(AW_BLEND); }

  // Forced: true at once; otherwise OnCloseQuery's answer.
  bool CloseQuery() override;
  // Becoming a child window: no border, no minimum size, placed at (0, 0).
  void SetParent(TWinControl* AParent) override;

  // After each burst of resizes, once it is over.
  TNotifyEvent OnPostResize;
  TNotifyEvent OnBoutonAideTitreClick;

protected:
  // A creation that keeps the owner given and sets no PopupParent: for the
  // windows built entirely in code (the popup menu window, the general
  // dialog box).
  struct SansRemplacementProprietaire {};
  TKBCustomForm(TComponent* AOwner, SansRemplacementProprietaire);

  // New operations, in this order.
  // OnPostResize, then a repaint when a caption is shown. Descendants lay
  // out their content here.
  virtual void DoPostResize();
  // The fit to the work area of the monitor; nothing here (placement).
  virtual TypeAjustementsEcran AjusterAEcran();
  // Asks for a fit once the current message is handled; nothing here.
  virtual void DemanderAjustement();
  // The creation defaults: the prepared form, KeyPreview, fsNormal,
  // poDesigned, no help identifier, not resizeable, bordered, border width
  // 1, no AutoScroll. Runs in this class's constructor, before the
  // descendants' constructors: a descendant that extends it runs its own
  // part from its constructor.
  virtual void InitialiserFiche();
  // Before each fit, while the form is still hidden; nothing here.
  virtual void AvantAjustement() {}
  // After OnCreate; dialogs size and place themselves here. Nothing here.
  virtual void ApresCreation() {}
  // Where the form opens at its first show; nothing here (placement).
  virtual void PositionnerFiche() {}
  // Drops the style's border to make room for scroll bars; nothing here.
  virtual void DesactiverBordureStyle() {}
  // Whether the form it opened over is modal; false here (placement).
  virtual bool ProprietaireEstModal() { return false; }
  // Whether the form may be fitted; a maximised one may not.
  virtual void AutoriserAjustement(bool& AAutorise);

  void DoCreate() override;
  // Clears the forced close, then OnShow.
  void DoShow() override;
  void Paint() override;
  // OnKeyDown first; then Escape closes a window without parent.
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void Resize() override;
  void VisibleChanged() override;

  // The placement state, filled in by the placement operations.
  bool FDefilementMolette = false;
  bool FPositionnee = false;
  TPosition FPositionInitiale = poDesigned;
  TCustomForm* FFicheProprietaire = nullptr;
  TPoint FPointDemande{0, 0};
  bool FPointDemandeDefini = false;

private:
  static TComponent* ProprietaireFiche(TComponent* AOwner);
  void AppliquerBordure();
  void FinRedimensionnement();
  void FinToast();

  bool FResizeable = false;
  bool FSansBordure = false;
  bool FMaximiser = false;
  bool FCadre = false;
  bool FFermetureForcee = false;
  TypePCaptionFormat FShowCaptionFormat = pcfDefault;
  TAlignment FShowCaptionHAlign = taCenter;
  TVerticalAlignment FShowCaptionVAlign = taVerticalCenter;
  String FShowCaption;
  TRect FShowCaptionRect;
  String FIdAide;
  Ref<IToast> FToast;
  // Timer 1 (post-resize, 1 ms) and timer 10 (hides the toast).
  std::unique_ptr<TTimer> FTimerPostResize;
  std::unique_ptr<TTimer> FTimerToast;
};

}  // namespace orv
