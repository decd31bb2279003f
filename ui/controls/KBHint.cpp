/*
 * Measures, draws, places and paints a tooltip. CalcHintRect does the real work: it lays the text
 * out, limits the size to the work area and draws the result into FBitmap, then answers the room
 * needed. ActivateHintData takes that size and chooses where the window opens, and Paint merely
 * copies the bitmap and adds the border. A size must therefore be calculated before the window
 * shows, or the bitmap holds no picture of the new text. FRectContenu and the two cut flags carry
 * the limited size between the steps.
 */
#include "ui/controls/KBHint.h"

#include <algorithm>
#include <array>

#include "platform/rtl/Thread.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/MiseEnPageTexte.h"
#include "platform/vcl/Moniteurs.h"
#include "ui/drawing/Dpi.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/html/TexteHtml.h"

namespace orv {

namespace {

// Plain hints wrap at this width, HTML hints without a width of their own are laid out at it
// (at 96 DPI).
constexpr int kLargeurHint = 450;
// The face of the hints' text: the console's standard one.
constexpr char16_t kPoliceHint[] = u"Arial";
constexpr int kTaillePoliceHint = 8;
// The cut marks: the bar keeps this far from the edge's ends, the triangle is this wide.
constexpr int kRetraitBarre = 50;
// The base of the triangle; its height is half of that, so 20 gives a triangle 10 pixels high.
constexpr int kTailleTriangle = 20;

}  // namespace

// --- THintManager ---

THintManager::THintManager() {
  if (Application() != nullptr) Application()->HintColor = clWhite;
}

// A hint without text keeps the window class already in AHintInfo; any other gets a factory that
// makes the window without an owner.
void THintManager::OnShowHint(String& AHintStr, bool&, THintInfo& AHintInfo) {
  if (AHintStr.empty()) return;
  AHintInfo.HintWindowClass = [] { return std::make_unique<TKBHintCommun>(nullptr); };
}

// --- TKBHintCommun ---

TKBHintCommun::TKBHintCommun(TComponent* AOwner) : THintWindow(AOwner) {
  SetColor(clWhite);
  SetDoubleBuffered(true);
  FDocument.SetDocMargin(0);
  FDocument.SetDrawOptions({doForceFontSize, doCompactMode});
}

TKBHintCommun::~TKBHintCommun() = default;

TRect TKBHintCommun::ZoneTravail() const {
  TCustomForm* forme = Screen().ActiveForm();
  TMonitor* moniteur = forme != nullptr ? Screen().MonitorFromWindow(*forme) : nullptr;
  return moniteur != nullptr ? moniteur->WorkareaRect() : TRect{};
}

TRect TKBHintCommun::CalcHintRect(int AMaxWidth, StringView AHint, void*) {
  if (Screen().ActiveForm() == nullptr) return TRect{};
  FMargeHorizontale = AdapterAuDPIEcran(3);
  FMargeVerticale = AdapterAuDPIEcran(1);
  TCanvas& canvas = FBitmap.Canvas();
  canvas.Font().SetName(kPoliceHint);
  canvas.Font().SetSize(kTaillePoliceHint);
  canvas.Font().SetStyle({});
  canvas.Font().SetColor(GetCouleurTexte(true));
  const TRect zone = ZoneTravail();
  const TColor fond = EstModeSombre() ? clBlack : clWhite;

  if (EstTexteHtml(AHint)) {
    int32_t largeur = kLargeurHint;
    const String html = ExtraireTexteHtml(AHint, largeur, kLargeurHint);
    // FRectContenu and the cut flags still describe the last HTML laid out, so measuring and
    // limiting are skipped when the same text comes back and the document is ready.
    const bool memeHtml = html == FDocument.HTMLString() && FDocument.DocumentReady();
    if (!memeHtml) {
      FDocument.SetHTMLString(html);
      FDocument.SetColorBack(fond);
      FDocument.SetDefaultFont(canvas.Font().Name(), canvas.Font().Size(), canvas.Font().Style());
      FDocument.SetDocMargin(FMargeHorizontale);
      FDocument.PrepareDocument();
      const int marge = FDocument.DocMargin();
      const TRect mesure{marge, marge, AdapterAuDPIEcran(largeur) - marge, zone.Height() - marge};
      TypeDrawOptions options = FDocument.DrawOptions();
      // The flag goes into a local copy of the options: the document's own stay without it, which
      // lets the second LayoutDocument call below draw instead of measure.
      options.Inclure(doCalcSize);
      const THtmlDocument::TResultatMiseEnPage r = FDocument.LayoutDocument(canvas, mesure, options);
      ++FMisesEnPageHtml;
      // One margin is added on each axis because the measured rectangle already starts at the
      // margin. The limits are applied afterwards, on the size with its margins.
      FRectContenu = TRect{0, 0, r.MaxX + marge, r.Pen.Y + r.LineHeight + marge};
      Limiter(zone);
    }
    // The document's last line spacing is no part of the hint.
    TRect resultat = FRectContenu;
    resultat.Bottom -= FDocument.LineSpacingPixels();
    // The bitmap already shows this document at this size, so nothing is drawn again.
    if (memeHtml && FBitmap.Width() == FRectContenu.Width() && FBitmap.Height() == FRectContenu.Height())
      return resultat;
    FBitmap.SetSize(FRectContenu.Width(), FRectContenu.Height());
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(fond);
    canvas.FillRect(TRect{0, 0, FBitmap.Width(), FBitmap.Height()});
    const int marge = FDocument.DocMargin();
    FDocument.LayoutDocument(canvas, TRect{marge, marge, FRectContenu.Right - marge, FRectContenu.Bottom - marge},
                             FDocument.DrawOptions());
    // The marks go where the hint ends, above the last line spacing.
    DessinerMarquesCoupe(resultat.Height());
    return resultat;
  }

  // The bitmap is about to receive plain text. A document still holding the earlier HTML could
  // match the next hint above and return early with the wrong picture.
  FDocument.Reset();
  // No width given is the widest a hint may be.
  const int largeur =
      AMaxWidth > 0 ? std::min(AMaxWidth, AdapterAuDPIEcran(kLargeurHint)) : AdapterAuDPIEcran(kLargeurHint);
  TRect texte{0, 0, largeur, 0};
  DrawTextW(canvas, AHint, texte, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // The margins come on top of the wrapping width: at 96 DPI a line filling 450 pixels gives a
  // hint 456 wide. In the HTML branch they are taken inside the width.
  FRectContenu = TRect{0, 0, texte.Width() + 2 * FMargeHorizontale, texte.Height() + 2 * FMargeVerticale};
  Limiter(zone);
  FBitmap.SetSize(FRectContenu.Width(), FRectContenu.Height());
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(fond);
  canvas.FillRect(FRectContenu);
  canvas.Brush().SetStyle(bsClear);
  TRect dedans{FMargeHorizontale, FMargeVerticale, FRectContenu.Right - FMargeHorizontale,
               FRectContenu.Bottom - FMargeVerticale};
  DrawTextW(canvas, AHint, dedans, DT_WORDBREAK | DT_NOPREFIX);
  DessinerMarquesCoupe(FRectContenu.Height());
  return FRectContenu;
}

// Reaching the limit exactly already counts as cut. In a work area of 1920 by 1040, a hint 1500
// wide is brought to 1440 and marked, while the height may go up to the full 1040.
void TKBHintCommun::Limiter(const TRect& AZone) {
  FCoupeLargeur = FRectContenu.Width() >= AZone.Width() * 3 / 4;
  if (FCoupeLargeur) FRectContenu.Right = FRectContenu.Left + AZone.Width() * 3 / 4;
  FCoupeHauteur = FRectContenu.Height() >= AZone.Height();
  if (FCoupeHauteur) FRectContenu.Bottom = FRectContenu.Top + AZone.Height();
}

// AHauteur is passed separately because an HTML hint is shown lower than its bitmap. With a height
// of 1040 the bar covers 1034 to 1037 and the triangle points at 1039. The triangle is drawn after
// the bar so that it covers the bar's middle.
void TKBHintCommun::DessinerMarquesCoupe(int AHauteur) {
  TCanvas& c = FBitmap.Canvas();
  const int l = FBitmap.Width(), h = AHauteur;
  c.Pen().SetStyle(psSolid);
  c.Pen().SetWidth(1);
  c.Pen().SetColor(kCouleurMarqueCoupe);
  if (FCoupeHauteur) {
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(kCouleurMarqueCoupe);
    c.FillRect(TRect{kRetraitBarre, h - 6, l - kRetraitBarre, h - 3});
    c.Brush().SetColor(clWhite);
    const int m = l / 2;
    const std::array<TPoint, 3> triangle{TPoint{m - kTailleTriangle / 2, h - 1 - kTailleTriangle / 2},
                                         TPoint{m + kTailleTriangle / 2, h - 1 - kTailleTriangle / 2},
                                         TPoint{m, h - 1}};
    c.Polygon(triangle);
  }
  if (FCoupeLargeur) {
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(kCouleurMarqueCoupe);
    c.FillRect(TRect{l - 6, kRetraitBarre, l - 3, h - kRetraitBarre});
    c.Brush().SetColor(clWhite);
    const int m = h / 2;
    const std::array<TPoint, 3> triangle{TPoint{l - 1 - kTailleTriangle / 2, m - kTailleTriangle / 2},
                                         TPoint{l - 1 - kTailleTriangle / 2, m + kTailleTriangle / 2},
                                         TPoint{l - 1, m}};
    c.Polygon(triangle);
  }
}

void TKBHintCommun::ActivateHintData(const TRect& ARect, StringView AText, void* AData) {
  TPoint ancre;
  if (AData != nullptr) {
    // The hint's data is always ours, made with new (see TKBHintData).
    std::unique_ptr<TKBHintData> donnees(static_cast<TKBHintData*>(AData));
    ancre = donnees->FCursorPos;
  } else {
    ancre = Mouse().CursorPos();
  }
  // ARect gives the size alone; its position is ignored.
  const int largeur = ARect.Width(), hauteur = ARect.Height();
  TRect r{ancre.X, ancre.Y, ancre.X + largeur, ancre.Y + hauteur};
  TMonitor* moniteur = Screen().MonitorFromPoint(ancre);
  if (moniteur != nullptr) {
    const TRect zone = moniteur->WorkareaRect();
    // Flipping comes first: with the work area ending at 1040, a hint 60 high anchored at 1000
    // would reach 1060, so it opens from 940 to 1000. The next tests slide a hint that left the
    // area on the other side back in, and the trimming comes last, for one larger than the area.
    if (r.Bottom > zone.Bottom) {
      r.Top = ancre.Y - hauteur;
      r.Bottom = ancre.Y;
    }
    if (r.Right > zone.Right) {
      r.Left = ancre.X - largeur;
      r.Right = ancre.X;
    }
    if (r.Left < zone.Left) {
      r.Right += zone.Left - r.Left;
      r.Left = zone.Left;
    }
    if (r.Top < zone.Top) {
      r.Bottom += zone.Top - r.Top;
      r.Top = zone.Top;
    }
    r.Right = std::min(r.Right, r.Left + zone.Width());
    r.Bottom = std::min(r.Bottom, r.Top + zone.Height());
  }
  // The data is passed on as null because it was taken over above and is freed when this method
  // ends.
  THintWindow::ActivateHintData(r, AText, nullptr);
}

bool TKBHintCommun::ShouldHideHint() {
  if (GetCurrentThreadId() != MainThreadID()) return false;
  return THintWindow::ShouldHideHint();
}

void TKBHintCommun::Paint() {
  TCanvas& c = Canvas();
  const int l = ClientWidth(), h = ClientHeight();
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(ClientRect());
  // A larger window centres the bitmap; a smaller one shows it from its top-left corner and clips
  // the rest, such as the last line spacing of an HTML hint.
  const int x = l > FBitmap.Width() ? (l - FBitmap.Width()) / 2 : 0;
  const int y = h > FBitmap.Height() ? (h - FBitmap.Height()) / 2 : 0;
  if (FBitmap.Width() > 0 && FBitmap.Height() > 0) c.Draw(x, y, FBitmap);
  c.Brush().SetColor(GetCouleurBordure());
  c.FrameRect(ClientRect());
}

}  // namespace orv
