#include "ui/inputs/KBComCtrls.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/properties/PiktFontCodes.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/Moniteurs.h"
#include "platform/vcl/ServicesApplication.h"
#include "ui/controls/KBInfoTypeWindow.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/inputs/Chaines_Saisies.h"
#include "ui/pictograms/DessinPiktFont.h"
#include "ui/skin/PreparationControles.h"

namespace orv {

namespace {
constexpr int kHauteurOngletsA96 = 20;
constexpr int kPasMolette = 120;
constexpr int kHauteurSaisieA96 = 20;
// The watches look every 100 ms and give up after 5 s.
constexpr unsigned kPeriodeSuivi = 100;
constexpr int kDureeSuiviMax = 5000;

// The resolution a control is shown at: its form's, the screen's outside a form.
int DpiControle(const TControl* AControle) {
  const TControl* racine = AControle;
  while (racine && racine->Parent()) racine = racine->Parent();
  if (const auto* forme = dynamic_cast<const TCustomForm*>(racine)) return forme->PixelsPerInch();
  return Screen().PixelsPerInch();
}

TCustomForm* FormeParente(TControl& AControle) {
  TControl* racine = &AControle;
  while (racine->Parent()) racine = racine->Parent();
  return dynamic_cast<TCustomForm*>(racine);
}

// A notice of blanks only is no notice.
bool EstBlanc(StringView ATexte) {
  return std::all_of(ATexte.begin(), ATexte.end(), [](char16_t ACaractere) { return ACaractere <= u' '; });
}

bool AvecIcone(const TGraphic* AImage, StringView AGlyphe) { return AImage ? !AImage->Empty() : !AGlyphe.empty(); }

}  // namespace

// --- Shared routines of the inputs ---

int HauteurSaisie(const TControl* AControle) { return EchelleDPI(kHauteurSaisieA96, DpiControle(AControle)); }

int MargeBordure(TBorderStyle ABorderStyle) { return ABorderStyle != bsNone ? 2 : 0; }

TSize MesurerGlyphe(const TWinControl& AEdit, StringView ATexte) {
  if (ATexte.empty()) return TSize{0, 0};
  // The edit's font is the input font at the edit's resolution.
  TBitmap mesure;
  mesure.SetSize(1, 1);
  TCanvas& canvas = mesure.Canvas();
  canvas.Font().Assign(AEdit.Font());
  const int h = canvas.TextHeight(u"0");
  TSize taille{2 * h, h};
  AjusterTextePikt(canvas, taille, ATexte);
  return taille;
}

void ReserverPlaceIcone(const TWinControl& AEdit, int ABordure, TRect& ARect, const TGraphic* AImage,
                        StringView AGlyphe) {
  if (AImage) {
    ARect.Bottom = ARect.Top + HauteurSaisie(&AEdit) - 2 * ABordure;
    const int marges = std::max(0, ARect.Height() - AImage->Height());
    ARect.Right = std::max(ARect.Left, ARect.Right - AImage->Width() - marges);
  } else if (!AGlyphe.empty()) {
    ARect.Right = std::max(ARect.Left, ARect.Right - MesurerGlyphe(AEdit, AGlyphe).cx - 2 * ABordure);
  }
}

void RecalculerCadre(TCustomEdit& AEdit, const TGraphic* AImage, StringView AGlyphe) {
  const TComponentState etat = AEdit.ComponentState();
  if (etat.Contient(csReading) || etat.Contient(csDestroying)) return;
  int zone = 0;
  if (AvecIcone(AImage, AGlyphe)) {
    const int bordure = MargeBordure(AEdit.BorderStyle());
    TRect texte = Rect(0, 0, std::max(0, AEdit.Width() - 2 * bordure), std::max(0, AEdit.Height() - 2 * bordure));
    const int droite = texte.Right;
    ReserverPlaceIcone(AEdit, bordure, texte, AImage, AGlyphe);
    zone = droite - texte.Right;
  }
  AEdit.DefinirZoneIcone(zone);
}

TRect CalculerRectIcone(const TCustomEdit& AEdit, const TGraphic* AImage, StringView AGlyphe) {
  if (!AvecIcone(AImage, AGlyphe)) return TRect{};
  const TRect zone = AEdit.RectZoneIcone();
  if (!AImage) return zone;
  // The picture centred in the text's height, as far from the text as from
  // the top.
  const int marge = std::max(0, (AEdit.ClientHeight() - AImage->Height()) / 2);
  return Rect(zone.Left + marge, zone.Top + marge, zone.Left + marge + AImage->Width(),
              zone.Top + marge + AImage->Height());
}

void DessinerCadreEtIcone(TCanvas& ACanvas, const TCustomEdit& AEdit, const TypeCadreIcone& AIcone) {
  if (AIcone.Icone || !AIcone.GlyphePicto.empty()) {
    const TRect zone = CalculerRectIcone(AEdit, AIcone.Icone, AIcone.GlyphePicto);
    ACanvas.Brush().SetStyle(bsSolid);
    ACanvas.Brush().SetColor(AIcone.FondZone != clNone ? AIcone.FondZone
                                                       : GetCouleurFondSaisie(!AEdit.Enabled() || AEdit.ReadOnly()));
    ACanvas.Font().SetColor(GetCouleurTexte(true));
    ACanvas.FillRect(zone);
    if (AvecIcone(AIcone.Icone, AIcone.GlyphePicto) && AIcone.Affichable) {
      ACanvas.Font().SetColor(AIcone.CouleurGlyphe == clNone ? GetCouleurTexte(true) : AIcone.CouleurGlyphe);
      if (AIcone.Icone) {
        DessinerImageDansRect(ACanvas, zone, AIcone.Icone, 2, 2);
      } else {
        const TRect r = Rect(zone.Left + 1, zone.Top + 1, zone.Right - 1, zone.Bottom - 1);
        DessinerTextePikt(ACanvas, r, AIcone.GlyphePicto, taCenter, taVerticalCenter, clNone, clNone);
      }
    }
  }
  // The frame last: the icon zone lies inside the platform's own frame,
  // which may be thinner than the thick frame drawn over it.
  const bool focalise = AEdit.Focused();
  if (AEdit.BorderStyle() != bsNone && (AIcone.CadrePermanent || focalise)) {
    const bool epais = AIcone.CadrePermanent || (AIcone.CadreEpaisFocus && focalise);
    // The thick frame covers the two outer rows of pixels on every side
    // alike: inside the rectangle, not straddling its edges.
    ACanvas.Pen().SetColor(AIcone.CouleurCadre);
    ACanvas.Pen().SetWidth(epais ? 2 : 1);
    ACanvas.Pen().SetStyle(epais ? psInsideFrame : psSolid);
    ACanvas.Brush().SetStyle(bsClear);
    const int r = AIcone.RetraitCadre;
    ACanvas.Rectangle(r, r, AEdit.Width() - r, AEdit.Height() - r);
    ACanvas.Pen().SetWidth(1);
    ACanvas.Pen().SetStyle(psSolid);
  }
}

// --- The machinery shared by the skinned edits ---

TMecaniqueSaisie::TMecaniqueSaisie(TCustomEdit& AEdit, TPlacementInfo APlacement, Rappels ARappels)
    : FEdit(AEdit), FPlacement(APlacement), FRappels(std::move(ARappels)) {}

TMecaniqueSaisie::~TMecaniqueSaisie() = default;

void TMecaniqueSaisie::ComposantsDetruits() {
  FFenetreInfo = nullptr;
  FMinuterieSuivi = nullptr;
  FIcone.reset();
}

void TMecaniqueSaisie::DefinirIcone(StringView AGlyphe, TColor ACouleur) {
  FIcone.reset();
  FGlyphePicto = String(AGlyphe);
  FCouleurGlyphe = ACouleur;
  RecalculerCadre();
}

void TMecaniqueSaisie::SupprimerIcone() {
  FIcone.reset();
  FGlyphePicto.clear();
  RecalculerCadre();
}

void TMecaniqueSaisie::SetIcone(std::unique_ptr<TGraphic> AValue) {
  FIcone = std::move(AValue);
  RecalculerCadre();
}

bool TMecaniqueSaisie::IconeVisible() const {
  return !FEdit.ComponentState().Contient(csDestroying) && AvecIcone(FIcone.get(), FGlyphePicto);
}

void TMecaniqueSaisie::RecalculerCadre() { orv::RecalculerCadre(FEdit, FIcone.get(), FGlyphePicto); }

TypeCadreIcone TMecaniqueSaisie::Cadre(bool APermanent, bool AEpaisFocus, TColor ACouleur, int ARetrait,
                                       TColor AFondZone) {
  return TypeCadreIcone{FIcone.get(),
                        FGlyphePicto,
                        FCouleurGlyphe,
                        APermanent,
                        AEpaisFocus,
                        ACouleur,
                        IconeVisible() && FRappels.IconeAffichable(),
                        ARetrait,
                        AFondZone};
}

TPoint TMecaniqueSaisie::OrigineClientEcran() const {
  const int bordure = MargeBordure(FEdit.BorderStyle());
  const TPoint coin = FEdit.ClientToScreen(TPoint{0, 0});
  return TPoint{coin.X + bordure, coin.Y + bordure};
}

void TMecaniqueSaisie::AfficherInfo(StringView ATexte) {
  if (!FEdit.Focused()) return;
  if (EstBlanc(ATexte)) {
    ArreterSuivi(kSuiviInfo);
    return;
  }
  TCustomForm* forme = FormeParente(FEdit);
  if (!forme || !forme->Showing()) return;
  const TPoint origine = OrigineClientEcran();
  const int largeur = FEdit.Width();
  const bool apresBarre = FPlacement == TPlacementInfo::ApresBarre;
  int x = origine.X + largeur + (apresBarre ? GetSystemMetrics(SM_CXVSCROLL) : 20);
  if (FEdit.BorderStyle() == bsNone) {
    const TSize texte = CalculerTailleTexteAuDPI(&FEdit.Font(), FEdit.Text(), DpiControle(&FEdit));
    x = apresBarre ? origine.X + std::min(largeur + GetSystemMetrics(SM_CXVSCROLL), texte.cx + texte.cy)
                   : origine.X + texte.cx + 2;
  }
  const int y = origine.Y - MargeBordure(FEdit.BorderStyle());
  TMonitor* moniteur = Screen().MonitorFromPoint(TPoint{origine.X + largeur, origine.Y + FEdit.Height()}, mdNull);
  if (!moniteur) return;
  if (!FFenetreInfo) {
    // A component of the edit, which frees it at the latest with itself (the
    // tip takes its edit as a window control, which Creer does not hand).
    FFenetreInfo = new TInfoTipWindow(&FEdit);
    FFenetreInfo->AfterConstruction();
  }
  FFenetreInfo->DisplayHint(ATexte, moniteur->BoundsRect(), TPoint{x, y});
  FDecalageInfo = TPoint{origine.X - FFenetreInfo->Left(), origine.Y - FFenetreInfo->Top()};
  DemarrerSuivi(kSuiviInfo);
}

void TMecaniqueSaisie::Sortir() {
  ArreterSuivi(kSuiviInfo);
  ArreterSuivi(kSuiviIcone);
  FEntre = false;
}

void TMecaniqueSaisie::MouseDown(TMouseButton AButton, TShiftState AShift) {
  if (AButton != mbLeft) return;
  if (AShift.Contient(ssDouble)) {
    FDernierDoubleClic = LireTickCount();
  } else {
    // A third click soon after a double click selects the whole text.
    const uint64_t doubleClic = FDernierDoubleClic;
    FDernierDoubleClic = 0;
    if (doubleClic != 0 && GetDoubleClickTime() >= LireTickCount() - doubleClic) FEdit.SelectAll();
  }
}

void TMecaniqueSaisie::ClicZoneIcone(bool AAppui, TPoint APoint, bool ADonnerFocus) {
  if (!IconeVisible()) return;
  if (AAppui) {
    FPointAppui = FEdit.ClientToScreen(APoint);
    const TRect icone = CalculerRectIcone(FEdit, FIcone.get(), FGlyphePicto);
    if (APoint.X >= icone.Left && APoint.X < icone.Right && APoint.Y >= icone.Top && APoint.Y < icone.Bottom)
      PostMessage(FEdit, WM_ICONE_ENFONCEE, 0, 0);
  } else {
    PostMessage(FEdit, WM_ICONE_RELACHEE, 0, 0);
    if (ADonnerFocus) DonnerFocus(&FEdit);
  }
}

bool TMecaniqueSaisie::MessagePersonnalise(unsigned AId) {
  switch (AId) {
    case WM_ICONE_ENFONCEE:
      if (!FEdit.Enabled()) return true;
      ArreterSuivi(kSuiviInfo);
      FRappels.IconeEnfoncee();
      DemarrerSuivi(kSuiviIcone);
      return true;
    case WM_ICONE_RELACHEE: ArreterSuivi(kSuiviIcone); return true;
    default: return false;
  }
}

void TMecaniqueSaisie::DemarrerSuivi(int ATypeSuivi) {
  const auto bit = static_cast<uint8_t>(1u << ATypeSuivi);
  if (FSuivis & bit) return;
  FSuivis = static_cast<uint8_t>(FSuivis | bit);
  if (!FMinuterieSuivi) {
    FMinuterieSuivi = &Creer<TTimer>(FEdit);
    FMinuterieSuivi->SetEnabled(false);
    FMinuterieSuivi->SetInterval(kPeriodeSuivi);
    FMinuterieSuivi->OnTimer = [this](TComponent&) { Surveiller(); };
  }
  if (!FMinuterieSuivi->Enabled()) FMinuterieSuivi->SetEnabled(true);
  FTempsSuivi = 0;
  FDebutSuivi = LireTickCount();
}

void TMecaniqueSaisie::ArreterSuivi(int ATypeSuivi) {
  const auto bit = static_cast<uint8_t>(1u << ATypeSuivi);
  const bool actif = (FSuivis & bit) != 0;
  FSuivis = static_cast<uint8_t>(FSuivis & ~bit);
  if (FSuivis == 0 && FMinuterieSuivi) FMinuterieSuivi->SetEnabled(false);
  if (ATypeSuivi == kSuiviInfo)
    LibererFenetreInfo();
  else if (actif)
    FRappels.IconeRelachee();
}

void TMecaniqueSaisie::Surveiller() {
  const uint64_t ecoule = LireTickCount() - FDebutSuivi;
  FTempsSuivi = static_cast<int>(std::min<uint64_t>(ecoule, kDureeSuiviMax) / kPeriodeSuivi * kPeriodeSuivi);
  if (FTempsSuivi >= kDureeSuiviMax) {
    ArreterSuivi(kSuiviInfo);
    ArreterSuivi(kSuiviIcone);
    return;
  }
  if (FFenetreInfo) {
    // The tip stays only where it was put beside a visible edit.
    const TPoint origine = OrigineClientEcran();
    const TPoint decalage{origine.X - FFenetreInfo->Left(), origine.Y - FFenetreInfo->Top()};
    if (!FEdit.Showing() || decalage.X != FDecalageInfo.X || decalage.Y != FDecalageInfo.Y) ArreterSuivi(kSuiviInfo);
  }
  if (FSuivis & (1u << kSuiviIcone)) {
    // The press ends when the cursor leaves the double-click box around it.
    const int dpi = DpiControle(&FEdit);
    const TPoint curseur = Mouse().CursorPos();
    if (std::abs(curseur.X - FPointAppui.X) > GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) ||
        std::abs(curseur.Y - FPointAppui.Y) > GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi))
      ArreterSuivi(kSuiviIcone);
  }
}

