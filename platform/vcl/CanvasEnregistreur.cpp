/*
 * Turns drawing calls into a list of records and plays such a list back onto another canvas. Going
 * in, each Faire override appends a record through Ajouter, which stamps it with the tools and
 * state of the moment, then fills in the arguments. Coming out, RejouerEnregistrements puts each
 * record's state on the target before Rejouer makes the public call again, so the order state then
 * call matters. A metafile owns such a list: its canvas writes straight into it, and its Draw
 * replays it through a scaled Qt canvas.
 */
#include "platform/vcl/CanvasEnregistreur.h"

#include <algorithm>

#include "platform/vcl/CanvasQt.h"
#include "platform/vcl/GPGraphics.h"
#include "platform/vcl/GraphicsQt.h"

namespace orv {

namespace {

// Two missing pictures are equal, a missing one never equals a present one. Pixels are not looked
// at: two bitmaps of 16 by 16 match whatever they show.
bool MemeImage(const std::shared_ptr<const TGraphic>& AA, const std::shared_ptr<const TGraphic>& AB) {
  if (!AA || !AB) return !AA && !AB;
  return AA->NomClasse() == AB->NomClasse() && AA->Width() == AB->Width() && AA->Height() == AB->Height();
}

// Rectangles that do not meet would give an inverted result (0..10 with 20..30 gives left 20,
// right 10), so those become the default TRect.
TRect Intersection(const TRect& AA, const TRect& AB) {
  const TRect r{std::max(AA.Left, AB.Left), std::max(AA.Top, AB.Top), std::min(AA.Right, AB.Right),
                std::min(AA.Bottom, AB.Bottom)};
  return r.Right <= r.Left || r.Bottom <= r.Top ? TRect{} : r;
}

void Rejouer(const TEnregistrementCanvas& AE, TCanvas& ACible) {
  // A record with fewer points than its operation needs reads default points instead of running
  // past the end of the vector.
  const auto point = [&](size_t AI) { return AI < AE.Points.size() ? AE.Points[AI] : TPoint{}; };
  switch (AE.Operation) {
    case TOperationCanvas::LineTo:
      // Only the end is passed: the start is the PenPos that AppliquerOutils has just set from the
      // record.
      ACible.LineTo(point(0).X, point(0).Y);
      break;
    case TOperationCanvas::Rectangle: ACible.Rectangle(AE.Rect); break;
    case TOperationCanvas::FillRect: ACible.FillRect(AE.Rect); break;
    case TOperationCanvas::FrameRect: ACible.FrameRect(AE.Rect); break;
    case TOperationCanvas::Ellipse: ACible.Ellipse(AE.Rect); break;
    case TOperationCanvas::RoundRect:
      ACible.RoundRect(AE.Rect.Left, AE.Rect.Top, AE.Rect.Right, AE.Rect.Bottom, point(0).X, point(0).Y);
      break;
    case TOperationCanvas::Polygon: ACible.Polygon(AE.Points); break;
    case TOperationCanvas::Polyline: ACible.Polyline(AE.Points); break;
    case TOperationCanvas::Pie: ACible.Pie(AE.Rect, point(0), point(1)); break;
    case TOperationCanvas::Arc: ACible.Arc(AE.Rect, point(0), point(1)); break;
    case TOperationCanvas::TextOut: ACible.TextOut(point(0).X, point(0).Y, AE.Texte); break;
    case TOperationCanvas::TextRect: ACible.TextRect(AE.Rect, point(0).X, point(0).Y, AE.Texte); break;
    case TOperationCanvas::Draw:
      if (AE.Image) ACible.Draw(AE.Rect.Left, AE.Rect.Top, *AE.Image);
      break;
    case TOperationCanvas::StretchDraw:
      if (AE.Image) ACible.StretchDraw(AE.Rect, *AE.Image);
      break;
    case TOperationCanvas::CopyRect:
      // The cast gives nullptr for a missing picture as well as for one that is not a bitmap, and
      // the record is then skipped.
      if (const auto* bitmap = dynamic_cast<const TBitmap*>(AE.Image.get())) {
        // The canvas only reads the copy's pixels.
        const TCanvasQt source(const_cast<TBitmap&>(*bitmap));
        ACible.CopyRect(AE.Rect, source, AE.Source);
      }
      break;
    case TOperationCanvas::SetPixel: ACible.SetPixels(point(0).X, point(0).Y, AE.Couleur); break;
    case TOperationCanvas::AlphaBlend:
      // The opacity travels in Couleur, where FaireAlphaBlend put it; it was 0 to 255 there, so
      // the cast back to eight bits loses nothing.
      if (const auto* bitmap = dynamic_cast<const TBitmap*>(AE.Image.get()))
        ACible.AlphaBlend(AE.Rect, *bitmap, AE.Source, static_cast<uint8_t>(AE.Couleur));
      break;
    case TOperationCanvas::DessinGP:
      if (AE.DessinGP) ACible.DessinerGP(*AE.DessinGP);
      break;
  }
}

}  // namespace

bool operator==(const TEnregistrementCanvas& AA, const TEnregistrementCanvas& AB) {
  return AA.Operation == AB.Operation && AA.Rect == AB.Rect && AA.Points == AB.Points && AA.Texte == AB.Texte &&
         AA.Couleur == AB.Couleur && AA.Source == AB.Source && MemeImage(AA.Image, AB.Image) &&
         (AA.DessinGP && AB.DessinGP ? *AA.DessinGP == *AB.DessinGP : !AA.DessinGP && !AB.DessinGP) &&
         AA.Outils == AB.Outils;
}

void RejouerEnregistrements(std::span<const TEnregistrementCanvas> AEnregistrements, TCanvas& ACible) {
  const TOutilsCanvas avant = ACible.Outils();
  // A copy: the target may be the canvas of the very picture replayed.
  const std::vector<TEnregistrementCanvas> enregistrements(AEnregistrements.begin(), AEnregistrements.end());
  for (const TEnregistrementCanvas& e : enregistrements) {
    TOutilsCanvas outils = e.Outils;
    // The target's own clip still holds.
    if (avant.AvecClip) {
      // With a recorded clip of 0..50 across and a target clip of 30..100, drawing is held to
      // 30..50. AvecClip stays true even when the two do not meet, so the call is confined to an
      // empty rectangle rather than left unclipped.
      outils.Clip = outils.AvecClip ? Intersection(outils.Clip, avant.Clip) : avant.Clip;
      outils.AvecClip = true;
    }
    ACible.AppliquerOutils(outils);
    Rejouer(e, ACible);
  }
  // Each record has replaced the target's pen, font, clip and current position, so the state noted
  // at the start goes back in one piece.
  ACible.AppliquerOutils(avant);
}

TCanvasEnregistreur::TCanvasEnregistreur(int APixelsPerInch) : FDestination(&FPropres) {
  // The resolution comes before the size, so that the default font's size is set at the new
  // resolution.
  Font().SetPixelsPerInch(APixelsPerInch);
  Font().SetSize(TFont().Size());
}

// FDestination points at the caller's list, which must outlive this canvas; Enregistrements and
// Vider then act on that list, not on FPropres.
TCanvasEnregistreur::TCanvasEnregistreur(std::vector<TEnregistrementCanvas>& ADestination, int APixelsPerInch)
    : FDestination(&ADestination) {
  Font().SetPixelsPerInch(APixelsPerInch);
  Font().SetSize(TFont().Size());
}

TCanvasEnregistreur::~TCanvasEnregistreur() = default;

// The reference holds only until the next append, which may move the vector's storage, so callers
// fill the record at once and do not keep it.
TEnregistrementCanvas& TCanvasEnregistreur::Ajouter(TOperationCanvas AOperation) {
  TEnregistrementCanvas& e = FDestination->emplace_back();
  e.Operation = AOperation;
  e.Outils = Outils();
  return e;
}

void TCanvasEnregistreur::FaireLigne(TPoint ADe, TPoint AA) {
  // A line from (2, 3) to (10, 3) is kept as PenPos (2, 3) and the single point (10, 3).
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::LineTo);
  // The state is taken after the move: the line starts where it was.
  e.Outils.PenPos = ADe;
  e.Points = {AA};
}

