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

#include "foundation/object/ClassInfo.h"
#include "foundation/object/Interface.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Forms.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/skin/InterfacesFiches.h"
#include "ui/skin/ToastControle.h"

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

// Posted to the form itself, so that they run after the current message:
// keep the window inside its monitor's work area; recompute the vertical
// scroll range and fit the window to its monitor.
inline constexpr unsigned WM_FICHE_RECADRER = 0x3400;
inline constexpr unsigned WM_FICHE_AJUSTER = 0x3401;

class TKBCustomForm : public TCustomForm, public IKBForm {
public:
  // The application component as owner gives the window to the main form
  // when there is one; an owner form becomes the PopupParent (the window
  // stays above it). InitialiserFiche has run when the constructor returns.
  // Windows are built in code: no stored description is read.
  explicit TKBCustomForm(TComponent* AOwner);
  // Releases the toast.
  ~TKBCustomForm() override;

  // The name the object model registers for the form's class: the name its
  // remembered placement is stored under. Descendants declare theirs with
  // ORV_CLASSE.
  static const ClassInfo* StaticClassType() noexcept;
  virtual const ClassInfo* ClassType() const noexcept { return StaticClassType(); }
  String ClassName() const { return ClassType()->ClassName(); }

  // --- Where the window opens ---
  // Asks the window to open at APoint (nothing while maximised): at once
  // once it has been positioned, else at its first show.
  void PlacerEn(TPoint APoint);
  // PlacerDansEcran at APoint, unless it is (0, 0); whether it moved.
  bool PlacerA(TPoint APoint);
  // Moves the window to (AX, AY), pulled inside the work area of the
  // monitor of the form it opened over (else of the main form, else its
  // own).
  void PlacerDansEcran(int AX, int AY);
  // Centres the window on AForme (the main form when visible, for nullptr);
  // without either, on its own monitor's work area. Nothing for a child.
  void CentrerSur(TCustomForm* AForme);
  void CentrerSurPopupParent() { CentrerSur(PopupParent()); }
  // Asks for a fit once the current message is handled (WM_FICHE_AJUSTER).
  virtual void DemanderAjustement();
  // Whether the form it opened over is modal.
  virtual bool ProprietaireEstModal();
  // The form it opened over (the top form when it was shown); nullptr once
  // that form is gone.
  TCustomForm* FicheProprietaire() const;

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
  void MasquerToast() { FToast.Masquer(); }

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
  // Then the scroll bars the fit added.
  void ChangeScale(int AM, int AD) override;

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
  // Cuts the window to its monitor's work area (with scroll bars in place
  // of what no longer shows) and moves it inside; the sides moved or cut.
  // Nothing for a child or, for the cut, a maximised window.
  virtual TypeAjustementsEcran AjusterAEcran();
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
  // Where the form opens at its first show: at the point asked, at the
  // mouse or centred, by the modality of the form and of its owner form.
  virtual void PositionnerFiche();
  // Drops the style's border to make room for scroll bars; the wheel then
  // scrolls the window.
  virtual void DesactiverBordureStyle();
  // Whether the form may be cut to the work area; a maximised one may not.
  virtual void AutoriserAjustement(bool& AAutorise);
  // The scroll bars the fit added, shown while the client area is smaller
  // than their range.
  void MettreAJourBarresDefilement();
  // Remove a bar the fit added, giving its room back to the window.
  void SupprimerBarreHorizontale();
  void SupprimerBarreVerticale();

  void DoCreate() override;
  // For a top-level window, the point it opens at and the form it opens
  // over; clears the forced close, then OnShow.
  void DoShow() override;
  // Before each show: AvantAjustement, then the fit.
  void VisibleChanging() override;
  // Positions the window at its first show, and keeps it inside its work
  // area at every show.
  void FenetreMontree(bool APremiere) override;
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;
  // Once the style's border is gone, a wheel notch nobody used scrolls the
  // vertical bar by 120.
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void Paint() override;
  // The one-pixel frame of a borderless framed window, around the whole client area.
  void DessinerCadre(TCanvas& ACanvas);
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
  void PreparerPosition();
  void Recadrer();
  void RecalculerPorteeVerticale();
  TRect ZoneTravailPlacement() const;
  void AppliquerBordure();
  void FinRedimensionnement();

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
  TToastControle FToast{*this};
  // Timer 1 (post-resize, 1 ms); the toast keeps its own.
  std::unique_ptr<TTimer> FTimerPostResize;
  // FFicheProprietaire's life: the pointer counts only while it lasts.
  std::weak_ptr<const bool> FVieFicheProprietaire;
  // The scroll bars the fit showed (and grew the window for).
  bool FBarreHAjoutee = false;
  bool FBarreVAjoutee = false;
  // What the window grew by to make room for them.
  int FGainBarreH = 0;
  int FGainBarreV = 0;
  bool FMajBarres = false;
};

}  // namespace orv
