#include "platform/vcl/CanvasEnregistreur.h"

#include <algorithm>

#include "platform/vcl/CanvasQt.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/GraphicsQt.h"

namespace orv {

namespace {

bool MemeImage(const std::shared_ptr<const TGraphic>& a, const std::shared_ptr<const TGraphic>& b) {
  if (!a || !b) return !a && !b;
  return a->NomClasse() == b->NomClasse() && a->Width() == b->Width() && a->Height() == b->Height();
}

TRect Intersection(const TRect& a, const TRect& b) {
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  return r.Right <= r.Left || r.Bottom <= r.Top ? TRect{} : r;
}

void Rejouer(const TEnregistrementCanvas& e, TCanvas& ACible) {
  const auto point = [&](size_t i) { return i < e.Points.size() ? e.Points[i] : TPoint{}; };
  switch (e.Operation) {
    case TOperationCanvas::LineTo:
      ACible.LineTo(point(0).X, point(0).Y);
      break;
    case TOperationCanvas::Rectangle:
      ACible.Rectangle(e.Rect);
      break;
    case TOperationCanvas::FillRect:
      ACible.FillRect(e.Rect);
      break;
    case TOperationCanvas::FrameRect:
      ACible.FrameRect(e.Rect);
      break;
    case TOperationCanvas::Ellipse:
      ACible.Ellipse(e.Rect);
      break;
    case TOperationCanvas::RoundRect:
      ACible.RoundRect(e.Rect.Left, e.Rect.Top, e.Rect.Right, e.Rect.Bottom, point(0).X, point(0).Y);
      break;
    case TOperationCanvas::Polygon:
      ACible.Polygon(e.Points);
      break;
    case TOperationCanvas::Polyline:
      ACible.Polyline(e.Points);
      break;
    case TOperationCanvas::Pie:
      ACible.Pie(e.Rect, point(0), point(1));
      break;
    case TOperationCanvas::Arc:
      ACible.Arc(e.Rect, point(0), point(1));
      break;
    case TOperationCanvas::TextOut:
      ACible.TextOut(point(0).X, point(0).Y, e.Texte);
      break;
    case TOperationCanvas::TextRect:
      ACible.TextRect(e.Rect, point(0).X, point(0).Y, e.Texte);
      break;
    case TOperationCanvas::Draw:
      if (e.Image) ACible.Draw(e.Rect.Left, e.Rect.Top, *e.Image);
      break;
    case TOperationCanvas::StretchDraw:
      if (e.Image) ACible.StretchDraw(e.Rect, *e.Image);
      break;
    case TOperationCanvas::CopyRect:
      if (const auto* bitmap = dynamic_cast<const TBitmap*>(e.Image.get())) {
        // The canvas only reads the copy's pixels.
        const TCanvasQt source(const_cast<TBitmap&>(*bitmap));
        ACible.CopyRect(e.Rect, source, e.Source);
      }
      break;
    case TOperationCanvas::SetPixel:
      ACible.SetPixels(point(0).X, point(0).Y, e.Couleur);
      break;
    case TOperationCanvas::AlphaBlend:
      if (const auto* bitmap = dynamic_cast<const TBitmap*>(e.Image.get()))
        ACible.AlphaBlend(e.Rect, *bitmap, e.Source, static_cast<uint8_t>(e.Couleur));
      break;
    case TOperationCanvas::DessinGP:
      if (e.DessinGP) ACible.DessinerGP(*e.DessinGP);
      break;
  }
}

}  // namespace

bool operator==(const TEnregistrementCanvas& a, const TEnregistrementCanvas& b) {
  return a.Operation == b.Operation && a.Rect == b.Rect && a.Points == b.Points && a.Texte == b.Texte &&
         a.Couleur == b.Couleur && a.Source == b.Source && MemeImage(a.Image, b.Image) &&
         (a.DessinGP && b.DessinGP ? *a.DessinGP == *b.DessinGP : !a.DessinGP && !b.DessinGP) && a.Outils == b.Outils;
}

void RejouerEnregistrements(std::span<const TEnregistrementCanvas> AEnregistrements, TCanvas& ACible) {
  const TOutilsCanvas avant = ACible.Outils();
  // A copy: the target may be the canvas of the very picture replayed.
  const std::vector<TEnregistrementCanvas> enregistrements(AEnregistrements.begin(), AEnregistrements.end());
  for (const TEnregistrementCanvas& e : enregistrements) {
    TOutilsCanvas outils = e.Outils;
    // The target's own clip still holds.
    if (avant.AvecClip) {
      outils.Clip = outils.AvecClip ? Intersection(outils.Clip, avant.Clip) : avant.Clip;
      outils.AvecClip = true;
    }
    ACible.AppliquerOutils(outils);
    Rejouer(e, ACible);
  }
  ACible.AppliquerOutils(avant);
}

TCanvasEnregistreur::TCanvasEnregistreur(int APixelsPerInch) : FDestination(&FPropres) {
  Font().SetPixelsPerInch(APixelsPerInch);
  Font().SetSize(TFont().Size());
}

TCanvasEnregistreur::TCanvasEnregistreur(std::vector<TEnregistrementCanvas>& ADestination, int APixelsPerInch)
    : FDestination(&ADestination) {
  Font().SetPixelsPerInch(APixelsPerInch);
  Font().SetSize(TFont().Size());
}

TCanvasEnregistreur::~TCanvasEnregistreur() = default;

TEnregistrementCanvas& TCanvasEnregistreur::Ajouter(TOperationCanvas AOperation) {
  TEnregistrementCanvas& e = FDestination->emplace_back();
  e.Operation = AOperation;
  e.Outils = Outils();
  return e;
}

void TCanvasEnregistreur::FaireLigne(TPoint ADe, TPoint AA) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::LineTo);
  // The state is taken after the move: the line starts where it was.
  e.Outils.PenPos = ADe;
  e.Points = {AA};
}

