#include "ui/html/KBHTMLViewer.h"

#include <algorithm>
#include <cmath>

#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ImageBmp.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Moniteurs.h"
#include "ui/drawing/DessinTexte.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Polices.h"
#include "ui/html/InLineHtml.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr unsigned kDelaiTaille = 50;
constexpr unsigned kDelaiEditeur = 50;
constexpr unsigned kDelaiZoom = 500;
constexpr unsigned kDelaiAjout = 50;
constexpr unsigned kDelaiSurvol = 200;
constexpr unsigned kDelaiDefilement = 500;
// The keys move the page by this many pixels.
constexpr int kPasFleches = 10;
// The selection's tint over the page.
constexpr uint8_t kOpaciteSelection = 48;
constexpr TColor kHaloZoom = RGB(68, 68, 68);

// The selection's text boxes merged into bands, one per top: left and top of the first box, right
// of the last, bottom of the first (the boxes are sorted by top, then left).
std::vector<TRect> BandesSelection(const TListTxtInfo& ASelection) {
  std::vector<TRect> bandes;
  for (const TRectTextInfo& boite : ASelection) {
    const TRect& r = boite.FTxtRect;
    if (!bandes.empty() && bandes.back().Top == r.Top)
      bandes.back().Right = r.Right;
    else
      bandes.push_back(r);
  }
  return bandes;
}

bool DansRect(const TRect& ARect, TPoint APoint) {
  return APoint.X >= ARect.Left && APoint.X < ARect.Right && APoint.Y >= ARect.Top && APoint.Y < ARect.Bottom;
}

}  // namespace

TKBCustomHTMLViewer::TKBCustomHTMLViewer(TComponent* AOwner)
    : TScrollingWinControl(AOwner),
      FSelection(std::make_unique<TListTxtInfo>()),
      FDocument(std::make_unique<THtmlDocument>()),
      FSurcouche(std::make_unique<TBitmap>()) {
  FZone = new TKBDrawingZone(this);
  FZone->SetParent(this);
  FZone->SetBuffered(true);
  FZone->SetOnHint([this](TComponent&, int AX, int AY, String& AHint) { ZoneHint(AX, AY, AHint); });
  VertScrollBar().SetTracking(true);
  SetShowHint(true);
  FKBSkinInformations = std::make_unique<TKBCustomSkinnable>(this);
  FKBSkinInformations->SetOnInitialiseSkinData([this](TKBSkinData* ASkinData) {
    if (ASkinData) FDocument->SetJeuCouleur(ASkinData->JeuCouleurs());
  });
  InitialiserPoliceStandard(&Font());
  FZone->OnCustomDraw = [this](TKBDrawingZone*, TCanvas& ACanvas, TDrawContexts) { DessinerDocument(ACanvas); };
  if (!ComponentState().Contient(csDesigning)) {
    FZone->OnMouseDown = [this](TComponent&, TMouseButton AButton, TShiftState AShift, int AX, int AY) {
      ZoneMouseDown(AButton, AShift, AX, AY);
    };
    FZone->OnMouseMove = [this](TComponent&, TShiftState AShift, int AX, int AY) { ZoneMouseMove(AShift, AX, AY); };
    FZone->OnMouseUp = [this](TComponent&, TMouseButton AButton, TShiftState AShift, int AX, int AY) {
      ZoneMouseUp(AButton, AShift, AX, AY);
    };
    FZone->OnClick = [this](TComponent&) {
      if (OnClick) OnClick(*this);
    };
    CreerMenuContextuel();
  }
  TControlStyle style = ControlStyle();
  style.Exclure(csAcceptsControls);
  style.Inclure(csClickEvents);
  style.Inclure(csCaptureMouse);
  SetControlStyle(style);
  SetParentBackground(false);
  SetParentColor(true);
  EffacerSelection();
}