void TMecaniqueSaisie::LibererFenetreInfo() {
  TInfoTipWindow* fenetre = FFenetreInfo;
  FFenetreInfo = nullptr;
  Liberer(fenetre);
}

// --- TSaisieAvecIcone ---

template <class TBase>
TSaisieAvecIcone<TBase>::TSaisieAvecIcone(TComponent* AOwner, TPlacementInfo APlacement, bool AReleveDonneFocus)
    : TBase(AOwner),
      FMecanique(*this, APlacement,
                 {[this] { IconeEnfoncee(); }, [this] { IconeRelachee(); }, [this] { return IconeAffichable(); }}),
      FReleveDonneFocus(AReleveDonneFocus) {}

template <class TBase>
TSaisieAvecIcone<TBase>::~TSaisieAvecIcone() {
  // The tip and the watch's timer go while the edit is whole.
  FMecanique.LibererFenetreInfo();
  this->DestroyComponents();
  FMecanique.ComposantsDetruits();
}

template <class TBase>
void TSaisieAvecIcone<TBase>::AfficherInfo(StringView ATexte) {
  FMecanique.AfficherInfo(ATexte);
}

template <class TBase>
bool TSaisieAvecIcone<TBase>::EssayerDonnerFocus() {
  return DonnerFocus(this);
}

