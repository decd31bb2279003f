// The button of the whole console: tool bars, the help button of the forms,
// the buttons of title panels, list headers and spin edits are, or derive
// from, this control. It shows one pictogram of the pictogram font or a PNG
// picture of the program's resources, optionally with a caption, on a flat
// face drawn in six visual states, and behaves as a push button, a toggle in
// a group of its parent's buttons, a repeat button or a drop-down button. A
// command object drives it through IActionCmd. GUI thread only.
//
// Descendants change only the look: EffacerFond, FocusAffichable,
// MargeContenu, DessinerFondPersonnalise and EtatModifie are theirs to
// override, as is the white-glyph switch (FPictoBlanc).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/object/TypeInfo.h"
#include "foundation/properties/PiktFontCombinaisons.h"
#include "platform/rtl/Couleurs.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Controls.h"
#include "ui/controls/EvenementHint.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/KBPngImage.h"
#include "ui/skin/ActionCmd.h"

namespace orv {

class TPopupMenu;
class TTimer;

// Where the caption goes: under the content, right of it, left of it, or
// after it with content and caption centred together as one line.
ORV_ENUMERATION(TypeFlatTextLayout, uint8_t, ftlBottom, ftlRight, ftlLeft, ftlCenter);
// A PNG resource holding one picture for every state, or a horizontal strip
// of the six state pictures.
ORV_ENUMERATION(TypeButtonStates, uint8_t, bs1Etat, bs6Etats);

// Paints the background instead of the button (OnCustomBkg).
using TPrcCustomBkg = std::function<void(TComponent& ASender, TCanvas& ACanvas, EnumFBITypeImage AEtat)>;
// The private message after which the button frees itself (LibererApresMessage).
inline constexpr unsigned WM_LIBERER_BOUTON = 0x3400;

class TKBFlatBoutonImage : public TCustomControl, public IActionCmd {
public:
  // The face: a rectangle with its corners cut by 2 pixels, a rounded
  // rectangle (radius 10), or ends that are half circles.
  enum TypeFaceStyle : uint8_t { fsRect, fsRoundRect, fsRounded };
  // What the button shows.
  enum TypeContenu : uint8_t { tcPicto = 0, tcPng = 1, tcPictoGras = 2, tcTroisPoints = 3 };

  // The state flags' bits.
  static constexpr uint8_t kEtatActif = 0x01;
  static constexpr uint8_t kEtatInactif = 0x02;
  static constexpr uint8_t kEtatAppuye = 0x04;         // the left button went down on it
  static constexpr uint8_t kEtatEnfonce = 0x08;        // toggled down
  static constexpr uint8_t kEtatSurvol = 0x10;         // the cursor over the button
  static constexpr uint8_t kEtatSurvolContenu = 0x20;  // the cursor over the content rectangle

  // Repeat buttons click every kDelaiRepetition ms from the third tick.
  static constexpr unsigned kDelaiRepetition = 150;

  // 20 x 20, enabled, sizing itself, PNG content without picture yet, the
  // click cursor, Arial 8 in the theme's text colour, two caption lines
  // under the content, a framed rectangular face.
  explicit TKBFlatBoutonImage(TComponent* AOwner);
  ~TKBFlatBoutonImage() override;
  // The destruction notice (SetSurDestruction) runs here.
  void BeforeDestruction() override;

  // --- Content ---
  // The main pictogram only, in AColor.
  void DefinirPicto(TypeCodeChar ACode, TColor AColor);
  // The main pictogram and the one drawn while the button is down (or, its
  // colour, while the cursor is over the content); a code of 0 sets none.
  void DefinirPictoEtSurcouche(TypeCodeChar ACode, TypeCodeChar ACodeEnfonce, TColor AColor, TColor AColorEnfonce);
  void DefinirPictoInfoChar(const TypeInfoChar& AInfo);
  // Repaints only when the pictogram now shown changes.
  void DefinirPictos(const TypeInfoChar& APrincipal, const TypeInfoChar& AEnfonce);
  // The PNG resource of that name, at its stored size; nothing when the
  // name is the one shown.
  void SetImagePng(StringView ANomRessource);
  const String& ImagePng() const { return FNomRessource; }
  // A menu shown under the button after its click (borrowed; nullptr:
  // none). A button without pictogram then shows the drop-down arrow.
  void SetMenuDeroulant(TPopupMenu* AMenu);
  TPopupMenu* MenuDeroulant() const { return FMenuDeroulant; }
  // An ellipsis button: a framed rectangular face with three dots.
  void AppliquerStyleSimple();
  // Bold pictogram content.
  void SetPictoGras(bool AGras);
  TypeContenu Contenu() const { return FContenu; }
  const TypeInfoChar& PictoPrincipal() const { return FPicto; }
  const TypeInfoChar& PictoEnfonce() const { return FPictoEnfonce; }