void TCanvasEnregistreur::FaireRectangle(const TRect& AR) { Ajouter(TOperationCanvas::Rectangle).Rect = AR; }

void TCanvasEnregistreur::FaireFillRect(const TRect& AR) { Ajouter(TOperationCanvas::FillRect).Rect = AR; }

void TCanvasEnregistreur::FaireFrameRect(const TRect& AR) { Ajouter(TOperationCanvas::FrameRect).Rect = AR; }

void TCanvasEnregistreur::FaireEllipse(const TRect& AR) { Ajouter(TOperationCanvas::Ellipse).Rect = AR; }

void TCanvasEnregistreur::FaireRoundRect(const TRect& AR, int AX3, int AY3) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::RoundRect);
  e.Rect = AR;
  e.Points = {TPoint{AX3, AY3}};
}

void TCanvasEnregistreur::FairePolygon(std::span<const TPoint> APoints) {
  // The points are copied because the span only borrows the caller's array.
  Ajouter(TOperationCanvas::Polygon).Points.assign(APoints.begin(), APoints.end());
}

void TCanvasEnregistreur::FairePolyline(std::span<const TPoint> APoints) {
  Ajouter(TOperationCanvas::Polyline).Points.assign(APoints.begin(), APoints.end());
}

void TCanvasEnregistreur::FairePie(const TRect& AR, TPoint AP1, TPoint AP2) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::Pie);
  e.Rect = AR;
  e.Points = {AP1, AP2};
}