TKBCustomHTMLViewer::~TKBCustomHTMLViewer() {
  // No timer fires into a viewer being freed, and no debugger window is left reading it.
  for (auto& minuterie : FMinuteries) minuterie.reset();
  LibererDebogueur();
  FKBSkinInformations.reset();
  FSurcouche.reset();
  // The zone, freed with the viewer's components, reads the document and the viewer no more.
  if (FZone) {
    FZone->OnCustomDraw = nullptr;
    FZone->OnMouseDown = nullptr;
    FZone->OnMouseMove = nullptr;
    FZone->OnMouseUp = nullptr;
    FZone->OnClick = nullptr;
    FZone->SetOnHint(nullptr);
  }
  FDocument.reset();
  EffacerSelection();
}

// --- Loading ---

bool TKBCustomHTMLViewer::ChargerHtml(StringView AText) {
  // The edited and pressed nodes go with the old document: the edit is committed before.
  FermerEditeur();
  FBoutonEnfonce = nullptr;
  FDocument->SetHTMLString(AText);
  return PreparerDocument();
}

bool TKBCustomHTMLViewer::AjouterHtml(StringView AText) {
  const bool ajoute = FDocument->AppendDocument(AText);
  if (ajoute) DemarrerMinuterie(mtAjout, kDelaiAjout);
  return ajoute;
}

bool TKBCustomHTMLViewer::PreparerDocument() {
  VertScrollBar().SetPosition(0);
  FDocument->SetOnDecodeClass(OnDecodeClass);
  const bool pret = FDocument->PrepareDocument();
  Recharger();
  TCanvas& canvas = FZone->CanvasDessin();
  canvas.Font().SetSize(FDocument->FontSize());
  VertScrollBar().SetIncrement(std::max(1, canvas.TextHeight(u"0")));
  if (OnDocumentLoaded) OnDocumentLoaded(*this);
  return pret;
}

void TKBCustomHTMLViewer::Loaded() {
  TScrollingWinControl::Loaded();
  PreparerDocument();
}

void TKBCustomHTMLViewer::Recharger() {
  FDernierSurvole = nullptr;
  FNoeudSurvol = nullptr;
  FNoeudSortie = nullptr;
  FEffetNoeud = {};
  FZone->SetColor(Color());
  FZone->Font().SetColor(Font().Color());
  FDocument->SetColorFont(Font().Color());
  FDocument->SetColorBack(Color());
  FDocument->SetDefaultFont(Font().Name(), Font().Size(), Font().Style());
  CalculerMiseEnPage(0);
}

TypeDrawOptions TKBCustomHTMLViewer::OptionsDessin(bool ACalculTaille) const {
  TypeDrawOptions options{doViewerMode};
  if (ACalculTaille) options.Inclure(doCalcSize);
  if (!FHTMLFontSize) options.Inclure(doForceFontSize);
  if (FCompactMode) options.Inclure(doCompactMode);
  return options;
}

TCanvas& TKBCustomHTMLViewer::GetCanevasEcran() { return FZone->CanvasEcran(); }

// --- Layout ---