  // --- Down state ---
  bool EstEnfonce() const { return (FEtats & kEtatEnfonce) != 0; }
  // A button outside any group is never down: the call only releases it.
  // In a group, going down releases the group's other down button.
  void SetEnfonce(bool AEnfonce);
  // The same with OnClick detached during the call (put back even when the
  // call raises).
  void SetEnfonceSansEvenement(bool AEnfonce);

  // --- State ---
  uint8_t Etats() const { return FEtats; }
  EnumFBITypeImage EtatVisuel() const { return FEtatVisuel; }
  bool CommandeEnCours() const { return FCommandeEnCours; }

  // --- Published properties ---
  // Shown when not empty and not the component's name.
  const String& Caption() const { return FCaption; }
  void SetCaption(StringView ACaption);
  TypeFlatTextLayout CaptionLayout() const { return FCaptionLayout; }
  void SetCaptionLayout(TypeFlatTextLayout AValue);
  int CaptionLineCount() const { return FCaptionLineCount; }
  void SetCaptionLineCount(int AValue);
  TypeButtonStates ButtonStates() const { return FButtonStates; }
  void SetButtonStates(TypeButtonStates AValue);
  // The button's own sizing (the platform's AutoSize stays off).
  bool Autosize() const { return FAutosize; }
  void SetAutosize(bool AValue);
  TColor FaceColor() const { return FFaceColor; }
  void SetFaceColor(TColor AValue);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int AValue) { FGroupIndex = AValue; }
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool AValue);
  bool DrawButtonFace() const { return FDrawButtonFace; }
  void SetDrawButtonFace(bool AValue);
  TypeFaceStyle FaceStyle() const { return FFaceStyle; }
  void SetFaceStyle(TypeFaceStyle AValue);
  bool AutoRepeat() const { return FAutoRepeat; }
  void SetAutoRepeat(bool AValue);
  TypePiktFontRatio PiktFontRatio() const { return FPiktFontRatio; }
  void SetPiktFontRatio(TypePiktFontRatio AValue);
  // The hints shown while down and otherwise, instead of Hint (empty: Hint).
  void SetHintEnfonce(StringView AHint) { FHintEnfonce = String(AHint); }
  void SetHintNonEnfonce(StringView AHint) { FHintNonEnfonce = String(AHint); }

  // After OnClick, when the click was on the content rectangle.
  TNotifyEvent OnImageClick;
  // At the end of each paint.
  TNotifyEvent OnPaint;
  TPrcCustomBkg OnCustomBkg;
  TOnHint OnHint;

  // --- Geometry, as the paint uses it ---
  // The height of "0" in the button's font.
  int HauteurChiffre();
  // The pictogram's square side for the ratio; the digit height for a PNG.
  int TaillePicto();
  TRect RectFace();
  TRect RectContenu();

  // The button frees itself once the message under way is handled.
  void LibererApresMessage();

  // --- IActionCmd ---
  void SetEnabled(bool AValue) override { TControl::SetEnabled(AValue); }
  void SetVisible(bool AValue) override { TControl::SetVisible(AValue); }
  void SetOnClick(TNotifyEventCmd AEvent) override;
  void SetHint(StringView AHint) override { TControl::SetHint(AHint); }
  void SetShowHint(bool AValue) override { TControl::SetShowHint(AValue); }
  void SetSurDestruction(TNotifyEventCmd AEvent) override { FSurDestruction = std::move(AEvent); }
  // Looks down and swallows the next click until TerminerExecution.
  void DebuterExecution() override;
  void TerminerExecution() override;
  TRect GetRectEcran() override;
  TPoint GetPointSousBouton() override;
  // The button is its owner's component, not counted.
  HRESULT QueryInterface(const Guid& AIid, void** AObj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  void Click() override;

protected:
  // Whether the background is erased before the paint (true here).
  virtual bool EffacerFond() { return true; }
  // Whether the focus octagon may show: not pressed, a tab stop, and not a
  // rounded face.
  virtual bool FocusAffichable();
  // The room between the face's edge and the content.
  virtual int MargeContenu();
  // Paints the background itself (OnCustomBkg); false when it did not.
  virtual bool DessinerFondPersonnalise(EnumFBITypeImage AEtat);
  // After every change of the state flags.
  virtual void EtatModifie() {}

  void Paint() override;
  bool EffacerArrierePlan(TCanvas& ACanvas) override;
  // A button that erases its background fills its colour over its whole
  // window before its face: its parent need not be painted beneath it.
  bool PeintureOpaque() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) override;
  void MouseMove(TShiftState AShift, int AX, int AY) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void KeyDown(Word& AKey, TShiftState AShift) override;
  bool WantSpecialKey(Word AKey) override;
  void FocusRecu() override;
  void FocusPerdu() override;
  void EnabledChanged() override;
  void VisibleChanged() override;
  void FontChanged() override;
  void ChangeScale(int AM, int AD) override;
  int HintShow(THintInfo& AHintInfo) override;
  void MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) override;
  // The button's own sizing (the Autosize property).
  void AjusterTaille();

  // Descendants draw the pictogram white in the highlighted states and in
  // the face colour otherwise.
  bool FPictoBlanc = false;

