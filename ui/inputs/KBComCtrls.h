// The skinned single-line inputs every screen types into, the skinned combo
// box and two thin skinned containers.
// - TKBCustomEdit / TKBEdit: an edit of the standard input height in the
//   bold input font, on the theme's input colours, with a placeholder, an
//   icon at its right (a pictogram or a picture, which the password edit and
//   the search box use as a button), a frame of the selection colour while
//   focused, and short notices beside it when a key is refused. The numeric,
//   password and search edits derive from it; the skinned mask edit shares
//   its icon zone, watches and tip (TMecaniqueSaisie);
// - TKBCustomComboBox / TKBComboBox, the drop-down choosers: the input
//   height, an open list as wide as its entries, a default text, the hint of
//   a cut choice, entries drawn by the owner;
// - TKBPageControl, the tabbed pages of the users screen, the security
//   parameters and the statistics: tabs 20 pixels high at 96 DPI, scaled
//   with the windows;
// - TKBScrollBox, the scrolling containers of the main window, the print
//   preview and the forms that grow: bars only when the content overflows,
//   120 pixels a wheel notch, and OnPostResize once a series of size changes
//   has settled, so that the owner lays its content out once.
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/rtl/Types.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/PageControl.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {

class TTimer;
class TInfoTipWindow;
class TGraphic;

// --- The skinned edit ---

// Asked when Enter is pressed in an edit: mrOk on entry; mrNone keeps the key
// from the form, mrOk commits the value (OnExit) before the form's default
// button, any other value goes to the form as it is.
using TModalResultProc = std::function<void(TComponent& ASender, TModalResult& AModalResult)>;

// The private messages an edit posts itself so that an icon press acts once
// the mouse message that made it is over.
inline constexpr unsigned WM_ICONE_ENFONCEE = 0x2400;
inline constexpr unsigned WM_ICONE_RELACHEE = 0x2401;

// The frame and icon of an edit as DessinerCadreEtIcone draws them.
struct TypeCadreIcone {
  const TGraphic* Icone = nullptr;  // the picture, else the glyph
  StringView GlyphePicto;
  TColor CouleurGlyphe = clNone;  // clNone: the theme's text colour
  bool CadrePermanent = false;
  bool CadreEpaisFocus = false;
  TColor CouleurCadre = 0;
  // Whether the icon is drawn now (its zone is filled either way).
  bool Affichable = true;
  // The frame's rectangle that far inside the control's edges.
  int RetraitCadre = 0;
  // The icon zone's background; clNone: the theme's input colour of the state.
  TColor FondZone = clNone;
};

// The standard height of an input at the control's resolution: 20 at 96 DPI.
int HauteurSaisie(const TControl* AControle);
// The width of an input's border a side: 2, 0 without border.
int MargeBordure(TBorderStyle ABorderStyle);
// The size of a pictogram text in the edit's font at its resolution, fitted
// to twice the height of "0" by that height; (0, 0) for an empty text.
TSize MesurerGlyphe(const TWinControl& AEdit, StringView ATexte);
// Takes the icon's room off the right of ARect, the text's area inside a
// border of ABordure: the glyph's width and a border each side, or the
// picture's width and the height it leaves free (its margins); the picture
// makes the rectangle the standard input height less the borders.
void ReserverPlaceIcone(const TWinControl& AEdit, int ABordure, TRect& ARect, const TGraphic* AImage,
                        StringView AGlyphe);
// Reserves the icon's zone of the edit again (after a change of icon, size,
// font or resolution); nothing while the edit is read or destroyed.
void RecalculerCadre(TCustomEdit& AEdit, const TGraphic* AImage, StringView AGlyphe);
// The part of the icon zone that takes presses, in control coordinates: the
// picture centred in the zone, or the whole zone for a glyph; empty without
// icon. The zone is where the edit reserved it, inside its frame.
TRect CalculerRectIcone(const TCustomEdit& AEdit, const TGraphic* AImage, StringView AGlyphe);
// Draws over the platform's painting of the edit: the frame of CouleurCadre
// (2 pixels permanent or thick while focused, else 1, only while focused
// unless permanent, RetraitCadre inside the edges), the icon zone on the
// input background and the icon centred in it.
void DessinerCadreEtIcone(TCanvas& ACanvas, const TCustomEdit& AEdit, const TypeCadreIcone& AIcone);

// Where an edit's tip goes: right of the edit past a scroll bar's width
// (without border: after the text, no further), or 20 pixels right of the
// edit (without border: 2 pixels after the text).
enum class TPlacementInfo : uint8_t { ApresBarre, Apres20 };

// The machinery the skinned edit and the skinned mask edit share: the icon
// right of the text (a pictogram or a picture) whose press and release the
// edit posts itself, the watches (a press ends when the cursor leaves the
// double-click box around it, a tip when the edit moves, both after 5 s),
// the tip that tells what a key could not do, the triple click that selects
// the whole text, and the frame's description. The edit owns it, tells it
// its events and answers its three questions.
class TMecaniqueSaisie {
public:
  struct Rappels {
    // The icon was pressed; its press ended.
    std::function<void()> IconeEnfoncee;
    std::function<void()> IconeRelachee;
    // Whether the icon is drawn now.
    std::function<bool()> IconeAffichable;
  };
  TMecaniqueSaisie(TCustomEdit& AEdit, TPlacementInfo APlacement, Rappels ARappels);
  TMecaniqueSaisie(const TMecaniqueSaisie&) = delete;
  TMecaniqueSaisie& operator=(const TMecaniqueSaisie&) = delete;
  ~TMecaniqueSaisie();
  // The edit's destructor freed its components (the tip and the watch's
  // timer among them): nothing of them is used again.
  void ComposantsDetruits();

  void DefinirIcone(StringView AGlyphe, TColor ACouleur);
  void SupprimerIcone();
  void SetIcone(std::unique_ptr<TGraphic> AValue);
  const TGraphic* Icone() const { return FIcone.get(); }
  const String& GlyphePicto() const { return FGlyphePicto; }
  TColor CouleurGlyphe() const { return FCouleurGlyphe; }
  bool IconeVisible() const;
  // Reserves the icon's zone again (a change of size, font or resolution).
  void RecalculerCadre();
  // The frame and icon as DessinerCadreEtIcone draws them.
  TypeCadreIcone Cadre(bool APermanent, bool AEpaisFocus, TColor ACouleur, int ARetrait, TColor AFondZone = clNone);

  void AfficherInfo(StringView ATexte);
  const TInfoTipWindow* FenetreInfo() const { return FFenetreInfo; }
  void LibererFenetreInfo();

  bool Entre() const { return FEntre; }
  // The focus came in from the form; went out (the watches end).
  void Entrer() { FEntre = true; }
  void Sortir();
  // A press of the mouse on the edit, before the platform's.
  void MouseDown(TMouseButton AButton, TShiftState AShift);
  // A press or release in the icon zone; ADonnerFocus: the release also
  // gives the edit the focus.
  void ClicZoneIcone(bool AAppui, TPoint APoint, bool ADonnerFocus);
  // The posted press and release; false for any other message.
  bool MessagePersonnalise(unsigned AId);
  // The press is over (the edit's IconeRelachee).
  void PressionTerminee() { FPointAppui = TPoint{0, 0}; }

private:
  // Kinds of watch: the tip shown, the icon held.
  static constexpr int kSuiviInfo = 0;
  static constexpr int kSuiviIcone = 1;
  void DemarrerSuivi(int ATypeSuivi);
  void ArreterSuivi(int ATypeSuivi);
  void Surveiller();
  // The client origin on the screen, inside the border.
  TPoint OrigineClientEcran() const;

  TCustomEdit& FEdit;
  TPlacementInfo FPlacement;
  Rappels FRappels;
  uint64_t FDernierDoubleClic = 0;         // tick of the last left double click, 0: none
  TTimer* FMinuterieSuivi = nullptr;       // the watch's 100 ms timer, a component of the edit
  int FTempsSuivi = 0;                     // ms since the last watch started, by 100
  TPoint FDecalageInfo{0, 0};              // the client origin less the tip's place when shown
  TPoint FPointAppui{0, 0};                // where the icon was pressed (screen); (0, 0) when released
  uint8_t FSuivis = 0;                     // bit 0: tip shown, bit 1: icon held
  TInfoTipWindow* FFenetreInfo = nullptr;  // a component of the edit while shown
  bool FEntre = false;
  std::unique_ptr<TGraphic> FIcone;
  String FGlyphePicto;
  TColor FCouleurGlyphe = clNone;
  // When the last watch started: the elapsed time is read on the clock, as
  // the timer's ticks may come late or together under load.
  uint64_t FDebutSuivi = 0;
};

// What the skinned edit and the skinned mask edit share over their platform
// edit: the machinery above and the icon's events, the tip, the input height
// in bold Arial, and the icon's zone kept through changes of size, font and
// resolution.
template <class TBase>
class TSaisieAvecIcone : public TBase {
public:
  ~TSaisieAvecIcone() override;

  // The icon becomes AGlyphe (pictogram characters) in ACouleur (clNone: the
  // theme's text colour); the picture goes.
  void DefinirIcone(StringView AGlyphe, TColor ACouleur) { FMecanique.DefinirIcone(AGlyphe, ACouleur); }
  // Removes the picture and the glyph, and their zone.
  void SupprimerIcone() { FMecanique.SupprimerIcone(); }
  const String& GlyphePicto() const { return FMecanique.GlyphePicto(); }
  // Whether the icon zone exists: a non-empty picture, or a glyph without picture.
  bool IconeVisible() const { return FMecanique.IconeVisible(); }
  // Shows ATexte in the tip beside the edit for 5 s at most, moves it, or
  // hides it when the text is blank; only while the edit has the focus.
  virtual void AfficherInfo(StringView ATexte);
  bool EssayerDonnerFocus();
  // Between the focus coming in from the form and going out.
  bool Entre() const { return FMecanique.Entre(); }
  // The tip shown now, nullptr when none is.
  const TInfoTipWindow* FenetreInfo() const { return FMecanique.FenetreInfo(); }
  // The icon's posted press and release.
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;

  TNotifyEvent OnButtonDown;
  TNotifyEvent OnButtonUp;

protected:
  // APlacement: where the tip goes; AReleveDonneFocus: the icon's release
  // also gives the edit the focus.
  TSaisieAvecIcone(TComponent* AOwner, TPlacementInfo APlacement, bool AReleveDonneFocus);

  // The icon was pressed: raises OnButtonDown.
  virtual void IconeEnfoncee();
  // The icon was released or its press ended: raises OnButtonUp.
  virtual void IconeRelachee();
  // Whether the icon is drawn now (its zone stays); true here.
  virtual bool IconeAffichable() { return true; }

  bool CanResize(int& AWidth, int& AHeight) override;
  bool CanAutoSize(int& AWidth, int& AHeight) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Resize() override;
  void ChangeScale(int AM, int AD) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void ClicZoneIcone(bool AAppui, TPoint APoint) override;

  TMecaniqueSaisie FMecanique;

private:
  bool FReleveDonneFocus;
};

extern template class TSaisieAvecIcone<TCustomEdit>;
extern template class TSaisieAvecIcone<TCustomMaskEdit>;

class TKBCustomEdit : public TSaisieAvecIcone<TCustomEdit> {
public:
  // Prepared as the skinned inputs are (60 x 20, the platform style draws
  // only the border), on the input background, without auto size.
  explicit TKBCustomEdit(TComponent* AOwner);

  const String& TexteAide() const { return FTexteAide; }
  // The placeholder, drawn in grey italics while the text is empty.
  void SetTexteAide(StringView AValue);
  // Also takes the input colour of the state (read-only: greyed).
  void SetReadOnly(bool AValue);
  // The picture of the icon zone (nullptr: none); the edit owns it.
  const TGraphic* Icone() const { return FMecanique.Icone(); }
  void SetIcone(std::unique_ptr<TGraphic> AValue) { FMecanique.SetIcone(std::move(AValue)); }
  TColor CouleurGlyphe() const { return FMecanique.CouleurGlyphe(); }
  // Turns the edit, once, into read-only text on the panel background.
  void TransformerEnLibelle();
  bool EnLibelle() const { return FModeLibelle; }

  TModalResultProc OnModalResult;
  // The edit lost the keyboard focus, to whatever window.
  TNotifyEvent OnKillFocus;
  // A frame even without the focus, 2 pixels wide.
  bool CadrePermanent = false;
  // A 2-pixel frame while focused.
  bool CadreEpaisFocus = false;
  TColor CouleurCadre = 0xE47501;

protected:
  void EnabledChanged() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void KeyUp(Word& AKey, TShiftState AShift) override;
  void TraiterToucheAvant(Word& AKey, TShiftState AShift) override;
  void PeindreCadre(TCanvas& ACanvas) override;
  bool PeindreTexteVide(TCanvas& ACanvas) override;
  void DoEnter() override;
  void DoExit() override;
  void FocusPerdu() override;

private:
  void AppliquerCouleur();

  String FTexteAide;
  bool FModeLibelle = false;
  // The modifier keys of the key being typed, for its characters.
  TShiftState FEtatTouche;
};

class TKBEdit : public TKBCustomEdit {
public:
  using TKBCustomEdit::TKBCustomEdit;
};

// The password field: masked, with an eye that shows the password in clear
// while it is held down (ModeIcone 0) or a cross that empties the field
// (ModeIcone 1). The icon shows only once the field is entered and holds
// text. The password never leaves the field: copy, cut, dragging the text
// and the platform's context menu stay refused even while it is shown.
class TKBEditPassword : public TKBEdit {
public:
  explicit TKBEditPassword(TComponent* AOwner);

  uint8_t ModeIcone() const { return FModeIcone; }
  // 0: the eye that reveals, 1: the cross that empties.
  void SetModeIcone(uint8_t AValue);
  char16_t CaractereMasque() const { return FCaractereMasque; }
  // Masks the text with AValue at once when it is a new one.
  void SetCaractereMasque(char16_t AValue);
  // Shows the text in clear, keeping the mask character.
  void Reveler();
  // Masks the text again (with '*' when the kept character is none).
  void Masquer();

protected:
  void IconeEnfoncee() override;
  void IconeRelachee() override;
  bool IconeAffichable() override;
  void Change() override;

private:
  void CurseurEnFin();

  char16_t FCaractereMasque = u'*';
  uint8_t FModeIcone = 0;
};

// --- The skinned mask edit ---

// Asked when a masked field is checked (leaving it, Enter): AHandled true
// accepts the text as it stands, false refuses it with the platform's error.
using TValiderSaisieProc = std::function<void(TComponent& ASender, bool& AHandled)>;

// The mask edit of the colour dialog's hexadecimal field, the text-entry
// dialog and the calendar's date field: the platform's mask edit with the
// skinned edit's icon zone (its press and release raise OnButtonDown and
// OnButtonUp and leave the focus where it is), tip, watches and height, a
// 2-pixel frame of the selection colour while focused, the platform's
// colours, and a hook that may accept or refuse the text when it is checked.
class TKBCustomMaskEdit : public TSaisieAvecIcone<TCustomMaskEdit> {
public:
  // Its tip goes 20 pixels right of the edit.
  explicit TKBCustomMaskEdit(TComponent* AOwner);

  // With OnValiderSaisie, it alone decides: refused, the platform's error
  // (a beep and EDBEditError) even for a whole text. Without it, the
  // platform's check of the mask.
  void ValidateEdit() override;

  TValiderSaisieProc OnValiderSaisie;
  // Asked when Enter is pressed: mrNone keeps the key, mrOk checks the text
  // and commits it (OnExit) before the form acts.
  TModalResultProc OnModalResult;

protected:
  void KeyDown(Word& AKey, TShiftState AShift) override;
  void TraiterToucheAvant(Word& AKey, TShiftState AShift) override;
  void PeindreCadre(TCanvas& ACanvas) override;
  void DoEnter() override;
  void DoExit() override;

private:
  // Enter was checked and committed by TraiterToucheAvant: the platform's
  // own check of the same key is not made a second time.
  bool FEntreeVerifiee = false;
};

class TKBEditMask : public TKBCustomMaskEdit {
public:
  using TKBCustomMaskEdit::TKBCustomMaskEdit;
};

// --- The skinned combo box ---

// Draws entry AIndex (-1: none) of AControl in ATxtRect, AItemWidth x
// AItemHeight, on ACnvs.
using TKBDrawItem = std::function<void(TWinControl& AControl, TCanvas& ACnvs, int AIndex, int AItemWidth,
                                       int AItemHeight, const TRect& ATxtRect, TOwnerDrawState AState)>;
// The width entry AIndex needs in the open list.
using TKBCalcItemWidth = std::function<int(TWinControl& AControl, TCanvas& ACnvs, int AIndex)>;

// The drop-down chooser of the console: a pick-only list 20 pixels high at
// 96 DPI whatever the layout asks, whose open list is as wide as its widest
// entry within two thirds of the monitor, with a grey default text while
// nothing is chosen, the whole of a choice too long for the box in its hint,
// entries the owner may draw in the list and in the closed box apart, and a
// wheel it may ignore.
class TKBCustomComboBox : public TCustomComboBox {
public:
  explicit TKBCustomComboBox(TComponent* AOwner);

  // The open list's width: the widest entry (OnCalcItemWidth, else its text
  // in the combo's font), no wider than two thirds of the form's monitor
  // when measured by text, plus a scroll bar and 10 pixels; the text's width
  // without entries.
  int CalculerLargeurListe();
  // Chooses the entry of that text; its index, -1 when absent.
  int SelectionnerTexte(StringView ATexte);
  const String& DefaultText() const { return FDefaultText; }
  void SetDefaultText(StringView AValue);
  bool EssayerDonnerFocus();
  // Nothing chosen, the list closed, a pick-only box and a default text.
  bool AfficherTexteParDefaut() const;
  // The rectangle of the last entry drawn, its left moved in.
  const TRect& RectElement() const { return FRectElement; }
  bool LargeurARecalculer() const { return FLargeurARecalculer; }

  TKBDrawItem OnComboBoxDrawItem;
  TKBDrawItem OnClosedBoxDrawItem;
  TKBCalcItemWidth OnCalcItemWidth;
  // The wheel does nothing over the combo.
  bool IgnorerMolette = false;

protected:
  void CreateWnd() override;
  void ChangeScale(int AM, int AD) override;
  bool CanResize(int& AWidth, int& AHeight) override;
  void AdjustDropDown() override;
  void ElementsModifies() override;
  void ItemIndexModifie() override;
  void DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState) override;
  void Paint() override;
  int HintShow(THintInfo& AHintInfo) override;
  bool DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) override;