void TCanvasEnregistreur::FaireArc(const TRect& AR, TPoint AP1, TPoint AP2) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::Arc);
  e.Rect = AR;
  e.Points = {AP1, AP2};
}

// The text is copied out of its view. With TA_UPDATECP the reference point is the PenPos in the
// record's Outils, not the point stored here.
void TCanvasEnregistreur::FaireTextOut(int AX, int AY, StringView AText) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::TextOut);
  e.Points = {TPoint{AX, AY}};
  e.Texte = String(AText);
}

void TCanvasEnregistreur::FaireTextRect(const TRect& AR, int AX, int AY, StringView AText) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::TextRect);
  e.Rect = AR;
  e.Points = {TPoint{AX, AY}};
  e.Texte = String(AText);
}

void TCanvasEnregistreur::FaireDraw(const TRect& AR, const TGraphic& AGraphic, bool AEtire) {
  TEnregistrementCanvas& e = Ajouter(AEtire ? TOperationCanvas::StretchDraw : TOperationCanvas::Draw);
  e.Rect = AR;
  // Cloned so that later changes to the caller's picture do not reach the record. Copies of the
  // record share this one clone, which is const.
  e.Image = AGraphic.Cloner();
}

void TCanvasEnregistreur::FaireCopyRect(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::CopyRect);
  e.Rect = ADest;
  e.Source = ASourceRect;
  // The whole bitmap is cloned, not just ASourceRect, so Source keeps its meaning as coordinates
  // within it.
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

void TCanvasEnregistreur::FaireSetPixel(int AX, int AY, TColor AColor) {
  TEnregistrementCanvas& e = Ajouter(TOperationCanvas::SetPixel);
  e.Points = {TPoint{AX, AY}};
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
  // A picture 200 by 100 drawn into a rectangle 400 by 50 gets scales 2 and 0.5. A side without a
  // size keeps scale 1, which also avoids dividing by zero.
  const double echelleX = FWidth > 0 ? (static_cast<double>(ARect.Right) - ARect.Left) / FWidth : 1;
  const double echelleY = FHeight > 0 ? (static_cast<double>(ARect.Bottom) - ARect.Top) / FHeight : 1;
  canvas.SetEchelle(ARect.Left, ARect.Top, echelleX, echelleY);
  // The clip is given in the picture's own coordinates, hence after SetEchelle. The replay takes
  // it as the target's clip and intersects every record's clip with it, so no recorded state can
  // lift it.
  canvas.IntersectClipRect(0, 0, FWidth > 0 ? FWidth : ARect.Right - ARect.Left,
                           FHeight > 0 ? FHeight : ARect.Bottom - ARect.Top);
  Rejouer(canvas);
}

// Throws before touching the stream or the picture.
void TMetafile::LoadFromStream(TStream&) { throw EInvalidGraphicOperation(RS_MetafileSansFlux); }

void TMetafile::SaveToStream(TStream&) const { throw EInvalidGraphicOperation(RS_MetafileSansFlux); }

void TMetafile::Assign(const TGraphic& ASource) {
  const auto* source = dynamic_cast<const TMetafile*>(&ASource);
  if (!source) AffectationImpossible(ASource);
  if (source == this) return;
  // Replaces the calls held so far. The list is copied, but the pictures and graphics drawings
  // inside the records are shared through their pointers.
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

// Recording appends to whatever the metafile already holds; nothing is cleared here.
TMetafileCanvas::TMetafileCanvas(TMetafile& AMetafile, int APixelsPerInch)
    : TCanvasEnregistreur(AMetafile.FEnregistrements, APixelsPerInch), FMetafile(AMetafile) {}

// Read from the metafile at each call, so a size set while recording counts from then on.
TRect TMetafileCanvas::Limites() const { return TRect{0, 0, FMetafile.Width(), FMetafile.Height()}; }

}  // namespace orv
