// The canvas a grid draws on when it copies or exports its cells rather than
// painting them: it has no device, and per cell it keeps the texts written
// into it (trimmed, with the size they take in the font they were written
// with, measured on a reference canvas), the HTML fragments, the last
// picture drawn and how wide all of it is from the cell's left edge. Every
// call is also recorded, as on any recording canvas. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/CanvasEnregistreur.h"

namespace orv {

// meCSV: a text copy; meCalcSize: measuring the widths; meCalcInfoCell and
// meInfosCell: collecting the cells' contents with their HTML.
enum TModeExport : uint8_t { meCSV, meCalcSize, meCalcInfoCell, meInfosCell };

// A text written in the current cell.
struct TTexteExporte {
  TPoint Position;
  String Texte;
  TSize Taille;
};

class TCanvasExportCSV : public TCanvasEnregistreur {
public:
  // AReference (borrowed, outlives the canvas) measures the texts; the
  // margin is added to the width of a cell that holds anything, the spacing
  // after a picture.
  static std::unique_ptr<TCanvasExportCSV> CreateCanvas(TCanvas& AReference, int32_t AMargeCellule,
                                                        int32_t AEspacementImage, TModeExport AMode);
  ~TCanvasExportCSV() override;

  bool HandleAllocated() const override { return false; }

  // Starts the cell of ARect: what the previous cell held is forgotten.
  void PrepareNextCellExportCSV(const TRect& ARect);
  // Keeps AText, trimmed, at (AX, AY) in the current cell; its size.
  TSize AjouterTexte(int32_t AX, int32_t AY, StringView AText);
  // Keeps an HTML fragment (the two cell-content modes only).
  void AjouterHtml(StringView AHtml);
  // Widens the cell's recorded extent to ARect.
  void UpdateRect(const TRect& ARect);
  // How wide what the cell holds is from its left edge; 0 when it holds nothing.
  int32_t GetWidth() const;
  // The texts of the current cell, in the order written, joined by one blank.
  String GetTexte() const;
  const std::vector<TTexteExporte>& Textes() const { return FTextes; }
  const String& Html() const { return FHtml; }

  TModeExport FModeExport;
  // The last picture drawn in the current cell; nil when none.
  std::shared_ptr<const TGraphic> FGraphic;

protected:
  void FaireTextOut(int AX, int AY, StringView AText) override;
  void FaireTextRect(const TRect& AR, int AX, int AY, StringView AText) override;
  void FaireDraw(const TRect& AR, const TGraphic& AGraphic, bool AEtire) override;

private:
  TCanvasExportCSV(TCanvas& AReference, int32_t AMargeCellule, int32_t AEspacementImage, TModeExport AMode);

  TCanvas& FReference;
  int32_t FMargeCellule;
  int32_t FEspacementImage;
  TRect FRectCellule;
  int32_t FDroite = 0;  // right edge of what the cell holds
  bool FContenu = false;
  std::vector<TTexteExporte> FTextes;
  String FHtml;
};

}  // namespace orv