void TKBCustomHTMLViewer::CalculerMiseEnPage(int AMode) {
  EffacerSelection();
  ArreterMinuterie(mtTaille);
  FermerEditeur();
  FMiseEnPagePrete = false;
  int largeur = Width();
  int hauteur = ClientHeight();
  const int barre = FRemoveScroll ? 0 : GetSystemMetrics(SM_CXVSCROLL);
  TControlScrollBar& vert = VertScrollBar();

  if (!FDocument->DocumentReady()) {
    SetParentColor(true);
    if (FHauteurMax > 0) hauteur = std::min(hauteur, FHauteurMax);
    FZone->SetBounds(0, 0, largeur, hauteur);
    vert.SetPosition(0);
    vert.SetRange(0);
    vert.SetVisible(false);
  } else {
    SetCursor(crHourGlass);
    // The measure draws nothing on the zone: its drawing waits for the new size.
    FZone->OnCustomDraw = nullptr;
    const int largeurMiseEnPage = FLargeurFixe > 0 ? FLargeurFixe : largeur;
    TypeDrawErrors erreurs;
    const TRect besoin =
        FDocument->Draw(FZone->CanvasDessin(), TRect{0, 0, largeurMiseEnPage - barre, kHauteurMaxVueHtml},
                        OptionsDessin(true), erreurs);
    if (FHauteurMax > 0) hauteur = std::min(FHauteurMax, besoin.Bottom);
    if (FLargeurFixe > 0) largeur = besoin.Right + barre;
    // What a scroll bar and the zone's bitmap hold.
    const int hauteurDocument = std::clamp(besoin.Bottom, 0, kHauteurMaxVueHtml);
    if (FAutoScroll && !FRemoveScroll && hauteur < hauteurDocument) {
      const int ancienne = vert.Position();
      vert.SetVisible(true);
      vert.SetRange(hauteurDocument);
      vert.SetPosition(AMode == 0 ? 0 : AMode == 1 ? hauteurDocument : ancienne);
      FZone->SetBounds(0, -vert.Position(), largeur - barre, hauteurDocument);
    } else {
      vert.SetPosition(0);
      vert.SetRange(0);
      vert.SetVisible(false);
      FZone->SetBounds(0, 0, std::max(0, largeur - barre), hauteur);
    }
    const TColor fond = FDocument->ColorBack();
    if (fond == clNone)
      SetParentColor(true);
    else
      SetColor(fond);
    FZone->OnCustomDraw = [this](TKBDrawingZone*, TCanvas& ACanvas, TDrawContexts) { DessinerDocument(ACanvas); };
    FZone->Invalidate();
    SetCursor(crDefault);
  }

  AjusterTailleSelonAlignement(*this, largeur, hauteur);
  // A new size may have moved the position within its bounds.
  PlacerZone();
  FSurcouche->SetSize(std::min(FZone->Width(), int{kCoteBmpMax}), std::min(FZone->Height(), int{kCoteBmpMax}));
  FMiseEnPagePrete = true;
  RafraichirSurcouche();
}

TRect TKBCustomHTMLViewer::CalculerTailleDocument(int ALargeur, const std::function<void(THtmlDocument&)>& ACallback) {
  const int barre = FRemoveScroll ? 0 : GetSystemMetrics(SM_CXVSCROLL);
  TypeDrawErrors erreurs;
  const TRect besoin = FDocument->Draw(FZone->CanvasDessin(), TRect{0, 0, ALargeur - barre, kHauteurMaxVueHtml},
                                       OptionsDessin(true), erreurs);
  if (ACallback) ACallback(*FDocument);
  DessinerDocument(FZone->CanvasDessin());
  return besoin;
}

void TKBCustomHTMLViewer::PlacerZone() {
  if (!FZone || !VertScrollBar().IsScrollBarVisible()) return;
  FZone->SetBounds(0, -VertScrollBar().Position(), FZone->Width(), FZone->Height());
}

void TKBCustomHTMLViewer::Defiler(int APosition) { VertScrollBar().SetPosition(APosition); }

void TKBCustomHTMLViewer::PositionChangee(TScrollBarKind AKind) {
  if (AKind == sbVertical) PlacerZone();
}

// --- Painting ---

void TKBCustomHTMLViewer::DessinerDocument(TCanvas& ACanvas) {
  FDocument->SetVCLEnabled(Enabled());
  TypeDrawErrors erreurs;
  FDocument->Draw(ACanvas, FZone->ClientRect(), OptionsDessin(false), erreurs);
  RafraichirSurcouche();
}