template <class TBase>
void TSaisieAvecIcone<TBase>::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  if (!FMecanique.MessagePersonnalise(AId)) TBase::MessagePersonnalise(AId, AWParam, ALParam);
}

template <class TBase>
void TSaisieAvecIcone<TBase>::IconeEnfoncee() {
  if (OnButtonDown) OnButtonDown(*this);
}

template <class TBase>
void TSaisieAvecIcone<TBase>::IconeRelachee() {
  FMecanique.PressionTerminee();
  if (OnButtonUp) OnButtonUp(*this);
}

template <class TBase>
bool TSaisieAvecIcone<TBase>::CanResize(int& AWidth, int& AHeight) {
  const bool accepte = TBase::CanResize(AWidth, AHeight);
  AHeight = HauteurSaisie(this);
  return accepte;
}

template <class TBase>
bool TSaisieAvecIcone<TBase>::CanAutoSize(int& AWidth, int& AHeight) {
  const bool accepte = TBase::CanAutoSize(AWidth, AHeight);
  AHeight = HauteurSaisie(this);
  return accepte;
}

template <class TBase>
void TSaisieAvecIcone<TBase>::CreateWnd() {
  TBase::CreateWnd();
  InitialiserPoliceGras(&this->Font(), clWindowText);
  this->SetHeight(HauteurSaisie(this));
  FMecanique.RecalculerCadre();
}

