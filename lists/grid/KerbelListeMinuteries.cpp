// The grid's time-driven work and its rescaling: the four timers (the watch
// of the cursor leaving the grid, the animated frames around copied cells,
// scrolling while rows are dragged past an edge, the end of the type-ahead),
// the frames' drawing on the window's overlay, and the new sizes after a
// change of resolution. The timers run on the GUI thread's loop.
#include <algorithm>

#include "lists/grid/KerbelListe.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "platform/vcl/Moniteurs.h"

namespace orv {

namespace {

// The frames' colours: a white band under green dashes.
constexpr TColor kCouleurFondCadre = 0xFFFFFF;
constexpr TColor kCouleurTirets = 0x8000;
// The frames' strips are two pixels wide, centred on the sides.
constexpr int32_t kEpaisseurCadre = 2;

// The largest type-ahead length that still lengthens its pause.
constexpr int32_t kLongueurPauseMax = 5;

bool PointDans(const TRect& ARect, TPoint APoint) {
  return APoint.X >= ARect.Left && APoint.X < ARect.Right && APoint.Y >= ARect.Top && APoint.Y < ARect.Bottom;
}

// The dashes of one side from its first corner, along AAxe (+1 or -1),
// between ADebut and AFin (AFin excluded, in the direction of travel): a
// dash of ALongueur every 2 x ALongueur from APhase on, cut at the end; past
// half the period, the piece of the dash that started before the corner.
template <class Bande>
void TracerTirets(int32_t ADebut, int32_t AFin, int32_t AAxe, int32_t ALongueur, int32_t APhase, Bande&& ABande) {
  const int32_t longueurCote = (AFin - ADebut) * AAxe;
  if (longueurCote <= 0 || ALongueur <= 0) return;
  auto tracer = [&](int32_t ADe, int32_t ALong) {
    const int32_t fin = std::min(ADe + ALong, longueurCote);
    if (fin <= ADe) return;
    // From offsets along the side back to coordinates, lowest first.
    const int32_t a = ADebut + ADe * AAxe;
    const int32_t b = ADebut + fin * AAxe;
    ABande(std::min(a, b) + (AAxe < 0 ? 1 : 0), std::max(a, b) + (AAxe < 0 ? 1 : 0));
  };
  if (APhase > ALongueur) tracer(0, APhase % ALongueur);
  for (int32_t depart = APhase; depart < longueurCote; depart += 2 * ALongueur) tracer(depart, ALongueur);
}

}  // namespace

// ---------------------------------------------------------------------------
// Timers

void TKerbelListe::DemarrerMinuterie(int32_t AId, unsigned AIntervalleMs) {
  if (AId < 1 || AId > kNombreMinuteries) return;
  std::unique_ptr<TTimer>& minuterie = FMinuteries[AId - 1];
  if (!minuterie) {
    minuterie = std::make_unique<TTimer>(nullptr);
    minuterie->SetEnabled(false);
    minuterie->OnTimer = [this, AId](TComponent&) { MinuterieEchue(AId); };
  }
  minuterie->SetEnabled(false);
  minuterie->SetInterval(AIntervalleMs);
  minuterie->SetEnabled(true);
}

void TKerbelListe::ArreterMinuterie(int32_t AId) {
  if (AId < 1 || AId > kNombreMinuteries) return;
  if (FMinuteries[AId - 1]) FMinuteries[AId - 1]->SetEnabled(false);
}

bool TKerbelListe::MinuterieActive(int32_t AId) const {
  if (AId < 1 || AId > kNombreMinuteries) return false;
  const std::unique_ptr<TTimer>& minuterie = FMinuteries[AId - 1];
  return minuterie && minuterie->Enabled();
}

unsigned TKerbelListe::IntervalleFinRecherche(int32_t ALongueurTapee) {
  return static_cast<unsigned>(std::clamp(ALongueurTapee, 0, kLongueurPauseMax)) * 300 + 1000;
}

void TKerbelListe::MinuterieEchue(int32_t AId) {
  switch (AId) {
    case kMinuterieSurvol: {
      TPoint curseur;
      if (!GetCursorPos(curseur)) return;
      const TPoint client = ScreenToClient(curseur);
      if (!PointDans(Rect(0, 0, ClientWidth(), ClientHeight()), client)) ReinitialiserSurvol();
      break;
    }
    case kMinuterieCadres: AvancerCadres(); break;
    case kMinuterieDefilementGlisser: DefilerPendantGlisser(); break;
    case kMinuterieRecherche: TerminerRechercheClavier(); break;
    default: break;
  }
}

void TKerbelListe::TerminerRechercheClavier() {
  FTexteRechercheClavier.clear();
  FEtatSaisieRapide = 0;
  FResultatSaisieRapide = TMatchParse{};
  ArreterMinuterie(kMinuterieRecherche);
  Invalidate();
}

// ---------------------------------------------------------------------------
// Animated frames

void TKerbelListe::SetRectsSurbrillance(const std::vector<TRect>& ARects) {
  if (!FRectsSurbrillance.empty()) {
    ArreterMinuterie(kMinuterieCadres);
    if (ARects.empty()) Invalidate();
    FRectsSurbrillance.clear();
  }
  FRectsSurbrillance = ARects;
  if (FRectsSurbrillance.empty()) return;
  MesurerZero();
  FLongueurTiret = std::max(1, FTailleZero.cy / 2);
  FPhaseTirets %= 2 * FLongueurTiret;
  DemarrerMinuterie(kMinuterieCadres, 40);
}

void TKerbelListe::AvancerCadres() {
  // Not over a painting under way, nor while the user sizes, moves or
  // selects: the frames would be drawn over a picture about to change.
  if (FEnPeinture || FPeintureSuspendue || FCanvasExportCSV || (FEtatSouris >= 1 && FEtatSouris <= 5)) return;
  if (FRectsSurbrillance.empty() || FLongueurTiret <= 0) return;
  FPhaseTirets = (FPhaseTirets + 1) % (2 * FLongueurTiret);
  DessinerCadresAnimes(CanvasFenetre());
  PresenterFenetre();
}

void TKerbelListe::DessinerCadresAnimes(TCanvas& ACanvas) const {
  const int32_t d = FLongueurTiret;
  const int32_t avant = kEpaisseurCadre / 2;
  const int32_t apres = kEpaisseurCadre - avant;
  TBrush& pinceau = ACanvas.Brush();
  const TColor couleurAvant = pinceau.Color();
  const TBrushStyle styleAvant = pinceau.Style();
  pinceau.SetStyle(bsSolid);
  for (const TRect& r : FRectsSurbrillance) {
    // The white band first: it wipes the dashes of the previous phase.
    pinceau.SetColor(kCouleurFondCadre);
    ACanvas.FillRect(Rect(r.Left - avant, r.Top - avant, r.Right + apres, r.Top + apres));
    ACanvas.FillRect(Rect(r.Right - avant, r.Top - avant, r.Right + apres, r.Bottom + apres));
    ACanvas.FillRect(Rect(r.Left - avant, r.Bottom - avant, r.Right + apres, r.Bottom + apres));
    ACanvas.FillRect(Rect(r.Left - avant, r.Top - avant, r.Left + apres, r.Bottom + apres));
    // Then the dashes, travelling clockwise: the top from the left, the
    // right side from the top, the bottom from the right, the left side
    // from the bottom.
    pinceau.SetColor(kCouleurTirets);
    TracerTirets(r.Left, r.Right, 1, d, FPhaseTirets,
                 [&](int32_t AA, int32_t AB) { ACanvas.FillRect(Rect(AA, r.Top - avant, AB, r.Top + apres)); });
    TracerTirets(r.Top, r.Bottom, 1, d, FPhaseTirets,
                 [&](int32_t AA, int32_t AB) { ACanvas.FillRect(Rect(r.Right - avant, AA, r.Right + apres, AB)); });
    TracerTirets(r.Right, r.Left, -1, d, FPhaseTirets,
                 [&](int32_t AA, int32_t AB) { ACanvas.FillRect(Rect(AA, r.Bottom - avant, AB, r.Bottom + apres)); });
    TracerTirets(r.Bottom, r.Top, -1, d, FPhaseTirets,
                 [&](int32_t AA, int32_t AB) { ACanvas.FillRect(Rect(r.Left - avant, AA, r.Left + apres, AB)); });
  }
  pinceau.SetColor(couleurAvant);
  pinceau.SetStyle(styleAvant);
}

// ---------------------------------------------------------------------------
// Scrolling during a drag

void TKerbelListe::DefilerPendantGlisser() {
  TPoint curseur;
  if (!GetCursorPos(curseur) || !GlissementDefilant()) return;
  const TPoint point = ScreenToClient(curseur);
  TListZiZDrawInfo info;
  CalcDrawInfo(info);
  const TRect donnees = Rect(info.FixedBoundaryX, info.FixedBoundaryY, info.ListBoundaryX, info.ListBoundaryY);
  const int32_t largeurBarre = GetSystemMetrics(SM_CXVSCROLL);
  const int32_t hauteurBarre = GetSystemMetrics(SM_CYHSCROLL);
  const TRect sensible =
      Rect(-largeurBarre, -hauteurBarre, donnees.Right + largeurBarre, donnees.Bottom + hauteurBarre);
  if (!PointDans(sensible, point) || PointDans(donnees, point)) return;
  TListCoord nouveau = FTopLeft;
  const bool toutesVisibles = info.FTabIndexCol[pcLeftCenter][vComplete] >= FColCount - 1;
  if (!toutesVisibles || FTopLeft.X != FFixedCols) {
    if (point.X < donnees.Left)
      --nouveau.X;
    else if (point.X >= donnees.Right)
      ++nouveau.X;
  }
  // One shown row: the rows hidden by the search are stepped over.
  if (point.Y < donnees.Top) {
    const int32_t precedente = LigneVisibleJusqua(FTopLeft.Y - 1);
    if (precedente >= 0) nouveau.Y = precedente;
  } else if (point.Y >= donnees.Bottom) {
    ParcourirLignes(FTopLeft.Y + 1, [&](int32_t ALigne, int32_t) {
      nouveau.Y = ALigne;
      return false;
    });
  }
  const TListCoord maximum = CalcMaxTopLeft(TListCoord{FColCount - 1, FRowCount - 1}, info);
  BornerCoord(nouveau, FFixedCols, FFixedRows, maximum.X, maximum.Y);
  if (nouveau != FTopLeft) MoveTopLeft(nouveau.X, nouveau.Y);
}

// ---------------------------------------------------------------------------
// Rescaling

void TKerbelListe::ChangeScale(int AM, int AD) {
  TCustomControl::ChangeScale(AM, AD);
  // The changes are made inside an update bracket: one repaint, once they
  // are all made, and the panel told of the heights once.
  DansMiseAJour([&] {
    if (!FOptions.Contient(goRowSizing)) {
      ReinitialiserZoom(false);
      for (int32_t r = 0; r < NombreEtendues(FRowHeights); ++r) {
        int32_t& hauteur = FRowHeights[static_cast<size_t>(r) + 1];
        hauteur = MulDiv(hauteur, AM, AD);
      }
      FDefaultRowHeight = MulDiv(FDefaultRowHeight, AM, AD);
      FHauteurTitre = MulDiv(FHauteurTitre, AM, AD);
      FHauteurTitreGroupe = MulDiv(FHauteurTitreGroupe, AM, AD);
      FEcartSeparation = MulDiv(FEcartSeparation, AM, AD);
      HauteursStockeesModifiees();
      FChangementsDifferes |= kChangementHauteurs;
    }
    if (FOptions.Contient(goColSizing)) {
      // A width the user chose and the layout saved stays; the others are
      // the columns' defaults at the new resolution.
      for (size_t i = 0; i < FColonnesAffichees.size() && static_cast<int32_t>(i) < FColCount; ++i) {
        TAbstractInfoColonne* colonne = FColonnesAffichees[i];
        if (colonne && !colonne->FLargeurLuePersistance)
          SetLargeurColonneAffichee(static_cast<int32_t>(i), colonne->GetLargeurDefaultAuDPI());
      }
    } else {
      for (int32_t c = 0; c < NombreEtendues(FColWidths); ++c) {
        int32_t& largeur = FColWidths[static_cast<size_t>(c) + 1];
        largeur = MulDiv(largeur, AM, AD);
      }
      FDefaultColWidth = MulDiv(FDefaultColWidth, AM, AD);
      FChangementsDifferes |= kChangementLargeurs;
    }
    FMisALEchelle = true;
  });
}

}  // namespace orv
