// The canvas every drawing of the console goes through: the font, pen and
// brush of the moment, the device state (background mode, text alignment, arc
// direction, clip, saved levels) and the drawing operations, with the rules of
// the original platform's device contexts: rectangles leave out their right
// and bottom edges, a line leaves out its last pixel, a frame is drawn with
// the brush. Canvases over Qt paint pixels (CanvasQt.h); the recording
// canvases keep the calls (CanvasEnregistreur.h).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"

namespace orv {

// One drawing of the smooth graphics object (GPGraphics.h).
struct TDessinGP;

// Background modes: TextOut fills the text's box first (OPAQUE) or not.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment: the reference point of TextOut is the cell's left, right or
// centre, top, bottom or baseline; with TA_UPDATECP the text starts at the
// current position and moves it.
inline constexpr unsigned TA_NOUPDATECP = 0;
inline constexpr unsigned TA_UPDATECP = 1;
inline constexpr unsigned TA_LEFT = 0;
inline constexpr unsigned TA_RIGHT = 2;
inline constexpr unsigned TA_CENTER = 6;
inline constexpr unsigned TA_TOP = 0;
inline constexpr unsigned TA_BOTTOM = 8;
inline constexpr unsigned TA_BASELINE = 24;

// The direction Arc and Pie turn from their first point to their second.
inline constexpr int AD_COUNTERCLOCKWISE = 1;
inline constexpr int AD_CLOCKWISE = 2;

// The kinds of the points of a path: a figure opens with a move-to, goes on
// with lines or Bézier curves (three points each), and its last point may
// carry PT_CLOSEFIGURE as well.
inline constexpr uint8_t PT_CLOSEFIGURE = 1;
inline constexpr uint8_t PT_LINETO = 2;
inline constexpr uint8_t PT_BEZIERTO = 4;
inline constexpr uint8_t PT_MOVETO = 6;

struct TPointChemin {
  TPoint Point;
  uint8_t Type = PT_MOVETO;
  friend bool operator==(const TPointChemin&, const TPointChemin&) = default;
};

// The tools and device state a drawing operation runs with, as a value: what
// SaveDC keeps and what the recording canvases note with every call.
struct TOutilsCanvas {
  TColor CouleurPlume = clBlack;
  int EpaisseurPlume = 1;
  TPenStyle StylePlume = psSolid;
  TColor CouleurBrosse = clWhite;
  TBrushStyle StyleBrosse = bsSolid;
  String NomPolice;
  int HauteurPolice = 0;
  int PixelsPerInch = kPixelsParPouceEcran;
  TFontStyles StylePolice;
  TColor CouleurPolice = clWindowText;
  int OrientationPolice = 0;
  TFontQuality QualitePolice = fqDefault;
  int ModeFond = OPAQUE;
  unsigned AlignementTexte = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int SensArcs = AD_COUNTERCLOCKWISE;
  TPoint PenPos;
  bool AvecClip = false;
  TRect Clip;  // with AvecClip: the rectangle drawing stays in
  friend bool operator==(const TOutilsCanvas&, const TOutilsCanvas&) = default;
};

// A canvas: owns its font, pen and brush (setting one copies the values), and
// draws with them. Operations on an empty or inverted rectangle draw nothing;
// coordinates are brought into the range the drawing back-end handles.
// Canvases are used from the GUI thread only.
class TCanvas {
public:
  TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  virtual ~TCanvas();

  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& AFont) { FFont.Assign(AFont); }
  TPen& Pen() { return FPen; }
  const TPen& Pen() const { return FPen; }
  void SetPen(const TPen& APen) { FPen.Assign(APen); }
  TBrush& Brush() { return FBrush; }
  const TBrush& Brush() const { return FBrush; }
  void SetBrush(const TBrush& ABrush) { FBrush.Assign(ABrush); }
  // The resolution of the device, the one its font is measured at.
  int PixelsPerInch() const { return FFont.PixelsPerInch(); }