void TKBCustomHTMLViewer::RafraichirSurcouche() {
  if (!Parent() || !FZone || !FDocument) return;
  ArreterMinuterie(mtSurvol);
  if (!FDocument->DocumentLoaded()) {
    TCanvas& ecran = GetCanevasEcran();
    ecran.Brush().SetStyle(bsSolid);
    ecran.Brush().SetColor(Color());
    ecran.FillRect(FZone->ClientRect());
    return;
  }
  if (FEditeur && FEditeur->Visible()) return;

  if (FSelection->empty()) {
    FZone->CopierTampon();
  } else {
    TBitmap& tampon = FZone->Tampon();
    FSurcouche->SetSize(tampon.Width(), tampon.Height());
    FSurcouche->Canvas().Draw(0, 0, tampon);
    TBitmap teinte;
    for (TRect bande : BandesSelection(*FSelection)) {
      bande = TRect{bande.Left - 1, bande.Top - 1, bande.Right + 1, bande.Bottom + 1};
      if (bande.Width() <= 0 || bande.Height() <= 0) continue;
      teinte.SetSize(bande.Width(), bande.Height());
      teinte.Canvas().Brush().SetStyle(bsSolid);
      teinte.Canvas().Brush().SetColor(GetCouleurSelection());
      teinte.Canvas().FillRect(TRect{0, 0, bande.Width(), bande.Height()});
      FSurcouche->Canvas().AlphaBlend(bande, teinte, TRect{0, 0, bande.Width(), bande.Height()}, kOpaciteSelection);
    }
    GetCanevasEcran().Draw(0, 0, *FSurcouche);
  }

  THtmlInLine* lien = FLienSurvole ? THtmlDocument::GetAHrefParent(FLienSurvole) : nullptr;
  if (lien && lien->UrlType() == utRollOver) {
    TCanvas& ecran = GetCanevasEcran();
    const int epaisseur = FDocument->RealDPISize(1);
    ecran.Pen().SetWidth(epaisseur);
    ecran.Pen().SetColor(lien->ColorFont());
    for (const auto& enfant : lien->ChildNodes())
      for (const TRect& r : enfant->Rects()) {
        ecran.MoveTo(r.Left, r.Bottom - epaisseur);
        ecran.LineTo(r.Right, r.Bottom - epaisseur);
      }
    DemarrerMinuterie(mtSurvol, kDelaiSurvol);
  } else if (FNoeudSurvol) {
    TPoint curseur;
    if (GetCursorPos(curseur)) {
      const TPoint p = ScreenToClient(curseur);
      if (DansRect(ClientRect(), p)) LeverSurvolNoeud({});
    }
  }

  // Asked only when an outline is shown: asking for the screen surface copies the page.
  if (!ComponentState().Contient(csDesigning) && (FContoursBlocs || FContoursInlines))
    FDocument->ShowDebugBorders(GetCanevasEcran(), FContoursBlocs, FContoursInlines);

  if (OnAfterDraw) {
    try {
      OnAfterDraw(*this);
    } catch (...) {
      // A decoration of the owner's must not break the painting.
    }
  }
}

void TKBCustomHTMLViewer::Invalidate() {
  TScrollingWinControl::Invalidate();
  if (!FZone) return;
  FZone->CopierTampon();
  RafraichirSurcouche();
}

bool TKBCustomHTMLViewer::EffacerArrierePlan(TCanvas&) { return true; }

void TKBCustomHTMLViewer::PeindreFenetre() {
  TCanvas& canvas = CanvasControle();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
}

// --- Keys and wheel ---

void TKBCustomHTMLViewer::KeyDown(Word& AKey, TShiftState AShift) {
  TScrollingWinControl::KeyDown(AKey, AShift);
  if (AKey == 0) return;
  TControlScrollBar& vert = VertScrollBar();
  const bool barre = vert.IsScrollBarVisible();
  const bool ctrl = AShift.Contient(ssCtrl);
  switch (AKey) {
    case VK_ESCAPE: FermerEditeur(); break;
    case VK_PRIOR:
      if (barre) Defiler(vert.Position() - ClientHeight());
      break;
    case VK_NEXT:
      if (barre) Defiler(vert.Position() + ClientHeight());
      break;
    case VK_END:
      if (barre) Defiler(vert.Range());
      break;
    case VK_HOME:
      if (barre) Defiler(0);
      break;
    case VK_UP:
      if (barre) Defiler(vert.Position() - kPasFleches);
      break;
    case VK_DOWN:
      if (barre) Defiler(vert.Position() + kPasFleches);
      break;
    case '0':
    case VK_NUMPAD0:
      if (ctrl) {
        FDocument->SetZoomFactor(1);
        Recharger();
      }
      break;
    case 'A':
      if (ctrl) SelectionnerTout();
      break;
    case 'C':
      if (ctrl) CopierSelection();
      break;
    default: break;
  }
  // The form's keys: the focus moves on, the default and cancel buttons answer.
  if (AKey != VK_TAB && AKey != VK_RETURN && AKey != VK_ESCAPE) AKey = 0;
}