template <class TBase>
void TSaisieAvecIcone<TBase>::DestroyWnd() {
  FMecanique.LibererFenetreInfo();
  TBase::DestroyWnd();
}

template <class TBase>
void TSaisieAvecIcone<TBase>::Resize() {
  TBase::Resize();
  if (IconeVisible()) FMecanique.RecalculerCadre();
}

template <class TBase>
void TSaisieAvecIcone<TBase>::ChangeScale(int AM, int AD) {
  TBase::ChangeScale(AM, AD);
  // The glyph is measured in the font, which the scale changed.
  FMecanique.RecalculerCadre();
}

template <class TBase>
void TSaisieAvecIcone<TBase>::MouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  FMecanique.MouseDown(AButton, AShift);
  TBase::MouseDown(AButton, AShift, AX, AY);
}

template <class TBase>
void TSaisieAvecIcone<TBase>::ClicZoneIcone(bool AAppui, TPoint APoint) {
  FMecanique.ClicZoneIcone(AAppui, APoint, FReleveDonneFocus);
}

template class TSaisieAvecIcone<TCustomEdit>;
template class TSaisieAvecIcone<TCustomMaskEdit>;

// --- TKBCustomEdit ---

TKBCustomEdit::TKBCustomEdit(TComponent* AOwner) : TSaisieAvecIcone(AOwner, TPlacementInfo::ApresBarre, true) {
  PreparerControleStandard(this, TStyleElements{seBorder});
  AppliquerCouleur();
  SetAutoSize(false);
}

void TKBCustomEdit::SetTexteAide(StringView AValue) {
  FTexteAide = String(AValue);
  if (HandleAllocated()) Invalidate();
}

void TKBCustomEdit::SetReadOnly(bool AValue) {
  TCustomEdit::SetReadOnly(AValue);
  AppliquerCouleur();
}

void TKBCustomEdit::AppliquerCouleur() { SetColor(GetCouleurFondSaisie(!Enabled() || ReadOnly())); }

void TKBCustomEdit::TransformerEnLibelle() {
  if (FModeLibelle) return;
  FModeLibelle = true;
  const TStyleElements avant = StyleElements();
  SetStyleElements(avant.Contient(seFont)
                       ? (avant.Contient(seBorder) ? TStyleElements{seFont, seBorder} : TStyleElements{seFont})
                       : (avant.Contient(seBorder) ? TStyleElements{seBorder} : TStyleElements{}));
  SetReadOnly(true);
  SetColor(GetCouleurFond());
  SetBorderStyle(bsNone);
  FMecanique.RecalculerCadre();
  SetTop(Top() + 3);
}

