// Smooth drawing on a canvas: the graphics object the console makes on any
// canvas (a bitmap's, a control's during its paint, a metafile's, the
// recording canvas) to draw anti-aliased lines, shapes and paths with
// translucent colours, styled pens and hatch brushes, where the canvas's own
// operations give hard edges. Coordinates are the canvas's pixels; angles are
// degrees from the x axis, positive angles turning clockwise on the screen
// (y goes down). Each operation is handed to the canvas as one value
// (TDessinGP): canvases over Qt paint it, recording canvases keep it.
// GUI thread only, as canvases.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/rtl/Types.h"
#include "platform/vcl/Canvas.h"

namespace orv {

// A colour with its opacity, 0xAARRGGBB: alpha 0 is transparent, 255 opaque.
struct TGPColor {
  uint32_t Argb = 0xFF000000;

  constexpr TGPColor() = default;
  constexpr explicit TGPColor(uint32_t AArgb) : Argb(AArgb) {}
  constexpr uint8_t GetA() const { return static_cast<uint8_t>(Argb >> 24); }
  constexpr uint8_t GetR() const { return static_cast<uint8_t>(Argb >> 16); }
  constexpr uint8_t GetG() const { return static_cast<uint8_t>(Argb >> 8); }
  constexpr uint8_t GetB() const { return static_cast<uint8_t>(Argb); }
  friend constexpr bool operator==(const TGPColor&, const TGPColor&) = default;
};

constexpr TGPColor MakeColor(uint8_t AA, uint8_t AR, uint8_t AG, uint8_t AB) {
  return TGPColor((uint32_t{AA} << 24) | (uint32_t{AR} << 16) | (uint32_t{AG} << 8) | AB);
}
// Opaque.
constexpr TGPColor MakeColor(uint8_t AR, uint8_t AG, uint8_t AB) { return MakeColor(255, AR, AG, AB); }

// A rectangle as its left, top, width and height; its right edge is X + Width.
struct TGPRect {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  friend constexpr bool operator==(const TGPRect&, const TGPRect&) = default;
};

using TGPPoint = TPoint;

// Whether edges are smoothed: the anti-aliasing modes (HighQuality,
// AntiAlias, AntiAlias8x8) cover each pixel by the part the shape covers;
// the others paint a pixel wholly or not at all.
enum TSmoothingMode : int8_t {
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x8 = 5
};

// Kept with the drawings; blending is the same whatever the quality.
enum TCompositingQuality : int8_t {
  CompositingQualityDefault = 0,
  CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4
};

// Where pixels lie under the coordinates. By default (and HighSpeed, None)
// the point (x, y) is the centre of pixel (x, y): a one-pixel line along
// y = 5 fills row 5, while a filled rectangle from 0 to 10 half covers
// columns 0 and 10. With Half (and HighQuality) the point (x, y) is the
// pixel's top-left corner: the same rectangle covers columns 0 to 9 exactly
// and the same line is spread over rows 4 and 5.
enum TPixelOffsetMode : int8_t {
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4
};

// Dashes in lengths of the pen's width: dash 3 on 1 off, dot 1 on 1 off,
// dash-dot 3 1 1 1, dash-dot-dot 3 1 1 1 1 1. The custom style, with no
// pattern of its own, draws solid.
enum TDashStyle : uint8_t {
  DashStyleSolid = 0,
  DashStyleDash = 1,
  DashStyleDot = 2,
  DashStyleDashDot = 3,
  DashStyleDashDotDot = 4,
  DashStyleCustom = 5
};

// The hatches, each an 8 x 8 pattern (MotifHachureGP).
enum THatchStyle : uint8_t {
  HatchStyleHorizontal,
  HatchStyleVertical,
  HatchStyleForwardDiagonal,
  HatchStyleBackwardDiagonal,
  HatchStyleCross,
  HatchStyleDiagonalCross,
  HatchStyle05Percent,
  HatchStyle10Percent,
  HatchStyle20Percent,
  HatchStyle25Percent,
  HatchStyle30Percent,
  HatchStyle40Percent,
  HatchStyle50Percent,
  HatchStyle60Percent,
  HatchStyle70Percent,
  HatchStyle75Percent,
  HatchStyle80Percent,
  HatchStyle90Percent,
  HatchStyleLightDownwardDiagonal,
  HatchStyleLightUpwardDiagonal,
  HatchStyleDarkDownwardDiagonal,
  HatchStyleDarkUpwardDiagonal,
  HatchStyleWideDownwardDiagonal,
  HatchStyleWideUpwardDiagonal,
  HatchStyleLightVertical,
  HatchStyleLightHorizontal,
  HatchStyleNarrowVertical,
  HatchStyleNarrowHorizontal,
  HatchStyleDarkVertical,
  HatchStyleDarkHorizontal,
  HatchStyleDashedDownwardDiagonal,
  HatchStyleDashedUpwardDiagonal,
  HatchStyleDashedHorizontal,
  HatchStyleDashedVertical,
  HatchStyleSmallConfetti,
  HatchStyleLargeConfetti,
  HatchStyleZigZag,
  HatchStyleWave,
  HatchStyleDiagonalBrick,
  HatchStyleHorizontalBrick,
  HatchStyleWeave,
  HatchStylePlaid,
  HatchStyleDivot,
  HatchStyleDottedGrid,
  HatchStyleDottedDiamond,
  HatchStyleShingle,
  HatchStyleTrellis,
  HatchStyleSphere,
  HatchStyleSmallGrid,
  HatchStyleSmallCheckerBoard,
  HatchStyleLargeCheckerBoard,
  HatchStyleOutlinedDiamond,
  HatchStyleSolidDiamond
};
inline constexpr int kNombreStylesHachure = 53;

// A hatch's pattern: row y (0 at the top) of its 8 x 8 tile, bit 7 for
// x = 0; a set bit is painted in the fore colour, the others in the back
// colour. The tile repeats from the device's origin, so that hatches of
// neighbouring shapes line up.
using TMotifHachureGP = std::array<uint8_t, 8>;
// nullptr for a style outside the table.
const TMotifHachureGP* MotifHachureGP(int AStyle);

// A pen: colour, width in pixels (0 or less draws one pixel wide) and dash
// style; flat ends, mitred joins, centred on the line.
class TGPPen {
public:
  explicit TGPPen(TGPColor AColor, float AWidth = 1.0f) : FColor(AColor), FWidth(AWidth) {}

