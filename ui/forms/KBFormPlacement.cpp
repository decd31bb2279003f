// Where a window of the console opens and how it keeps to the work area of
// its monitor: the first-show positioning (at the point asked, at the mouse,
// or centred on the form it opens over), the fit that cuts a window larger
// than its work area and gives it scroll bars, and the pull back inside the
// work area after every show.
#include <algorithm>

#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Themes.h"
#include "ui/forms/KBForm.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

bool EstOrigine(TPoint APoint) { return APoint.X == 0 && APoint.Y == 0; }

TRect ZoneDe(const TMonitor* AMoniteur, const TRect& ASinon) { return AMoniteur ? AMoniteur->WorkareaRect() : ASinon; }

TRect RectTaille(int ALeft, int ATop, int AWidth, int AHeight) {
  return Rect(ALeft, ATop, ALeft + AWidth, ATop + AHeight);
}

// A bar's thickness added to a length, without going beyond the area's
// length; a length already beyond it stays (the cut that follows needs it).
int AvecBarre(int ALongueur, int ABarre, int AZone) { return std::max(ALongueur, std::min(ALongueur + ABarre, AZone)); }

}  // namespace

const ClassInfo* TKBCustomForm::StaticClassType() noexcept {
  static const ClassInfo info(u"TKBCustomForm", nullptr);
  return &info;
}

TCustomForm* TKBCustomForm::FicheProprietaire() const {
  return FVieFicheProprietaire.expired() ? nullptr : FFicheProprietaire;
}

bool TKBCustomForm::ProprietaireEstModal() {
  TCustomForm* proprietaire = FicheProprietaire();
  return proprietaire && proprietaire->FormState().Contient(fsModal);
}

void TKBCustomForm::AutoriserAjustement(bool& AAutorise) {
  if (WindowState() == wsMaximized) AAutorise = false;
}

void TKBCustomForm::DemanderAjustement() { PostMessage(*this, WM_FICHE_AJUSTER, 0, 0); }

// --- Placing ---

void TKBCustomForm::PlacerEn(TPoint APoint) {
  if (WindowState() == wsMaximized) return;
  FPointDemande = APoint;
  FPointDemandeDefini = true;
  if (FPositionnee)
    PlacerA(APoint);
  else
    // Left alone by the first-show centring: the point asked decides.
    SetDefaultMonitor(dmDesktop);
}

bool TKBCustomForm::PlacerA(TPoint APoint) {
  if (EstOrigine(APoint)) return false;
  PlacerDansEcran(APoint.X, APoint.Y);
  return true;
}

TRect TKBCustomForm::ZoneTravailPlacement() const {
  const TMonitor* moniteur = nullptr;
  if (TCustomForm* proprietaire = FicheProprietaire())
    moniteur = proprietaire->Monitor();
  else if (Application() && Application()->MainForm())
    moniteur = Application()->MainForm()->Monitor();
  if (!moniteur) moniteur = Monitor();
  return ZoneDe(moniteur, BoundsRect());
}

void TKBCustomForm::PlacerDansEcran(int AX, int AY) {
  const TRect zone = ZoneTravailPlacement();
  int x = AX;
  if (AX < zone.Left)
    x = zone.Left;
  else if (AX + Width() > zone.Right)
    x = zone.Right - Width();
  int y = AY;
  if (AY < zone.Top)
    y = zone.Top;
  else if (AY + Height() > zone.Bottom)
    y = zone.Bottom - Height();
  SetBounds(x, y, Width(), Height());
}

void TKBCustomForm::CentrerSur(TCustomForm* AForme) {
  if (Parent()) return;
  if (!AForme && Application()) {
    TCustomForm* principale = Application()->MainForm();
    if (principale && principale->Visible()) AForme = principale;
  }
  if (AForme) {
    PlacerEn(
        TPoint{AForme->Left() + (AForme->Width() - Width()) / 2, AForme->Top() + (AForme->Height() - Height()) / 2});
    return;
  }
  const TRect zone = ZoneDe(Monitor(), BoundsRect());
  PlacerDansEcran((zone.Width() - Width()) / 2 + zone.Left, (zone.Height() - Height()) / 2 + zone.Top);
}

// --- The first show ---

void TKBCustomForm::VisibleChanging() {
  if (!Visible()) {
    const TPoint avant{Left(), Top()};
    AvantAjustement();
    if (!Parent()) {
      if (!FPositionnee && (Left() != avant.X || Top() != avant.Y)) PlacerEn(TPoint{Left(), Top()});
      AjusterAEcran();
    }
  }
  TCustomForm::VisibleChanging();
}

void TKBCustomForm::PreparerPosition() {
  if (EstOrigine(FPointDemande)) {
    FPositionInitiale = Position();
    // Beside the cursor, so that the window does not open under it.
    if (TPoint curseur; GetCursorPos(curseur))
      FPointDemande = TPoint{curseur.X + GetSystemMetrics(SM_CXCURSOR), curseur.Y};
  } else {
    FPositionInitiale = poDesigned;
  }
  FFicheProprietaire = FicheDuDessus(this);
  FVieFicheProprietaire = FFicheProprietaire ? FFicheProprietaire->JetonVie() : std::weak_ptr<const bool>();
}