private:
  // The height at the combo's resolution, with the entries' height that gives it.
  void TenirHauteur();
  int HauteurNominale() const;

  // The closed box's frame and margins above an entry's height.
  int FMargeBoite = 6;
  bool FLargeurARecalculer = true;
  String FDefaultText;
  TRect FRectElement{};
};

class TKBComboBox : public TKBCustomComboBox {
public:
  using TKBCustomComboBox::TKBCustomComboBox;
};

// --- Containers ---

class TKBPageControl : public TPageControl {
public:
  explicit TKBPageControl(TComponent* AOwner);

  // The tab height in pixels at the control's resolution.
  int HauteurOnglets() const { return FHauteurOnglets; }
  void ChangeScale(int AM, int AD) override;

protected:
  void CreateWnd() override;

private:
  int FHauteurOnglets = 20;
  // The resolution the tab height was last scaled to.
  int FDpi = 96;
};

class TKBScrollBox : public TScrollBox {
public:
  explicit TKBScrollBox(TComponent* AOwner);
  ~TKBScrollBox() override;

  // Each bar shows exactly when the content is larger than the box that way.
  void AjusterBarres();
  void ChangeScale(int AM, int AD) override;

  // A wheel notch moves the vertical bar by 120 pixels (true by default).
  bool DefilerAvecMolette = true;
  // The user scrolls: the position it leads to, which the handler may change.
  TScrollEvent OnHScroll;
  TScrollEvent OnVScroll;
  // Once the size changes have settled (the loop idle again), or at once
  // when the box is shown with one pending.
  TNotifyEvent OnPostResize;

protected:
  // Raises OnPostResize.
  virtual void PostResize();

  void CreateWnd() override;
  void AdjustClientRect(TRect& ARect) override;
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void Resize() override;
  void VisibleChanged() override;
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override;
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override;
  void DefilementNotifie(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;

private:
  bool DefilerMolette(int ADelta);
  void FinRedimensionnement();

  TTimer* FMinuterie = nullptr;  // owned as a component of the box
  bool FAjustement = false;
};

}  // namespace orv