bool TKBCustomHTMLViewer::DoMouseWheel(TShiftState AShift, int ADelta, TPoint) {
  if (FEditeur && FEditeur->Focused()) return false;
  if (AShift.Contient(ssCtrl) && (OptionsLibrairies().debug || (FAutoScroll && !FRemoveScroll))) {
    Zoomer(ADelta);
    return true;
  }
  TControlScrollBar& vert = VertScrollBar();
  if (!vert.IsScrollBarVisible()) return false;
  const int pas = static_cast<int>(std::trunc(vert.Increment() * static_cast<double>(FDocument->ZoomFactor()))) +
                  FDocument->LineSpacingPx();
  Defiler(vert.Position() + (ADelta <= 0 ? pas : -pas));
  ApresDefilement();
  return true;
}

void TKBCustomHTMLViewer::Zoomer(int ADelta) {
  InitialiserPoliceStandard(&GetCanevasEcran().Font());
  Invalidate();
  float zoom = FDocument->ZoomFactor();
  if (zoom <= 1)
    zoom = ADelta <= 0 ? zoom * 0.5f : zoom * 2;
  else
    zoom = ADelta <= 0 ? zoom - 1 : zoom + 1;
  FDocument->SetZoomFactor(zoom);
  zoom = FDocument->ZoomFactor();
  const double entier = std::trunc(static_cast<double>(zoom));
  const String libelle = static_cast<double>(zoom) != entier ? Format(u"X %.2f", {static_cast<double>(zoom)})
                                                             : Format(u"X %d", {static_cast<int>(entier)});
  TCanvas& ecran = GetCanevasEcran();
  ecran.Font().SetSize(48);
  TSize taille = ecran.TextExtent(libelle);
  if (taille.cx > Width() || taille.cy > Height()) {
    ecran.Font().SetSize(12);
    taille = ecran.TextExtent(libelle);
  }
  ecran.Brush().SetStyle(bsClear);
  const int decalage = VertScrollBar().IsScrollBarVisible() ? VertScrollBar().Position() : 0;
  EcrireTexteAvecHalo(ecran, (Width() - taille.cx) / 2, (Height() - taille.cy) / 2 + decalage, libelle, clWhite,
                      kHaloZoom);
  ecran.Font().SetSize(FDocument->RealDPISize(8));
  DemarrerMinuterie(mtZoom, kDelaiZoom);
}

void TKBCustomHTMLViewer::DefilementNotifie(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  TScrollingWinControl::DefilementNotifie(AKind, ACode, APosition);
  if (AKind == sbVertical) ApresDefilement();
}

void TKBCustomHTMLViewer::ApresDefilement() {
  ArreterMinuterie(mtDefilement);
  if (OnPostScroll) DemarrerMinuterie(mtDefilement, kDelaiDefilement);
}

// --- Timers ---

void TKBCustomHTMLViewer::DemarrerMinuterie(TMinuterie AMinuterie, unsigned AIntervalle) {
  ArreterMinuterie(AMinuterie);
  if (!HandleAllocated()) return;
  auto minuterie = std::make_unique<TTimer>(nullptr);
  minuterie->SetInterval(AIntervalle);
  minuterie->OnTimer = [this, AMinuterie](TComponent&) { MinuterieEcoulee(AMinuterie); };
  FMinuteries[AMinuterie - 1] = std::move(minuterie);
}

void TKBCustomHTMLViewer::ArreterMinuterie(TMinuterie AMinuterie) { FMinuteries[AMinuterie - 1].reset(); }

void TKBCustomHTMLViewer::MinuterieEcoulee(TMinuterie AMinuterie) {
  switch (AMinuterie) {
    case mtTaille: CalculerMiseEnPage(0); break;
    case mtEditeur:
      if (!FEditeur)
        ArreterMinuterie(mtEditeur);
      else if (!FEditeur->Focused())
        FermerEditeur();
      break;
    case mtZoom:
      ArreterMinuterie(mtZoom);
      if (FMiseEnPagePrete)
        Recharger();
      else
        Invalidate();
      if (OnPostZoom) OnPostZoom(*this);
      RafraichirSurcouche();
      break;
    case mtAjout:
      ArreterMinuterie(mtAjout);
      CalculerMiseEnPage(1);
      break;
    case mtSurvol: {
      TPoint curseur;
      if (GetCursorPos(curseur) && DansRect(ClientRect(), ScreenToClient(curseur))) break;
      FDernierSurvole = nullptr;
      FNoeudSurvol = nullptr;
      FEffetNoeud = {};
      if (FNoeudSortie) {
        LeverSortieNoeud({});
        FNoeudSortie = nullptr;
      }
      if (FLienSurvole)
        EffacerLienSurvole();
      else if (FControleSurvole)
        EffacerControleSurvole();
      else
        RafraichirSurcouche();
      break;
    }
    case mtDefilement:
      ArreterMinuterie(mtDefilement);
      if (OnPostScroll) OnPostScroll(*this);
      break;
  }
}