void TCanvasEnregistreur::FaireRectangle(const TRect& R) { Ajouter(TOperationCanvas::Rectangle).Rect = R; }

void TCanvasEnregistreur::FaireFillRect(const TRect& R) { Ajouter(TOperationCanvas::FillRect).Rect = R; }

void TCanvasEnregistreur::FaireFrameRect(const TRect& R) { Ajouter(TOperationCanvas::FrameRect).Rect = R; }

void TCanvasEnregistreur::FaireEllipse(const TRect& R) { Ajouter(TOperationCanvas::Ellipse).Rect = R; }

void TCanvasEnregistreur::FaireRoundRect(const TRect& R, int X3, int Y3) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::RoundRect);
  e.Rect = R;
  e.Points = {TPoint{X3, Y3}};
}

void TCanvasEnregistreur::FairePolygon(std::span<const TPoint> APoints) {
  Ajouter(TOperationCanvas::Polygon).Points.assign(APoints.begin(), APoints.end());
}

void TCanvasEnregistreur::FairePolyline(std::span<const TPoint> APoints) {
  Ajouter(TOperationCanvas::Polyline).Points.assign(APoints.begin(), APoints.end());
}

void TCanvasEnregistreur::FairePie(const TRect& R, TPoint P1, TPoint P2) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::Pie);
  e.Rect = R;
  e.Points = {P1, P2};
}

void TCanvasEnregistreur::FaireArc(const TRect& R, TPoint P1, TPoint P2) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::Arc);
  e.Rect = R;
  e.Points = {P1, P2};
}

void TCanvasEnregistreur::FaireTextOut(int X, int Y, StringView AText) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::TextOut);
  e.Points = {TPoint{X, Y}};
  e.Texte = String(AText);
}

void TCanvasEnregistreur::FaireTextRect(const TRect& R, int X, int Y, StringView AText) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::TextRect);
  e.Rect = R;
  e.Points = {TPoint{X, Y}};
  e.Texte = String(AText);
}

void TCanvasEnregistreur::FaireDraw(const TRect& R, const TGraphic& AGraphic, bool AEtire) {
  TEnregistrementCanvas& e = Ajouter(AEtire ? TOperationCanvas::StretchDraw : TOperationCanvas::Draw);
  e.Rect = R;
  e.Image = AGraphic.Cloner();
}

void TCanvasEnregistreur::FaireCopyRect(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::CopyRect);
  e.Rect = ADest;
  e.Source = ASourceRect;
  e.Image = ASource.Cloner();
}

void TCanvasEnregistreur::FaireAlphaBlend(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect,
                                          uint8_t AOpacite) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::AlphaBlend);
  e.Rect = ADest;
  e.Source = ASourceRect;
  e.Image = ASource.Cloner();
  e.Couleur = AOpacite;
}

void TCanvasEnregistreur::FaireSetPixel(int X, int Y, TColor AColor) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::SetPixel);
  e.Points = {TPoint{X, Y}};
  e.Couleur = AColor;
}

void TCanvasEnregistreur::FaireDessinGP(const TDessinGP& ADessin) {
  Ajouter(TOperationCanvas::DessinGP).DessinGP = std::make_shared<const TDessinGP>(ADessin);
}

TMetafile::TMetafile() = default;

TMetafile::~TMetafile() = default;

void TMetafile::Draw(TPeintreQt& APeintre, const TRect& ARect) const {
  if (Empty() || ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top) return;
  TCanvasQt canvas(APeintre, ARect);
  const double echelleX = FWidth > 0 ? (static_cast<double>(ARect.Right) - ARect.Left) / FWidth : 1;
  const double echelleY = FHeight > 0 ? (static_cast<double>(ARect.Bottom) - ARect.Top) / FHeight : 1;
  canvas.SetEchelle(ARect.Left, ARect.Top, echelleX, echelleY);
  canvas.IntersectClipRect(0, 0, FWidth > 0 ? FWidth : ARect.Right - ARect.Left,
                           FHeight > 0 ? FHeight : ARect.Bottom - ARect.Top);
  Rejouer(canvas);
}

void TMetafile::LoadFromStream(TStream&) { throw EInvalidGraphicOperation(RS_MetafileSansFlux); }

void TMetafile::SaveToStream(TStream&) const { throw EInvalidGraphicOperation(RS_MetafileSansFlux); }

void TMetafile::Assign(const TGraphic& ASource) {
  const auto* source = dynamic_cast<const TMetafile*>(&ASource);
  if (!source) AffectationImpossible(ASource);
  if (source == this) return;
  FEnregistrements = source->FEnregistrements;
  FWidth = source->FWidth;
  FHeight = source->FHeight;
  SetTransparent(source->Transparent());
}

std::unique_ptr<TGraphic> TMetafile::Cloner() const {
  auto copie = std::make_unique<TMetafile>();
  copie->Assign(*this);
  return copie;
}

TMetafileCanvas::TMetafileCanvas(TMetafile& AMetafile, int APixelsPerInch)
    : TCanvasEnregistreur(AMetafile.FEnregistrements, APixelsPerInch), FMetafile(AMetafile) {}

TRect TMetafileCanvas::Limites() const { return TRect{0, 0, FMetafile.Width(), FMetafile.Height()}; }

}  // namespace orv