  // The current position: where LineTo starts and, with TA_UPDATECP, TextOut.
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint APos) { FPenPos = APos; }
  void MoveTo(int AX, int AY) { FPenPos = TPoint{AX, AY}; }
  // A line from the current position to (X, Y), that point left out; it
  // becomes the current position.
  void LineTo(int AX, int AY);
  // Outline with the pen inside left..right-1 by top..bottom-1 (a wide pen
  // centred on it, or inside it with psInsideFrame), filled with the brush.
  void Rectangle(int AX1, int AY1, int AX2, int AY2);
  void Rectangle(const TRect& ARect) { Rectangle(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }
  // Fills left..right-1 by top..bottom-1 with the brush (nothing with a clear brush).
  void FillRect(const TRect& ARect);
  // A one-pixel frame inside the rectangle, in the brush colour.
  void FrameRect(const TRect& ARect);
  void Ellipse(int AX1, int AY1, int AX2, int AY2);
  void Ellipse(const TRect& ARect) { Ellipse(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }
  // A rectangle whose corners are quarters of an ellipse X3 wide and Y3 high.
  void RoundRect(int AX1, int AY1, int AX2, int AY2, int AX3, int AY3);
  // Closed, filled (alternate rule) and outlined.
  void Polygon(std::span<const TPoint> APoints);
  // Lines through the points, the last point left out.
  void Polyline(std::span<const TPoint> APoints);
  // The part of the ellipse in R from the ray through P1 to the ray through
  // P2, turning in the arc direction: a slice filled and outlined (Pie), or
  // the arc alone (Arc). The same points give the whole ellipse.
  void Pie(const TRect& AR, TPoint AP1, TPoint AP2);
  void Arc(const TRect& AR, TPoint AP1, TPoint AP2);

  // The text in the font, its reference point (X, Y) placed as the text
  // alignment says (by default the cell's top-left corner), turned by the
  // font's orientation. In OPAQUE mode the text's box is first filled with
  // the brush colour, unless the brush is clear.
  void TextOut(int AX, int AY, StringView AText);
  // The text's cell: advance width by the font's ascent plus descent, unturned.
  TSize TextExtent(StringView AText) const;
  int TextWidth(StringView AText) const { return TextExtent(AText).cx; }
  int TextHeight(StringView AText) const { return TextExtent(AText).cy; }
  // A guide to the widths of the text's prefixes, from the advances of its characters one by one
  // (AResultat[i]: the first i characters, i from 0 to the text's length): TextWidth of a prefix
  // where no glyph joins characters or moves for its neighbours. Searches for a cut start from it
  // and measure their answer.
  void EstimerLargeursPrefixes(StringView AText, std::vector<int>& AResultat) const;
  // TextWidth of each prefix of the text followed by ASuite (AResultat[n]: its first n code units,
  // then ASuite), from one pass over its characters, when the font's face is known to draw each
  // of them as it draws it alone; false otherwise, and the caller measures what it needs.
  bool LargeursPrefixesSuivies(StringView AText, StringView ASuite, std::vector<int>& AResultat) const;
  // TextOut clipped to R; R is first filled with the brush colour unless the
  // brush is clear.
  void TextRect(const TRect& AR, int AX, int AY, StringView AText);

  void Draw(int AX, int AY, const TGraphic& AGraphic);
  void StretchDraw(const TRect& AR, const TGraphic& AGraphic);
  // The pixels of ASource on ACanvas, stretched onto ADest of this canvas.
  void CopyRect(const TRect& ADest, const TCanvas& ACanvas, const TRect& ASource);
  // The colour of a pixel; clNone outside the canvas or where the canvas
  // keeps no pixels.
  TColor Pixels(int AX, int AY) const;
  void SetPixels(int AX, int AY, TColor AColor);

  // The rectangle drawing can reach: the device's, reduced by the clip.
  TRect ClipRect() const;
  // Whether a clip is set, and its rectangle (meaningless without one).
  bool AvecClip() const { return FAvecClip; }
  const TRect& Clip() const { return FClip; }
  // Drawing stays inside the rectangle from now on, as well as inside the
  // clip already set.
  void IntersectClipRect(int AX1, int AY1, int AX2, int AY2);

  // Keeps pen, brush, font, clip, background mode, arc direction, text
  // alignment and current position; answers the new level (1 for the first).
  int SaveDC();
  // Back to level ALevel (a negative level counts back from the last saved:
  // -1 is the last); the levels above it are dropped. False when there is no
  // such level.
  bool RestoreDC(int ALevel);

  // Each answers the previous value.
  int SetBkMode(int AMode);
  int BkMode() const { return FModeFond; }
  unsigned SetTextAlign(unsigned AAlign);
  unsigned TextAlign() const { return FAlignementTexte; }
  int SetArcDirection(int ADirection);
  int ArcDirection() const { return FSensArcs; }

  // ASourceRect of ASource over ADest, stretched when the sizes differ, with
  // the constant opacity AOpacite (0 leaves the canvas, 255 copies): each
  // channel becomes (source x a + canvas x (255 - a)) / 255, rounded. False,
  // drawing nothing, when ASourceRect leaves the bitmap or either is empty.
  bool AlphaBlend(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect, uint8_t AOpacite);

  // Paths, for text: a TextOut between BeginPath and EndPath adds the outlines
  // of its glyphs, where it would have drawn them, instead of drawing.
  // BeginPath drops the path there was; EndPath and FlattenPath answer false
  // when no path is open (EndPath) or closed (FlattenPath). GetPath gives the
  // points of a closed path figure by figure (empty while it is open or when
  // there is none); after FlattenPath the curves have become lines.
  void BeginPath();
  bool EndPath();
  bool FlattenPath();
  std::vector<TPointChemin> GetPath() const;

  // A drawing of the smooth graphics object (GPGraphics.h), with its own pen
  // or brush, through the clip of the moment.
  void DessinerGP(const TDessinGP& ADessin) { FaireDessinGP(ADessin); }

  // The canvas has a device to draw on (false for the recording canvas that
  // stands in for a window while exporting).
  virtual bool HandleAllocated() const = 0;
  // The canvas records a picture to replay (metafile).
  virtual bool EstMetafile() const { return false; }

  // The tools and state of the moment, as a value.
  TOutilsCanvas Outils() const;
  // Sets the tools and state from a value (replays of recorded pictures).
  void AppliquerOutils(const TOutilsCanvas& AOutils);

protected:
  // The drawing itself, the arguments checked (no empty rectangle) and the
  // state readable through the getters.
  virtual void FaireLigne(TPoint ADe, TPoint AA) = 0;
  virtual void FaireRectangle(const TRect& AR) = 0;
  virtual void FaireFillRect(const TRect& AR) = 0;
  virtual void FaireFrameRect(const TRect& AR) = 0;
  virtual void FaireEllipse(const TRect& AR) = 0;
  virtual void FaireRoundRect(const TRect& AR, int AX3, int AY3) = 0;
  virtual void FairePolygon(std::span<const TPoint> APoints) = 0;
  virtual void FairePolyline(std::span<const TPoint> APoints) = 0;
  virtual void FairePie(const TRect& AR, TPoint AP1, TPoint AP2) = 0;
  virtual void FaireArc(const TRect& AR, TPoint AP1, TPoint AP2) = 0;
  // (X, Y) as the caller gave them; with TA_UPDATECP PenPos is the reference.
  virtual void FaireTextOut(int AX, int AY, StringView AText) = 0;
  virtual void FaireTextRect(const TRect& AR, int AX, int AY, StringView AText) = 0;
  virtual void FaireDraw(const TRect& AR, const TGraphic& AGraphic, bool AEtire) = 0;
  virtual void FaireCopyRect(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect) = 0;
  virtual void FaireSetPixel(int AX, int AY, TColor AColor) = 0;
  // ASourceRect lies inside the bitmap; neither rectangle is empty.
  virtual void FaireAlphaBlend(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect,
                               uint8_t AOpacite) = 0;
  virtual TColor LirePixel(int AX, int AY) const;
  // A canvas that neither paints nor records draws nothing.
  virtual void FaireDessinGP(const TDessinGP&) {}
  // The pixels behind the canvas, for CopyRect from it; nullptr when none.
  virtual const TBitmap* BitmapSource() const { return nullptr; }
  // The device's rectangle (empty when the canvas has none).
  virtual TRect Limites() const { return TRect{}; }
  // The advance width and cell height of the text in the font of the moment.
  virtual TSize MesurerTexte(StringView AText) const;

private:
  void AjouterTexteAuChemin(TPoint AReference, StringView AText);
  // Outils into AOutils, whose font name keeps its storage.
  void RemplirOutils(TOutilsCanvas& AOutils) const;

  TFont FFont;
  TPen FPen;
  TBrush FBrush;
  TPoint FPenPos;
  int FModeFond = OPAQUE;
  unsigned FAlignementTexte = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int FSensArcs = AD_COUNTERCLOCKWISE;
  bool FAvecClip = false;
  TRect FClip;
  std::vector<TOutilsCanvas> FNiveaux;  // the first FNombreNiveaux are the saved levels
  size_t FNombreNiveaux = 0;
  struct Chemin;
  std::unique_ptr<Chemin> FChemin;
};

// The original platform's call: the bitmap's (ASx, ASy, ASw, ASh) over
// (AX, AY, AW, AH) of the canvas at a constant opacity, as TCanvas::AlphaBlend.
inline bool AlphaBlend(TCanvas& ADestination, int AX, int AY, int AW, int AH, const TBitmap& ASource, int ASx, int ASy,
                       int ASw, int ASh, uint8_t AOpacite) {
  const auto rect = [](int AX, int AY, int AW, int AH) {
    return TRect{AX, AY, static_cast<int32_t>(std::clamp<int64_t>(int64_t{AX} + AW, INT32_MIN, INT32_MAX)),
                 static_cast<int32_t>(std::clamp<int64_t>(int64_t{AY} + AH, INT32_MIN, INT32_MAX))};
  };
  return ADestination.AlphaBlend(rect(AX, AY, AW, AH), ASource, rect(ASx, ASy, ASw, ASh), AOpacite);
}

// The advance of a text's reference point along its baseline once drawn
// with TA_UPDATECP, for a text AWidth wide and the font's orientation.
TPoint AvanceTexte(int AWidth, unsigned AAlign, int AOrientation);

}  // namespace orv