// --- Notifications ---

void TKBCustomHTMLViewer::Resize() {
  FermerEditeur();
  if (FMiseEnPagePrete) DemarrerMinuterie(mtTaille, kDelaiTaille);
}

void TKBCustomHTMLViewer::EnabledChanged() {
  TScrollingWinControl::EnabledChanged();
  FZone->Invalidate();
}

void TKBCustomHTMLViewer::VisibleChanged() {
  TScrollingWinControl::VisibleChanged();
  if (Visible()) CalculerMiseEnPage(0);
}

void TKBCustomHTMLViewer::FontChanged() {
  TScrollingWinControl::FontChanged();
  if (!FDocument || !FZone) return;
  FDocument->SetColorFont(Font().Color());
  FDocument->SetDefaultFont(Font().Name(), Font().Size(), Font().Style());
  FZone->Font().Assign(Font());
}

void TKBCustomHTMLViewer::ColorChanged() {
  TScrollingWinControl::ColorChanged();
  if (!FDocument || !FZone) return;
  FZone->SetColor(Color());
  FDocument->SetColorBack(Color());
}

void TKBCustomHTMLViewer::MouseLeave() {
  TScrollingWinControl::MouseLeave();
  SetCursor(crDefault);
  EffacerLienSurvole();
}

void TKBCustomHTMLViewer::SetParent(TWinControl* AParent) {
  TScrollingWinControl::SetParent(AParent);
  if (Parent() && FKBSkinInformations) FKBSkinInformations->InitSiNecessaire();
}

// --- ISkinnable ---

TKBSkinData* TKBCustomHTMLViewer::GetKBSkinData() {
  return FKBSkinInformations ? FKBSkinInformations->GetKBSkinData() : nullptr;
}

void TKBCustomHTMLViewer::SetKBSkinData(TKBSkinData* ASkinData) {
  if (FKBSkinInformations) FKBSkinInformations->SetKBSkinData(ASkinData);
}

bool TKBCustomHTMLViewer::IsInitialized() { return TKBCustomSkinnable::EstInitialise(FKBSkinInformations.get()); }

TEventInitSkinData TKBCustomHTMLViewer::GetOnInitialiseSkinData() {
  return FKBSkinInformations ? FKBSkinInformations->GetOnInitialiseSkinData() : TEventInitSkinData();
}

void TKBCustomHTMLViewer::SetOnInitialiseSkinData(TEventInitSkinData AEvent) {
  if (FKBSkinInformations) FKBSkinInformations->SetOnInitialiseSkinData(std::move(AEvent));
}

bool TKBCustomHTMLViewer::GetUseSkinFont() { return FKBSkinInformations && FKBSkinInformations->GetUseSkinFont(); }

void TKBCustomHTMLViewer::SetUseSkinFont(bool AValue) {
  if (FKBSkinInformations) FKBSkinInformations->SetUseSkinFont(AValue);
}

void TKBCustomHTMLViewer::ResetSkinData(bool ATraiteControleFils) {
  if (FKBSkinInformations) FKBSkinInformations->ResetSkinData(ATraiteControleFils);
}

// --- TKBHTMLViewer ---

void TKBHTMLViewer::SetEditable(bool AValue) {
  FermerEditeur();
  TKBCustomHTMLViewer::SetEditable(AValue);
}

void TKBHTMLViewer::SetLargeurEtHauteurMax(int32_t ALargeur, int32_t AHauteur) {
  FLargeurFixe = ALargeur;
  FHauteurMax = AHauteur;
}

}  // namespace orv
