/*
 * Builds the 8 x 8 hatch tiles at compile time, records path additions, and turns each drawing
 * call into one TDessinGP value that it hands to the canvas; no pixel is painted here. The mode
 * setters change only FEtat, and Nouveau copies that state into each drawing, so a mode must be
 * set before the call it should affect. Save and Restore work on a stack of copies of the same
 * state. Calls with an empty rectangle, angles that are not finite, too few points or an empty
 * path stop before the canvas sees them.
 */
#include "platform/vcl/GPGraphics.h"

#include <cmath>

namespace orv {

// ---------------------------------------------------------------------------
// Hatches

namespace {

// The % operator keeps the sign of its left operand, so a plain remainder would break the
// diagonals where AX < AY. For -1 and 4: -1 % 4 is -1, plus 4 is 3, and 3 % 4 is 3. The last %
// brings operands that were not negative back into range. AN must be positive.
constexpr int HachureModulo(int AA, int AN) { return ((AA % AN) + AN) % AN; }

// The tile of a predicate over (x, y).
constexpr TMotifHachureGP HachureDe(auto APixel) {
  // Starts with all bits clear, because the loop only sets bits. Column x goes to bit 7 - x: the
  // predicate AX == AY gives 0x80, 0x40, and so on down to 0x01.
  TMotifHachureGP motif{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (APixel(x, y)) motif[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
  return motif;
}

// The percentage family: an ordered dither, so that each density holds the
// dots of the lighter ones and the dots stay evenly spread; the tile's 64
// pixels give round(64 x percent / 100) dots.
constexpr int HachureSeuil(int AX, int AY) {
  // The order in which the four cells of a 2 x 2 block fill up, indexed [y][x]: the second dot
  // goes to the opposite corner of the first.
  constexpr int base[2][2] = {{0, 2}, {3, 1}};
  int v = 0;
  // Appends one base-4 digit for each scale, the finest first and so the most significant, which
  // sends neighbours to distant ranks. Each pixel gets its own rank from 0 to 63. Pixel (1, 0)
  // gives digits 2, 0, 0, so 32; pixel (4, 4) gives 0, 0, 1, so 1, and is the second to be
  // painted.
  for (int n = 1; n <= 4; n *= 2) v = v * 4 + base[(AY / n) % 2][(AX / n) % 2];
  return v;
}

constexpr TMotifHachureGP HachurePourcentage(int APourcentage) {
  // Adding 50 before the division rounds to nearest in whole numbers: 5 percent gives 370 / 100 =
  // 3 dots, 90 percent gives 5810 / 100 = 58.
  const int points = (64 * APourcentage + 50) / 100;
  // The ranks start at 0, so the strict comparison selects exactly that many pixels. At 50
  // percent, ranks 0 to 31 form a one-pixel checker board.
  return HachureDe([points](int AX, int AY) { return HachureSeuil(AX, AY) < points; });
}

// Indexed by the value of THatchStyle, so the entries must stay in the order of that enumeration.
// A missing entry would still compile, shift the later ones and leave a blank tile at the end.
constexpr std::array<TMotifHachureGP, kNombreStylesHachure> kHachures = {
    HachureDe([](int, int AY) { return AY == 0; }),                      // horizontal
    HachureDe([](int AX, int) { return AX == 0; }),                      // vertical
    HachureDe([](int AX, int AY) { return AX == AY; }),                  // forward diagonal: top left to bottom right
    HachureDe([](int AX, int AY) { return AX + AY == 7; }),              // backward diagonal: bottom left to top right
    HachureDe([](int AX, int AY) { return AX == 0 || AY == 0; }),        // cross
    HachureDe([](int AX, int AY) { return AX == AY || AX + AY == 7; }),  // diagonal cross
    HachurePourcentage(5),
    HachurePourcentage(10),
    HachurePourcentage(20),
    HachurePourcentage(25),
    HachurePourcentage(30),
    HachurePourcentage(40),
    HachurePourcentage(50),
    HachurePourcentage(60),
    HachurePourcentage(70),
    HachurePourcentage(75),
    HachurePourcentage(80),
    HachurePourcentage(90),
    HachureDe([](int AX, int AY) { return HachureModulo(AX - AY, 4) == 0; }),               // light downward diagonal
    HachureDe([](int AX, int AY) { return HachureModulo(AX + AY, 4) == 3; }),               // light upward diagonal
    HachureDe([](int AX, int AY) { return HachureModulo(AX - AY, 4) < 2; }),                // dark downward diagonal
    HachureDe([](int AX, int AY) { return HachureModulo(AX + AY, 4) < 2; }),                // dark upward diagonal
    HachureDe([](int AX, int AY) { return HachureModulo(AX - AY, 8) < 3; }),                // wide downward diagonal
    HachureDe([](int AX, int AY) { return HachureModulo(AX + AY, 8) < 3; }),                // wide upward diagonal
    HachureDe([](int AX, int) { return AX % 4 == 0; }),                                     // light vertical
    HachureDe([](int, int AY) { return AY % 4 == 0; }),                                     // light horizontal
    HachureDe([](int AX, int) { return AX % 2 == 0; }),                                     // narrow vertical
    HachureDe([](int, int AY) { return AY % 2 == 0; }),                                     // narrow horizontal
    HachureDe([](int AX, int) { return AX % 4 < 2; }),                                      // dark vertical
    HachureDe([](int, int AY) { return AY % 4 < 2; }),                                      // dark horizontal
    HachureDe([](int AX, int AY) { return AY < 4 && HachureModulo(AX - AY, 4) == 0; }),     // dashed downward diagonal
    HachureDe([](int AX, int AY) { return AY < 4 && HachureModulo(AX + AY, 4) == 3; }),     // dashed upward diagonal
    HachureDe([](int AX, int AY) { return (AY == 0 && AX < 4) || (AY == 4 && AX >= 4); }),  // dashed horizontal
    HachureDe([](int AX, int AY) { return (AX == 0 && AY < 4) || (AX == 4 && AY >= 4); }),  // dashed vertical
    TMotifHachureGP{0x80, 0x04, 0x40, 0x02, 0x08, 0x01, 0x20, 0x10},                        // small confetti
    TMotifHachureGP{0x60, 0x60, 0x06, 0x06, 0xC0, 0xC0, 0x0C, 0x0C},                        // large confetti
    TMotifHachureGP{0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18},                        // zigzag
    TMotifHachureGP{0x60, 0x90, 0x09, 0x06, 0x00, 0x00, 0x00, 0x00},                        // wave
    TMotifHachureGP{0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81},                        // diagonal brick
    TMotifHachureGP{0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},                        // horizontal brick
    TMotifHachureGP{0xFA, 0x0A, 0xFA, 0x0A, 0xAF, 0xA0, 0xAF, 0xA0},                        // weave
    TMotifHachureGP{0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0},                        // plaid
    TMotifHachureGP{0x00, 0x20, 0x10, 0x20, 0x00, 0x01, 0x80, 0x01},                        // divot
    HachureDe([](int AX, int AY) { return (AY == 0 && AX % 2 == 0) || (AX == 0 && AY % 2 == 0); }),  // dotted grid
    TMotifHachureGP{0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00},                                 // dotted diamond
    TMotifHachureGP{0xC0, 0x21, 0x12, 0x0C, 0x30, 0x40, 0x80, 0x80},                                 // shingle
    TMotifHachureGP{0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99},                                 // trellis
    TMotifHachureGP{0x38, 0x7C, 0xDE, 0xFE, 0xFE, 0x7C, 0x38, 0x00},       // sphere, lit from the top left
    HachureDe([](int AX, int AY) { return AX % 4 == 0 || AY % 4 == 0; }),  // small grid
    HachureDe([](int AX, int AY) { return (AX / 2 + AY / 2) % 2 == 0; }),  // small checker board
    HachureDe([](int AX, int AY) { return (AX / 4 + AY / 4) % 2 == 0; }),  // large checker board
    HachureDe([](int AX, int AY) {
      // Within one tile the first test holds only for AX == AY, the second for (0, 0) and for a
      // sum of 8. The lines therefore meet on single pixels, (0, 0) and (4, 4), unlike the
      // diagonal cross, whose sum is 7.
      return HachureModulo(AX - AY, 8) == 0 || HachureModulo(AX + AY, 8) == 0;
    }),  // outlined diamond
    HachureDe(
        [](int AX, int AY) { return (AX < 3 ? 3 - AX : AX - 3) + (AY < 3 ? 3 - AY : AY - 3) <= 3; }),  // solid diamond
};

// Refuses infinities as well as NaN: the arc code reduces the start angle with fmod, which has no
// finite result for an infinite one.
bool AnglesValides(float AStart, float ASweep) { return std::isfinite(AStart) && std::isfinite(ASweep); }

// A negative size counts as empty; the rectangle is not flipped to make it positive.
bool RectVide(const TGPRect& AR) { return AR.Width <= 0 || AR.Height <= 0; }

}  // namespace

// Takes a plain int, so any number may be asked for. The pointer leads into the static table: it
// stays valid for the whole run and is not the caller's to free.
const TMotifHachureGP* MotifHachureGP(int AStyle) {
  if (AStyle < 0 || AStyle >= kNombreStylesHachure) return nullptr;
  return &kHachures[static_cast<size_t>(AStyle)];
}

// ---------------------------------------------------------------------------
// Paths

void TGPGraphicsPath::AddLine(int AX1, int AY1, int AX2, int AY2) {
  // Fields a type does not use keep their defaults, so equal additions compare equal. The
  // reference holds only until the next element is added, which may move the vector's storage.
  TElementCheminGP& e = FElements.emplace_back();
  e.Type = TTypeElementCheminGP::Ligne;
  e.Points = {TGPPoint{AX1, AY1}, TGPPoint{AX2, AY2}};
}

// Stores its arguments unchecked; an empty rectangle or an angle that is not finite is skipped
// when the path is turned into a painter's path.
void TGPGraphicsPath::AddArc(const TGPRect& ARect, float AStartAngle, float ASweepAngle) {
  TElementCheminGP& e = FElements.emplace_back();
  e.Type = TTypeElementCheminGP::Arc;
  e.Rect = ARect;
  e.StartAngle = AStartAngle;
  e.SweepAngle = ASweepAngle;
}

// Painting an ellipse, a pie or a polygon ends the open figure, so a line added afterwards starts
// a new one instead of joining.
void TGPGraphicsPath::AddEllipse(const TGPRect& ARect) {
  TElementCheminGP& e = FElements.emplace_back();
  e.Type = TTypeElementCheminGP::Ellipse;
  e.Rect = ARect;
}

void TGPGraphicsPath::AddPie(const TGPRect& ARect, float AStartAngle, float ASweepAngle) {
  TElementCheminGP& e = FElements.emplace_back();
  e.Type = TTypeElementCheminGP::Secteur;
  e.Rect = ARect;
  e.StartAngle = AStartAngle;
  e.SweepAngle = ASweepAngle;
}

void TGPGraphicsPath::AddPolygon(std::span<const TGPPoint> APoints) {
  TElementCheminGP& e = FElements.emplace_back();
  e.Type = TTypeElementCheminGP::Polygone;
  // Copies the points, so the span need only last for the call. Fewer than two are still recorded,
  // but paint nothing and leave the current figure open.
  e.Points.assign(APoints.begin(), APoints.end());
}

// A marker without data, acted on when the path is painted; with no open figure it has no effect.
void TGPGraphicsPath::CloseFigure() { FElements.emplace_back().Type = TTypeElementCheminGP::FermerFigure; }

// After a line from (0, 0) to (10, 0), a line from (10, 10) to (0, 10) would be joined through
// (10, 0) to (10, 10); this marker between them prevents that join.
void TGPGraphicsPath::StartFigure() { FElements.emplace_back().Type = TTypeElementCheminGP::NouvelleFigure; }

// ---------------------------------------------------------------------------
// Drawings

bool TDessinGP::Lisse() const {
  // Reads the mode kept in the drawing, not the graphics object's present one, so a drawing
  // replayed later keeps its edges.
  return SmoothingMode == SmoothingModeHighQuality || SmoothingMode == SmoothingModeAntiAlias ||
         SmoothingMode == SmoothingModeAntiAlias8x8;
}

bool TDessinGP::DemiPixel() const {
  // When this is false the painter's coordinates are moved by half a pixel: (5, 5) becomes (5.5,
  // 5.5).
  return PixelOffsetMode == PixelOffsetModeHalf || PixelOffsetMode == PixelOffsetModeHighQuality;
}

// ---------------------------------------------------------------------------
// The graphics object

void TGPGraphics::SetSmoothingMode(TSmoothingMode AMode) {
  // The test relies on the enumeration having no gaps and on these two being its first and last
  // values. An ignored value leaves the earlier mode in force.
  if (AMode >= SmoothingModeDefault && AMode <= SmoothingModeAntiAlias8x8) FEtat.Lissage = AMode;
}

void TGPGraphics::SetCompositingQuality(TCompositingQuality AQualite) {
  if (AQualite >= CompositingQualityDefault && AQualite <= CompositingQualityAssumeLinear) FEtat.Composition = AQualite;
}

void TGPGraphics::SetPixelOffsetMode(TPixelOffsetMode AMode) {
  if (AMode >= PixelOffsetModeDefault && AMode <= PixelOffsetModeHalf) FEtat.DecalagePixels = AMode;
}

TGraphicsState TGPGraphics::Save() {
  // The counter goes up before use, so the first token is 1, and Restore never lowers it: a token
  // already used or forgotten does not come to name a newer state.
  FEtatsSauves.emplace_back(++FDernierJeton, FEtat);
  return FDernierJeton;
}

void TGPGraphics::Restore(TGraphicsState AState) {
  // Testing before the decrement lets an unsigned index run down to 0 and handles an empty stack.
  for (size_t i = FEtatsSauves.size(); i-- > 0;) {
    if (FEtatsSauves[i].first != AState) continue;
    FEtat = FEtatsSauves[i].second;
    // Drops the matching entry as well as the later ones, so a token works once. With 1, 2 and 3
    // saved, Restore(2) leaves only 1, and Restore(3) then does nothing. The state must be copied
    // out first, since this destroys the entry.
    FEtatsSauves.resize(i);
    return;
  }
}

// Each public drawing call that passes its checks starts here; the caller then fills in only the
// fields its operation uses.
TDessinGP TGPGraphics::Nouveau(TOperationGP AOperation) const {
  TDessinGP dessin;
  dessin.Operation = AOperation;
  dessin.SmoothingMode = FEtat.Lissage;
  dessin.PixelOffsetMode = FEtat.DecalagePixels;
  dessin.CompositingQuality = FEtat.Composition;
  return dessin;
}

void TGPGraphics::DrawLine(const TGPPen& APen, int AX1, int AY1, int AX2, int AY2) {
  TDessinGP dessin = Nouveau(TOperationGP::DrawLine);
  dessin.Pen = APen;
  dessin.Points = {TGPPoint{AX1, AY1}, TGPPoint{AX2, AY2}};
  // The drawing is a local that ends with this call, so a canvas that keeps it needs a copy of its
  // own.
  FCanvas.DessinerGP(dessin);
}

void TGPGraphics::DrawLines(const TGPPen& APen, std::span<const TGPPoint> APoints) {
  // The painter's code makes the same test, but refusing here also keeps empty drawings out of
  // recordings.
  if (APoints.size() < 2) return;
  TDessinGP dessin = Nouveau(TOperationGP::DrawLines);
  dessin.Pen = APen;
  dessin.Points.assign(APoints.begin(), APoints.end());
  FCanvas.DessinerGP(dessin);
}

// Shared by the outlines that are set by a rectangle. Rectangles and ellipses pass zero angles,
// which satisfy the check and are not read when they are painted.
void TGPGraphics::Trait(TOperationGP AOperation, const TGPPen& APen, const TGPRect& ARect, float AStart, float ASweep) {
  if (RectVide(ARect) || !AnglesValides(AStart, ASweep)) return;
  TDessinGP dessin = Nouveau(AOperation);
  dessin.Pen = APen;
  dessin.Rect = ARect;
  dessin.StartAngle = AStart;
  dessin.SweepAngle = ASweep;
  FCanvas.DessinerGP(dessin);
}

void TGPGraphics::Remplissage(TOperationGP AOperation, const TGPBrush& ABrush, const TGPRect& ARect, float AStart,
                              float ASweep) {
  if (RectVide(ARect) || !AnglesValides(AStart, ASweep)) return;
  TDessinGP dessin = Nouveau(AOperation);
  // Copies only the TGPBrush part, which loses nothing because the solid and hatch brushes add no
  // data members.
  dessin.Brush = ABrush;
  dessin.Rect = ARect;
  dessin.StartAngle = AStart;
  dessin.SweepAngle = ASweep;
  FCanvas.DessinerGP(dessin);
}

void TGPGraphics::DrawRectangle(const TGPPen& APen, const TGPRect& ARect) {
  Trait(TOperationGP::DrawRectangle, APen, ARect, 0, 0);
}

void TGPGraphics::FillRectangle(const TGPBrush& ABrush, const TGPRect& ARect) {
  Remplissage(TOperationGP::FillRectangle, ABrush, ARect, 0, 0);
}

void TGPGraphics::DrawEllipse(const TGPPen& APen, const TGPRect& ARect) {
  Trait(TOperationGP::DrawEllipse, APen, ARect, 0, 0);
}

void TGPGraphics::FillEllipse(const TGPBrush& ABrush, const TGPRect& ARect) {
  Remplissage(TOperationGP::FillEllipse, ABrush, ARect, 0, 0);
}

// The sweep is kept as given and limited only when painted: 450 is recorded as 450 and drawn as
// 360.
void TGPGraphics::DrawPie(const TGPPen& APen, const TGPRect& ARect, float AStartAngle, float ASweepAngle) {
  Trait(TOperationGP::DrawPie, APen, ARect, AStartAngle, ASweepAngle);
}

void TGPGraphics::FillPie(const TGPBrush& ABrush, const TGPRect& ARect, float AStartAngle, float ASweepAngle) {
  Remplissage(TOperationGP::FillPie, ABrush, ARect, AStartAngle, ASweepAngle);
}

void TGPGraphics::DrawArc(const TGPPen& APen, const TGPRect& ARect, float AStartAngle, float ASweepAngle) {
  Trait(TOperationGP::DrawArc, APen, ARect, AStartAngle, ASweepAngle);
}

// The closing side is not added to the points; the operation itself tells the painter to close the
// figure, so callers need not repeat the first point.
void TGPGraphics::DrawPolygon(const TGPPen& APen, std::span<const TGPPoint> APoints) {
  if (APoints.size() < 2) return;
  TDessinGP dessin = Nouveau(TOperationGP::DrawPolygon);
  dessin.Pen = APen;
  dessin.Points.assign(APoints.begin(), APoints.end());
  FCanvas.DessinerGP(dessin);
}

void TGPGraphics::FillPolygon(const TGPBrush& ABrush, std::span<const TGPPoint> APoints) {
  if (APoints.size() < 2) return;
  TDessinGP dessin = Nouveau(TOperationGP::FillPolygon);
  dessin.Brush = ABrush;
  dessin.Points.assign(APoints.begin(), APoints.end());
  FCanvas.DessinerGP(dessin);
}

void TGPGraphics::DrawPath(const TGPPen& APen, const TGPGraphicsPath& APath) {
  // Counts elements, not what they would paint: a path holding only a StartFigure is still handed
  // over.
  if (APath.Elements().empty()) return;
  TDessinGP dessin = Nouveau(TOperationGP::DrawPath);
  dessin.Pen = APen;
  // Takes a copy, so later additions to APath do not alter a recorded drawing.
  dessin.Path = APath;
  FCanvas.DessinerGP(dessin);
}

void TGPGraphics::FillPath(const TGPBrush& ABrush, const TGPGraphicsPath& APath) {
  if (APath.Elements().empty()) return;
  TDessinGP dessin = Nouveau(TOperationGP::FillPath);
  dessin.Brush = ABrush;
  dessin.Path = APath;
  FCanvas.DessinerGP(dessin);
}

}  // namespace orv