void TKBCustomForm::FenetreMontree(bool APremiere) {
  TCustomForm::FenetreMontree(APremiere);
  if (Parent()) return;
  if (!FPositionnee) {
    FPositionnee = true;
    PositionnerFiche();
  }
  PostMessage(*this, WM_FICHE_RECADRER, 0, 0);
}

void TKBCustomForm::PositionnerFiche() {
  TCustomForm* proprietaire = FicheProprietaire();
  if (!proprietaire) return CentrerSur(nullptr);
  if (FPointDemandeDefini) {
    PlacerA(FPointDemande);
    return;
  }
  const TPosition position = FPositionInitiale;
  const bool centreeSurFiche = position == poMainFormCenter || position == poOwnerFormCenter;
  if (ProprietaireEstModal()) {
    if (centreeSurFiche)
      CentrerSur(proprietaire);
    else if (position != poScreenCenter)
      PlacerA(FPointDemande);
    return;
  }
  // A modeless window over a modeless one keeps the place the platform gave it.
  if (!FormState().Contient(fsModal)) return;
  if (centreeSurFiche || position == poScreenCenter)
    CentrerSur(proprietaire);
  else
    PlacerA(FPointDemande);
}

void TKBCustomForm::MessagePersonnalise(unsigned AId, WPARAM AWParam, LPARAM ALParam) {
  switch (AId) {
    case WM_FICHE_RECADRER: Recadrer(); return;
    case WM_FICHE_AJUSTER:
      RecalculerPorteeVerticale();
      AjusterAEcran();
      return;
    default: TCustomForm::MessagePersonnalise(AId, AWParam, ALParam);
  }
}

void TKBCustomForm::Recadrer() {
  if (WindowState() == wsMaximized) return;
  const TRect zone = ZoneDe(Monitor(), BoundsRect());
  int x = std::max(Left(), zone.Left);
  int y = std::max(Top(), zone.Top);
  const int w = std::min(Width(), zone.Width());
  const int h = std::min(Height(), zone.Height());
  if (x + w > zone.Right) x = zone.Right - w;
  if (y + h > zone.Bottom) y = zone.Bottom - h;
  SetBounds(x, y, w, h);
}

// --- The fit to the work area ---

TypeAjustementsEcran TKBCustomForm::AjusterAEcran() {
  if (Parent()) return 0;
  bool autorise = true;
  AutoriserAjustement(autorise);
  TRect bornes = BoundsRect();
  if (!FPositionnee && !EstOrigine(FPointDemande))
    bornes = RectTaille(FPointDemande.X, FPointDemande.Y, bornes.Width(), bornes.Height());
  TRect cible = bornes;
  const TMonitor* moniteur = nullptr;
  if (TCustomForm* parent = PopupParent())
    moniteur = parent->Monitor();
  else if (TCustomForm* dessus = FicheDuDessus(nullptr))
    moniteur = dessus->Monitor();
  if (!moniteur) moniteur = Monitor();
  const TRect zone = ZoneDe(moniteur, bornes);
  TypeAjustementsEcran drapeaux = 0;

  if (zone.Width() < cible.Width()) {
    if (autorise) {
      DesactiverBordureStyle();
      if (!HorzScrollBar().IsScrollBarVisible()) {
        // The bar takes its room below the content rather than from it.
        const int hauteur =
            AvecBarre(cible.Height(), GetSystemMetricsForDpi(SM_CYHSCROLL, PixelsPerInch()), zone.Height());
        FGainBarreH = hauteur - cible.Height();
        cible.Bottom = cible.Top + hauteur;
        HorzScrollBar().SetRange(ClientWidth());
        HorzScrollBar().SetPosition(0);
        HorzScrollBar().SetVisible(true);
        FBarreHAjoutee = true;
      }
    }
    cible = RectTaille(zone.Left, cible.Top, zone.Width(), cible.Height());
    drapeaux |= aeHorizontal | aeLargeurCoupee;
  } else if (FBarreHAjoutee && ClientWidth() >= HorzScrollBar().Range()) {
    const int avant = Height();
    SupprimerBarreHorizontale();
    cible.Bottom -= avant - Height();
    bornes.Bottom -= avant - Height();
  }

  if (zone.Height() < cible.Height()) {
    if (autorise) {
      DesactiverBordureStyle();
      if (!VertScrollBar().IsScrollBarVisible()) {
        const int largeur =
            AvecBarre(cible.Width(), GetSystemMetricsForDpi(SM_CXVSCROLL, PixelsPerInch()), zone.Width());
        FGainBarreV = largeur - cible.Width();
        cible.Right = cible.Left + largeur;
        VertScrollBar().SetRange(ClientHeight());
        VertScrollBar().SetPosition(0);
        VertScrollBar().SetVisible(true);
        FBarreVAjoutee = true;
      }
    }
    cible = RectTaille(cible.Left, zone.Top, cible.Width(), zone.Height());
    drapeaux |= aeVertical | aeHauteurCoupee;
  } else if (FBarreVAjoutee && ClientHeight() >= VertScrollBar().Range()) {
    const int avant = Width();
    SupprimerBarreVerticale();
    cible.Right -= avant - Width();
    bornes.Right -= avant - Width();
  }

  const TPosition position = Position();
  if (position != poScreenCenter && position != poMainFormCenter && position != poOwnerFormCenter) {
    if (cible.Right > zone.Right) {
      cible = RectTaille(zone.Right - cible.Width(), cible.Top, cible.Width(), cible.Height());
      drapeaux |= aeHorizontal;
    }
    if (cible.Bottom > zone.Bottom) {
      cible = RectTaille(cible.Left, zone.Bottom - cible.Height(), cible.Width(), cible.Height());
      drapeaux |= aeVertical;
    }
  }

  // A maximised window is the window manager's to place and size.
  if (cible == bornes || WindowState() == wsMaximized) return drapeaux;
  if ((cible.Left != bornes.Left || cible.Top != bornes.Top) && position != poScreenCenter &&
      position != poMainFormCenter)
    PlacerEn(TPoint{cible.Left, cible.Top});
  SetBounds(cible.Left, cible.Top, cible.Width(), cible.Height());
  Realign();
  return drapeaux;
}

