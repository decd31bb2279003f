/*
 * Draws a control's content into an off-screen bitmap and copies it to the screen at each paint.
 * DessinerDansTampon does the drawing: it marks the content valid, drops the screen surface, fills
 * the background and sizes the bitmap, and derived classes add their own content. Invalidate runs
 * it at once, while a new font, colour, visibility or buffered size clears FContenuValide for a
 * later Paint to act on. Decorations go on a second bitmap, FEcran, which Paint shows while
 * FEcranUtilise is set. Unbuffered, each paint draws straight on the control's canvas.
 */
#include "ui/drawing/KBDrawingZone.h"

#include <algorithm>

#include "platform/rtl/ImageBmp.h"
#include "ui/drawing/Polices.h"

namespace orv {

namespace {

// Within 0..65535, and no larger than the platform's largest bitmap side.
int BorneTampon(int ATaille) { return std::clamp(ATaille, 0, std::min(kTailleTamponMax, int{kCoteBmpMax})); }

// Touching edges do not count: a zone starting at 100 does not meet an area whose Right is 100.
bool Intersectent(const TRect& AA, const TRect& AB) {
  return AA.Left < AB.Right && AB.Left < AA.Right && AA.Top < AB.Bottom && AB.Top < AA.Bottom;
}

}  // namespace

TKBCustomDrawingZone::TKBCustomDrawingZone(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FPenSauve(std::make_unique<TPen>()),
      FBrushSauve(std::make_unique<TBrush>()),
      FBitmap(std::make_unique<TBitmap>()),
      FDragImages(std::make_unique<TDragImageList>()) {
  InitialiserPoliceStandard(&Font());
  InitialiserPoliceStandard(&Canvas().Font());
  InitialiserPoliceStandard(&FBitmap->Canvas().Font());
  TGraphicControl::SetBounds(Left(), Top(), 65, 17);
  FContenuValide = false;
}

TKBCustomDrawingZone::~TKBCustomDrawingZone() = default;

void TKBCustomDrawingZone::SetBuffered(bool AValue) {
  if (AValue == FBuffered) return;
  FBuffered = AValue;
  if (Canvas().HandleAllocated()) Invalidate();
}

void TKBCustomDrawingZone::CopierTampon() {
  // Cleared first, so that the next paint picks FBitmap. The inherited Invalidate is used below
  // because this class's own would draw the content again.
  FEcranUtilise = false;
  if (!FBuffered) return;
  // Outside a paint the control's canvas draws nowhere: the paint asked for copies the bitmap.
  if (EnPeinture())
    Canvas().Draw(0, 0, *FBitmap);
  else
    TGraphicControl::Invalidate();
}

TCanvas& TKBCustomDrawingZone::CanvasEcran() {
  if (!FBuffered) return Canvas();
  if (!FEcranUtilise) {
    if (!FEcran) {
      FEcran = std::make_unique<TBitmap>();
      InitialiserPoliceStandard(&FEcran->Canvas().Font());
    }
    // The surface is kept between uses, so it takes the bitmap's present size before the copy.
    FEcran->SetSize(FBitmap->Width(), FBitmap->Height());
    FEcran->Canvas().Draw(0, 0, *FBitmap);
    FEcranUtilise = true;
  }
  // The content is not drawn again: the paint shows the screen surface.
  if (!EnPeinture()) TGraphicControl::Invalidate();
  return FEcran->Canvas();
}

TCanvas& TKBCustomDrawingZone::CanvasDessin() { return FBuffered ? FBitmap->Canvas() : Canvas(); }

int TKBCustomDrawingZone::LargeurTampon() const { return FBuffered ? FBitmap->Width() : Width(); }

int TKBCustomDrawingZone::HauteurTampon() const { return FBuffered ? FBitmap->Height() : Height(); }

void TKBCustomDrawingZone::DessinerFond() {
  TCanvas& canvas = CanvasDessin();
  canvas.Font().Assign(Font());
  canvas.Brush().SetColor(Color());
  canvas.FillRect(canvas.ClipRect());
}

void TKBCustomDrawingZone::DessinerDansTampon() {
  // The order matters: DessinerFond leaves the zone's colour in the brush, and AjusterTampon then
  // fills the strips of a grown bitmap with it. At the first drawing the bitmap is empty and those
  // strips are its whole background.
  FContenuValide = true;
  FEcranUtilise = false;
  DessinerFond();
  AjusterTampon(Width(), Height());
}

void TKBCustomDrawingZone::AjusterTampon(int ALargeur, int AHauteur) {
  const int largeur = BorneTampon(ALargeur);
  const int hauteur = BorneTampon(AHauteur);
  if (!FBuffered) {
    if (Align() != alClient) SetBounds(Left(), Top(), largeur, hauteur);
    return;
  }
  // One growing side is enough to come here, and the other may shrink: from 100 x 50 to 80 x 60
  // the call is AgrandirTampon(-20, 10), which fills (0, 50, 80, 60).
  if (FBitmap->Width() < largeur || FBitmap->Height() < hauteur)
    AgrandirTampon(largeur - FBitmap->Width(), hauteur - FBitmap->Height());
  else
    FBitmap->SetSize(largeur, hauteur);
}

void TKBCustomDrawingZone::AgrandirTampon(int ADx, int ADy) {
  if (ADx <= 0 && ADy <= 0) return;
  TCanvas& canvas = FBitmap->Canvas();
  FBrushSauve->Assign(canvas.Brush());
  FPenSauve->Assign(canvas.Pen());
  // The pen and brush come back whatever happens: a bitmap too large to allocate keeps the old one.
  struct Retablir {
    TCanvas& Canvas;
    const TPen& Pen;
    const TBrush& Brush;
    ~Retablir() {
      Canvas.Brush().Assign(Brush);
      Canvas.Pen().Assign(Pen);
    }
  } retablir{canvas, *FPenSauve, *FBrushSauve};
  const int ancienneLargeur = FBitmap->Width();
  const int ancienneHauteur = FBitmap->Height();
  const int largeur = std::max(0, ancienneLargeur + ADx);
  const int hauteur = std::max(0, ancienneHauteur + ADy);
  FBitmap->SetSize(largeur, hauteur);
  // The strips need the new size and a solid brush, whatever style the last drawing left. From 100
  // x 50 to 120 x 60 they are (100, 0, 120, 60) and (0, 50, 120, 60).
  canvas.Brush().SetStyle(bsSolid);
  if (ADx > 0) canvas.FillRect(TRect{ancienneLargeur, 0, largeur, hauteur});
  if (ADy > 0) canvas.FillRect(TRect{0, ancienneHauteur, largeur, hauteur});
}

void TKBCustomDrawingZone::Paint() {
  // SetBounds waits for this flag: before the first paint, a resize just marks the content stale.
  FPeintUneFois = true;
  if (FBuffered) {
    if (!FContenuValide) DessinerDansTampon();
    Canvas().Draw(0, 0, FEcranUtilise ? *FEcran : *FBitmap);
  } else {
    DessinerDansTampon();
  }
}

void TKBCustomDrawingZone::Invalidate() {
  const TComponentState etat = ComponentState();
  // A hidden zone is not drawn here; VisibleChanged marks it stale, so the first paint after it is
  // shown draws it.
  if (!etat.Contient(csLoading) && !etat.Contient(csReading) && !etat.Contient(csDestroying) && Visible())
    DessinerDansTampon();
  TGraphicControl::Invalidate();
}

void TKBCustomDrawingZone::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A plain move leaves the bitmap matching, so nothing is drawn again. Unbuffered, the buffer
  // size is the control's own and the test always succeeds, which stops AjusterTampon's call to
  // SetBounds from starting another drawing.
  if (Width() == LargeurTampon() && Height() == HauteurTampon()) return;
  FContenuValide = false;
  FEcranUtilise = false;
  // Seen in the parent: its bounds meet the parent's client area (both in the parent's coordinates).
  if (Parent() != nullptr && FPeintUneFois && Intersectent(BoundsRect(), Parent()->ClientRect())) Invalidate();
}

TDragImageList* TKBCustomDrawingZone::GetDragImages() {
  FDragImages->BeginUpdate();
  FDragImages->Clear();
  FDragImages->SetWidth(LargeurTampon());
  FDragImages->SetHeight(HauteurTampon());
  // Paint copies this same bitmap, so the content is drawn twice: with dcDrag for the drag image,
  // then without it to put the normal picture back.
  FDrawContexts.Inclure(dcDrag);
  DessinerDansTampon();
  FDragImages->Add(*FBitmap);
  FDrawContexts.Exclure(dcDrag);
  DessinerDansTampon();
  FDragImages->EndUpdate();
  return FDragImages.get();
}

void TKBCustomDrawingZone::EntreeSouris() {
  if (!FSuiviSurvol) return;
  // Changed before Invalidate, which draws at once with the contexts as they stand.
  FDrawContexts.Inclure(dcRollOver);
  Invalidate();
}

void TKBCustomDrawingZone::SortieSouris() {
  if (!FSuiviSurvol) return;
  FDrawContexts.Exclure(dcRollOver);
  Invalidate();
}

void TKBCustomDrawingZone::VisibleChanged() {
  FContenuValide = false;
  TGraphicControl::VisibleChanged();
}

void TKBCustomDrawingZone::FontChanged() {
  FContenuValide = false;
  TGraphicControl::FontChanged();
}

void TKBCustomDrawingZone::ColorChanged() {
  FContenuValide = false;
  TGraphicControl::ColorChanged();
}

void TKBCustomDrawingZone::MouseEnter() {
  TGraphicControl::MouseEnter();
  EntreeSouris();
}

void TKBCustomDrawingZone::MouseLeave() {
  TGraphicControl::MouseLeave();
  SortieSouris();
}

int TKBCustomDrawingZone::HintShow(THintInfo& AHintInfo) {
  String texte = Hint();
  if (FOnHint) {
    // The handler changes a local copy of the text, so the Hint property keeps its value.
    FOnHint(*this, AHintInfo.CursorPos.X, AHintInfo.CursorPos.Y, texte);
    AHintInfo.HintColor = clWhite;
  }
  AHintInfo.HintStr = texte;
  if (!texte.empty()) {
    AHintInfo.ReshowTimeout = 300;
    AHintInfo.HideTimeout = 5000;
  }
  return 0;
}

void TKBDrawingZone::DessinerDansTampon() {
  // The inherited drawing settles the bitmap's size; the fill below then covers the final surface,
  // and the handler starts with the zone's font and a solid brush in its colour.
  TKBCustomDrawingZone::DessinerDansTampon();
  TCanvas& canvas = CanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Font().Assign(Font());
  canvas.Brush().SetColor(Color());
  canvas.FillRect(canvas.ClipRect());
  if (OnCustomDraw) OnCustomDraw(this, canvas, DrawContexts());
}

}  // namespace orv