  TGPColor GetColor() const { return FColor; }
  void SetColor(TGPColor AColor) { FColor = AColor; }
  float GetWidth() const { return FWidth; }
  void SetWidth(float AWidth) { FWidth = AWidth; }
  TDashStyle GetDashStyle() const { return FDashStyle; }
  void SetDashStyle(TDashStyle AStyle) { FDashStyle = AStyle; }

  friend bool operator==(const TGPPen&, const TGPPen&) = default;

private:
  TGPColor FColor;
  float FWidth;
  TDashStyle FDashStyle = DashStyleSolid;
};

enum class TTypeBrosseGP : uint8_t { Pleine, Hachure };

// What a shape is filled with: one colour (TGPSolidBrush) or a hatch
// (TGPHatchBrush). A brush is a value: the kinds differ only by their data.
class TGPBrush {
public:
  TTypeBrosseGP Type() const { return FType; }
  // The colour of a solid brush, the fore colour of a hatch.
  TGPColor Couleur() const { return FCouleur; }
  // Hatches only.
  THatchStyle Hachure() const { return FHachure; }
  TGPColor CouleurFond() const { return FCouleurFond; }

  friend bool operator==(const TGPBrush&, const TGPBrush&) = default;

protected:
  TGPBrush(TTypeBrosseGP AType, TGPColor ACouleur, THatchStyle AHachure, TGPColor ACouleurFond)
      : FType(AType), FCouleur(ACouleur), FHachure(AHachure), FCouleurFond(ACouleurFond) {}