void TKBCustomEdit::EnabledChanged() {
  TCustomEdit::EnabledChanged();
  AppliquerCouleur();
}

void TKBCustomEdit::KeyDown(Word& AKey, TShiftState AShift) {
  FEtatTouche = AShift;
  TCustomEdit::KeyDown(AKey, AShift);
}

void TKBCustomEdit::KeyPress(char16_t& AKey) {
  const std::weak_ptr<const bool> vie = JetonVie();
  TCustomEdit::KeyPress(AKey);
  if (vie.expired()) return;
  String avis;
  const auto ajouter = [&avis](StringView ATexte) {
    if (!avis.empty()) avis += u"\r\n";
    avis += ATexte;
  };
  const bool modificateur =
      FEtatTouche.Contient(ssShift) || FEtatTouche.Contient(ssCtrl) || FEtatTouche.Contient(ssAlt);
  if (ReadOnly()) {
    // A key a handler dropped was refused by no one.
    if (AKey != 0 && !modificateur && AKey != VK_ESCAPE && AKey != VK_RETURN && AKey != VK_TAB) ajouter(RS_ReadOnly);
  } else if (AKey == 22 && MaxLength() > 0) {
    // Enough of the clipboard to tell whether it overflows the field.
    const size_t colle = Clipboard().TexteBorne(static_cast<size_t>(MaxLength()) + 1).size();
    if (Text().size() + colle - static_cast<size_t>(SelLength()) > static_cast<size_t>(MaxLength()))
      ajouter(Format(RS_MaxLengthClip, {MaxLength()}));
  }
  AfficherInfo(avis);
}

void TKBCustomEdit::KeyUp(Word& AKey, TShiftState AShift) {
  TCustomEdit::KeyUp(AKey, AShift);
  // The placeholder comes back once the last character is erased.
  if (Text().empty() && !FTexteAide.empty()) Invalidate();
}

void TKBCustomEdit::TraiterToucheAvant(Word& AKey, TShiftState AShift) {
  if (AKey == VK_RETURN) {
    const std::weak_ptr<const bool> vie = JetonVie();
    TModalResult resultat = mrOk;
    if (OnModalResult) OnModalResult(*this, resultat);
    if (vie.expired()) return;
    if (resultat == mrNone) {
      AKey = 0;
      return;
    }
    // The value is committed as when the field is left, before the form acts.
    if (resultat == mrOk && OnExit) OnExit(*this);
    if (vie.expired()) return;
  }
  TCustomEdit::TraiterToucheAvant(AKey, AShift);
}

void TKBCustomEdit::PeindreCadre(TCanvas& ACanvas) {
  DessinerCadreEtIcone(ACanvas, *this, FMecanique.Cadre(CadrePermanent, CadreEpaisFocus, CouleurCadre, 0));
}

bool TKBCustomEdit::PeindreTexteVide(TCanvas& ACanvas) {
  if (FTexteAide.empty()) return false;
  // The input font in italics, greyed.
  ACanvas.Font().SetStyle({fsItalic});
  ACanvas.Font().SetColor(GetCouleurTexte(false));
  TRect r = Rect(0, 0, ClientWidth(), ClientHeight());
  const int largeur = ACanvas.TextWidth(FTexteAide);
  const int y = r.Top + 1;
  int x = r.Left + 2;
  const int droite = r.Right;
  r.Right -= 2;
  switch (Alignment()) {
    case taLeftJustify: x = r.Left + 4; break;
    case taRightJustify: x = droite - largeur - 3; break;
    case taCenter: x += r.Width() / 2 - largeur / 2 - 2; break;
  }
  // The platform has filled the text area in the edit's colour, which is
  // the input colour of its state, and drawn the caret over it: a fill here
  // would hide the caret of an empty focused edit.
  ACanvas.Brush().SetStyle(bsClear);
  ACanvas.TextRect(r, x, y, FTexteAide);
  return true;
}

void TKBCustomEdit::DoEnter() {
  FMecanique.Entrer();
  TCustomEdit::DoEnter();
}

void TKBCustomEdit::DoExit() {
  FMecanique.Sortir();
  TCustomEdit::DoExit();
}

void TKBCustomEdit::FocusPerdu() {
  TCustomEdit::FocusPerdu();
  if (OnKillFocus) OnKillFocus(*this);
}

// --- TKBEditPassword ---

TKBEditPassword::TKBEditPassword(TComponent* AOwner) : TKBEdit(AOwner) {
  SetPasswordChar(FCaractereMasque);
  // Revealing clears the mask character, which would let the platform copy,
  // cut, drag or offer the password in clear: all stay refused for good.
  AutoriserCopie(false);
  AutoriserGlisser(false);
  AutoriserMenuContextuel(false);
  SetModeIcone(0);
}

void TKBEditPassword::SetModeIcone(uint8_t AValue) {
  FModeIcone = AValue;
  DefinirIcone(String(1, static_cast<char16_t>(AValue == 1 ? C_icon_remove : C_icon_eye_open)), clNone);
}