private:
  // Sets the flags, tells EtatModifie, derives the visual state, repaints.
  void AppliquerEtats(uint8_t AEtats);
  // The other buttons of the parent with the same GroupIndex hear that this
  // one changed (CM_BUTTONPRESSED).
  void PrevenirGroupe();
  void BoutonGroupePresse(TKBFlatBoutonImage& AEmetteur);
  bool CaptionAffichee() const;
  bool EstPicto() const { return FContenu != tcPng; }
  // The left and right margins around content and caption.
  int MargeGauche();
  int MargeDroite();
  // The picture of the state (built on first need), nullptr without picture.
  const TKBPngImage* ImageEtat(EnumFBITypeImage AEtat);
  TSize TailleImageEtat();
  void ViderImagesEtats();
  void DemarrerRepetition();
  void ArreterRepetition();
  void TopRepetition();
  bool CurseurDansClient() const;
  void DessinerFond(TCanvas& ACanvas, EnumFBITypeImage AEtat, const TRect& AFace);
  void DessinerContenu(TCanvas& ACanvas, EnumFBITypeImage AEtat, const TRect& AFace, const TRect& AContenu);
  void DessinerCaption(TCanvas& ACanvas, const TRect& AContenu);

  uint8_t FEtats = kEtatActif;
  EnumFBITypeImage FEtatVisuel = FBITI_Normal;
  TypeContenu FContenu = tcPng;
  TypeInfoChar FPicto = TypeInfoChar::Empty();
  TypeInfoChar FPictoEnfonce = TypeInfoChar::Empty();
  String FNomRessource;
  std::unique_ptr<TKBPngImage> FImage;
  TGraphicsEtats FImagesEtats;
  TPopupMenu* FMenuDeroulant = nullptr;
  std::unique_ptr<TTimer> FMinuterieRepetition;
  int FCompteurRepetition = 0;
  bool FCommandeEnCours = false;
  bool FClicAAvaler = false;
  // A press the button could not take the focus for: no click follows.
  bool FAppuiRefuse = false;
  // The press under way is the second of a double click, which the platform
  // does not make a click of.
  bool FAppuiDouble = false;
  String FHintEnfonce;
  String FHintNonEnfonce;
  TNotifyEventCmd FSurDestruction;

  String FCaption;
  TypeFlatTextLayout FCaptionLayout = ftlBottom;
  int FCaptionLineCount = 2;
  TypeButtonStates FButtonStates = bs6Etats;
  bool FAutosize = true;
  TColor FFaceColor = clNone;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
  bool FDrawButtonFace = true;
  TypeFaceStyle FFaceStyle = fsRect;
  bool FAutoRepeat = false;
  TypePiktFontRatio FPiktFontRatio = rNormal;
  int FHauteurChiffre = -1;
  // The paint under way had its background painted by DessinerFondPersonnalise.
  bool FFondPersonnalise = false;
};

// Moves ABouton next to AControle: its left at the control's right edge, its
// top at the control's top.
void PlacerADroite(const TControl& AControle, TControl& ABouton);

}  // namespace orv