  TTypeBrosseGP FType;
  TGPColor FCouleur;
  THatchStyle FHachure;
  TGPColor FCouleurFond;
};

class TGPSolidBrush : public TGPBrush {
public:
  explicit TGPSolidBrush(TGPColor AColor) : TGPBrush(TTypeBrosseGP::Pleine, AColor, HatchStyleHorizontal, TGPColor()) {}
  TGPColor GetColor() const { return FCouleur; }
  void SetColor(TGPColor AColor) { FCouleur = AColor; }
};

// A style outside the table fills nothing.
class TGPHatchBrush : public TGPBrush {
public:
  TGPHatchBrush(THatchStyle AStyle, TGPColor AForeColor, TGPColor ABackColor)
      : TGPBrush(TTypeBrosseGP::Hachure, AForeColor, AStyle, ABackColor) {}
  THatchStyle GetHatchStyle() const { return FHachure; }
  TGPColor GetForegroundColor() const { return FCouleur; }
  TGPColor GetBackgroundColor() const { return FCouleurFond; }
};

enum class TTypeElementCheminGP : uint8_t { Ligne, Arc, Ellipse, Secteur, Polygone, FermerFigure, NouvelleFigure };

// One addition to a path, as it was made.
struct TElementCheminGP {
  TTypeElementCheminGP Type = TTypeElementCheminGP::Ligne;
  TGPRect Rect;                  // Arc, Ellipse, Secteur
  std::vector<TGPPoint> Points;  // Ligne (its two ends), Polygone
  float StartAngle = 0;          // Arc, Secteur
  float SweepAngle = 0;
  friend bool operator==(const TElementCheminGP&, const TElementCheminGP&) = default;
};

// A path: figures made of lines and arcs, and closed figures (ellipses,
// pies, polygons). A line or an arc added to an open figure joins it, a
// straight line going from the figure's last point to its first; a closed
// figure stands alone. CloseFigure closes the current figure with a line
// back to its start; StartFigure leaves it open and begins a new one. Paths
// are filled by the alternate rule (a figure inside another is a hole),
// open figures as though closed.
class TGPGraphicsPath {
public:
  void AddLine(int AX1, int AY1, int AX2, int AY2);
  void AddLine(TGPPoint APoint1, TGPPoint APoint2) { AddLine(APoint1.X, APoint1.Y, APoint2.X, APoint2.Y); }
  void AddArc(const TGPRect& ARect, float AStartAngle, float ASweepAngle);
  void AddEllipse(const TGPRect& ARect);
  void AddPie(const TGPRect& ARect, float AStartAngle, float ASweepAngle);
  void AddPolygon(std::span<const TGPPoint> APoints);
  void CloseFigure();
  void StartFigure();

  const std::vector<TElementCheminGP>& Elements() const { return FElements; }
  friend bool operator==(const TGPGraphicsPath&, const TGPGraphicsPath&) = default;

private:
  std::vector<TElementCheminGP> FElements;
};

enum class TOperationGP : uint8_t {
  DrawLine,
  DrawLines,
  DrawRectangle,
  FillRectangle,
  DrawEllipse,
  FillEllipse,
  DrawPie,
  FillPie,
  DrawArc,
  DrawPolygon,
  FillPolygon,
  DrawPath,
  FillPath
};

// One drawing of the graphics object, with everything it is drawn with: what
// a canvas paints, records or replays.
struct TDessinGP {
  TOperationGP Operation = TOperationGP::DrawLine;
  TGPRect Rect;                  // the rectangle, ellipse, pie and arc operations
  std::vector<TGPPoint> Points;  // DrawLine (its two ends), DrawLines and the polygons
  float StartAngle = 0;          // pies and arcs
  float SweepAngle = 0;
  TGPPen Pen{TGPColor()};             // the Draw operations
  TGPBrush Brush{TGPSolidBrush({})};  // the Fill operations
  TGPGraphicsPath Path;               // DrawPath, FillPath
  TSmoothingMode SmoothingMode = SmoothingModeDefault;
  TPixelOffsetMode PixelOffsetMode = PixelOffsetModeDefault;
  TCompositingQuality CompositingQuality = CompositingQualityDefault;