void TKBEditPassword::SetCaractereMasque(char16_t AValue) {
  if (AValue == FCaractereMasque) return;
  FCaractereMasque = AValue;
  Masquer();
}

void TKBEditPassword::Reveler() {
  if (PasswordChar() == 0) return;
  FCaractereMasque = PasswordChar();
  SetPasswordChar(0);
}

void TKBEditPassword::Masquer() { SetPasswordChar(FCaractereMasque != 0 ? FCaractereMasque : u'*'); }

void TKBEditPassword::CurseurEnFin() { SetSelStart(static_cast<int>(Text().size())); }

bool TKBEditPassword::IconeAffichable() { return !Text().empty() && Entre(); }

void TKBEditPassword::IconeEnfoncee() {
  const std::weak_ptr<const bool> vie = JetonVie();
  TKBEdit::IconeEnfoncee();
  if (vie.expired()) return;
  if (IconeAffichable() && FModeIcone == 0) {
    Reveler();
    CurseurEnFin();
  }
}

void TKBEditPassword::IconeRelachee() {
  const std::weak_ptr<const bool> vie = JetonVie();
  TKBEdit::IconeRelachee();
  if (vie.expired()) return;
  if (FModeIcone == 0) {
    // Masked again whatever else happened: the password is never left in
    // clear, even when the field was emptied while the eye was held.
    const bool affichable = IconeAffichable();
    Masquer();
    if (affichable) CurseurEnFin();
  } else if (FModeIcone == 1 && IconeAffichable()) {
    SetText(u"");
  }
}

void TKBEditPassword::Change() {
  const std::weak_ptr<const bool> vie = JetonVie();
  TKBEdit::Change();
  if (vie.expired()) return;
  // The icon comes with the first character and goes with the last.
  if (Focused()) Invalidate();
}

// --- TKBCustomMaskEdit ---

// The release leaves the focus where it is (the calendar's date field opens
// its calendar from it).
TKBCustomMaskEdit::TKBCustomMaskEdit(TComponent* AOwner) : TSaisieAvecIcone(AOwner, TPlacementInfo::Apres20, false) {
  // The platform's colours: the client and the border of its style.
  PreparerControleStandard(this, TStyleElements{seClient, seBorder});
}

void TKBCustomMaskEdit::ValidateEdit() {
  if (!OnValiderSaisie) {
    TCustomMaskEdit::ValidateEdit();
    return;
  }
  bool traite = false;
  OnValiderSaisie(*this, traite);
  if (traite) return;
  MessageBeep(0);
  throw EDBEditError(RS_SaisieMasqueIncorrecte);
}

void TKBCustomMaskEdit::KeyDown(Word& AKey, TShiftState AShift) {
  if (AKey == VK_RETURN && FEntreeVerifiee) {
    // Checked once already, before the form heard the key.
    FEntreeVerifiee = false;
    TCustomEdit::KeyDown(AKey, AShift);
    return;
  }
  TCustomMaskEdit::KeyDown(AKey, AShift);
}

void TKBCustomMaskEdit::TraiterToucheAvant(Word& AKey, TShiftState AShift) {
  FEntreeVerifiee = false;
  if (AKey == VK_RETURN) {
    const std::weak_ptr<const bool> vie = JetonVie();
    TModalResult resultat = mrOk;
    if (OnModalResult) OnModalResult(*this, resultat);
    if (vie.expired()) return;
    if (resultat == mrNone) {
      AKey = 0;
      return;
    }
    if (resultat == mrOk) {
      // The text is checked, as when the field is left, before it is
      // committed and the form acts: a refused text stops the key there
      // with one beep and one error.
      bool valide = true;
      ExecuterGarde([&] {
        try {
          ValidateEdit();
        } catch (...) {
          valide = false;
          throw;
        }
      });
      if (vie.expired()) return;
      if (!valide) {
        AKey = 0;
        return;
      }
      FEntreeVerifiee = true;
      // The platform's exit processing without its second check: OnExit.
      TCustomEdit::DoExit();
      if (vie.expired()) return;
    }
  }
  TCustomMaskEdit::TraiterToucheAvant(AKey, AShift);
}

void TKBCustomMaskEdit::PeindreCadre(TCanvas& ACanvas) {
  // The zone on the edit's own colour: the platform's, whatever the state.
  DessinerCadreEtIcone(ACanvas, *this, FMecanique.Cadre(false, true, GetCouleurSelection(), 1, Color()));
}

void TKBCustomMaskEdit::DoEnter() {
  FMecanique.Entrer();
  TCustomMaskEdit::DoEnter();
}

void TKBCustomMaskEdit::DoExit() {
  FMecanique.Sortir();
  TCustomMaskEdit::DoExit();
}

// --- TKBCustomComboBox ---

namespace {
constexpr int kHauteurComboA96 = 20;
}  // namespace

TKBCustomComboBox::TKBCustomComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  // The platform's box is its entries' height and a margin: kept so that
  // the entries' height can be set to give the height wanted.
  FMargeBoite = std::max(0, Height() - ItemHeight());
  SetStyle(csDropDownList);
  PreparerControleStandard(this, TStyleElements{seFont, seClient, seBorder});
  SetShowHint(true);
  SetDropDownCount(30);
  TenirHauteur();
}