void TKBCustomForm::SupprimerBarreHorizontale() {
  const bool ajoutee = FBarreHAjoutee;
  // The room the fit gave the bar goes back.
  if (ajoutee) SetHeight(Height() - FGainBarreH);
  FBarreHAjoutee = false;
  FGainBarreH = 0;
  HorzScrollBar().SetPosition(0);
  HorzScrollBar().SetRange(0);
  HorzScrollBar().SetVisible(false);
  if (ajoutee) Realign();
}

void TKBCustomForm::SupprimerBarreVerticale() {
  const bool ajoutee = FBarreVAjoutee;
  if (ajoutee) SetWidth(Width() - FGainBarreV);
  FBarreVAjoutee = false;
  FGainBarreV = 0;
  VertScrollBar().SetPosition(0);
  VertScrollBar().SetRange(0);
  VertScrollBar().SetVisible(false);
  if (ajoutee) Realign();
}

void TKBCustomForm::MettreAJourBarresDefilement() {
  if (FMajBarres || ComponentState().Contient(csDesigning)) return;
  FMajBarres = true;
  struct Fin {
    bool& Drapeau;
    ~Fin() { Drapeau = false; }
  } fin{FMajBarres};
  // Only the fit's bars, those a descendant manages keep their own rule. A
  // bar allowed shows while the client area is smaller than its range: the
  // platform hides it otherwise, and shows it again when the window shrinks.
  if (FBarreHAjoutee && !HorzScrollBar().Visible()) HorzScrollBar().SetVisible(true);
  if (FBarreVAjoutee && !VertScrollBar().Visible()) VertScrollBar().SetVisible(true);
}

void TKBCustomForm::RecalculerPorteeVerticale() {
  if (!FBarreVAjoutee) return;
  // The content may have grown or shrunk since the fit: the range follows
  // its lowest control.
  int bas = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* controle = Controls(i);
    if (controle->Visible()) bas = std::max(bas, controle->Top() + controle->Height() + BorderWidth());
  }
  if (bas > 0) VertScrollBar().SetRange(bas);
}

void TKBCustomForm::DesactiverBordureStyle() {
  if (!IsThemeActive()) return;
  const TStyleElements elements = StyleElements();
  if (!elements.Contient(seBorder)) return;
  // The style's frame would be drawn over the bars; the platform applies the
  // new elements at once, so the window needs no rebuilding.
  if (elements.Contient(seFont) && elements.Contient(seClient))
    SetStyleElements({seFont, seClient});
  else if (elements.Contient(seFont))
    SetStyleElements({seFont});
  else if (elements.Contient(seClient))
    SetStyleElements({seClient});
  else
    SetStyleElements({});
  FDefilementMolette = true;
}

bool TKBCustomForm::DoMouseWheel(TShiftState AShift, int ADelta, TPoint AMousePos) {
  if (TCustomForm::DoMouseWheel(AShift, ADelta, AMousePos)) return true;
  if (!FDefilementMolette || ADelta == 0 || !VertScrollBar().IsScrollBarVisible()) return false;
  VertScrollBar().SetPosition(VertScrollBar().Position() + (ADelta < 0 ? 120 : -120));
  return true;
}

void TKBCustomForm::AlignControls(TControl* AControl, TRect& ARect) {
  TCustomForm::AlignControls(AControl, ARect);
  MettreAJourBarresDefilement();
}

void TKBCustomForm::ChangeScale(int AM, int AD) {
  TCustomForm::ChangeScale(AM, AD);
  MettreAJourBarresDefilement();
}

}  // namespace orv
