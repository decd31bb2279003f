// Canvases that keep the drawing instead of painting it: the recording
// canvas, without device, that the exports draw a grid on to collect its
// texts and that drawing tests compare with the expected calls; and the
// metafile, a picture recorded on its canvas and replayed onto any canvas.
// Text is measured with the realised font, as on a canvas that paints.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/vcl/Canvas.h"

namespace orv {

// A picture of calls cannot be read from or written to a stream.
inline constexpr char16_t RS_MetafileSansFlux[] = u"Un métafichier ne peut être lu ou écrit dans un flux.";

enum class TOperationCanvas : uint8_t {
  LineTo,
  Rectangle,
  FillRect,
  FrameRect,
  Ellipse,
  RoundRect,
  Polygon,
  Polyline,
  Pie,
  Arc,
  TextOut,
  TextRect,
  Draw,
  StretchDraw,
  CopyRect,
  SetPixel,
  AlphaBlend,
  DessinGP  // a drawing of the smooth graphics object
};

// One call, with its arguments and the tools and state it ran with.
struct TEnregistrementCanvas {
  TOperationCanvas Operation = TOperationCanvas::LineTo;
  // The rectangle of the call (R of Pie, Arc and TextRect; the destination
  // of Draw, StretchDraw and CopyRect).
  TRect Rect;
  // The points of the call in order: LineTo its end, Polygon and Polyline
  // theirs, Pie and Arc P1 and P2, RoundRect (X3, Y3), TextOut, TextRect and
  // SetPixel (X, Y).
  std::vector<TPoint> Points;
  String Texte;
  TColor Couleur = clNone;  // SetPixel; the opacity for AlphaBlend
  TRect Source;             // CopyRect
  // The picture drawn (Draw, StretchDraw) or the source pixels (CopyRect): a copy.
  std::shared_ptr<const TGraphic> Image;
  // DessinGP: the drawing, with its pen or brush, points, angles and modes.
  std::shared_ptr<const TDessinGP> DessinGP;
  TOutilsCanvas Outils;

  // Pictures compare by kind and size, drawings of the graphics object by value.
  friend bool operator==(const TEnregistrementCanvas& AA, const TEnregistrementCanvas& AB);
};

// Replays calls onto ACible in order, each with the tools and clip it was
// recorded with; ACible's own tools and state are put back afterwards.
void RejouerEnregistrements(std::span<const TEnregistrementCanvas> AEnregistrements, TCanvas& ACible);

// A canvas without device: HandleAllocated is false, nothing is painted and
// every drawing call is recorded in order.
class TCanvasEnregistreur : public TCanvas {
public:
  explicit TCanvasEnregistreur(int APixelsPerInch = kPixelsParPouceEcran);
  ~TCanvasEnregistreur() override;

  bool HandleAllocated() const override { return false; }

  const std::vector<TEnregistrementCanvas>& Enregistrements() const { return *FDestination; }
  void Vider() { FDestination->clear(); }

protected:
  // Records into ADestination (borrowed), for the metafile's canvas.
  TCanvasEnregistreur(std::vector<TEnregistrementCanvas>& ADestination, int APixelsPerInch);

  void FaireLigne(TPoint ADe, TPoint AA) override;
  void FaireRectangle(const TRect& AR) override;
  void FaireFillRect(const TRect& AR) override;
  void FaireFrameRect(const TRect& AR) override;
  void FaireEllipse(const TRect& AR) override;
  void FaireRoundRect(const TRect& AR, int AX3, int AY3) override;
  void FairePolygon(std::span<const TPoint> APoints) override;
  void FairePolyline(std::span<const TPoint> APoints) override;
  void FairePie(const TRect& AR, TPoint AP1, TPoint AP2) override;
  void FaireArc(const TRect& AR, TPoint AP1, TPoint AP2) override;
  void FaireTextOut(int AX, int AY, StringView AText) override;
  void FaireTextRect(const TRect& AR, int AX, int AY, StringView AText) override;
  void FaireDraw(const TRect& AR, const TGraphic& AGraphic, bool AEtire) override;
  void FaireCopyRect(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect) override;
  void FaireSetPixel(int AX, int AY, TColor AColor) override;
  void FaireAlphaBlend(const TRect& ADest, const TBitmap& ASource, const TRect& ASourceRect,
                       uint8_t AOpacite) override;
  void FaireDessinGP(const TDessinGP& ADessin) override;

private:
  TEnregistrementCanvas& Ajouter(TOperationCanvas AOperation);

  std::vector<TEnregistrementCanvas> FPropres;
  std::vector<TEnregistrementCanvas>* FDestination;
};

// A recorded picture: drawn (Draw, StretchDraw) by replaying its calls,
// stretched from its size to the rectangle it is drawn in.
class TMetafile : public TGraphic {
public:
  TMetafile();
  ~TMetafile() override;

  int Width() const override { return FWidth; }
  void SetWidth(int AWidth) override { FWidth = std::max(AWidth, 0); }
  int Height() const override { return FHeight; }
  void SetHeight(int AHeight) override { FHeight = std::max(AHeight, 0); }
  bool Empty() const override { return FEnregistrements.empty(); }
  void Draw(TPeintreQt& APeintre, const TRect& ARect) const override;

  // Replays the calls onto ACanvas at their own coordinates.
  void Rejouer(TCanvas& ACanvas) const { RejouerEnregistrements(FEnregistrements, ACanvas); }
  const std::vector<TEnregistrementCanvas>& Enregistrements() const { return FEnregistrements; }
  void Clear() { FEnregistrements.clear(); }

  // Raise EInvalidGraphicOperation: the calls have no stream form.
  void LoadFromStream(TStream& AFlux) override;
  void SaveToStream(TStream& AFlux) const override;
  void Assign(const TGraphic& ASource) override;
  std::unique_ptr<TGraphic> Cloner() const override;
  StringView NomClasse() const override { return u"TMetafile"; }

private:
  friend class TMetafileCanvas;
  std::vector<TEnregistrementCanvas> FEnregistrements;
  int FWidth = 0;
  int FHeight = 0;
};

// The canvas that records into a metafile (borrowed: it must outlive the
// canvas): EstMetafile is true and the calls are added as they are made.
class TMetafileCanvas : public TCanvasEnregistreur {
public:
  explicit TMetafileCanvas(TMetafile& AMetafile, int APixelsPerInch = kPixelsParPouceEcran);

  bool HandleAllocated() const override { return true; }
  bool EstMetafile() const override { return true; }

protected:
  TRect Limites() const override;

private:
  TMetafile& FMetafile;
};

}  // namespace orv