int TKBCustomComboBox::HauteurNominale() const { return EchelleDPI(kHauteurComboA96, DpiControle(this)); }

void TKBCustomComboBox::TenirHauteur() {
  const int hauteur = HauteurNominale();
  if (ItemHeight() != hauteur - FMargeBoite) SetItemHeight(std::max(1, hauteur - FMargeBoite));
  if (Height() != hauteur) SetHeight(hauteur);
}

bool TKBCustomComboBox::CanResize(int& AWidth, int& AHeight) {
  const bool accepte = TCustomComboBox::CanResize(AWidth, AHeight);
  // Whatever the layout asks.
  AHeight = HauteurNominale();
  return accepte;
}

void TKBCustomComboBox::CreateWnd() {
  TCustomComboBox::CreateWnd();
  InitialiserPoliceGras(&Font(), clWindowText);
  TenirHauteur();
}

void TKBCustomComboBox::ChangeScale(int AM, int AD) {
  TCustomComboBox::ChangeScale(AM, AD);
  TenirHauteur();
}

int TKBCustomComboBox::CalculerLargeurListe() {
  // The combo's font is only settled once its window exists (CreateWnd): a
  // measure taken before, as a screen sizing the combo while it builds
  // itself, would be in the lighter font and clip the text drawn later.
  HandleNeeded();
  TBitmap mesure;
  mesure.SetSize(1, 1);
  TCanvas& canvas = mesure.Canvas();
  canvas.Font().Assign(Font());
  TCustomForm* forme = FormeParente(*this);
  if (!forme && Application()) forme = Application()->MainForm();
  TMonitor* moniteur = forme ? forme->Monitor() : nullptr;
  if (!moniteur) moniteur = Screen().PrimaryMonitor();
  const int limite = moniteur ? moniteur->Width() * 2 / 3 : 0;
  int base = 0;
  const int n = Items().Count();
  if (n == 0) {
    base = canvas.TextWidth(Text());
  } else {
    for (int i = 0; i < n; ++i) {
      if (OnCalcItemWidth) {
        base = std::max(base, OnCalcItemWidth(*this, canvas, i));
        continue;
      }
      const int largeur = canvas.TextWidth(Items().Strings(i));
      if (largeur > limite) {
        // No need to measure further: the list will not be wider.
        base = limite;
        break;
      }
      base = std::max(base, largeur);
    }
  }
  return base + GetSystemMetricsForDpi(SM_CXVSCROLL, DpiControle(this)) + 10;
}

void TKBCustomComboBox::AdjustDropDown() {
  if (FLargeurARecalculer) {
    FLargeurARecalculer = false;
    SetLargeurListe(std::max(Width(), CalculerLargeurListe()));
  }
  TCustomComboBox::AdjustDropDown();
}

void TKBCustomComboBox::ElementsModifies() {
  FLargeurARecalculer = true;
  TCustomComboBox::ElementsModifies();
}

void TKBCustomComboBox::ItemIndexModifie() {
  TCustomComboBox::ItemIndexModifie();
  Invalidate();
}

int TKBCustomComboBox::SelectionnerTexte(StringView ATexte) {
  const int index = Items().IndexOf(ATexte);
  if (index >= 0) SetItemIndex(index);
  return index;
}

void TKBCustomComboBox::SetDefaultText(StringView AValue) {
  FDefaultText = String(AValue);
  if (HandleAllocated()) Invalidate();
}

bool TKBCustomComboBox::EssayerDonnerFocus() { return DonnerFocus(this); }

bool TKBCustomComboBox::AfficherTexteParDefaut() const {
  const TComboBoxStyle style = Style();
  return ItemIndex() == -1 && !DroppedDown() && style != csSimple && style != csDropDown && !FDefaultText.empty();
}

void TKBCustomComboBox::DrawItem(int AIndex, const TRect& ARect, TOwnerDrawState AState) {
  const bool boite = AState.Contient(odComboBoxEdit);
  FRectElement = ARect;
  FRectElement.Left += boite ? 1 : 2;
  const int index = Items().Count() == 0 ? -1 : AIndex;
  const TKBDrawItem* dessin = nullptr;
  if (index == ItemIndex() && !DroppedDown() && OnClosedBoxDrawItem)
    dessin = &OnClosedBoxDrawItem;
  else if (OnComboBoxDrawItem)
    dessin = &OnComboBoxDrawItem;
  if (!dessin) {
    TCustomComboBox::DrawItem(AIndex, ARect, AState);
    return;
  }
  (*dessin)(*this, Canvas(), index, FRectElement.Width(), FRectElement.Height(), FRectElement, AState);
}

void TKBCustomComboBox::Paint() {
  TCustomComboBox::Paint();
  if (!AfficherTexteParDefaut()) return;
  TCanvas& canvas = TCustomControl::Canvas();
  FRectElement = ZoneContenu();
  FRectElement.Left += 1;
  InitialiserPolice(&canvas.Font(), {fsItalic}, GetTaillePolice(0, fontDefault), GetCouleurTexte(false));
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(FRectElement);
  canvas.Brush().SetStyle(bsClear);
  const TRect& r = FRectElement;
  canvas.TextRect(r, r.Left + 2, r.Top + (r.Height() - canvas.TextHeight(FDefaultText)) / 2, FDefaultText);
}