  // Edges smoothed (the anti-aliasing modes).
  bool Lisse() const;
  // Pixel (x, y) spans x..x+1 rather than x-0.5..x+0.5.
  bool DemiPixel() const;
  friend bool operator==(const TDessinGP&, const TDessinGP&) = default;
};

using TGraphicsState = uint32_t;

// The graphics object: made on a canvas, which it borrows (the canvas must
// outlive it), it draws with the pens and brushes it is given, never with the
// canvas's own, through the canvas's clip of the moment. A new object does
// not smooth (SmoothingModeDefault), with the default pixel offset and
// compositing quality. An empty rectangle or too few points draw nothing, as
// do angles that are not numbers; a sweep beyond a whole turn draws the whole
// turn.
class TGPGraphics {
public:
  explicit TGPGraphics(TCanvas& ACanvas) : FCanvas(ACanvas) {}
  TGPGraphics(const TGPGraphics&) = delete;
  TGPGraphics& operator=(const TGPGraphics&) = delete;

  TCanvas& Canvas() const { return FCanvas; }

  // A value outside the enumeration is ignored.
  void SetSmoothingMode(TSmoothingMode AMode);
  TSmoothingMode GetSmoothingMode() const { return FEtat.Lissage; }
  void SetCompositingQuality(TCompositingQuality AQualite);
  TCompositingQuality GetCompositingQuality() const { return FEtat.Composition; }
  void SetPixelOffsetMode(TPixelOffsetMode AMode);
  TPixelOffsetMode GetPixelOffsetMode() const { return FEtat.DecalagePixels; }

  // Keeps the modes and answers a token for Restore, which puts them back and
  // forgets the states saved after that one. An unknown token is ignored.
  TGraphicsState Save();
  void Restore(TGraphicsState AState);

  void DrawLine(const TGPPen& APen, int AX1, int AY1, int AX2, int AY2);
  void DrawLine(const TGPPen& APen, TGPPoint APoint1, TGPPoint APoint2) {
    DrawLine(APen, APoint1.X, APoint1.Y, APoint2.X, APoint2.Y);
  }
  // Joined lines through the points (two at least), not closed.
  void DrawLines(const TGPPen& APen, std::span<const TGPPoint> APoints);
  void DrawRectangle(const TGPPen& APen, const TGPRect& ARect);
  void FillRectangle(const TGPBrush& ABrush, const TGPRect& ARect);
  void DrawEllipse(const TGPPen& APen, const TGPRect& ARect);
  void FillEllipse(const TGPBrush& ABrush, const TGPRect& ARect);
  // The slice of the ellipse in ARect from AStartAngle over ASweepAngle,
  // with the two radii to its centre.
  void DrawPie(const TGPPen& APen, const TGPRect& ARect, float AStartAngle, float ASweepAngle);
  void FillPie(const TGPBrush& ABrush, const TGPRect& ARect, float AStartAngle, float ASweepAngle);
  void DrawArc(const TGPPen& APen, const TGPRect& ARect, float AStartAngle, float ASweepAngle);
  // Closed; filled by the alternate rule. Two points at least.
  void DrawPolygon(const TGPPen& APen, std::span<const TGPPoint> APoints);
  void FillPolygon(const TGPBrush& ABrush, std::span<const TGPPoint> APoints);
  void DrawPath(const TGPPen& APen, const TGPGraphicsPath& APath);
  void FillPath(const TGPBrush& ABrush, const TGPGraphicsPath& APath);

private:
  struct Etat {
    TSmoothingMode Lissage = SmoothingModeDefault;
    TPixelOffsetMode DecalagePixels = PixelOffsetModeDefault;
    TCompositingQuality Composition = CompositingQualityDefault;
  };

  TDessinGP Nouveau(TOperationGP AOperation) const;
  void Trait(TOperationGP AOperation, const TGPPen& APen, const TGPRect& ARect, float AStart, float ASweep);
  void Remplissage(TOperationGP AOperation, const TGPBrush& ABrush, const TGPRect& ARect, float AStart, float ASweep);

  TCanvas& FCanvas;
  Etat FEtat;
  std::vector<std::pair<TGraphicsState, Etat>> FEtatsSauves;
  TGraphicsState FDernierJeton = 0;
};

}  // namespace orv