int TKBCustomComboBox::HintShow(THintInfo& AHintInfo) {
  if (!ComponentState().Contient(csDesigning)) {
    const String texte = AfficherTexteParDefaut() ? FDefaultText : Text();
    TBitmap mesure;
    mesure.SetSize(1, 1);
    mesure.Canvas().Font().Assign(Font());
    const TRect r =
        CalculerRectTexte(mesure.Canvas(), 0, 0, 0, texte, atGauche, Font().Style(), TypeOptionsTexte{otUneLigne});
    // A choice cut in the box is read whole in the hint, above the hint.
    if (FRectElement.Width() < r.Width()) AHintInfo.HintStr = Hint().empty() ? texte : texte + u"\r\n" + Hint();
  }
  return TCustomComboBox::HintShow(AHintInfo);
}

bool TKBCustomComboBox::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  // Taken and dropped: neither the choice nor what is around the combo moves.
  if (IgnorerMolette) return true;
  return TCustomComboBox::DoMouseWheel(AShift, ADelta, AMousePos);
}

// --- TKBPageControl ---

TKBPageControl::TKBPageControl(TComponent* AOwner) : TPageControl(AOwner) {}

void TKBPageControl::ChangeScale(int AM, int AD) {
  TPageControl::ChangeScale(AM, AD);
  // From the resolution rather than the last height, so that rescalings
  // one after the other never drift by their roundings.
  FDpi = MulDiv(FDpi, AM, AD);
  FHauteurOnglets = EchelleDPI(kHauteurOngletsA96, FDpi);
  if (HandleAllocated()) SetTabHeight(FHauteurOnglets);
}

void TKBPageControl::CreateWnd() {
  TPageControl::CreateWnd();
  SetTabHeight(FHauteurOnglets);
}

// --- TKBScrollBox ---

TKBScrollBox::TKBScrollBox(TComponent* AOwner) : TScrollBox(AOwner) {
  PreparerControleFenetre(this, TStyleElements{});
  InitialiserPoliceStandard(&Font());
  SetAutoScroll(true);
  SetBorderStyle(bsNone);
  SetColor(GetCouleurFond());
  SetParentColor(false);
  SetUseWheelForScrolling(true);
  HorzScrollBar().SetMargin(0);
  VertScrollBar().SetMargin(0);
  FMinuterie = &Creer<TTimer>(*this);
  FMinuterie->SetEnabled(false);
  FMinuterie->SetInterval(1);
  FMinuterie->OnTimer = [this](TComponent&) { FinRedimensionnement(); };
}

TKBScrollBox::~TKBScrollBox() { DestroyComponents(); }

void TKBScrollBox::AjusterBarres() {
  // Hiding or showing a bar realigns, which comes back here.
  if (FAjustement) return;
  FAjustement = true;
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FAjustement};
  HorzScrollBar().SetVisible(Width() < HorzScrollBar().Range());
  VertScrollBar().SetVisible(Height() < VertScrollBar().Range());
}

void TKBScrollBox::ChangeScale(int AM, int AD) {
  TScrollBox::ChangeScale(AM, AD);
  AjusterBarres();
}

void TKBScrollBox::PostResize() {
  if (OnPostResize) OnPostResize(*this);
}

void TKBScrollBox::CreateWnd() {
  TScrollBox::CreateWnd();
  InitialiserPoliceStandard(&Font());
}

void TKBScrollBox::AdjustClientRect(TRect& ARect) {
  TScrollBox::AdjustClientRect(ARect);
  AjusterBarres();
}

void TKBScrollBox::AlignControls(TControl* AControl, TRect& ARect) {
  TScrollBox::AlignControls(AControl, ARect);
  AjusterBarres();
}

void TKBScrollBox::Resize() {
  TScrollBox::Resize();
  if (ComponentState().Contient(csLoading) || ComponentState().Contient(csDestroying)) return;
  // Each change of size starts the wait again: the owner hears of the last.
  FMinuterie->SetEnabled(false);
  FMinuterie->SetEnabled(true);
}

void TKBScrollBox::VisibleChanged() {
  TScrollBox::VisibleChanged();
  if (Visible() && FMinuterie->Enabled()) FinRedimensionnement();
}

void TKBScrollBox::FinRedimensionnement() {
  FMinuterie->SetEnabled(false);
  PostResize();
}

bool TKBScrollBox::DefilerMolette(int ADelta) {
  TControlScrollBar& barre = VertScrollBar();
  if (!DefilerAvecMolette || !barre.IsScrollBarVisible()) return false;
  barre.SetPosition(barre.Position() + ADelta);
  return true;
}

// The box's own step, in place of the bar's increment; else the platform's.
bool TKBScrollBox::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  return DefilerMolette(kPasMolette) || TScrollBox::DoMouseWheelDown(AShift, AMousePos);
}

bool TKBScrollBox::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  return DefilerMolette(-kPasMolette) || TScrollBox::DoMouseWheelUp(AShift, AMousePos);
}

void TKBScrollBox::DefilementNotifie(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  const TScrollEvent& evenement = AKind == sbHorizontal ? OnHScroll : OnVScroll;
  if (evenement) evenement(*this, ACode, APosition);
  TScrollBox::DefilementNotifie(AKind, ACode, APosition);
}

}  // namespace orv
